#include "suppliers/KalaSearchCondition.h"

namespace suppliers {

QString containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

SearchCondition kalaSearchCondition(const QString &text)
{
    const QString pattern = containsPattern(text);
    // ESCAPE '\' reads the same on SQLite and on PostgreSQL (standard strings).
    return {QStringLiteral("(KalaCodeText LIKE ? ESCAPE '\\' OR Dsc LIKE ? ESCAPE '\\' "
                           "OR GorooheKalaDsc LIKE ? ESCAPE '\\')"),
            {pattern, pattern, pattern}};
}

} // namespace suppliers
