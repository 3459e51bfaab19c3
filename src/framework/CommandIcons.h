#pragma once
// The icons of the command and navigation buttons, drawn by the program
// itself. Each icon has a name (the one the command-bar styling picks by
// command); the navigation arrows point the way a right-to-left grid moves.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace CommandIcons {

// The icon's name for a command button name ("New" -> "mNew"); "" for a
// name that has none. Names are compared exactly ("new" has none).
QString IconName(const QString &commandName);

// Every icon name.
QStringList IconNames();

// The icon drawn at 16, 24, 32 and 48 pixels; a null icon for an unknown
// name.
QIcon Icon(const QString &iconName);

} // namespace CommandIcons
