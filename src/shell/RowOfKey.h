#pragma once
// A document screen positioned by a report: the row of its list whose key
// column holds the key becomes current. Every row the list admits counts,
// not only those fetched so far.

#include <QString>
#include <QVariant>

namespace rowkit {
class Grid;
}

// False when the list holds no such row (or has no such column).
bool ShowRowOfKey(rowkit::Grid *grid, const QString &keyColumn, const QVariant &key);
