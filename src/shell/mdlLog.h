#pragma once
// The activity log: one row per opened screen, printed report, login, logout
// or changed record, written on the main connection by `_Logs_Insert`.

#include <QString>
#include <QVariant>

namespace mdlLog {

// Writes a row of `kind` ("Form", "Report", "Login", "Logout", "Date" or a
// table name) for the record `key`. The state of the record gives the
// action: 0, 1 and 6 -> 1 (insert), 2 -> 2 (update), 3 -> 3 (delete), -1 ->
// 4 (other); any other state writes nothing. Nothing is written without a
// main connection. A failing write is reported once per run and the work
// goes on. True when a row was written.
bool WriteLog(const QString &kind, const QVariant &key, int state, const QString &field1Name,
              const QVariant &field1Value, const QString &field2Name = {},
              const QVariant &field2Value = {});

// The action of a record state; 0 when the state writes nothing.
int ActionOfState(int state);

} // namespace mdlLog
