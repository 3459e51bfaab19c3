/*
 * Collects a data view's table, joins, fields and conditions piece by piece, then writes them out
 * as SELECT text with a matching list of bound values. setTable comes first, because its alias
 * prefixes the view's own columns and joins are resolved against it. addField turns a FieldSpec
 * into select items and, through lookupJoin or tableJoin, into joins that fields over the same key
 * share. The catalog supplies the SQL names, keys and columns for these choices. sql() and
 * params() walk the same state and must stay in step, since values meet their question marks by
 * position.
 */
#include "platform/rowkit/SelectBuilder.h"

#include "db/DbError.h"
#include "platform/rowkit/TableCatalog.h"

#include <QRegularExpression>

namespace rowkit {

namespace {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "Anbar.aKala" gives "aKala"; a name without a dot comes back whole, trimmed.
QString bare(const QString &name)
{
    return name.section(u'.', -1).trimmed();
}

// Does not return, which lets joinColumnFor end on a call to it and lets callers use a pointer or
// optional straight after their check.
[[noreturn]] void fault(const QString &text)
{
    throw db::DbError(text);
}

// "KalaID" -> "KalaSN"; empty when the name does not end in ID.
QString snFor(const QString &keyColumn)
{
    // The length test keeps a column named just "ID" from turning into "SN". The ending matches in
    // any letter case but the new one is in capitals, so "kalaid" gives "kalaSN"; the comparisons
    // made with it ignore case.
    if (keyColumn.size() > 2 && keyColumn.endsWith(QLatin1String("ID"), Qt::CaseInsensitive))
        return keyColumn.chopped(2) + QStringLiteral("SN");
    return {};
}

QString joinWord(int kind)
{
    switch (kind) {
    case 2: return QStringLiteral("RIGHT JOIN");
    case 3: return QStringLiteral("INNER JOIN");
    // Kind 1, the default in Join, and numbers without a case of their own end up here, so a row
    // is kept when its partner is missing.
    default: return QStringLiteral("LEFT JOIN");
    }
}

} // namespace

// Table and column names cannot be bound as values and go into the SQL as text, so this decides
// which spellings are accepted. Letters are ASCII only. With `qualified` a single prefix may stand
// in front: "Anbar.aKala" passes, "a.b.c" and "2x" do not.
bool SelectBuilder::isIdentifier(const QString &name, bool qualified)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression dotted(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
    return (qualified ? dotted : plain).match(name).hasMatch();
}

// The check comes before any member changes, so a refused name leaves the previous table in place.
// Joins and columns already added are not rebuilt, which is why this call belongs before addJoin
// and addField.
void SelectBuilder::setTable(const QString &table)
{
    const QString t = table.trimmed();
    if (!isIdentifier(t, true))
        fault(QStringLiteral("نام جدول نادرست است: %1").arg(table));
    m_table = t;
    m_baseAlias = bare(t);
    m_tableSql = t;
    m_tableKey.clear();
    // A table the catalog does not know is no error here: it is read under the name as given and
    // its key stays empty.
    if (const auto info = m_catalog.table(t)) {
        m_tableSql = info->sqlName;
        m_tableKey = info->key;
    }
}

// An empty name is accepted and goes back to reading the table. The base alias is untouched, so
// joins and select items written against the table still hold.
void SelectBuilder::setViewName(const QString &view)
{
    const QString v = view.trimmed();
    if (!v.isEmpty() && !isIdentifier(v, true))
        fault(QStringLiteral("نام نما نادرست است: %1").arg(view));
    m_viewName = v;
}

// The values belong to question marks inside `select`. With an empty select the list must be empty
// too, since params() adds it regardless.
void SelectBuilder::setSourceSelect(const QString &select, const QVariantList &params)
{
    m_sourceSelect = select.trimmed();
    m_sourceParams = params;
}

QString SelectBuilder::tableSql() const
{
    return m_tableSql;
}

QString SelectBuilder::tableKey() const
{
    return m_tableKey;
}

// The base alias is tested on its own because the base table has no entry in m_joins.
bool SelectBuilder::aliasTaken(const QString &alias) const
{
    if (same(alias, m_baseAlias))
        return true;
    return joinByAlias(alias) != nullptr;
}

// The pointer leads into m_joins and holds only until the next join is appended; addJoin copies
// the alias out before it appends.
const SelectBuilder::Join *SelectBuilder::joinByAlias(const QString &alias) const
{
    for (const Join &j : m_joins) {
        if (same(j.alias, alias))
            return &j;
    }
    return nullptr;
}

QString SelectBuilder::uniqueAlias(const QString &name) const
{
    if (!aliasTaken(name))
        return name;
    for (int i = 2;; ++i) {
        const QString a = name + QString::number(i);
        if (!aliasTaken(a))
            return a;
    }
}

// The left side must already be in the query, as the base table or an earlier join, so joins are
// added in the order they depend on each other. fromClause writes them in that same order, which
// keeps each ON clause from naming an alias that is not yet introduced.
QString SelectBuilder::addJoin(const QString &left, int kind, const QString &right, const QString &leftColumn,
                               const QString &rightColumn, const QString &extra)
{
    if (!isIdentifier(left.trimmed(), true) || !isIdentifier(right.trimmed(), true)
        || !isIdentifier(leftColumn.trimmed()) || !isIdentifier(rightColumn.trimmed()))
        fault(QStringLiteral("پيوند نادرست: %1.%2 = %3.%4").arg(left, leftColumn, right, rightColumn));
    Join j;
    j.kind = kind;
    const QString l = left.trimmed();
    // A prefixed left table matches by its last part, so "Anbar.aKala" finds the alias aKala. When
    // a table is joined twice, the left side must give the alias, such as "tPeymankar2", to reach
    // the second join.
    if (same(l, m_table) || same(bare(l), m_baseAlias))
        j.leftAlias = m_baseAlias;
    else if (const Join *lj = joinByAlias(bare(l)))
        j.leftAlias = lj->alias;
    else
        fault(QStringLiteral("جدول سمت چپ پيوند شناخته نيست: %1").arg(left));
    j.leftColumn = leftColumn.trimmed();
    const QString r = right.trimmed();
    j.tableName = bare(r);
    j.table = r;
    if (const auto info = m_catalog.table(r)) {
        j.table = info->sqlName;
        j.tableName = info->name;
    }
    j.alias = uniqueAlias(bare(r));
    j.rightColumn = rightColumn.trimmed();
    j.extra = extra.trimmed();
    // Lets tableJoin accept this alias for whatever key column a field names; joins made for
    // lookups are shared only on their own key.
    j.fromAddJoin = true;
    m_joins << j;
    return j.alias;
}

// Picks the column of the joined table to equate with the key. A KalaSN column wins for KalaID
// even when the table's primary key is another column.
QString SelectBuilder::joinColumnFor(const QString &table, const QString &keyColumn, const QString &tableKey)
{
    const QStringList cols = m_catalog.columns(table);
    const QString sn = snFor(keyColumn);
    if (!sn.isEmpty()) {
        for (const QString &c : cols) {
            if (same(c, sn))
                return c;
        }
    }
    if (!tableKey.isEmpty())
        return tableKey;
    // Reached when the catalog knows no single-column key for the table, as with a view; a column
    // bearing the key's own name then serves.
    for (const QString &c : cols) {
        if (same(c, keyColumn))
            return c;
    }
    fault(QStringLiteral("ستون پيوند %1 در %2 پيدا نشد").arg(keyColumn, table));
}

// An empty owner means the view's own table; another owner must already be joined. An existing
// join on the same owner and key is reused whatever table it leads to, so two fields over KalaID
// share one join. The returned reference points into m_joins, and a later append may invalidate
// it.
const SelectBuilder::Join &SelectBuilder::lookupJoin(const QString &ownerIn, const QString &keyColumn)
{
    QString owner = m_baseAlias;
    if (!ownerIn.isEmpty() && !same(ownerIn, m_baseAlias) && !same(ownerIn, m_table)) {
        const Join *oj = joinByAlias(ownerIn);
        if (!oj)
            fault(QStringLiteral("جدول %1 در پرس و جو نيست").arg(ownerIn));
        owner = oj->alias;
    }
    for (const Join &j : m_joins) {
        if (same(j.leftAlias, owner) && same(j.leftColumn, keyColumn))
            return j;
    }
    std::optional<TableInfo> info;
    const QString sn = snFor(keyColumn);
    if (!sn.isEmpty())
        info = m_catalog.tableKeyedBy(sn);
    if (!info) {
        info = m_catalog.tableKeyedBy(keyColumn);
        // The view's own primary key would find the view's own table here and join each row to
        // itself, so that hit is dropped. The SN search above keeps such a hit: in aKala keyed
        // KalaSN, a KalaID column refers to another row, and the join gets the alias "aKala2".
        if (info && same(info->name, bare(m_table)))
            info.reset();
    }
    if (!info)
        fault(QStringLiteral("جدول مرجع ستون %1 پيدا نشد").arg(keyColumn));
    Join j;
    j.leftAlias = owner;
    j.leftColumn = keyColumn;
    j.table = info->sqlName;
    j.tableName = info->name;
    j.alias = uniqueAlias(info->name);
    j.rightColumn = info->key;
    m_joins << j;
    return m_joins.last();
}

// Unlike lookupJoin, the caller says which table the key leads to. The name is tried as an alias
// already in the query, then as a catalog table; an equal join is reused before a new one is made.
const SelectBuilder::Join &SelectBuilder::tableJoin(const QString &ownerIn, const QString &keyColumn,
                                                    const QString &tableOrAlias)
{
    QString owner = m_baseAlias;
    if (!ownerIn.isEmpty() && !same(ownerIn, m_baseAlias) && !same(ownerIn, m_table)) {
        const Join *oj = joinByAlias(ownerIn);
        if (!oj)
            fault(QStringLiteral("جدول %1 در پرس و جو نيست").arg(ownerIn));
        owner = oj->alias;
    }
    if (const Join *j = joinByAlias(tableOrAlias)) {
        // An alias that serves another key is not taken: the code goes on, and a new join for this
        // field gets the next free alias.
        if (j->fromAddJoin || (same(j->leftAlias, owner) && same(j->leftColumn, keyColumn)))
            return *j;
    }
    std::optional<TableInfo> info = m_catalog.table(tableOrAlias);
    if (!info) {
        // Takes all trailing digits off: "tPeymankar2" gives "tPeymankar", "tA12" gives "tA". It
        // runs only after the full name was not found, so a table whose real name ends in a digit
        // comes first.
        static const QRegularExpression numbered(QStringLiteral("^(.*\\D)(\\d+)$"));
        const auto m = numbered.match(tableOrAlias);
        if (m.hasMatch())
            info = m_catalog.table(m.captured(1));
    }
    if (!info)
        fault(QStringLiteral("جدول %1 پيدا نشد").arg(tableOrAlias));
    // A table asked for as "tPeymankar" may have been joined as "tPeymankar2" because the plain
    // alias was taken. Comparing the table name finds that join again, where the alias test above
    // could not.
    for (const Join &j : m_joins) {
        if (!j.fromAddJoin && same(j.leftAlias, owner) && same(j.leftColumn, keyColumn) && same(j.tableName, info->name))
            return j;
    }
    Join j;
    j.leftAlias = owner;
    j.leftColumn = keyColumn;
    j.table = info->sqlName;
    j.tableName = info->name;
    j.alias = uniqueAlias(tableOrAlias);
    j.rightColumn = joinColumnFor(info->sqlName, keyColumn, info->key);
    m_joins << j;
    return m_joins.last();
}

QString SelectBuilder::listColumnOf(const QString &table, const QString &key)
{
    const QStringList cols = m_catalog.columns(table);
    // The outer loop runs over the preferred names, so their order decides and not the table's:
    // with the columns Name, Dsc the result is Dsc.
    for (const char *preferred : {"Dsc", "Sharh", "Name", "Title", "Description"}) {
        for (const QString &c : cols) {
            if (same(c, QString::fromLatin1(preferred)))
                return c;
        }
    }
    // Without a preferred name the first column that is neither the key nor ends in SN or ID is
    // shown: KalaSN, GroupID, Model gives Model. If none is left, or the catalog knows no columns,
    // the key itself is shown.
    for (const QString &c : cols) {
        if (!same(c, key) && !c.endsWith(QLatin1String("SN"), Qt::CaseInsensitive)
            && !c.endsWith(QLatin1String("ID"), Qt::CaseInsensitive))
            return c;
    }
    return key;
}

int SelectBuilder::columnIndex(const QString &key) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (same(m_columns.at(i).key, key))
            return i;
    }
    return -1;
}

