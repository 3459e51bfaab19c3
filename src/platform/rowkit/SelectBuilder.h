#pragma once
// Builds the SELECT of a data view from its table, joins and fields.
//
//  - The view's table is read under its own name as alias (a ViewName or a
//    whole SELECT given as source is aliased with the table's name).
//  - Each lookup reference gets one LEFT JOIN and one alias. The alias is the
//    table's name, or the name followed by 2, 3... when that alias is taken;
//    a TableLookup may name the alias itself ("tPeymankar2" = a second join
//    of tPeymankar), or an alias AddJoin returned.
//  - The table a key refers to: the join AddJoin made on that key; else the
//    table whose primary key is the key's name with SN in place of ID
//    (KalaID -> the table keyed KalaSN); else a table keyed by the key's own
//    name. It is joined on that key column (TableLookup: on the column named
//    like the key with SN for ID when the table has one, else its key).
//  - Select items: a column "<alias>.<column> AS <name>"; a lookup
//    "<join alias>.<column> AS <name>" plus the key column itself; an
//    expression "(<expr>) AS <alias>".
//  - WHERE: the where text, the master link, the filter, each in brackets,
//    joined by AND; then ORDER BY and LIMIT ("Top 15" or "15").
// Names are validated as identifiers; a fault throws db::DbError naming it.

#include "platform/rowkit/FieldSpec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace rowkit {

class TableCatalog;

class SelectBuilder {
public:
    explicit SelectBuilder(TableCatalog &catalog) : m_catalog(catalog) {}

    struct Column {
        QString key; // the result column's name (model column key)
        QString sql; // its select item
    };
    struct Join {
        int kind = 1;
        QString leftAlias, leftColumn;
        QString table;     // as SQL writes it
        QString tableName; // bare name
        QString alias;
        QString rightColumn;
        QString extra;
        bool fromAddJoin = false;
    };
    // What a field brought into the query.
    struct FieldColumns {
        QString valueKey;    // the column holding the field's value
        QString displayKey;  // a column shown in its place (data combo on a key column); may be empty
        QString writeColumn; // the view's column the field writes; empty when none
        QString lookupAlias; // alias of the referred table
        QString listTable;   // combo list: referred table, its key and the column shown
        QString listKey;
        QString listColumn;
        QString listExpression; // a key expression's: the list shows it, over listTable read as lookupAlias
    };

    void setTable(const QString &table);
    // Read `view` under the table's name instead of the table.
    void setViewName(const QString &view);
    // Read a whole SELECT under the table's name instead of the table.
    void setSourceSelect(const QString &select, const QVariantList &params);
    QString table() const { return m_table; }
    QString baseAlias() const { return m_baseAlias; }
    // The table as SQL writes it ("Anbar.aKala").
    QString tableSql() const;
    // The key of the view's table (its primary key); empty when unknown.
    QString tableKey() const;

    QString addJoin(const QString &left, int kind, const QString &right, const QString &leftColumn,
                    const QString &rightColumn, const QString &extra);
    const QList<Join> &joins() const { return m_joins; }

    // Adds a field's select items. `name` is the field's name (its column
    // key); `comboOnKey` asks a plain key column for the referred row's list
    // column as well (a data combo without "->").
    FieldColumns addField(const FieldSpec &spec, const QString &name, bool comboOnKey);
    // Makes sure a column of the view's table is selected; returns its key.
    QString ensureColumn(const QString &column);
    // Selects `column` of the joined `alias` under a key made from `name`;
    // returns that key.
    QString ensureJoinedColumn(const QString &alias, const QString &column, const QString &name);
    void addSelectItem(const QString &key, const QString &sql);
    const QList<Column> &columns() const { return m_columns; }
    int columnIndex(const QString &key) const;

    void setWhere(const QString &condition, const QVariantList &params);
    void setLink(const QString &column, const QVariant &value, bool none);
    void setFilter(const QString &condition, const QVariantList &params);
    void setOrderBy(const QString &orderBy) { m_orderBy = orderBy.trimmed(); }
    void setRows(const QString &rows) { m_rows = rows; }
    // "Top 15" or "15" -> 15; 0 when no limit.
    static int rowLimit(const QString &rows);

    QString sql() const;
    QVariantList params() const;
    // The same query limited to the row whose key column equals `key`.
    QString sqlForKey(const QString &keyColumn) const;
    QVariantList paramsForKey(const QVariant &key) const;

    // A combo's list: key and shown column of a table, with an optional
    // condition and order (program text; the condition's values bound).
    static QString listSql(const QString &table, const QString &key, const QString &column, const QString &condition,
                           const QString &orderBy);
    // The same with an expression (program text) shown, over the table read
    // under `alias`; ordered by what it shows unless an order is given.
    static QString expressionListSql(const QString &table, const QString &alias, const QString &key,
                                     const QString &expression, const QString &condition, const QString &orderBy);

    static bool isIdentifier(const QString &name, bool qualified = false);

private:
    QString uniqueAlias(const QString &name) const;
    bool aliasTaken(const QString &alias) const;
    const Join *joinByAlias(const QString &alias) const;
    // The join that resolves `keyColumn` of `owner`; made when missing.
    const Join &lookupJoin(const QString &owner, const QString &keyColumn);
    const Join &tableJoin(const QString &owner, const QString &keyColumn, const QString &tableOrAlias);
    QString joinColumnFor(const QString &table, const QString &keyColumn, const QString &tableKey);
    QString listColumnOf(const QString &table, const QString &key);
    QString whereClause() const;
    QString fromClause() const;

    TableCatalog &m_catalog;
    QString m_table, m_baseAlias, m_tableSql, m_tableKey;
    QString m_viewName;
    QString m_sourceSelect;
    QVariantList m_sourceParams;
    QList<Join> m_joins;
    QList<Column> m_columns;
    QString m_where;
    QVariantList m_whereParams;
    QString m_linkColumn;
    QVariant m_linkValue;
    bool m_linkNone = false;
    QString m_filter;
    QVariantList m_filterParams;
    QString m_orderBy;
    QString m_rows;
};

} // namespace rowkit
