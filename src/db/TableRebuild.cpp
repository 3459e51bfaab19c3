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

void addConstraint(Database &db, const QString &statement)
{
    const auto m = pattern().match(statement);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("دستور افزودن قيد شناخته نشد"));
    const QVariant found =
        db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {m.captured(1)});
    if (!found.isValid())
        throw DbError(QStringLiteral("جدول %1 وجود ندارد").arg(m.captured(1)));
    // The table's own name as SQLite keeps it; the clause is the script's.
    const QString table = found.toString();
    const QString clause = m.captured(2).trimmed();
    const QString definition =
        db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
            .toString();
    const qsizetype close = definition.lastIndexOf(u')');
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:\"[^\"]+\"|[A-Za-z_]\\w*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto h = head.match(definition);
    if (close < 0 || !h.hasMatch())
        throw DbError(QStringLiteral("تعريف جدول %1 خوانده نشد").arg(table));
    const QString rebuilt = table + QStringLiteral("_rebuild");
    const QString create = QStringLiteral("CREATE TABLE ") + rebuilt
        + definition.mid(h.capturedEnd(), close - h.capturedEnd()) + QStringLiteral(",\n    ") + clause + u'\n'
        + definition.mid(close);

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
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(rebuilt, list, table));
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

} // namespace db::TableRebuild