// Appends without looking for a duplicate key, and columnIndex would find only the first of two,
// so the caller settles on a free key beforehand.
void SelectBuilder::addSelectItem(const QString &key, const QString &sql)
{
    m_columns << Column{key, sql};
}

QString SelectBuilder::ensureColumn(const QString &column)
{
    if (!isIdentifier(column))
        fault(QStringLiteral("نام ستون نادرست است: %1").arg(column));
    const QString sql = m_baseAlias + u'.' + column;
    const int i = columnIndex(column);
    if (i >= 0) {
        // The whole item is compared, not just its name: a lookup may already hold "aKala.Dsc AS
        // KalaID", which is the text and not the key. The column is then selected as
        // "KalaID_Value", so callers must use the returned key.
        if (same(m_columns.at(i).sql, sql + QStringLiteral(" AS ") + column))
            return m_columns.at(i).key;
        // The name is taken by another item: keep the column under a second name.
        const QString key = column + QStringLiteral("_Value");
        if (columnIndex(key) < 0)
            addSelectItem(key, sql + QStringLiteral(" AS ") + key);
        return key;
    }
    addSelectItem(column, sql + QStringLiteral(" AS ") + column);
    return column;
}

QString SelectBuilder::ensureJoinedColumn(const QString &alias, const QString &column, const QString &name)
{
    if (!isIdentifier(alias) || !isIdentifier(column))
        fault(QStringLiteral("نام ستون نادرست است: %1.%2").arg(alias, column));
    QString key = name + QStringLiteral("_Key");
    const QString sql = alias + u'.' + column + QStringLiteral(" AS ");
    // Tries Name_Key, Name_Key_2, Name_Key_3 and so on until a key is free or already holds this
    // very column. Repeating a call therefore returns the same key and adds nothing.
    for (int n = 2; columnIndex(key) >= 0; ++n) {
        if (same(m_columns.at(columnIndex(key)).sql, sql + key))
            return key;
        key = name + QStringLiteral("_Key_") + QString::number(n);
    }
    addSelectItem(key, sql + key);
    return key;
}

