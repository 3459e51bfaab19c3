/*
 * Copies the test's own environment, makes four folders below the given home and points the HOME
 * and XDG variables at them, for a program the test then starts.
 */
#include "support/ProgramHome.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QProcessEnvironment programEnvironmentIn(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir dir(home);
    // mkpath() also makes the home itself when it is missing and leaves existing folders alone, so
    // a second call for the same home keeps its files.
    for (const char *sub : {"config", "data", "cache", "runtime"})
        dir.mkpath(QString::fromLatin1(sub));
    // The runtime folder is the user's alone, as the session makes it.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("KELVANDAR_QUIT_ON_LOGIN"));
    return env;
}

} // namespace testsupport
