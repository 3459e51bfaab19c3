#pragma once
// The writes users make on invoices, petty cash and their documents, for the
// random write runs: each as the screens make it (the screens' targets,
// procedures and rule functions), as the demo users who hold the rights and
// those who do not, including values no screen offers. The stores'
// warehouse receiving goods and a cheque request paying an invoice (the
// treasury's and the cheque requests' side) are stood in for.
//
// Users: 55 the super user, 104 the buyer (purchase and store invoices),
// 106 the accountant (petty cash, approval, tax, settlements), 107 a user
// without rights. Everything is written in the Tehran unit (1.101, site
// 0.101), where the demo keeps its invoices.

#include "support/RandomWrites.h"

#include "db/Bind.h"
#include "db/Decimal.h"
#include "db/Key.h"

namespace testsupport::invoicewrites {

inline constexpr int kSuperUser = 55, kBuyer = 104, kAccountant = 106, kNoRights = 107;

Key tehran();    // the unit 1.101
Key site();      // the site identifier 0.101: the fraction of new keys
QString today(); // the server's day, yyyymmdd

using db::dv;
using db::kv;

// The targets as the screens write them.
rowkit::RowWriter::Target headers();         // tFactor (the purchase and petty-cash families)
rowkit::RowWriter::Target storeHeaders();    // tFactor through SP_tFactor_Insert
rowkit::RowWriter::Target lines();           // tFactorHa
rowkit::RowWriter::Target operations();      // tFactorHaAmaliat
rowkit::RowWriter::Target links();           // tFactorHaXSanad
rowkit::RowWriter::Target costs();           // tHazinehFactor
rowkit::RowWriter::Target duties();          // tAvarezeFactor
rowkit::RowWriter::Target allocations();     // tReceiver
rowkit::RowWriter::Target settlements();     // tTankhah
rowkit::RowWriter::Target settlementLines(); // tTankhahHa
rowkit::RowWriter::Target types();           // tNoeFactor
rowkit::RowWriter::Target typeUnits();       // tNoeFactorXKelvandar
rowkit::RowWriter::Target authorisations();  // tFactorChanges
rowkit::RowWriter::Target corrections();     // tFactorHaEdited
rowkit::RowWriter::Target returnDocuments(); // tFactorReject
rowkit::RowWriter::Target cashPayments();    // tCashPayment

// A supplier of the unit, leaning to those with open order lines.
std::optional<Key> supplierOfUnit(WriteStep &s);
// A goods of the warehouse, with its unit of measure.
struct Goods {
    Key goods, unit;
};
std::optional<Goods> someGoods(WriteStep &s);
// An amount a user could type for a price: mostly round, now and then odd.
Decimal somePrice(WriteStep &s);
// A day the user types: today mostly, sometimes earlier, now and then
// tomorrow.
QString someDay(WriteStep &s);

// A written authorisation to send a final store invoice back to temporary
// entered (temporary), as the authorisations screen saves it.
void enterAuthorisation(WriteStep &s);

// The writes, by family.
QList<RandomWrite> purchaseWrites();      // purchase headers, lines, operations, status moves
QList<RandomWrite> childWrites();         // duties, costs and receipt links of every family
QList<RandomWrite> storeWrites();         // store invoices, their statuses, authorisations
QList<RandomWrite> pettyCashWrites();     // petty-cash invoices (family 1) and settlements
QList<RandomWrite> unitPettyCashWrites(); // families 2 and 3 with their allocations
QList<RandomWrite> recordWrites();        // invoice types, unit conditions, special suppliers
QList<RandomWrite> neighbourWrites();     // receipts, cheque requests, the accounting sending
QList<RandomWrite> correctionWrites();    // the correction notes of store invoices
QList<RandomWrite> edgeWrites();          // every header column, values at the bounds, reference data
QList<RandomWrite> rareWrites();          // returns, authorisations corrected, cash-payment suppliers, deletes

} // namespace testsupport::invoicewrites
