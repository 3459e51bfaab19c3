#include "db/Statistics.h"

#include "db/Database.h"

namespace db::statistics {

namespace {

// Rows SQLite reads of each index while it gathers statistics: enough for
// the planner, and quick on a table of millions of rows.
const QString kAnalysisLimit = QStringLiteral("PRAGMA analysis_limit = 400");

} // namespace

QStringList atOpen(const Database &db)
{
    if (db.engine() != Engine::SQLite)
        return {};
    // 0x10002: every table checked, not only those this connection used
    // (a connection that has just opened has used none).
    return {kAnalysisLimit, QStringLiteral("PRAGMA optimize = 0x10002")};
}

QStringList atClose(const Database &db)
{
    if (db.engine() != Engine::SQLite)
        return {};
    return {kAnalysisLimit, QStringLiteral("PRAGMA optimize")};
}

void gather(Database &db, const QStringList &statements)
{
    if (statements.isEmpty())
        return;
    QVariant wait;
    try {
        if (db.engine() == Engine::SQLite) {
            wait = db.scalar(QStringLiteral("PRAGMA busy_timeout"));
            db.query(QStringLiteral("PRAGMA busy_timeout = 200"));
        }
        for (const QString &statement : statements)
            db.query(statement);
    } catch (const DbError &) {
        // Gathered at another open or close.
    }
    if (wait.isValid()) {
        try {
            db.query(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait.toInt()));
        } catch (const DbError &) {
        }
    }
}

void afterLoad(Database &db, const QStringList &tables)
{
    try {
        if (db.engine() == Engine::SQLite)
            db.query(kAnalysisLimit);
        for (const QString &table : tables)
            db.exec(QStringLiteral("ANALYZE %1").arg(table));
    } catch (const DbError &) {
        // The load stands; the statistics follow at the next close.
    }
}

} // namespace db::statistics
