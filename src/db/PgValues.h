#pragma once
// Values between the program and a PostgreSQL connection spoken to through
// the client library directly (server cursors, watched reads): parameters in
// the text form the driver would send, results converted as the driver
// converts them, and a statement run while the long-read watcher is asked.

#include "db/Libpq.h"
#include "db/RecordSet.h"

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

#include <functional>
#include <optional>

namespace db {

class Database;

namespace pgvalues {

// The server's type numbers of the types the driver converts (pg_type.oid).
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    TimeTzOid = 1266,
    NumericOid = 1700,
};

// The client library's connection behind a database's driver; nullptr when
// it has none.
PGconn *connectionOf(Database &db);

// Runs one statement sent without waiting (`send` sends it), reading the
// server's answer as it comes; while it runs, the database's watcher of long
// reads is asked whether the user still wants it, and the statement is
// cancelled on the server when he does not. The last result, or nullptr
// when nothing came back (the connection went).
PGresult *watchedResult(Database &db, PGconn *conn, const std::function<int()> &send);

// The metatype the Qt driver reports for a server type, and a value in text
// form as the driver gives it (NUMERIC as text: the connections read with
// high precision).
QMetaType metaTypeOf(Oid oid);
QVariant valueOf(const char *text, int length, Oid oid);

// A parameter as the protocol takes it: text, and the type the driver's
// literal of it would have (numbers typed, the rest left to the server as
// a quoted literal is).
struct Parameter {
    QByteArray text;
    Oid type = 0;
    bool null = false;
    bool binary = false;
};
Parameter parameterOf(const QVariant &v);

// A read run on the database's connection as watchedResult runs it, its
// rows as the driver would give them; nullopt when the connection is none
// of the client library's (the caller reads through the driver). Throws
// DbError.
std::optional<RecordSet> watchedQuery(Database &db, const QString &sql, const QVariantList &params);

} // namespace pgvalues

} // namespace db
