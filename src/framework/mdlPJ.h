#pragma once
// Small routines shared by the screens: the command-line words read at
// start-up, INI reading and select-all for text boxes.

#include <QString>
#include <QStringList>

class CXDataView;
class QLineEdit;

namespace mdlPJ {

// The program's command line: its arguments joined by a blank.
QString CommandLine();

// Splits `commandLine` into words separated by blanks or tabs. Every slot of
// `words` is emptied, then word n (1-based) goes into words[n - 1] while n
// does not exceed words.size(). Returns the number of words, also those
// beyond the slots. When the line, trimmed of blanks and split at single
// blanks, has three or more pieces, the third piece decoded (DecodeStr) is
// kept in gCompanyNoArg.
int GetCommandLineWords(const QString &commandLine, QStringList &words);
// The same for the program's own command line.
int GetCommandLineWords(QStringList &words);

// The value of `key` in `section` of an INI file, section and key compared
// without regard to case; `defaultValue` when the file, the section or the
// key is missing. The value is trimmed, and one pair of surrounding quotes
// is removed.
QString ReadIni(const QString &file, const QString &section, const QString &key, const QString &defaultValue = {});

// Selects the whole text of a text box.
void SelectAllText(QLineEdit *textBox);

// True when the view's grid has a data row beyond its fixed rows; the empty
// entry line of a view edited in the grid does not count (a view that may
// not insert has none). Only the rows loaded so far are looked at: a list
// that has rows has loaded its first ones.
bool HasDataRows(CXDataView *view);

} // namespace mdlPJ
