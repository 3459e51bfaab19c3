#include "framework/mdlPJ.h"

#include "framework/CXDataView.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>

namespace mdlPJ {

namespace {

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
    const QStringList pieces = trimBlanks(commandLine).split(u' ');
    if (pieces.size() >= 3)
        gCompanyNoArg = mdlTemplate::DecodeStr(pieces.at(2));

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
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return defaultValue;
    QString content = QString::fromUtf8(f.readAll());
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    const QStringList lines = content.split(u'\n');
    bool inSection = false;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            inSection = close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"'))
                                  || (value.startsWith(u'\'') && value.endsWith(u'\''))))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return defaultValue;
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
    return view->DataRows() > 0;
}

} // namespace mdlPJ
