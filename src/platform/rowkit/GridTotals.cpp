/*
 * Adds up a model's rows in one pass from top to bottom, each row going into the last group
 * opened. Nothing is sorted, so group values A, A, B, A give three groups, and a model without
 * rows gives an empty list.
 */
#include "platform/rowkit/GridTotals.h"

#include <QAbstractItemModel>

namespace rowkit {

QList<GroupTotal> groupTotals(const QAbstractItemModel &model, int groupCol, const QList<int> &sumCols, int role,
                              const QList<int> &countedBy)
{
    QList<GroupTotal> groups;
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        const QVariant group = groupCol >= 0 ? model.index(r, groupCol).data(role) : QVariant();
        if (groups.isEmpty() || (groupCol >= 0 && groups.last().group != group)) {
            GroupTotal g;
            g.group = group;
            g.firstRow = r;
            for (int i = 0; i < sumCols.size(); ++i)
                g.sums << Decimal();
            groups << g;
        }
        GroupTotal &g = groups.last();
        ++g.rowCount;
        for (int i = 0; i < sumCols.size(); ++i) {
            const int counted = countedBy.value(i, -1);
            // A row skipped here still counts in rowCount: amounts 10 and 5 counted by 1 and 0 sum
            // to 10 over two rows.
            if (counted >= 0 && Decimal::fromVariantOrZero(model.index(r, counted).data(role)).isZero())
                continue;
            g.sums[i] = g.sums[i] + Decimal::fromVariantOrZero(model.index(r, sumCols.at(i)).data(role));
        }
    }
    return groups;
}

} // namespace rowkit
