/*
 * Rebuilds a grid's item model from a query result, turning each value into a read-only text cell.
 */
#include "shell/RecordSetGrid.h"

#include "db/RecordSet.h"

#include <QStandardItemModel>

namespace RecordSetGrid {

namespace {

// The suffix test ignores case, so "KalaSN" and "kalasn" both count as key columns.
bool isKeyColumn(const QString &name)
{
    return name.endsWith(QLatin1String("SN"), Qt::CaseInsensitive)
        || name.compare(QLatin1String("Identifier"), Qt::CaseInsensitive) == 0;
}

} // namespace

void Fill(QStandardItemModel &model, const db::RecordSet &rows)
{
    // Drops the old rows and headers, so a second fill replaces the list.
    model.clear();
    model.setColumnCount(rows.columnCount());
    model.setHorizontalHeaderLabels(rows.columns());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QList<QStandardItem *> cells;
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QVariant v = rows.value(r, c);
            QString text;
            // A null leaves the cell empty, even in a key column.
            if (!v.isNull())
                text = isKeyColumn(rows.columns().at(c)) ? Key::fromVariantOrZero(v).toString() : v.toString();
            auto *cell = new QStandardItem(text);
            cell->setEditable(false);
            cells << cell;
        }
        model.appendRow(cells);
    }
}

} // namespace RecordSetGrid
