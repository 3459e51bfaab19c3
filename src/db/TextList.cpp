/*
 * Builds a scalar subquery that joins the texts of another subquery, aliased tl, so the
 * expressions passed in can name its columns through tl.
 */
#include "db/TextList.h"

namespace db {

QString textListOf(Engine engine, const QString &textExpression, const QString &separator, const QString &orderedSource,
                   const QString &orderColumn)
{
    QString quoted = separator;
    quoted.replace(u'\'', QStringLiteral("''"));
    if (engine == Engine::PostgreSQL)
        return QStringLiteral("(SELECT string_agg(CAST(%1 AS VARCHAR), '%2' ORDER BY %3) FROM (%4) tl)")
            .arg(textExpression, quoted, orderColumn, orderedSource);
    // group_concat takes the rows as the subquery yields them, so orderColumn plays no part here.
    return QStringLiteral("(SELECT group_concat(%1, '%2') FROM (%3) tl)").arg(textExpression, quoted, orderedSource);
}

} // namespace db