// Members a form does not supply stay empty: an Expression fills only valueKey, so it has no
// column to write and no list. A taken name gets a number, as in "Dsc_2", so the caller must read
// the key from the result.
SelectBuilder::FieldColumns SelectBuilder::addField(const FieldSpec &spec, const QString &nameIn, bool comboOnKey)
{
    FieldColumns fc;
    auto unique = [this](const QString &name) {
        if (columnIndex(name) < 0)
            return name;
        for (int i = 2;; ++i) {
            const QString n = name + u'_' + QString::number(i);
            if (columnIndex(n) < 0)
                return n;
        }
    };
    switch (spec.form) {
    case FieldSpec::Column: {
        const QString name = nameIn.isEmpty() ? (spec.alias.isEmpty() ? spec.column : spec.alias) : nameIn;
        const QString sql = m_baseAlias + u'.' + spec.column + QStringLiteral(" AS ") + name;
        const int existing = columnIndex(name);
        // A column already selected under this name, for instance by ensureColumn for an earlier
        // lookup, is shared instead of selected twice.
        if (existing >= 0 && same(m_columns.at(existing).sql, sql)) {
            fc.valueKey = m_columns.at(existing).key;
        } else {
            fc.valueKey = unique(name);
            addSelectItem(fc.valueKey, m_baseAlias + u'.' + spec.column + QStringLiteral(" AS ") + fc.valueKey);
        }
        fc.writeColumn = spec.column;
        if (comboOnKey) {
            // The referred row's list column, when the key leads to a table.
            try {
                // Called before any list member is set, so when it throws they are all still empty
                // and the field remains a plain column.
                const Join &j = lookupJoin(QString(), spec.column);
                fc.lookupAlias = j.alias;
                fc.listTable = j.table;
                fc.listKey = j.rightColumn;
                fc.listColumn = listColumnOf(j.table, j.rightColumn);
                // For the key KalaID joined to aKala the text comes as "aKala_KalaID", while
                // KalaID goes on holding the value to write.
                fc.displayKey = unique(j.alias + u'_' + fc.valueKey);
                addSelectItem(fc.displayKey, j.alias + u'.' + fc.listColumn + QStringLiteral(" AS ") + fc.displayKey);
            } catch (const db::DbError &) {
                // A key column without a table of its own shows its value.
            }
        }
        return fc;
    }
    case FieldSpec::Lookup:
    case FieldSpec::TableLookup: {
        const Join &j = spec.form == FieldSpec::Lookup ? lookupJoin(spec.keyOwner, spec.keyColumn)
                                                       : tableJoin(spec.keyOwner, spec.keyColumn, spec.table);
        const QString alias = j.alias, table = j.table, right = j.rightColumn;
        const QString name = !nameIn.isEmpty() ? nameIn
                             : !spec.alias.isEmpty() ? spec.alias : alias + u'_' + spec.keyColumn;
        fc.valueKey = unique(name);
        addSelectItem(fc.valueKey, alias + u'.' + spec.column + QStringLiteral(" AS ") + fc.valueKey);
        fc.lookupAlias = alias;
        fc.listTable = table;
        fc.listKey = right;
        fc.listColumn = spec.column;
        // Only a key in the view's own table becomes a write column; a field reached through a
        // further join leaves it empty. The key is selected too, so the row carries its current
        // value beside the text.
        if (spec.keyOwner.isEmpty() || same(spec.keyOwner, m_baseAlias) || same(spec.keyOwner, m_table)) {
            fc.writeColumn = spec.keyColumn;
            ensureColumn(spec.keyColumn);
        }
        return fc;
    }
    case FieldSpec::KeyExpression: {
        const Join &j = lookupJoin(spec.keyOwner, spec.keyColumn);
        fc.lookupAlias = j.alias;
        fc.listTable = j.table;
        fc.listKey = j.rightColumn;
        // The expression names the referred table by the join's alias. lookupAlias travels with it
        // so that a list can read the table under the same alias.
        fc.listExpression = spec.expression;
        fc.valueKey = unique(nameIn.isEmpty() ? spec.alias : nameIn);
        addSelectItem(fc.valueKey, u'(' + spec.expression + QStringLiteral(") AS ") + fc.valueKey);
        if (spec.keyOwner.isEmpty() || same(spec.keyOwner, m_baseAlias) || same(spec.keyOwner, m_table)) {
            fc.writeColumn = spec.keyColumn;
            ensureColumn(spec.keyColumn);
        }
        return fc;
    }
    case FieldSpec::Expression:
        fc.valueKey = unique(nameIn.isEmpty() ? spec.alias : nameIn);
        addSelectItem(fc.valueKey, u'(' + spec.expression + QStringLiteral(") AS ") + fc.valueKey);
        return fc;
    }
    return fc;
}

