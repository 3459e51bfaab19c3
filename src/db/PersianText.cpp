#include "db/PersianText.h"

namespace persian {

namespace {

constexpr char16_t PersianYeh = u'\u06CC';
constexpr char16_t PersianKeheh = u'\u06A9';
constexpr char16_t SystemYeh = u'\u064A';
constexpr char16_t SystemKaf = u'\u0643';

} // namespace

QString toSystemLetters(QString text)
{
    text.replace(QChar(PersianYeh), QChar(SystemYeh));
    text.replace(QChar(PersianKeheh), QChar(SystemKaf));
    return text;
}

QString searchableSql(const QString &expression, db::Engine engine)
{
    // PostgreSQL's LOWER follows the database's character type and would
    // also lower É or Σ; under the "C" collation it lowers A-Z only, as
    // SQLite's does.
    const QString collate = engine == db::Engine::PostgreSQL ? QStringLiteral(" COLLATE \"C\"") : QString();
    return QStringLiteral("LOWER(REPLACE(REPLACE(%1, '%2', '%3'), '%4', '%5')%6)")
        .arg(expression, QString(QChar(PersianYeh)), QString(QChar(SystemYeh)), QString(QChar(PersianKeheh)),
             QString(QChar(SystemKaf)), collate);
}

QString searchableValue(const QString &text)
{
    // Never null: a null text would be bound as NULL.
    QString folded = text.isNull() ? QString::fromLatin1("") : toSystemLetters(text);
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

} // namespace persian
