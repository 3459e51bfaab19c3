#pragma once
// The invoice record's codes and the rules several screens and procedures
// share: which rows belong to which screen family, the store invoice's
// statuses, and the tolerance between a priced line and the supplier's price.

#include "db/Decimal.h"
#include "db/Key.h"
#include "db/WarehouseStock.h"

#include <QString>
#include <optional>

namespace invoices {

using db::stock::Fragment;

// NoeFactorID of the store invoice screen's two modes.
inline const Key kStoreMode = Key::fromUnits(18420);    // 1.842 store invoices
inline const Key kCashPaidMode = Key::fromUnits(28420); // 2.842 cash-paid petty-cash invoices
bool isStoreMode(Key mode);

// tFactor.Res4f of the purchase and petty-cash families.
enum FamilyStatus { FamilyTemporary = 1, FamilyFinal = 4 };
// tFactor.Res4f of store invoices.
enum StoreStatus { StoreVoid = 0, StoreTemporary = 1, StoreFinal = 2, StoreApproved = 3, StoreDocumentIssued = 4 };

// The condition that keeps purchase invoices (Res2f NULL and not a store
// mode: store invoices have Res2f NULL too) on the columns of `alias` (a
// fixed alias of the caller's query, or empty). Its values are bound.
Fragment purchaseInvoice(const QString &alias = {});
// Every invoice but store invoices (the purchase and petty-cash families).
Fragment notStoreInvoice(const QString &alias = {});
// `column` (an invoice type's key, written as the caller's query names it)
// is no store mode; NULL passes.
Fragment notStoreMode(const QString &column);

// The invoice of `alias` owes in rials: it names no currency. An invoice in
// a currency owes its payable in that currency: no cheque request pays it
// and no rial sum counts it (the supplier statement, the goods' prices of
// the evaluations and of the printed invoice).
QString inRials(const QString &alias);

// The departure of a line's net from the supplier's price in whole percent,
// 100 x |net - supplier| / supplier rounded half to even; empty when the
// supplier's price is not above 0 (the check stops there).
std::optional<qint64> departurePercent(Decimal net, Decimal supplierPrice);
// A line is marked when its departure is strictly above the tolerance.
bool departsBeyond(Decimal net, Decimal supplierPrice, qint64 tolerance);

// The sums under a store invoice's lines.
struct LineSums {
    Decimal gross, discount, vat, supplier; // Σ Tedad x Fee, Σ DisCount, Σ Vat, Σ SupplierPrice
};
// `amount` spread over parts by their weights (a weight below zero counts as
// zero), each share cut to four places, the last part taking what the
// cutting left (everything when the weights sum to zero): no share has the
// other sign than the amount. Empty for no parts.
QList<Decimal> spreadByWeights(Decimal amount, const QList<Decimal> &weights);

// The net payable of one line: Tedad x Fee - DisCount - vDisCount + Vat.
Decimal lineNet(Decimal quantity, Decimal fee, Decimal discount, Decimal shareOfWholeDiscount, Decimal vat);

} // namespace invoices
