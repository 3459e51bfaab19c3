#include "shell/mdlLog.h"

#include "db/Key.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdlPublic.h"

namespace mdlLog {

namespace {

bool g_failureReported = false;

QString keyText(const QVariant &key)
{
    if (key.metaType() == QMetaType::fromType<Key>())
        return key.value<Key>().toString();
    return key.toString();
}

QVariant keyValue(const Key &k)
{
    return QVariant::fromValue(k);
}

} // namespace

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
    if (action == 0 || !gMainConnection)
        return false;

    const QVariantList args = {
        keyValue(gIdentifier), gUserID, gUserName, mdlPublic::GetWindowsUserName(), QVariant(),
        kind, keyText(key), action, field1Name, field1Value, field2Name, field2Value,
        0, gCompanyID, keyValue(gIdentifier),
    };
    if (gMainConnection->CallSP(QStringLiteral("_Logs_Insert"), args) == 0)
        return true;

    if (!g_failureReported) {
        g_failureReported = true;
        mdlTemplate::MsgBox(QStringLiteral("گزارش فعاليت ثبت نشد") + u'\n' + gMainConnection->LastError(),
                            rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    }
    return false;
}

} // namespace mdlLog
