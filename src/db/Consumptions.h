#pragma once
// What one document takes from another, declared once beside the header
// relations by the subsystem of the document that takes (the consumer): the
// source table, the consumer, and the source's columns the consumer was
// judged against (its amount, status, supplier, currency, dates, the list an
// amendment replaces). While the source row has live consumers, a change of
// such a column, or a delete of the row, is refused, in the same transaction
// as the write: the source never changes under what took from it.
//
// The write layer checks every data view's write (WriteGuards::check); a
// procedure or rule that changes such a column itself (a void, a status
// move, an amendment made final) calls requireUnchanged before its statement.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>

namespace db {

class Database;
struct GuardedWrite;

namespace Consumptions {

struct Consumption {
    QString source;    // the source table ("tGharardad")
    QString sourceKey; // its key column ("GharardadSN")
    QString consumer;  // the consuming table, as the listing names it ("tDarkhastCheckHa")
    // A statement with one `?` (the source row's key) that returns a row
    // while the source row has a live consumer (a void or cancelled
    // document does not count).
    QString live;
    // The source's columns the consumers were judged against.
    QStringList judged;
    // The refusal, naming what took from the row.
    QString message;
};

// Registers consumptions; returns true so that a static can keep it.
bool declare(std::initializer_list<Consumption> consumptions);

// Every declared consumption, in order of declaration.
const QList<Consumption> &all();
// Those whose source is `table`.
QList<Consumption> ofSource(const QString &table);

// Inside a data view's write: for an update that really changes a judged
// column, or a delete, of a source row with live consumers: refuses it
// (WriteRefusal). The source row is held first.
void check(Database &db, const GuardedWrite &write);

// The same for a procedure's own change of the source row `key`: `values`
// are the columns it is about to write and their new values.
void requireUnchanged(Database &db, const QString &source, const QVariant &key, const QVariantMap &values);
// The same for a procedure's delete of the source row `key`.
void requireNoConsumers(Database &db, const QString &source, const QVariant &key);

} // namespace Consumptions
} // namespace db
