/*
 * Runs each registered filler once per site and keeps the record of it in SchemaVersion, next to a
 * marker row that makes the site a demo site. add() collects fillers in a process-wide list;
 * apply() runs those without a record, and isCurrent() reads the same rows to tell whether apply()
 * would write.
 */
#include "db/DemoData.h"
#include "db/Database.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace db::DemoData {

namespace {

QList<Filler> &registry()
{
    // A local static is built on first use, so add() works even from static initialisers of other
    // source files.
    static QList<Filler> l;
    return l;
}

const QString kMarker = QStringLiteral("demo:*");

bool done(Database &d, const QString &name)
{
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM SchemaVersion WHERE Module = ?"), {name}).toInt() > 0;
}

void record(Database &d, const QString &name)
{
    d.exec(QStringLiteral("INSERT INTO SchemaVersion (Module, Version) VALUES (?, 1)"), {name});
}

} // namespace

bool add(Filler f)
{
    registry().append(std::move(f));
    return true;
}

bool isCurrent(Database &main, bool markAsDemo)
{
    const RecordSet rs =
        main.query(QStringLiteral("SELECT Module FROM SchemaVersion WHERE Module LIKE ?"), {QStringLiteral("demo:%")});
    QSet<QString> recorded;
    for (int r = 0; r < rs.rowCount(); ++r)
        recorded.insert(rs.text(r, u"Module"));
    if (!recorded.contains(kMarker))
        return !markAsDemo;
    for (const Filler &f : registry())
        if (!recorded.contains(QStringLiteral("demo:") + f.name))
            return false;
    return true;
}

bool isDemoSite(Database &main)
{
    return done(main, kMarker);
}

QString fillerNames()
{
    QStringList names;
    for (const Filler &f : registry())
        names << f.name;
    names.sort();
    return names.join(u'\n');
}

void apply(Database &main, bool markAsDemo)
{
    if (!done(main, kMarker)) {
        if (!markAsDemo)
            return;
        record(main, kMarker);
    }
    QList<Filler> fillers = registry();
    std::stable_sort(fillers.begin(), fillers.end(),
                     [](const Filler &a, const Filler &b) { return a.order < b.order; });
    for (const Filler &f : fillers) {
        const QString name = QStringLiteral("demo:") + f.name;
        if (done(main, name))
            continue;
        // Rows and record commit together: a filler that throws leaves neither, while those before
        // it stay recorded and are skipped next time.
        Transaction t(main);
        f.fill(main);
        record(main, name);
        t.commit();
    }
}

} // namespace db::DemoData
