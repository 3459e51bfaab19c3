#pragma once
// What the invoice demos dated this year share.

#include "db/Database.h"

#include <QString>
#include <QVariant>

namespace invoices::demoparts {

// `n` days before today, never before the first day of this year.
QString daysAgo(int n);

// The unit's first two suppliers that have a party in the warehouse
// documents (never suppliers 3 and 4, which the supplier tests delete).
db::RecordSet partySuppliers(db::Database &d, const QVariant &unit);

} // namespace invoices::demoparts
