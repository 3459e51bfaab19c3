// Every test process keeps its settings (StartInfo.ini, the program's own
// settings store with saved filters, date bounds and the columns a user
// chose) in a folder of its own: two runs of one test program
// at the same moment, from two checkouts or two test commands, never read or
// delete each other's files. The folder goes when the process ends.

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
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
    // The program's store is named after the program, not the process: it
    // moves into the process's folder too.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, own);
    qAddPostRoutine(removeOwnSettings);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(settingsPerProcess)
