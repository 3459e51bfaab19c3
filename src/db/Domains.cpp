/*
 * Keeps the program's list of column domains and gives a domain three forms that have to agree: an
 * SQL condition, a Persian message and a test of a value in memory. Subsystems build domains with
 * the small makers such as day() and amount() and pass them to declare(), which stores them in one
 * shared list and indexes them by constraint name. The lookups read that list, so declarations
 * must come first. A rule changed in condition() needs the same change in admits(), and often in
 * message(), or a guard and the database will disagree.
 */
#include "db/Domains.h"

#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace db::Domains {

namespace {

// Made at the first call, so a static in another source file can declare domains during start-up,
// whatever order the files are initialised in.
QList<Domain> &registry()
{
    static QList<Domain> r;
    return r;
}

// Lower-case constraint name to position in registry(). A position stays right when the list grows
// and moves its elements; a stored pointer would not.
QHash<QString, int> &byNameIndex()
{
    static QHash<QString, int> r;
    return r;
}

QString quotedText(const QString &text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString literal(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return quotedText(v.toString());
    return v.toString();
}

QString quoted(const QString &caption)
{
    return QStringLiteral("«%1»").arg(caption);
}

// The leap years of the years a day may fall in, as texts.
QString leapYears()
{
    static const QString list = [] {
        QStringList years;
        for (int y = FirstYear; y <= LastYear; ++y)
            if (jalali::isLeap(y))
                years << quotedText(QString::number(y));
        return years.join(QStringLiteral(", "));
    }();
    return list;
}

QString dayCondition(const QString &c, Engine engine, bool emptyAllowed)
{
    // The negated set finds a text with some non-digit in it, so NOT GLOB leaves digits alone.
    // Both forms let an empty text through; the length test below turns it away.
    const QString digits = engine == Engine::SQLite ? QStringLiteral("%1 NOT GLOB '*[^0-9]*'").arg(c)
                                                    : QStringLiteral("%1 ~ '^[0-9]*$'").arg(c);
    const QString month = QStringLiteral("substr(%1, 5, 2)").arg(c);
    // The parts are compared as text, which orders like numbers because the length and digit tests
    // fix their width. The last day is 31 up to month 06, 30 up to month 11, and in month 12 it is
    // 30 in a listed leap year, else 29: '14020731' fails on its day. The order of the arg() calls
    // matters, as each fills the lowest markers still open: %1 and %2, then %3, then %4, then %5
    // and %6.
    const QString real = QStringLiteral("(length(%1) = 8 AND %2 AND substr(%1, 1, 4) BETWEEN '%3' AND '%4'"
                                        " AND %5 BETWEEN '01' AND '12' AND substr(%1, 7, 2) BETWEEN '01' AND"
                                        " CASE WHEN %5 <= '06' THEN '31' WHEN %5 <= '11' THEN '30'"
                                        " WHEN substr(%1, 1, 4) IN (%6) THEN '30' ELSE '29' END)")
                             .arg(c, digits)
                             .arg(FirstYear)
                             .arg(LastYear)
                             .arg(month, leapYears());
    return emptyAllowed ? QStringLiteral("(%1 = '' OR %2)").arg(c, real) : real;
}

QString shownNumber(const QString &sqlNumber)
{
    if (const auto d = Decimal::parse(sqlNumber))
        return NumberFormat::format(*d, u"#,##0.####");
    return sqlNumber;
}

} // namespace

QString exactLimit(int scale)
{
    // Leaves 15 - scale digits before the point: scale 4 gives 1 and eleven zeros, scale 6 gives 1
    // and nine. The limit itself is out of range, so callers compare strictly.
    return u'1' + QString(15 - scale, u'0');
}

QString Domain::name() const
{
    // The schema prefix is dropped: Common.tUsers with column UserName gives kd_tUsers_UserName. A
    // range adds its second column, which keeps it apart from the day domain of its first.
    const QString bare = table.section(u'.', -1);
    return kind == Kind::DayRange ? QStringLiteral("kd_%1_%2_%3").arg(bare, column, toColumn)
                                  : QStringLiteral("kd_%1_%2").arg(bare, column);
}

QString Domain::condition(Engine engine) const
{
    const QString &c = column;
    QString holds;
    switch (kind) {
    case Kind::Day: holds = dayCondition(c, engine, emptyAllowed); break;
    case Kind::DayRange:
        // Returned without the NULL wrapper used at the end, since a NULL or empty day on either
        // side leaves nothing to compare. Texts of the form yyyymmdd sort by date, so a plain <=
        // is enough.
        return QStringLiteral("(%1 IS NULL OR %2 IS NULL OR %1 = '' OR %2 = '' OR %1 <= %2)").arg(c, toColumn);
    case Kind::Amount: {
        QStringList parts;
        // SQLite can keep a text in a numeric column, so the stored type is tested besides the
        // range.
        if (engine == Engine::SQLite)
            parts << QStringLiteral("typeof(%1) IN ('integer', 'real')").arg(c);
        const QString limit = exactLimit(scale);
        parts << QStringLiteral("%1 > -%2 AND %1 < %2").arg(c, limit);
        if (sign == Sign::NotNegative)
            parts << QStringLiteral("%1 >= 0").arg(c);
        else if (sign == Sign::Positive)
            parts << QStringLiteral("%1 > 0").arg(c);
        if (!least.isEmpty())
            parts << QStringLiteral("%1 >= %2").arg(c, least);
        if (!most.isEmpty())
            parts << QStringLiteral("%1 <= %2").arg(c, most);
        holds = u'(' + parts.join(QStringLiteral(" AND ")) + u')';
        break;
    }
    case Kind::Whole: {
        QStringList parts;
        if (engine == Engine::SQLite)
            parts << QStringLiteral("typeof(%1) = 'integer'").arg(c);
        parts << QStringLiteral("%1 >= %2 AND %1 <= %3").arg(c, least, most);
        holds = u'(' + parts.join(QStringLiteral(" AND ")) + u')';
        break;
    }
    case Kind::Codes: {
        QStringList values;
        for (const QVariant &v : codes)
            values << literal(v);
        holds = QStringLiteral("%1 IN (%2)").arg(c, values.join(QStringLiteral(", ")));
        break;
    }
    }
    // A CHECK accepts a condition that comes out as NULL, and NULL IN (...) does just that. The
    // explicit IS NOT NULL makes it false instead, so a column that must be filled refuses NULL.
    return nullAllowed ? QStringLiteral("(%1 IS NULL OR %2)").arg(c, holds)
                       : QStringLiteral("(%1 IS NOT NULL AND %2)").arg(c, holds);
}

QString Domain::message() const
{
    const QString field = quoted(caption);
    switch (kind) {
    case Kind::Day:
        return emptyAllowed ? QStringLiteral("%1 تاريخ درستي نيست").arg(field)
                            : QStringLiteral("%1 وارد نشده يا تاريخ درستي نيست").arg(field);
    case Kind::DayRange: return QStringLiteral("%1 پيش از %2 است").arg(quoted(toCaption), field);
    case Kind::Amount: {
        // With both bounds set, as percent() sets them, the message names those and leaves out the
        // much wider exact limit.
        if (!least.isEmpty() && !most.isEmpty())
            return QStringLiteral("%1 بايد از %2 تا %3 باشد").arg(field, shownNumber(least), shownNumber(most));
        const QString limit = shownNumber(exactLimit(scale));
        switch (sign) {
        case Sign::NotNegative: return QStringLiteral("%1 بايد صفر يا بيشتر و كمتر از %2 باشد").arg(field, limit);
        case Sign::Positive: return QStringLiteral("%1 بايد بيشتر از صفر و كمتر از %2 باشد").arg(field, limit);
        case Sign::Any: break;
        }
        return QStringLiteral("%1 بايد بين منفي %2 و %2 باشد").arg(field, limit);
    }
    case Kind::Whole:
        return QStringLiteral("%1 بايد از %2 تا %3 باشد").arg(field, shownNumber(least), shownNumber(most));
    case Kind::Codes: return QStringLiteral("%1 يكي از مقادير مجاز نيست").arg(field);
    }
    return {};
}

bool Domain::admits(const QVariant &value) const
{
    // NULL is settled by nullAllowed before the kind is looked at, as in the wrapper that
    // condition() adds.
    if (!value.isValid() || value.isNull())
        return nullAllowed;
    switch (kind) {
    case Kind::DayRange: return true;
    case Kind::Day: {
        const QString text = value.toString();
        if (text.isEmpty())
            return emptyAllowed;
        const auto d = jalali::parse8(text);
        return d && d->year >= FirstYear && d->year <= LastYear;
    }
    case Kind::Amount:
    case Kind::Whole: {
        std::optional<Decimal> v;
        try {
            v = Decimal::fromVariant(value);
        } catch (const DecimalOverflow &) {
            return false;
        }
        if (!v)
            return false;
        // The remainder by One is the fractional part: 2.5 leaves half of One and is refused, 2
        // leaves nothing.
        if (kind == Kind::Whole && v->units() % Decimal::One != 0)
            return false;
        if (kind == Kind::Amount) {
            const Decimal limit = Decimal::parse(exactLimit(scale)).value();
            // Strict on both sides, like the SQL: at scale 4, 100000000000 is refused and
            // 99999999999 passes.
            if (*v >= limit || *v <= Decimal() - limit)
                return false;
            if ((sign == Sign::NotNegative && v->isNegative())
                || (sign == Sign::Positive && (v->isNegative() || v->isZero())))
                return false;
        }
        // These bounds are inclusive: a percentage of 100 passes, 101 does not. value() throws
        // when there is no number, so least and most must be readable numbers or empty.
        if (!least.isEmpty() && *v < Decimal::parse(least).value())
            return false;
        if (!most.isEmpty() && *v > Decimal::parse(most).value())
            return false;
        return true;
    }
    case Kind::Codes:
        for (const QVariant &code : codes) {
            if (code.typeId() == QMetaType::QString) {
                if (code.toString() == value.toString())
                    return true;
                continue;
            }
            try {
                const std::optional<Decimal> v = Decimal::fromVariant(value);
                // Numeric codes are compared as decimals, not as variants; a value that gives no
                // decimal matches none of them.
                if (v && v == Decimal::fromVariant(code))
                    return true;
            } catch (const DecimalOverflow &) {
                return false;
            }
        }
        return false;
    }
    return true;
}

Domain day(const QString &table, const QString &column, const QString &caption, bool emptyAllowed)
{
    Domain d;
    d.table = table;
    d.column = column;
    d.caption = caption;
    d.kind = Kind::Day;
    d.emptyAllowed = emptyAllowed;
    return d;
}

Domain dayRange(const QString &table, const QString &from, const QString &fromCaption, const QString &to,
                const QString &toCaption)
{
    Domain d;
    d.table = table;
    d.column = from;
    d.caption = fromCaption;
    d.kind = Kind::DayRange;
    d.toColumn = to;
    d.toCaption = toCaption;
    return d;
}

Domain amount(const QString &table, const QString &column, const QString &caption, Sign sign)
{
    Domain d;
    d.table = table;
    d.column = column;
    d.caption = caption;
    d.kind = Kind::Amount;
    d.sign = sign;
    return d;
}

Domain percent(const QString &table, const QString &column, const QString &caption)
{
    Domain d = amount(table, column, caption, Sign::NotNegative);
    d.least = QStringLiteral("0");
    d.most = QStringLiteral("100");
    return d;
}

Domain whole(const QString &table, const QString &column, const QString &caption, qint64 least, qint64 most)
{
    Domain d;
    d.table = table;
    d.column = column;
    d.caption = caption;
    d.kind = Kind::Whole;
    d.least = QString::number(least);
    d.most = QString::number(most);
    return d;
}

Domain codes(const QString &table, const QString &column, const QString &caption, const QVariantList &values)
{
    Domain d;
    d.table = table;
    d.column = column;
    d.caption = caption;
    d.kind = Kind::Codes;
    d.codes = values;
    return d;
}

QList<Domain> stampDays(const QString &table)
{
    QList<Domain> stamps{day(table, QStringLiteral("IDate"), QStringLiteral("تاريخ ثبت")),
                         day(table, QStringLiteral("UDate"), QStringLiteral("تاريخ تغيير"))};
    for (Domain &d : stamps)
        d.stamp = true;
    return stamps;
}

// Takes the list by value because it writes the subsystem into each domain before storing it.
// Appending may move the stored elements, so pointers from byName() and namedIn() should not be
// kept across a later declaration.
bool declare(const QString &subsystem, QList<Domain> domains)
{
    for (Domain &d : domains) {
        d.subsystem = subsystem;
        const QString key = d.name().toLower();
        // Names that differ in case alone would be one constraint in PostgreSQL, so they count as
        // duplicates, and qFatal ends the program at once.
        if (byNameIndex().contains(key))
            qFatal("domain %s declared twice", qPrintable(d.name()));
        byNameIndex().insert(key, int(registry().size()));
        registry() << d;
    }
    return true;
}

const QList<Domain> &all()
{
    return registry();
}

QList<Domain> ofSubsystem(const QString &subsystem)
{
    QList<Domain> out;
    for (const Domain &d : registry())
        if (d.subsystem == subsystem)
            out << d;
    return out;
}

QList<Domain> ofTable(const QString &table)
{
    const QString bare = table.section(u'.', -1);
    QList<Domain> out;
    for (const Domain &d : registry())
        if (d.table.section(u'.', -1).compare(bare, Qt::CaseInsensitive) == 0)
            out << d;
    return out;
}

QString refusal(const QString &table, const QString &column, const QVariant &value)
{
    // A day range needs two columns and cannot be judged from one value, so it is passed over. The
    // first broken domain in order of declaration gives the message.
    for (const Domain &d : ofTable(table))
        if (d.kind != Kind::DayRange && d.column.compare(column, Qt::CaseInsensitive) == 0 && !d.admits(value))
            return d.message();
    return {};
}

const Domain *byName(const QString &constraint)
{
    const auto it = byNameIndex().constFind(constraint.trimmed().toLower());
    return it == byNameIndex().cend() ? nullptr : &registry().at(*it);
}

const Domain *namedIn(const QString &table, const QString &checkText)
{
    static const QRegularExpression separators(QStringLiteral("[^A-Za-z0-9]+"));
    // Underscores separate too: tusers_idate_check yields tusers, idate and check. Whole words are
    // matched, so a column's name inside a longer word does not count.
    const QStringList words = checkText.toLower().split(separators, Qt::SkipEmptyParts);
    const QString bare = table.section(u'.', -1);
    const Domain *found = nullptr;
    for (const Domain &d : registry()) {
        if (d.table.section(u'.', -1).compare(bare, Qt::CaseInsensitive) != 0)
            continue;
        if (!words.contains(d.column.toLower()) && (d.toColumn.isEmpty() || !words.contains(d.toColumn.toLower())))
            continue;
        // A second match makes the answer uncertain, so neither is given. A column that has a day
        // domain and is also one end of a range matches twice and gives nullptr.
        if (found)
            return nullptr;
        found = &d;
    }
    return found;
}

} // namespace db::Domains
