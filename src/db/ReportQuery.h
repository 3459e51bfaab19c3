#pragma once
// The query of a report screen, composed from its filters.
//
// The report fixes its select list, tables, grouping, group condition and
// order; each filter that is set appends one condition, in the order the
// screen lists its filters, with its values bound. Nothing a user typed ever
// becomes SQL text: a filter adds a fixed condition of the program and its
// values as parameters.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {

class ReportQuery {
public:
    // Texts without their keywords: "a, b", "t INNER JOIN u ON ...".
    QString select;
    QString from;
    QString groupBy;
    QString having;
    QString orderBy;

    // Appends ", item" to the select list; its values come first.
    ReportQuery &selectAlso(const QString &item, const QVariantList &values = {});
    // Appends "AND (condition)"; `condition` holds one "?" per value.
    ReportQuery &where(const QString &condition, const QVariantList &values = {});
    // column `op` ("<=", ">=") code over a number code column (a goods
    // code): the code as a picker gives its text, compared as a number; a
    // text that is no whole number matches no row. Nothing when empty.
    ReportQuery &codeBound(const QString &column, const char *op, const QString &code);
    // column BETWEEN from AND to.
    ReportQuery &between(const QString &column, const QVariant &from, const QVariant &to);
    // column IN (keys...); nothing when `keys` is empty (no restriction).
    ReportQuery &inList(const QString &column, const QVariantList &keys);
    // A condition on the group: appended to `having` with AND.
    ReportQuery &havingAlso(const QString &condition, const QVariantList &values = {});

    // A select list holding values (figures of a date): they come first.
    ReportQuery &selectWith(const QString &selectList, const QVariantList &values);

    // Tables holding values (a derived table of a date range): they come
    // after the select list's.
    ReportQuery &fromWith(const QString &tables, const QVariantList &values);

    // A query over `inner` as a derived table named `alias`: its values come
    // before this query's own.
    static ReportQuery over(const ReportQuery &inner, const QString &alias);

    QString sql() const;
    QVariantList params() const;
    bool hasConditions() const { return !m_where.isEmpty(); }

    // The number a number-range box gives: the value of the leading number of
    // the trimmed text ("12ab" 12, "-3.5" -3.5, "ab" and "" 0).
    static Decimal leadingNumber(const QString &text);
    // The value of "LIKE ? ESCAPE '\\'" for a text to be found anywhere: "%"
    // and "_" in the text match themselves.
    static QString containsPattern(const QString &text);
    static QString escapeLike(const QString &text);

private:
    QVariantList m_selectValues;
    QVariantList m_fromValues;
    QStringList m_where;
    QVariantList m_whereValues;
    QVariantList m_havingValues;
};

} // namespace db
