#pragma once
// The goods a bulk command of the allowed goods (tDarkhastXKala_) takes: a
// range of goods codes, or a goods group.

#include "db/Key.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace warehouse_requests {

struct GoodsRange {
    qint64 from = 0, to = 0;
};

// A range from the two typed codes: both whole numbers, compared as numbers;
// nullopt otherwise.
std::optional<GoodsRange> goodsRange(const QString &from, const QString &to);

// The goods of a bulk command over the warehouse's goods (KalaSN): those of
// the range when `group` is zero, else those of the group.
struct Selection {
    QString condition; // over vw_aKala
    QVariantList params;
};
Selection goodsSelection(const GoodsRange &range, Key group);

} // namespace warehouse_requests
