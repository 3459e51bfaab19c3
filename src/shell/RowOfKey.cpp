/*
 * Makes the row holding a given key current in a grid, comparing keys as text.
 */
#include "shell/RowOfKey.h"

#include "db/Key.h"
#include "platform/rowkit/Grid.h"

bool ShowRowOfKey(rowkit::Grid *grid, const QString &keyColumn, const QVariant &key)
{
    const int col = grid ? grid->ColIndex(keyColumn) : -1;
    if (col < 0)
        return false;
    const auto k = Key::fromVariant(key);
    const int row = grid->FindRow(k ? k->toString() : key.toString(), -1, col, false, true);
    // A match among the fixed heading rows counts as none.
    if (row < grid->FixedRows())
        return false;
    grid->SetRow(row);
    return true;
}
