#pragma once
// Write guards: the header and row tables of documents register a check that
// the database layer runs inside the transaction of every insert, update and
// delete that a data view makes on them, before the statement. The check
// reads the stored state (the document's status) and decides by the
// logged-in user's rights (Database::session()), whatever the screen showed;
// a refusal throws WriteRefusal and nothing is written.

#include "db/DbError.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace db {

class Database;

// A write refused by the stored state: the screen shows the message and
// reads the row again.
class WriteRefusal : public DbError {
public:
    using DbError::DbError;
};

struct GuardedWrite {
    enum Op { Insert, Update, Delete };
    Op op = Insert;
    QString table; // as the statement names it ("tDarkhast")
    QString keyColumn;
    QVariant key;           // the row's key (update and delete)
    QVariantMap values;     // insert: the new row; update: the changed columns; delete: empty
    QString procedure = {}; // the procedure a data view saves the row through; empty: its own statement
    // Set by a guard that holds the write by a narrower right of its own (a
    // few columns for the holder of another item): the table item's right is
    // then not asked for.
    mutable bool rightHeldByGuard = false;

    // The value of a column of `values`, found without regard to case.
    QVariant value(QStringView column) const;
    bool changes(QStringView column) const;
};

using WriteGuard = std::function<void(Database &db, const GuardedWrite &write)>;

namespace WriteGuards {

// Registers the guard of a table (its bare name, without regard to case);
// returns true so it can initialise a static.
bool add(const QString &table, WriteGuard guard);
// Whether the table registers a guard of its own.
bool has(const QString &table);
// Runs the guards of the write's table; must be called inside the write's
// transaction. Throws WriteRefusal (or DbError) to refuse. Before them, the
// header of a child table's row is locked and a header's judged columns are
// held (db/HeaderRelations.h).
void check(Database &db, const GuardedWrite &write);
// What a table keeps in step with a written row (a column copied from the
// row's parent): run inside the transaction of every insert and update that
// a data view makes on the table, after the statement, with `key` the
// written row's key. Registered like a guard; a throw undoes the write.
bool addFollowUp(const QString &table, WriteGuard followUp);
void followUp(Database &db, const GuardedWrite &write);

// Registers the follow-up that stamps every update of the table's rows with
// the acting user and the server's Jalali day (columns uUserid and uDate).
bool addUpdateStamp(const QString &table, const QString &keyColumn);

// Registers the day a row of the table was entered, kept in `column`: every
// insert takes the server's Jalali day there, whatever the writer gave (a
// workstation's clock may be wrong), and no update changes it.
bool addEntryDay(const QString &table, const QString &keyColumn, const QString &column);

// The right flag (db::Rights::Bit) the write needs: Insert, Update or Delete.
int rightBit(const GuardedWrite &write);

// Refuses the write with `message`, a refusal of `kind`.
[[noreturn]] void refuse(const QString &message, RefusalKind kind = RefusalKind::Rule);
// The same, refused for want of the acting user's right.
[[noreturn]] void refuseRight(const QString &message);
// The same, refused because the stored state is no longer what the screen
// showed.
[[noreturn]] void refuseStale(const QString &message);

} // namespace WriteGuards
} // namespace db
