#pragma once
// What the user is told when the database refuses a write, and what the
// activity log keeps of it.
//
// The message is Persian and names what the user knows: the field's caption
// (the connection's field dictionary; a link column without one is named by
// the caption of the table it refers to) or the table's caption (the table
// dictionary), e.g. «شماره درخواست» تكراري است, or اين رديف در «درخواست» به كار
// رفته است و حذف نمي شود. Without a caption the wording stays neutral; the
// engine's own text never reaches the user. A message of the program's own
// (a procedure's refusal) is shown as it stands.
//
// The engine's text goes to the log hook the shell installs (one activity-log
// row per refused write), once the refused write has been rolled back; a
// refusal the layer found itself (a row still referred to, seen before the
// delete) is logged with what it found.

#include "db/DbError.h"
#include "platform/rowkit/RowWriter.h"

#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace rowkit {

class Connection;

namespace WriteFailure {

// The user's message for `error`, with `connection`'s captions (nullptr: no captions).
QString message(Connection *connection, const db::DbError &error);

// After a refused write: completes `error` from the schema (db::FailureDetails),
// hands the engine's text to the log hook and returns the user's message.
// `table`: the table written, or the procedure called; `key` the row's key
// when known; `values` column -> value written.
QString report(Connection *connection, db::DbError error, const QString &table, const QVariant &key,
               const QVariantMap &values);
// The same for a data view's write: the result's own message when it holds
// no failure.
QString report(Connection *connection, const RowWriter::Result &result, const QString &table,
               const QVariantMap &values);

// Before a data view asks whether to delete a row with the table's own
// statement: the message (reported as above) when other rows still refer to
// it; empty when it may go. A view that deletes through a procedure leaves
// that to the procedure.
QString refusedDelete(Connection *connection, const RowWriter::Target &target, const QVariant &key,
                      const QVariantMap &values);

// Writes the text of a refused write to the activity log: `kind` is
// the table (or the procedure when the engine named no table). It must not
// throw; a log write that fails is dropped. Not called while the refused
// write's transaction is still open, nor for a failure of the log's own write.
using LogHook = std::function<void(const QString &kind, const QVariant &key, const QString &engineText)>;
void setLogHook(LogHook hook);

} // namespace WriteFailure
} // namespace rowkit
