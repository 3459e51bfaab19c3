#pragma once
// The surroundings of the program started as a process of its own: its
// home, configuration, data, cache and runtime folders inside `home`, so
// that it finds neither the user's settings nor a running copy, and the
// offscreen display. It runs until it is ended (KELVANDAR_QUIT_ON_LOGIN is
// not passed on).

#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

QProcessEnvironment programEnvironmentIn(const QString &home);

} // namespace testsupport