void SelectBuilder::setWhere(const QString &condition, const QVariantList &params)
{
    m_where = condition.trimmed();
    m_whereParams = params;
}

// With `none` set the query yields no rows, whatever the column and value. An empty column without
// `none` means no link condition at all.
void SelectBuilder::setLink(const QString &column, const QVariant &value, bool none)
{
    if (!column.isEmpty() && !isIdentifier(column))
        fault(QStringLiteral("نام ستون نادرست است: %1").arg(column));
    m_linkColumn = column;
    m_linkValue = value;
    m_linkNone = none;
}

void SelectBuilder::setFilter(const QString &condition, const QVariantList &params)
{
    m_filter = condition.trimmed();
    m_filterParams = params;
}

int SelectBuilder::rowLimit(const QString &rows)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(?:top\\s+)?(\\d+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    // The whole text must fit, so "15" and "TOP 15" give 15 while "15 rows" gives 0. A number too
    // large for int also gives 0, and sql() then writes no LIMIT.
    const auto m = re.match(rows);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A source SELECT wins over a view name, and a view name over the table. Each is read under the
// base alias, so the rest of the query does not change with the source.
QString SelectBuilder::fromClause() const
{
    QString source;
    if (!m_sourceSelect.isEmpty())
        source = u'(' + m_sourceSelect + QStringLiteral(") ") + m_baseAlias;
    else {
        QString s = m_tableSql;
        if (!m_viewName.isEmpty()) {
            s = m_viewName;
            if (const auto info = m_catalog.table(m_viewName))
                s = info->sqlName;
        }
        // "aKala" stands alone, while "Anbar.aKala" becomes "Anbar.aKala aKala" so that the short
        // prefix works.
        source = same(s, m_baseAlias) ? s : s + u' ' + m_baseAlias;
    }
    QString from = QStringLiteral(" FROM ") + source;
    for (const Join &j : m_joins) {
        // For example " LEFT JOIN Anbar.aKala aKala ON tPeymankar.KalaID = aKala.KalaSN".
        from += u' ' + joinWord(j.kind) + u' ' + (same(j.table, j.alias) ? j.table : j.table + u' ' + j.alias)
              + QStringLiteral(" ON ") + j.leftAlias + u'.' + j.leftColumn + QStringLiteral(" = ") + j.alias + u'.'
              + j.rightColumn;
        // The brackets keep an OR inside the extra condition from loosening the key equality.
        if (!j.extra.isEmpty())
            from += QStringLiteral(" AND (") + j.extra + u')';
    }
    return from;
}

QString SelectBuilder::whereClause() const
{
    QStringList parts;
    if (!m_where.isEmpty())
        parts << u'(' + m_where + u')';
    if (m_linkNone)
        parts << QStringLiteral("1 = 0");
    else if (!m_linkColumn.isEmpty())
        parts << m_baseAlias + u'.' + m_linkColumn + QStringLiteral(" = ?");
    if (!m_filter.isEmpty())
        parts << u'(' + m_filter + u')';
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString SelectBuilder::sql() const
{
    QStringList items;
    for (const Column &c : m_columns)
        items << c.sql;
    // Without fields the base table's columns are read; joined tables add none.
    if (items.isEmpty())
        items << m_baseAlias + QStringLiteral(".*");
    QString s = QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + fromClause() + whereClause();
    if (!m_orderBy.isEmpty())
        s += QStringLiteral(" ORDER BY ") + m_orderBy;
    if (const int n = rowLimit(m_rows))
        s += QStringLiteral(" LIMIT ") + QString::number(n);
    return s;
}

// Follows the order of the question marks: source SELECT, where text, link, filter. Select items
// and a join's extra condition have no values here, so a question mark in them would shift the
// rest.
QVariantList SelectBuilder::params() const
{
    QVariantList p = m_sourceParams;
    p += m_whereParams;
    // The same test as in whereClause: a value added without its question mark would push the
    // filter's values one place along.
    if (!m_linkNone && !m_linkColumn.isEmpty())
        p << m_linkValue;
    p += m_filterParams;
    return p;
}

// The where text, link, filter, order and limit are left out, so a row is found by its key even
// when the view's conditions would hide it. paramsForKey matches this with the source's values and
// then the key.
QString SelectBuilder::sqlForKey(const QString &keyColumn) const
{
    if (!isIdentifier(keyColumn))
        fault(QStringLiteral("نام ستون نادرست است: %1").arg(keyColumn));
    QStringList items;
    for (const Column &c : m_columns)
        items << c.sql;
    return QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + fromClause() + QStringLiteral(" WHERE ")
         + m_baseAlias + u'.' + keyColumn + QStringLiteral(" = ?");
}

QVariantList SelectBuilder::paramsForKey(const QVariant &key) const
{
    QVariantList p = m_sourceParams;
    p << key;
    return p;
}

// The key is the first result column and the shown text the second. Question marks in the
// condition are the caller's to bind, as only text is returned.
QString SelectBuilder::listSql(const QString &table, const QString &key, const QString &column,
                               const QString &condition, const QString &orderBy)
{
    if (!isIdentifier(table, true) || !isIdentifier(key) || !isIdentifier(column))
        fault(QStringLiteral("فهرست نادرست: %1.%2").arg(table, column));
    QString s = QStringLiteral("SELECT %1, %2 FROM %3").arg(key, column, table);
    if (!condition.trimmed().isEmpty())
        s += QStringLiteral(" WHERE (") + condition.trimmed() + u')';
    s += QStringLiteral(" ORDER BY ") + (orderBy.trimmed().isEmpty() ? column : orderBy.trimmed());
    return s;
}

QString SelectBuilder::expressionListSql(const QString &table, const QString &alias, const QString &key,
                                         const QString &expression, const QString &condition, const QString &orderBy)
{
    if (!isIdentifier(table, true) || !isIdentifier(alias) || !isIdentifier(key))
        fault(QStringLiteral("فهرست نادرست: %1").arg(table));
    const QString shown = u'(' + expression.trimmed() + u')';
    // The shown column named, so that a search over the list can name it.
    QString s = QStringLiteral("SELECT %1.%2, %3 AS ListText FROM %4").arg(alias, key, shown, table);
    // `alias` must be the one the expression uses; it is written only when it differs from the
    // table's own name.
    if (!same(bare(table), alias))
        s += u' ' + alias;
    if (!condition.trimmed().isEmpty())
        s += QStringLiteral(" WHERE (") + condition.trimmed() + u')';
    s += QStringLiteral(" ORDER BY ") + (orderBy.trimmed().isEmpty() ? shown : orderBy.trimmed());
    return s;
}

} // namespace rowkit
