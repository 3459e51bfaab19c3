#include "db/TableRebuild.h"

#include "db/Database.h"

#include <QRegularExpression>

namespace db::TableRebuild {

namespace {

const QRegularExpression &pattern()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+([A-Za-z_]\\w*)\\s+ADD\\s+(CONSTRAINT\\s+[A-Za-z_]\\w*\\s+.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

} // namespace

bool addsConstraint(const QString &statement)
{
    return pattern().match(statement).hasMatch();
}

namespace {

// The table's name as SQLite keeps it.
QString storedName(Database &db, const QString &table)
{
    const QVariant found = db.scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table});
    if (!found.isValid())
        throw DbError(QStringLiteral("جدول %1 وجود ندارد").arg(table));
    return found.toString();
}

// Makes the table again from `definition` (its CREATE TABLE text as SQLite
// keeps it, changed): every column's rows copied by name, its indexes and
// triggers made again. `checkRows` false copies rows that a new CHECK would
// refuse as they are (they were written before it).
void rebuild(Database &db, const QString &table, const QString &definition, bool checkRows)
{
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:\"[^\"]+\"|[A-Za-z_]\\w*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto h = head.match(definition);
    if (!h.hasMatch())
        throw DbError(QStringLiteral("تعريف جدول %1 خوانده نشد").arg(table));
    const QString rebuilt = table + QStringLiteral("_rebuild");
    const QString create = QStringLiteral("CREATE TABLE ") + rebuilt + definition.mid(h.capturedEnd());

    QStringList columns;
    const RecordSet cols = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (int r = 0; r < cols.rowCount(); ++r)
        columns << cols.text(r, u"name");
    const RecordSet extras = db.query(
        QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') AND sql IS NOT NULL"),
        {table});

    db.exec(create);
    const QString list = columns.join(QStringLiteral(", "));
    if (!checkRows)
        db.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    try {
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(rebuilt, list, table));
    } catch (...) {
        if (!checkRows)
            db.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        throw;
    }
    if (!checkRows)
        db.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    db.exec(QStringLiteral("DROP TABLE %1").arg(table));
    // The old behaviour of RENAME leaves other tables' references and views
    // as they are: they name the table, which is back under its name.
    db.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, table));
    db.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    for (int r = 0; r < extras.rowCount(); ++r)
        db.exec(extras.text(r, u"sql"));
    if (!db.query(QStringLiteral("SELECT * FROM pragma_foreign_key_check(?)"), {table}).isEmpty())
        throw DbError(QStringLiteral("رديف هايي از جدول %1 با قيد تازه سازگار نيستند").arg(table));
}

QString definitionOf(Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
        .toString();
}

// Where the parenthesis opened at `open` closes (quoted texts skipped), or -1.
qsizetype closingParen(const QString &text, qsizetype open)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return i;
    }
    return -1;
}

} // namespace

void addConstraint(Database &db, const QString &statement)
{
    const auto m = pattern().match(statement);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("دستور افزودن قيد شناخته نشد"));
    const QString table = storedName(db, m.captured(1));
    // The clause is the script's.
    const QString clause = m.captured(2).trimmed();
    const QString definition = definitionOf(db, table);
    const qsizetype close = definition.lastIndexOf(u')');
    if (close < 0)
        throw DbError(QStringLiteral("تعريف جدول %1 خوانده نشد").arg(table));
    rebuild(db, table, definition.left(close) + QStringLiteral(",\n    ") + clause + u'\n' + definition.mid(close),
            true);
}

void replaceChecks(Database &db, const QString &tableName, const QString &prefix, const QStringList &clauses)
{
    const QString table = storedName(db, tableName);
    QString definition = definitionOf(db, table);
    // The checks of the prefix the table has now, with the comma before each.
    const QRegularExpression own(
        QStringLiteral(",\\s*CONSTRAINT\\s+%1\\w*\\s+CHECK\\s*\\(").arg(QRegularExpression::escape(prefix)),
        QRegularExpression::CaseInsensitiveOption);
    for (auto m = own.match(definition); m.hasMatch(); m = own.match(definition)) {
        const qsizetype end = closingParen(definition, m.capturedEnd() - 1);
        if (end < 0)
            throw DbError(QStringLiteral("تعريف جدول %1 خوانده نشد").arg(table));
        definition.remove(m.capturedStart(), end + 1 - m.capturedStart());
    }
    const qsizetype close = definition.lastIndexOf(u')');
    if (close < 0)
        throw DbError(QStringLiteral("تعريف جدول %1 خوانده نشد").arg(table));
    QString added;
    for (const QString &c : clauses)
        added += QStringLiteral(",\n    ") + c;
    rebuild(db, table, definition.left(close).trimmed() + added + u'\n' + definition.mid(close), false);
}

} // namespace db::TableRebuild
