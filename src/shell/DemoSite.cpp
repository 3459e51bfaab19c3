#include "shell/DemoSite.h"

#include "platform/os/PeerLogin.h"

#include <QDir>
#include <QStandardPaths>

namespace DemoSite {

namespace {

// The password of the demo's finance site towards the accounting-document
// channel: demo data, like the demo's users.
const QString kDemoAccountingPassword = QStringLiteral("KoPlenz");

} // namespace

bool storeDemoLogins()
{
    return os::PeerLogin::storePassword(QStringLiteral("Accounting"), QStringLiteral("Password"),
                                        kDemoAccountingPassword);
}

QString dataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("data"));
}

} // namespace DemoSite
