#pragma once
// Many rows into one table in one pass, for the results of long
// calculations (scratch tables). Every value is bound or copied as data,
// never written into SQL text. SQLite: a prepared statement of a few
// hundred values, bound and stepped for each batch of rows; PostgreSQL: one
// COPY ... FROM STDIN. Runs inside the
// caller's transaction, if any. `table` and `columns` come from the
// program's own lists.
//
// The values are given flat, row after row, as BulkValue: a NULL, a whole
// number, a key or decimal by its ten-thousandths, or a text the caller
// keeps alive until the call returns; so many rows cost no QVariant each.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {

class Database;

struct BulkValue {
    enum Kind : quint8 { Null, Whole, Units, Text };
    Kind kind = Null;
    qint64 number = 0;             // Whole: the number; Units: ten-thousandths
    const QString *text = nullptr; // Text

    static BulkValue null() { return {}; }
    static BulkValue whole(qint64 n) { return {Whole, n, nullptr}; }
    static BulkValue of(Key k) { return {Units, k.units(), nullptr}; }
    static BulkValue of(Decimal d) { return {Units, d.units(), nullptr}; }
    static BulkValue of(const QString &t) { return {Text, 0, &t}; }
};

// Rows written as they are made, value after value, without holding them:
// on PostgreSQL one COPY ... FROM STDIN stays open and the rows go to the
// server in pieces as they come, so the server writes while the caller
// computes; on SQLite a prepared statement of a few hundred values is bound
// and stepped each time it fills. Until finish() returns, the connection
// belongs to the writer (on PostgreSQL it takes no other statement) and a
// text given must stay alive. finish() throws the engine's failure; a
// writer dropped unfinished (an exception on the way) ends its COPY as
// failed, so that the caller's transaction rolls back with nothing written.
class BulkWriter {
public:
    BulkWriter(Database &db, const QString &table, const QStringList &columns);
    ~BulkWriter();
    BulkWriter(const BulkWriter &) = delete;
    BulkWriter &operator=(const BulkWriter &) = delete;

    void add(const BulkValue &v);
    void finish();

    class Sink;

private:
    std::unique_ptr<Sink> m_sink;
};

// `values` holds rows x columns.size() values.
void bulkInsert(Database &db, const QString &table, const QStringList &columns, const std::vector<BulkValue> &values);

// The same from rows of QVariants: null, whole numbers, Key, Decimal,
// doubles (a NUMERIC value as SQLite returns it: to four decimals) and texts
// (any other value is refused).
void bulkInsert(Database &db, const QString &table, const QStringList &columns, const QList<QVariantList> &rows);

} // namespace db
