#pragma once
// Checks of a server procedure's inputs: a required input that is missing or
// unreadable refuses the call with a message naming it ("<label> داده نشده
// است", "<label> نادرست است").

#include "db/Key.h"
#include <QString>

namespace db {

class Database;
class ProcedureContext;

namespace ProcedureArgs {

qint64 requireInteger(ProcedureContext &c, QStringView name, const QString &label);
Key requireKey(ProcedureContext &c, QStringView name, const QString &label);
// Trimmed; an empty text counts as missing.
QString requireText(ProcedureContext &c, QStringView name, const QString &label);

// A table of a logical database as a connection with any home must write it:
// bare on that database's own connection, "Common.uAccess" elsewhere. The
// main database's tables, read from a neighbour's connection, are
// "Kelvandar.Logs" on SQLite and in the default schema on PostgreSQL.
QString table(const Database &db, const QString &database, const QString &name);

} // namespace ProcedureArgs
} // namespace db
