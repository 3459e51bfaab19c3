#include "db/PersianText.h"

#include <QList>
#include <utility>

namespace persian {

namespace {

constexpr char16_t PersianYeh = u'\u06CC';
constexpr char16_t PersianKeheh = u'\u06A9';
constexpr char16_t SystemYeh = u'\u064A';
constexpr char16_t SystemKaf = u'\u0643';
// The Persian digits ۰ to ۹ and the Arabic-Indic ٠ to ٩.
constexpr char16_t PersianZero = u'\u06F0';
constexpr char16_t ArabicZero = u'\u0660';

// What the searchable form folds: each character and what it becomes.
QList<std::pair<QChar, QChar>> folded()
{
    QList<std::pair<QChar, QChar>> pairs{{QChar(PersianYeh), QChar(SystemYeh)},
                                         {QChar(PersianKeheh), QChar(SystemKaf)}};
    for (int d = 0; d < 10; ++d) {
        pairs.append({QChar(char16_t(PersianZero + d)), QChar(u'0' + d)});
        pairs.append({QChar(char16_t(ArabicZero + d)), QChar(u'0' + d)});
    }
    return pairs;
}

} // namespace

QString toSystemLetters(QString text)
{
    text.replace(QChar(PersianYeh), QChar(SystemYeh));
    text.replace(QChar(PersianKeheh), QChar(SystemKaf));
    return text;
}

QString searchableSql(const QString &expression, db::Engine engine)
{
    static const QList<std::pair<QChar, QChar>> pairs = folded();
    QString out = expression;
    if (engine == db::Engine::PostgreSQL) {
        // One TRANSLATE; PostgreSQL's LOWER follows the database's character
        // type and would also lower É or Σ; under the "C" collation it lowers
        // A-Z only, as SQLite's does.
        QString from, to;
        for (const auto &[f, t] : pairs) {
            from += f;
            to += t;
        }
        return QStringLiteral("LOWER(TRANSLATE(%1, '%2', '%3') COLLATE \"C\")").arg(expression, from, to);
    }
    for (const auto &[f, t] : pairs)
        out = QStringLiteral("REPLACE(%1, '%2', '%3')").arg(out, QString(f), QString(t));
    return QStringLiteral("LOWER(%1)").arg(out);
}

QString searchableValue(const QString &text)
{
    static const QList<std::pair<QChar, QChar>> pairs = folded();
    // Never null: a null text would be bound as NULL.
    QString out = text.isNull() ? QString::fromLatin1("") : text;
    for (QChar &c : out) {
        if (c >= u'A' && c <= u'Z') {
            c = QChar(c.unicode() + (u'a' - u'A'));
            continue;
        }
        for (const auto &[f, t] : pairs)
            if (c == f) {
                c = t;
                break;
            }
    }
    return out;
}

} // namespace persian
