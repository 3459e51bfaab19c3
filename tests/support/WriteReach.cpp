/*
 * Keeps a record of which tables and bounds the test programs reached, passed between processes as
 * text files in a folder named by the environment. Each program saves its own file per engine, and
 * loading merges the files of one engine into a single result. Without that folder nothing is
 * saved.
 */
#include "support/WriteReach.h"

#include "support/TestDb.h"

#include "db/TableAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace testsupport {

namespace {

QString folder()
{
    return qEnvironmentVariable("KELVANDAR_WRITE_REACH_DIR");
}

} // namespace

QString reachEngine()
{
    bool pg = false;
    TestDb::postgresFromEnvironment(&pg);
    return pg ? QStringLiteral("pg") : QStringLiteral("sqlite");
}

void recordWriteReach(bool on)
{
    db::TableAccess::setRecording(on);
}

void saveWriteReach()
{
    const QString dir = folder();
    // A replay or a run of chosen invariants is not the program's whole reach.
    if (dir.isEmpty() || !qEnvironmentVariableIsEmpty("INVARIANT_REPLAY")
        || !qEnvironmentVariableIsEmpty("INVARIANT_CHECK"))
        return;
    QDir().mkpath(dir);
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Program and engine are both in the name, so different programs do not overwrite each other;
    // QSaveFile puts the file in place only at commit(), so a reader never meets half of one.
    QSaveFile f(QDir(dir).filePath(QStringLiteral("%1.%2.reach").arg(name, reachEngine())));
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (const db::TableAccess::Reached &r : db::TableAccess::reached())
        f.write(QStringLiteral("T|%1|%2\n").arg(r.table).arg(r.ops).toUtf8());
    for (const QString &b : db::TableAccess::reachedBounds())
        f.write(QStringLiteral("B|%1\n").arg(b).toUtf8());
    f.commit();
}

WriteReach loadWriteReach(const QString &engine)
{
    WriteReach out;
    const QDir dir(folder());
    for (const QString &file : dir.entryList({QStringLiteral("*.%1.reach").arg(engine)}, QDir::Files)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QStringList parts = QString::fromUtf8(raw).split(u'|');
            // Operation bits from several files are joined: 1 in one and 4 in another give 5.
            // Names are lowercased so spellings differing in case meet, and the empty piece after
            // the last newline matches neither form.
            if (parts.size() == 3 && parts.at(0) == u"T")
                out.ops[parts.at(1).toLower()] |= parts.at(2).toInt();
            else if (parts.size() == 2 && parts.at(0) == u"B")
                out.bounds.insert(parts.at(1).toLower());
        }
    }
    return out;
}

} // namespace testsupport
