/*
 * Keeps two registries of callbacks by table name, guards run by check() and follow-ups run by
 * followUp(), and joins the guards to the checks that hold for every table. Both go through run(),
 * which calls a table's callbacks in the order they were registered. Refusals leave as a thrown
 * WriteRefusal, so the first one stops everything after it. The stamp and entry-day helpers are
 * built from these same two registrations.
 */
#include "db/WriteGuards.h"

#include "db/Consumptions.h"
#include "db/Database.h"
#include "db/HeaderRelations.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/TableAccess.h"

#include <QHash>
#include <QList>

namespace db {

QVariant GuardedWrite::value(QStringView column) const
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    // A column that is absent gives an invalid QVariant, and one being set to NULL may look much
    // the same to a caller; changes() tells the two apart.
    return {};
}

bool GuardedWrite::changes(QStringView column) const
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace WriteGuards {

namespace {

QHash<QString, QList<WriteGuard>> &registry()
{
    // A local static is built on first use, so guards may register from static initialisers in
    // other source files whatever order those run in.
    static QHash<QString, QList<WriteGuard>> r;
    return r;
}

QHash<QString, QList<WriteGuard>> &followUps()
{
    static QHash<QString, QList<WriteGuard>> r;
    return r;
}

QString tableKey(const QString &table)
{
    // Registration and lookup both pass through here, so "dbo.tDarkhast" and "TDARKHAST" both
    // become "tdarkhast".
    return table.section(u'.', -1).trimmed().toLower();
}

void run(const QHash<QString, QList<WriteGuard>> &from, Database &db, const GuardedWrite &write)
{
    const auto it = from.constFind(tableKey(write.table));
    if (it == from.cend())
        return;
    for (const WriteGuard &guard : *it)
        guard(db, write);
}

} // namespace

bool add(const QString &table, WriteGuard guard)
{
    registry()[tableKey(table)].append(std::move(guard));
    return true;
}

bool has(const QString &table)
{
    // Follow-ups do not count: a table given only addUpdateStamp() answers false, one given
    // addEntryDay() answers true.
    return registry().contains(tableKey(table));
}

void check(Database &db, const GuardedWrite &write)
{
    // Whether the table is written this way at all, and the account as it stands now.
    TableAccess::requireViewWrite(db, write);
    // The document's header first: its guards read its status under the lock.
    HeaderRelations::check(db, write);
    // What other documents took from the row.
    Consumptions::check(db, write);
    run(registry(), db, write);
    // The right on the table's item as stored now, for every table alike
    // (after the guards, whose refusals say which document it was).
    TableAccess::requireItemRight(db, write);
}

bool addFollowUp(const QString &table, WriteGuard followUp)
{
    followUps()[tableKey(table)].append(std::move(followUp));
    return true;
}

void followUp(Database &db, const GuardedWrite &write)
{
    run(followUps(), db, write);
}

bool addUpdateStamp(const QString &table, const QString &keyColumn)
{
    // The names are captured by value because the callback outlives this call. They go into the
    // SQL as text, so they must be program constants; the values are bound.
    return addFollowUp(table, [table, keyColumn](Database &db, const GuardedWrite &w) {
        if (w.op != GuardedWrite::Update || w.key.isNull() || !w.key.isValid())
            return;
        db.exec(QStringLiteral("UPDATE %1 SET uUserid = ?, uDate = ? WHERE %2 = ?").arg(table, keyColumn),
                {db.session().userId, db::serverToday(db), w.key});
    });
}

bool addEntryDay(const QString &table, const QString &keyColumn, const QString &column)
{
    add(table, [column](Database &, const GuardedWrite &w) {
        // Naming the column in an update is enough to be refused, even with its value unchanged.
        if (w.op == GuardedWrite::Update && w.changes(column))
            refuse(QStringLiteral("تاريخ ثبت را فقط سيستم مي نويسد و تغيير نمي كند"));
    });
    return addFollowUp(table, [table, keyColumn, column](Database &db, const GuardedWrite &w) {
        // Runs after the insert, so the server's day overwrites whatever the statement stored.
        if (w.op != GuardedWrite::Insert || w.key.isNull() || !w.key.isValid())
            return;
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, keyColumn),
                {db::serverToday(db), w.key});
    });
}

int rightBit(const GuardedWrite &write)
{
    switch (write.op) {
    case GuardedWrite::Insert: return Rights::Insert;
    case GuardedWrite::Update: return Rights::Update;
    // Delete leaves the switch for the return below, which gives the function a result on every
    // path.
    case GuardedWrite::Delete: break;
    }
    return Rights::Delete;
}

void refuse(const QString &message, RefusalKind kind)
{
    WriteRefusal refusal(message);
    refusal.setRefusal(kind);
    throw refusal;
}

void refuseRight(const QString &message)
{
    refuse(message, RefusalKind::Right);
}

void refuseStale(const QString &message)
{
    refuse(message, RefusalKind::Stale);
}

} // namespace WriteGuards
} // namespace db
