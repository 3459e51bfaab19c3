/*
 * Gathers small helpers that keep no state of their own. The command-line splitter does more than
 * fill its list: it also decodes the third piece through mdlTemplate and stores it in
 * gCompanyNoArg.
 */
#include "framework/mdlPJ.h"

#include "framework/CXDataView.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/IniFile.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace mdlPJ {

namespace {

// Strips blanks only; a tab at either end stays and counts as part of a piece.
QString trimBlanks(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString CommandLine()
{
    return QCoreApplication::arguments().mid(1).join(u' ');
}

int GetCommandLineWords(const QString &commandLine, QStringList &words)
{
    // Pieces and words are counted differently. Two blanks in a row make an empty piece, so "a  b"
    // has three pieces, the third being "b", but only two words below.
    const QStringList pieces = trimBlanks(commandLine).split(u' ');
    if (pieces.size() >= 3)
        gCompanyNoArg = mdlTemplate::DecodeStr(pieces.at(2));

    // The slots are emptied but not removed, as the size of the list sets how many words are
    // stored.
    for (QString &s : words)
        s.clear();

    int count = 0;
    bool inWord = false;
    for (QChar c : commandLine) {
        if (c == u' ' || c == u'\t') {
            inWord = false;
            continue;
        }
        if (!inWord) {
            inWord = true;
            ++count;
        }
        // With two slots and three words, the third is counted but its letters are dropped.
        if (count <= words.size())
            words[count - 1].append(c);
    }
    return count;
}

int GetCommandLineWords(QStringList &words)
{
    return GetCommandLineWords(CommandLine(), words);
}

QString ReadIni(const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    return os::IniFile::read(file, section, key, defaultValue);
}

void SelectAllText(QLineEdit *textBox)
{
    if (textBox)
        textBox->setSelection(0, int(textBox->text().size()));
}

bool HasDataRows(CXDataView *view)
{
    if (!view || !view->DataView() || !view->Grid())
        return false;
    // The entry line of a view edited in the grid is not a data row; it is
    // there only while the view may insert.
    return view->HasRows();
}

} // namespace mdlPJ
