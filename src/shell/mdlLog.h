#pragma once
// The activity log: one row per opened screen, printed report, login, logout
// or changed record, written on the main connection by `_Logs_Insert`, and
// one per refused login (WriteFailedLogin).

#include <QString>
#include <QVariant>

class CXDataView;
namespace rowkit {
class Connection;
}

namespace mdlLog {

// Writes a row of `kind` ("Form", "Report", "Login", "Logout", "Date" or a
// table name) for the record `key`. The state of the record gives the
// action: 0, 1 and 6 -> 1 (insert), 2 -> 2 (update), 3 -> 3 (delete), -1 ->
// 4 (other); any other state writes nothing. Nothing is written without a
// main connection. A failing write is reported once per run and the work
// goes on. True when a row was written.
bool WriteLog(const QString &kind, const QVariant &key, int state, const QString &field1Name,
              const QVariant &field1Value, const QString &field2Name = {}, const QVariant &field2Value = {});

// The action of a record state; 0 when the state writes nothing.
int ActionOfState(int state);

// A refused login, written through `via` (the users database's connection of
// the login, on which nobody is logged in) into the main database on its
// server, so refusals before the first login are kept too. The record names
// the typed `user` number as its actor and the refusal shown as its reason;
// never any password. Quiet: true when it was written.
bool WriteFailedLogin(rowkit::Connection &via, qint64 user, const QString &reason);

// A write the database refused (a constraint, a lost connection) is logged
// too, from the data-view library's failure hook that this module installs
// at start-up: kind = the table, action 4, field 1 "Error" = the engine's own
// text (cut to the column), which the user never sees. That write never
// prompts and never throws.

// ---- Changes made through a data view ---------------------------------------
//
// A screen logs the rows its data view saves, edits and deletes with three
// calls from the view's events (or lets WatchDataView make them):
//   CommandClick       LogDataViewChange(RememberOldValues, ...)
//   AfterSPExecute     LogDataViewChange(Arm, ...)
//   AfterCommandClick  LogDataViewChange(WriteIfArmed, ...)
// A command that wrote nothing (an aborted edit, a refused save) leaves no
// row, because only a write arms the log.

enum DataViewLogMode : int {
    WriteIfArmed = 1,      // write one row when armed, then disarm
    RememberOldValues = 2, // before Edit/Delete: keep the key and logged value
    Arm = 3,               // a statement ran
};

// What the screen keeps for one view between the calls.
struct DataViewLogState {
    bool armed = false;
    QVariant key;
    QString fieldName;
    QVariant fieldValue;
};

// Mode 2: with the view browsing (State 0) and the command Edit (1) or Delete
// (2), remembers the current row's `keyColumn` value and `loggedColumn`'s
// name and value. Mode 3 arms. Mode 1, when armed: writes a row of kind =
// the view's TableName, action from the view's State; a new row (State 1, 0
// or 6) is logged with its current key and logged value, an edit or delete
// with the remembered ones (as they were before the command). Field 2 stays
// empty.
void LogDataViewChange(int mode, CXDataView *view, DataViewLogState &state, const QString &keyColumn, int command,
                       const QString &loggedColumn);

// Makes the three calls from the view's own events for as long as the view
// lives: the usual way for a screen to log its view.
void WatchDataView(CXDataView *view, const QString &keyColumn, const QString &loggedColumn);

} // namespace mdlLog
