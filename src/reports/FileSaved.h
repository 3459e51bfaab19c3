#pragma once
// The message of a finished export: it tells the user where the file is.

#include <QString>

class QWidget;

namespace reports {

// "فايل در مسير زير ذخيره شد:" and the file's full path on the next line,
// with the information icon, through the program's message prompt.
void TellFileSaved(const QString &path, const QString &title, QWidget *parent = nullptr);

} // namespace reports
