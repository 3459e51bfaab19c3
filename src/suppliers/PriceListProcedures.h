#pragma once
// What the procedures of the main and the local price lists share: the
// server's today, the rights check, the number confirmed in a year's series
// and the row columns an insert of a list row takes.

#include "db/InsertColumns.h"
#include "db/Numbering.h"
#include "db/Rights.h"

#include <QString>
#include <functional>
#include <span>

namespace db {
class Database;
class ProcedureContext;
} // namespace db

namespace suppliers::pricelists {

// Refuses the call unless the acting user holds `bits` on `item`.
void requireRight(db::ProcedureContext &c, const QString &item, int bits);

// The number of a list that starts on `date`, confirmed under the lock of
// that year's series (`seriesOf` gives it).
qint64 confirmedNumber(db::ProcedureContext &c, const std::function<db::Numbering::Series(int)> &seriesOf,
                       const QString &date, qint64 proposed);

// The columns of a list row (tGharardadHa, tGharardadHaLocal) that its insert
// procedures take; the audit columns are set by the procedure. The
// parameters run in the order of the Excel import's 24 positional
// arguments: the row key's seed, the list, the goods, Tedad, Price,
// PricePercent, Discount, DiscountPercent, Vat, VatPercent, SalePrice,
// res1f..res5f, AdsPercent, KasrPercent, the user, the date, uUserid, uDate,
// vDisPercent, SaleDiscountPercent.
std::span<const db::InsertColumn> rowColumns();
QStringList rowParameterNames();

} // namespace suppliers::pricelists
