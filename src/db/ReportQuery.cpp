/*
 * Builds the text of a SELECT and, beside it, the values for its "?" marks. Each builder changes
 * the text of one clause together with the value list of that clause and returns the object, so
 * calls can be chained. sql() joins the clauses and params() joins the lists in the same order,
 * which is what ties a mark to its value. groupBy and orderBy have no value list, so text put
 * there must hold no marks.
 */
#include "db/ReportQuery.h"

#include "db/TypedNumbers.h"

namespace db {

ReportQuery &ReportQuery::selectAlso(const QString &item, const QVariantList &values)
{
    select += (select.trimmed().isEmpty() ? QString() : QStringLiteral(", ")) + item;
    m_selectValues << values;
    return *this;
}

ReportQuery &ReportQuery::where(const QString &condition, const QVariantList &values)
{
    // The brackets keep an OR inside one condition from mixing with the ANDs that sql() puts
    // between conditions.
    m_where << u'(' + condition + u')';
    m_whereValues << values;
    return *this;
}

ReportQuery &ReportQuery::codeBound(const QString &column, const char *op, const QString &code)
{
    bool ok = false;
    const std::optional<qint64> number = wholeNumber(code, &ok);
    if (ok && !number)
        return *this;
    // A condition that is false for every row keeps the statement valid; leaving the filter out
    // would show all codes instead.
    if (!ok)
        return where(QStringLiteral("1 = 0"));
    return where(QStringLiteral("%1 %2 ?").arg(column, QLatin1String(op)), {QVariant::fromValue(*number)});
}

ReportQuery &ReportQuery::between(const QString &column, const QVariant &from, const QVariant &to)
{
    return where(column + QStringLiteral(" BETWEEN ? AND ?"), {from, to});
}

ReportQuery &ReportQuery::inList(const QString &column, const QVariantList &keys)
{
    if (keys.isEmpty())
        return *this;
    QStringList marks;
    for (qsizetype i = 0; i < keys.size(); ++i)
        marks << QStringLiteral("?");
    return where(column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')', keys);
}

ReportQuery &ReportQuery::havingAlso(const QString &condition, const QVariantList &values)
{
    // Both sides are bracketed: "a OR b" followed by "c" becomes "(a OR b) AND (c)".
    having = having.trimmed().isEmpty() ? condition : u'(' + having + QStringLiteral(") AND (") + condition + u')';
    m_havingValues << values;
    return *this;
}

ReportQuery &ReportQuery::selectWith(const QString &selectList, const QVariantList &values)
{
    // Replaces the list and its values, so anything selectAlso() added earlier is dropped.
    select = selectList;
    m_selectValues = values;
    return *this;
}

ReportQuery ReportQuery::over(const ReportQuery &inner, const QString &alias)
{
    ReportQuery q;
    q.from = u'(' + inner.sql() + QStringLiteral(") ") + alias;
    q.m_fromValues = inner.params();
    return q;
}

ReportQuery &ReportQuery::fromWith(const QString &tables, const QVariantList &values)
{
    from = tables;
    m_fromValues = values;
    return *this;
}

QString ReportQuery::sql() const
{
    QString s = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + from;
    if (!m_where.isEmpty())
        s += QStringLiteral(" WHERE ") + m_where.join(QStringLiteral(" AND "));
    if (!groupBy.trimmed().isEmpty())
        s += QStringLiteral(" GROUP BY ") + groupBy;
    if (!having.trimmed().isEmpty())
        s += QStringLiteral(" HAVING ") + having;
    if (!orderBy.trimmed().isEmpty())
        s += QStringLiteral(" ORDER BY ") + orderBy;
    return s;
}

QVariantList ReportQuery::params() const
{
    return m_selectValues + m_fromValues + m_whereValues + m_havingValues;
}

Decimal ReportQuery::leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    bool digits = false, point = false;
    for (; end < t.size(); ++end) {
        const QChar c = t[end];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return Decimal();
    // A sign or point that parsing need not see is cut off: "+7.x" is read up to "+7." and parsed
    // as "7".
    QString number = t.left(end);
    if (number.startsWith(u'+'))
        number.remove(0, 1);
    if (number.endsWith(u'.'))
        number.chop(1);
    return Decimal::parse(number).value_or(Decimal());
}

QString ReportQuery::escapeLike(const QString &text)
{
    QString v = text;
    // The backslash goes first; done later, it would double the ones just put before "%" and "_".
    v.replace(u'\\', QLatin1String("\\\\"));
    v.replace(u'%', QLatin1String("\\%"));
    v.replace(u'_', QLatin1String("\\_"));
    return v;
}

QString ReportQuery::containsPattern(const QString &text)
{
    return u'%' + escapeLike(text) + u'%';
}

} // namespace db
