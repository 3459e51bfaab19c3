/*
 * Builds the goods search condition by folding the typed text and the searched columns alike, then
 * comparing them with LIKE.
 */
#include "suppliers/KalaSearchCondition.h"

#include "db/PersianText.h"

namespace suppliers {

QString containsPattern(const QString &text)
{
    QString pattern = persian::searchableValue(text);
    // Must run before the percent signs are added around the text.
    pattern.replace(u'\\', QLatin1String("\\\\"));
    return u'%' + pattern + u'%';
}

SearchCondition kalaSearchCondition(const QString &text, db::Engine engine)
{
    const QString pattern = containsPattern(text);
    QStringList parts;
    QVariantList params;
    for (const char *column : {"KalaCodeText", "Dsc", "GorooheKalaDsc"}) {
        // ESCAPE '\' reads the same on SQLite and on PostgreSQL (standard strings).
        parts << persian::searchableSql(QString::fromLatin1(column), engine) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        // One value for each mark, in step with the parts.
        params << pattern;
    }
    return {u'(' + parts.join(QLatin1String(" OR ")) + u')', params};
}

} // namespace suppliers
