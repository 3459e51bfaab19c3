#pragma once
// What the invoice demos dated this year share.

#include "db/Database.h"

#include <QString>
#include <QVariant>

namespace invoices::demoparts {

// `n` days before today, never before the first day of this year.
QString daysAgo(int n);

// What an invoice demo of a unit is made of: the unit's first two
// suppliers that have a party in the warehouse documents (never suppliers 3
// and 4, which the supplier tests delete), the first goods, the first
// warehouse not held at a contractor and the first invoice type enabled in
// the unit.
struct Basis {
    db::RecordSet suppliers; // PeymankarSN, TarafeSanadID
    db::RecordSet goods;     // KalaSN, VahedeSanjeshID
    QVariant warehouse;
    QVariant type;
    // All of it found (two suppliers, `goodsCount` goods).
    bool complete(int goodsCount) const;
};
Basis basis(db::Database &d, const QVariant &unit, int goodsCount);

} // namespace invoices::demoparts
