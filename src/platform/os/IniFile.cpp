#include "platform/os/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace os::IniFile {

namespace {

struct Content {
    QStringList lines; // split at '\n'; a '\r' before it stays on its line
    bool bom = false;
};

bool load(const QString &file, Content &content)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(f.readAll());
    content.bom = text.startsWith(QChar(0xFEFF));
    if (content.bom)
        text.remove(0, 1);
    content.lines = text.split(u'\n');
    return true;
}

// The index of the line that holds `key` in `section`, or -1.
qsizetype find(const QStringList &lines, const QString &section, const QString &key)
{
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            inSection = close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (inSection && eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Loads the file and finds the line of `key` in `section`: its index, or -1.
qsizetype locate(const QString &file, const QString &section, const QString &key, Content &content)
{
    return load(file, content) ? find(content.lines, section, key) : -1;
}

} // namespace

QString read(const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    Content content;
    const qsizetype at = locate(file, section, key, content);
    if (at < 0)
        return defaultValue;
    const QString line = content.lines.at(at);
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (value.size() >= 2
        && ((value.startsWith(u'"') && value.endsWith(u'"')) || (value.startsWith(u'\'') && value.endsWith(u'\''))))
        value = value.mid(1, value.size() - 2);
    return value;
}

bool replace(const QString &file, const QString &section, const QString &key, const QString &value)
{
    Content content;
    const qsizetype at = locate(file, section, key, content);
    if (at < 0)
        return false;
    QString &line = content.lines[at];
    const QString ending = line.endsWith(u'\r') ? QStringLiteral("\r") : QString();
    line = line.left(line.indexOf(u'=') + 1) + value + ending;

    // QSaveFile writes beside the file and renames it over the old one,
    // which keeps the old file's permissions.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(((content.bom ? QString(QChar(0xFEFF)) : QString()) + content.lines.join(u'\n')).toUtf8());
    return out.commit();
}

} // namespace os::IniFile
