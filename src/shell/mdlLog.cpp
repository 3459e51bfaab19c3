/*
 * Writes activity rows through a stored procedure on the main connection: for direct calls, for
 * changes made in a data view and for writes the database refused. A watched view goes through
 * three steps: the old key and value are remembered before an edit or delete, an executed
 * procedure arms the state, and the end of the command writes the row if the state is armed.
 * Refused writes arrive through a hook installed during static initialisation. Failed logins go
 * through a connection the caller passes in.
 */
#include "shell/mdlLog.h"

#include "db/Bind.h"
#include "db/Key.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/WriteFailure.h"
#include "shell/mdlPublic.h"

#include <memory>

namespace mdlLog {

namespace {

// Set at the first failed insert and not reset, so the user sees the message box once per run and
// not at every logged action.
bool g_failureReported = false;

QString keyText(const QVariant &key)
{
    if (key.metaType() == QMetaType::fromType<Key>())
        return key.value<Key>().toString();
    return key.toString();
}

using db::kv;

// A column of the view's current row: the field's value where the view has
// such a field (also a new row's key once the database completed it), else
// the value loaded with the row.
QVariant currentValue(CXDataView *view, const QString &column)
{
    if (column.isEmpty())
        return {};
    if (const rowkit::Field *f = view->Fields()(column))
        return f->Value();
    return view->CurrentRecord().value(column);
}

// One row through `_Logs_Insert` on the main connection.
bool insertRow(const QString &kind, const QVariant &key, int action, const QString &field1Name,
               const QVariant &field1Value, const QString &field2Name, const QVariant &field2Value)
{
    // The values are positional, so their order must match the procedure's parameters; a result of
    // 0 counts as success.
    const QVariantList args = {
        kv(gIdentifier), gUserID, gUserName, mdlPublic::GetWindowsUserName(), QVariant(),
        kind, keyText(key), action, field1Name, field1Value, field2Name, field2Value,
        0, gCompanyID, kv(gIdentifier),
    };
    return gMainConnection->CallSP(QStringLiteral("_Logs_Insert"), args) == 0;
}

// A write the database refused: the engine's text, as action 4 of the table.
// Quietly: the user is already being told about the refused write.
void logRefusedWrite(const QString &kind, const QVariant &key, const QString &engineText)
{
    if (!gMainConnection || gMainConnection->State() == 0)
        return;
    try {
        insertRow(kind.isEmpty() ? QStringLiteral("Error") : kind, key, ActionOfState(-1), QStringLiteral("Error"),
                  engineText, QString(), QVariant());
    } catch (...) {
    }
}

// The variable exists so that its initialiser runs and installs the hook; its value is not read.
[[maybe_unused]] const bool g_refusedWritesLogged = [] {
    rowkit::WriteFailure::setLogHook(logRefusedWrite);
    return true;
}();

} // namespace

// Maps a state to the action number stored in the log: 6 gives 1, and -1, which the login and the
// date check pass, gives 4. A result of 0 means the state is not logged.
int ActionOfState(int state)
{
    switch (state) {
    case 0:
    case 1:
    case 6: return 1;
    case 2: return 2;
    case 3: return 3;
    case -1: return 4;
    default: return 0;
    }
}

bool WriteLog(const QString &kind, const QVariant &key, int state, const QString &field1Name,
              const QVariant &field1Value, const QString &field2Name, const QVariant &field2Value)
{
    const int action = ActionOfState(state);
    // Nothing is written or shown for an unlogged state or before the main connection exists.
    if (action == 0 || !gMainConnection)
        return false;
    if (insertRow(kind, key, action, field1Name, field1Value, field2Name, field2Value))
        return true;

    if (!g_failureReported) {
        g_failureReported = true;
        mdlTemplate::MsgBox(QStringLiteral("گزارش فعاليت ثبت نشد") + u'\n' + gMainConnection->LastError(),
                            rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    }
    return false;
}

// Takes the caller's connection because the main one opens only after a successful login. A
// failure is only returned, without a message.
bool WriteFailedLogin(rowkit::Connection &via, qint64 user, const QString &reason)
{
    try {
        return via.CallSP(QStringLiteral("_Logs_InsertFailedLogin"),
                          {user, mdlPublic::GetWindowsUserName(), reason})
            == 0;
    } catch (...) {
        return false;
    }
}

void LogDataViewChange(int mode, CXDataView *view, DataViewLogState &state, const QString &keyColumn,
                       int command, const QString &loggedColumn)
{
    if (!view || !view->DataView())
        return;
    switch (mode) {
    case RememberOldValues:
        // Read before the command runs, while the row still holds the values that an edit or
        // delete will change.
        if (view->State() == rowkit::stBrowse && (command == rowkit::cmdEdit || command == rowkit::cmdDelete)) {
            state.key = currentValue(view, keyColumn);
            state.fieldName = loggedColumn;
            state.fieldValue = currentValue(view, loggedColumn);
        }
        return;
    case Arm:
        state.armed = true;
        return;
    case WriteIfArmed: {
        if (!state.armed)
            return;
        // Cleared before writing, so a command that ran several procedures still gives one row,
        // and the next command must arm it again.
        state.armed = false;
        const int viewState = view->State();
        // These states log the row as it stands now, which includes a key completed by the save;
        // the others, such as 3, log the remembered values.
        if (viewState == rowkit::stNew || viewState == rowkit::stBrowse || viewState == 6) {
            WriteLog(view->TableName(), currentValue(view, keyColumn), viewState, loggedColumn,
                     currentValue(view, loggedColumn));
        } else {
            WriteLog(view->TableName(), state.key, viewState, state.fieldName, state.fieldValue);
        }
        return;
    }
    default:
        return;
    }
}

void WatchDataView(CXDataView *view, const QString &keyColumn, const QString &loggedColumn)
{
    if (!view)
        return;
    // The state lives with the connections: it goes when the view goes.
    auto state = std::make_shared<DataViewLogState>();
    // The three handlers share one state, and a command already cancelled at this point leaves the
    // remembered values as they were.
    QObject::connect(view, &CXDataView::CommandClick, view, [=](int command, bool &cancel) {
        if (!cancel)
            LogDataViewChange(RememberOldValues, view, *state, keyColumn, command, loggedColumn);
    });
    QObject::connect(view, &CXDataView::AfterSPExecute, view, [=](int, const rowkit::WriteCommand &) {
        LogDataViewChange(Arm, view, *state, keyColumn, 0, loggedColumn);
    });
    QObject::connect(view, &CXDataView::AfterCommandClick, view, [=](int command) {
        LogDataViewChange(WriteIfArmed, view, *state, keyColumn, command, loggedColumn);
    });
}

} // namespace mdlLog
