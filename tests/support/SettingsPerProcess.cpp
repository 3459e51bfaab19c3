// Every test process keeps its settings (StartInfo.ini, saved filters, the
// columns a user chose) in a folder of its own: two runs of one test program
// at the same moment, from two checkouts or two test commands, never read or
// delete each other's files. The folder goes when the process ends.

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

void removeOwnSettings()
{
    for (const auto location : {QStandardPaths::AppConfigLocation, QStandardPaths::AppDataLocation})
        QDir(QStandardPaths::writableLocation(location)).removeRecursively();
}

void settingsPerProcess()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(
        QStringLiteral("%1_%2").arg(QCoreApplication::applicationName()).arg(QCoreApplication::applicationPid()));
    qAddPostRoutine(removeOwnSettings);
}

}

Q_COREAPP_STARTUP_FUNCTION(settingsPerProcess)
