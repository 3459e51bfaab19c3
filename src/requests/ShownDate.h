#pragma once
// A stored date column ("14050922") as lists show it ("1405/09/22"), in
// portable SQL.

#include <QString>

namespace requests {

inline QString shownDateSql(const QString &column)
{
    return QStringLiteral("SUBSTR(%1, 1, 4) || '/' || SUBSTR(%1, 5, 2) || '/' || SUBSTR(%1, 7, 2)").arg(column);
}

} // namespace requests
