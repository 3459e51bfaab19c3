#pragma once
// Some work (the login, the re-selection of the unit) runs only while no
// screen is open. A screen is open when it is a window of the main window's
// frame (shown or not) or a visible window of its own; the main window and
// the forms named as allowed do not count.

#include <QStringList>

namespace OpenFormsGuard {

// Object names of the open screens, less the allowed ones and the main window.
QStringList OpenForms(const QStringList &allowed);

// True when no other screen is open; otherwise shows
// "ابتدا كليه فرمهاي باز را ببنديد" (exclamation icon) and returns false.
bool Check(const QStringList &allowed);

} // namespace OpenFormsGuard
