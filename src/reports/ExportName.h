#pragma once
// The name a save dialog proposes for an export: the title of what is
// exported and today's Jalali date ("فاكتورهاي خريد 1405-09-24.xlsx"); the
// dialog opens it in the folder last saved into.

#include <QString>

namespace reports {

// `title` as the user reads it (blanks around and between its words
// evened, the letters a file name cannot hold made dashes), a blank,
// today's Jalali date as yyyy-mm-dd and `extension` (".xlsx").
QString ExportName(const QString &title, const QString &extension);
// The title of what the user works on: the modal window in front, else the
// screen in front of the active window's work area, else the active window.
QString FrontTitle();

} // namespace reports
