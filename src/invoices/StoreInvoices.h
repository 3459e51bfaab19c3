#pragma once
// Store invoices below their screen: the receipts an invoice may pay for,
// the checks of a header before it is stored, the lines a receipt gives,
// pricing from the supplier's approved price lists, and what each status
// opens to the user's rights.

#include "db/Decimal.h"
#include "db/Key.h"
#include "invoices/InvoiceRules.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
}

namespace invoices::store {

// The receipts (vw_Sanad) a new invoice of `supplier` may name at the site
// `site`: final receipts of the site's warehouses, of the supplier's
// document party, that no invoice other than a void one names and of which
// no row was tied to an invoice line or a contract row
// (receipts::untouchedReceipt). On the columns of vw_Sanad (alias s).
Fragment offeredReceipts(Key site, Key supplier);
// The return documents (VW_Asnad_Reject, alias r) of the invoice's
// supplier.
Fragment supplierReturns(Key supplier);

// The header as a screen or procedure gives it (tFactor columns).
struct Header {
    Key mode; // NoeFactorID
    Key unit; // KelvandarID
    std::optional<Key> supplier, receipt, fund;
    QString date;
    Decimal wholeDiscount; // vDiscount
};
Header headerOf(const QVariantMap &values);

// Messages of the header's checks.
QString futureDateMessage(); // "امكان ثبت فاكتور به تاريخ آينده وجود ندارد"
QString negativeDiscountMessage();

// The refusal of a new invoice, or nullopt: the mode, supplier, date and
// whole-invoice discount, the receipt (offered to this site and supplier,
// decided under the lock of its rows for the rest of the transaction),
// and in the cash-paid mode the holder (the user's own master fund) and
// the supplier (a cash-payment supplier of the unit).
std::optional<QString> newInvoiceRefusal(db::Database &db, const Header &h, Key site, int user, const QString &today);
// The refusal of a changed header field in the cash-paid mode: the holder
// and the supplier as on a new invoice.
std::optional<QString> cashPaidRefusal(db::Database &db, const Header &h, int user);

// Writes the lines of the receipt under the invoice: one per receipt row in
// force, numbered 1..n, goods, the goods' unit, the received quantity and the
// request row, supplier price 0. Inside the caller's transaction.
int writeReceiptLines(db::Database &db, Key invoice, Key receipt, Key fraction, int user, const QString &today);

// Pricing from the approved lists. Per line the goods' row of the supplier's
// list in force for the store at the invoice date (a goods the list lacks
// has no price): Fee = Price, GheymateVahed = Tedad x Fee,
// DisCount = Tedad x (Discount + Price x DiscountPercent / 100),
// Vat = Tedad x (Vat + Price x VatPercent / 100); then the whole-invoice
// discount is spread and the header's totals follow the lines
// (StoreTotals.h). Lines without a row are left unpriced and named (their
// Row numbers).
struct PricingResult {
    QList<int> unpriced;
};
PricingResult price(db::Database &db, Key invoice);
// The message naming the unpriced lines; empty when every line was priced.
QString unpricedMessage(const QList<int> &rows);

// Sets the invoice's tax and duties to `amount`: spread over its lines by
// their nets before tax (spreadByWeights, in line order); the header's
// totals follow the lines. Inside the caller's transaction.
void spreadTax(db::Database &db, Key invoice, Decimal amount);

// The sums under the lines, read from the database.
LineSums sums(db::Database &db, Key invoice);

// The receipt search: which invoices' lines are tied to receipts numbered
// `number` (tFactorHaXSanad), as the one message the screen shows. The
// number is found however its digits were typed (Latin, Persian or
// Arabic-Indic).
QString receiptSearchMessage(db::Database &db, const QString &number);

// What the screen opens in a status, from the user's data-view masks
// (8 view, 1 insert, 2 update, 4 delete; 15 everything).
struct Masks {
    int factor = 0, lines = 0, rejects = 0, editTax = 0, editFinal = 0, approve = 0, voidCommand = 0;
    int changes = 0, reRial = 0, sanad = 0; // tFactorChanges, CanReRial, cmdSanad
    bool superUser = false;
};
struct Enabling {
    int headerMask = 0, linesMask = 0, rejectsMask = 0;
    bool deleteAll = false, pricing = false, makeFinal = false, approve = false, voidCommand = false, taxFrame = false;
    // Shown and enabled only then: back to temporary, re-pricing a final
    // invoice.
    bool backToTemporary = false, rePricing = false;
    // "ارسال سند" (cmdSanad 15), "ارسال سند محلي" (any right on tFactor),
    // "مشاهده سند" (cmdSanad 15).
    bool send = false, localSend = false, viewDocument = false;
};
// `date`: the invoice's date; a final invoice is re-priced only when it is
// dated after 13900631.
Enabling enablingFor(int status, const Masks &m, const QString &date = {});

} // namespace invoices::store
