// The random write runs reach every write a user can make: each table and
// operation that the screens and procedures can write, as the tables
// declare them, was written by some run of this engine, and each column a
// user types was written at its bounds and past them. Runs after every
// random write program of the test command (they leave what they reached in
// the reach folder); prints, per subsystem, what they never reached.
//
// write_reach_pending.txt names what the runs are not yet made to reach: it
// only shrinks. Anything else unreached fails; a pending entry reached now is
// named, to be struck from the list.

#include "support/TestDb.h"
#include "support/WriteReach.h"

#include "db/Domains.h"
#include "db/TableAccess.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QtTest>

using namespace db;

namespace {

QSet<QString> pending()
{
    QSet<QString> out;
    QFile f(qEnvironmentVariable("KELVANDAR_SOURCE_DIR") + QStringLiteral("/tests/db/write_reach_pending.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            out.insert(line.toLower());
    }
    return out;
}

// Reports what was never reached (and not pending) and the pending entries
// reached now; fails on the first.
void judge(const QMap<QString, QStringList> &unreached, const QStringList &reachedPending, const QString &what)
{
    QString text;
    for (auto it = unreached.cbegin(); it != unreached.cend(); ++it)
        text += QStringLiteral("  %1: %2\n").arg(it.key(), it->join(QStringLiteral(", ")));
    if (!text.isEmpty())
        qInfo().noquote() << QStringLiteral("%1 the random runs never reached (%2 engine):\n%3")
                                 .arg(what, testsupport::reachEngine(), text);
    if (!reachedPending.isEmpty())
        qInfo().noquote() << QStringLiteral("reached now, to be struck from write_reach_pending.txt: %1")
                                 .arg(reachedPending.join(QStringLiteral(", ")));
    QVERIFY2(unreached.isEmpty(), "some writes users can make were never reached: see above");
}

} // namespace

class TestWriteReach : public QObject {
    Q_OBJECT

private slots:
    void everyWriteIsReached()
    {
        if (qEnvironmentVariableIsEmpty("KELVANDAR_WRITE_REACH_DIR"))
            QSKIP("no reach folder: run through CTest");
        const testsupport::WriteReach reach = testsupport::loadWriteReach(testsupport::reachEngine());
        const QSet<QString> notYet = pending();
        QMap<QString, QStringList> unreached; // subsystem -> "table op"
        QStringList reachedPending;
        int declared = 0;
        for (const TableAccess::Table &t : TableAccess::all()) {
            const int ops = t.guard == TableAccess::Guard::Scratch ? 0 : (t.viewOps | t.programOps);
            const int got = reach.ops.value(t.qualified().toLower());
            for (const int op : {TableAccess::Insert, TableAccess::Update, TableAccess::Delete}) {
                if (!(ops & op))
                    continue;
                ++declared;
                const QString entry = QStringLiteral("%1 %2").arg(t.qualified(), TableAccess::opName(op));
                if (got & op) {
                    if (notYet.contains(entry.toLower()))
                        reachedPending << entry;
                } else if (!notYet.contains(entry.toLower())) {
                    unreached[t.subsystem] << entry;
                }
            }
        }
        QVERIFY(declared > 0);
        judge(unreached, reachedPending, QStringLiteral("writes"));
    }

    // Each declared domain a user types is written at a bound and past one.
    void everyBoundIsReached()
    {
        if (qEnvironmentVariableIsEmpty("KELVANDAR_WRITE_REACH_DIR"))
            QSKIP("no reach folder: run through CTest");
        const testsupport::WriteReach reach = testsupport::loadWriteReach(testsupport::reachEngine());
        const QSet<QString> notYet = pending();
        QMap<QString, QStringList> unreached;
        QStringList reachedPending;
        for (const Domains::Domain &d : Domains::all()) {
            if (d.kind == Domains::Kind::DayRange || d.stamp)
                continue;
            const QString column = (d.table.section(u'.', -1) + u'.' + d.column).toLower();
            for (const char *mark : {"at", "past"}) {
                const QString entry = QStringLiteral("%1.%2 %3").arg(d.table, d.column, QLatin1String(mark));
                if (reach.bounds.contains(column + u' ' + QLatin1String(mark))) {
                    if (notYet.contains(entry.toLower()))
                        reachedPending << entry;
                } else if (!notYet.contains(entry.toLower())) {
                    unreached[d.subsystem] << entry;
                }
            }
        }
        judge(unreached, reachedPending, QStringLiteral("column bounds"));
    }
};

QTEST_GUILESS_MAIN(TestWriteReach)
#include "tst_writereach.moc"
