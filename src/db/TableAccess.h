#pragma once
// Who may write each table, declared once by the subsystem that owns it, for
// every table of every database the program writes (the main database and its
// neighbours: users, groups, rights, connections, the activity log ...).
//
// A declaration names the access item whose flags a data view's write needs
// (Enabled with Ins, Upd or Del, as the rights screens grant them), the
// operations the data views make and those the procedures and rules make, and
// how the rows' own rules are held: by the guards the subsystem registers
// (db/WriteGuards.h), or by the item's right alone.
//
// The write layer holds every write to it:
// - a data view's write (WriteGuards::check) is refused unless its table
//   declares the operation for the data views, the user's account is enabled
//   as stored now and he holds the item's right as stored now;
// - while the program writes for a user (Database::ProgramWrite: a data
//   view's row, a procedure's call), every statement that writes a table is
//   refused unless the table declares the operation, and the first one of a
//   transaction re-reads the acting account (disabled: refused).
// A table that declares nothing is written by nobody.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <initializer_list>

namespace db {

class Database;
struct GuardedWrite;

namespace TableAccess {

enum Op { Insert = 1, Update = 2, Delete = 4 };
inline constexpr int AllOps = Insert | Update | Delete;

// How a table's rows are held beyond the right on its item.
enum class Guard {
    Rules,      // the guards the subsystem registers for it (WriteGuards::add)
    RightAlone, // the item's right is the whole rule (reference data)
    OwnRows,    // any logged-in user, for his own rows: its registered guard decides
    Procedures, // no data view writes it: the procedures and rules that do check their own rights
    Scratch,    // a connection's own scratch table of a calculation, an import or a print
    Setup,      // written only while the site is made or upgraded (the schema's own records)
    None,       // not written by the program (the neighbouring system's own rows)
};

struct Table {
    QString subsystem;  // the declaring subsystem ("suppliers", "shell", ...)
    QString database;   // the logical database ("Kelvandar", "Common", "Anbar", ...)
    QString table;      // as SQL names it, without its database; a scratch name may end in '*'
    QStringList items;  // the access items a data view's write needs (any one of them)
    int viewOps = 0;    // what the data views write (Op bits)
    int programOps = 0; // what the statements of the program write (the data views' own included)
    Guard guard = Guard::Rules;
    QString note; // what the guard holds, in a few words (for the listing)

    QString qualified() const; // "Anbar.aKala"
};

// Declaring, in a subsystem's table list; operations are written as letters
// ("IUD": insert, update, delete; "" none).
// A table the data views write: its items ("tSefaresh|mnuEditSefaresh": any
// one of them), their operations, those the procedures and rules write
// besides, and its guard (Rules, RightAlone or OwnRows).
Table viewTable(const char *database, const char *table, const char *items, const char *viewOps, const char *programOps,
                Guard guard, const char *note = "");
// A table only procedures and rules write.
Table programTable(const char *database, const char *table, const char *programOps, const char *note = "");
// A connection's scratch table (its name, or the start of its names and '*').
Table scratchTable(const char *database, const char *table, const char *note = "");
// A table that only the making and upgrading of the site write.
Table setupTable(const char *database, const char *table, const char *note = "");
// A table of the site the program only reads.
Table readOnlyTable(const char *database, const char *table, const char *note = "");

// Registers a subsystem's tables; returns true so a static can keep it.
bool declare(const QString &subsystem, std::initializer_list<Table> tables);

// Every declaration, in order of declaration.
const QList<Table> &all();
// The declaration of `table` as a statement of a connection whose home
// database is `home` names it ("tDarkhast", "Anbar.aKala", "public.Logs",
// without regard to case); nullptr when it declares none.
const Table *find(QStringView table, QStringView home = u"Kelvandar");

// A data view's write (called by WriteGuards::check first): refuses it
// unless its table declares the operation for the data views and the acting
// account is enabled as stored now.
void requireViewWrite(Database &db, const GuardedWrite &write);
// Then, after the table's own guards (whose refusals name the document):
// refuses it unless the acting user holds the item's right as stored now.
void requireItemRight(Database &db, const GuardedWrite &write);

// The acting user's account as stored now: refuses the write when nobody is
// logged in on the connection or his account is disabled.
void requireEnabledAccount(Database &db);

// Called by the database layer for a statement that writes, while the
// program writes for a user: refuses a table or operation not declared.
void observe(Database &db, const QString &sql, const QVariantList &params);

// The table and operation a writing statement names: {table as written, op},
// op 0 when the statement writes no table (DDL, SET, LOCK ...).
struct Statement {
    QString table;
    int op = 0;
    QStringList columns; // the columns whose values are bound, in bind order
};
Statement parse(const QString &sql);

// The op's name as the listings write it ("insert", "update", "delete").
QString opName(int op);

// Reach: the tables and operations written while the program wrote for a
// user, since the process started (kept only when `setRecording(true)`), each
// with the subsystem that declares it.
void setRecording(bool on);
struct Reached {
    QString table; // qualified
    int ops = 0;
};
QList<Reached> reached();
// The bounds of declared domains written (values at, and past, each bound),
// by "table.column" → the bound kinds reached ("at", "past").
QStringList reachedBounds();
// Records a value written to a column (the data views give theirs as they
// stand; statements their bound values).
void recordValue(const QString &table, const QString &column, const QVariant &value);

} // namespace TableAccess
} // namespace db
