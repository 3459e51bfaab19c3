#pragma once
// The supplier statement (SP_SupplierBalance_5) below its screen: for the
// suppliers of one document party, an opening row and the documents of the
// period that the firm owes them for or pays them with, each kind per
// document or summed per month or year as its mode asks, in date order.
//
//  - opening "مانده بدهي به تامين كننده": the latest final balance of the
//    party's suppliers dated on or before the from-date (none: 0), plus the
//    documents from its date (a balance holds on the morning of its date)
//    to the day before the from-date; owed to them it is a credit (bes);
//  - "فاكتور خريد" (bes): their invoices from final on (Res4f 2 to 4) that
//    cheque requests pay (never the petty cash's: invoices::payer), at the
//    amount cheque requests take, settled the list's settlement days after
//    the invoice date; an invoice without an amount is no row;
//  - "چك پرداختي" (bed): the treasury's cheques on the live pay orders of
//    their cheque requests that are not void, per cheque;
//  - "مرجوعي", "كسري" (bed): the party's return and shortage documents
//    (VW_Asnad_Reject) at their rial value;
//  - "فروش به تامين كننده" (bed): the party's final warehouse documents of
//    the sale kinds, at their rial value.
// bed and bes are never NULL. Dates are printed "yyyy/mm/dd"; a monthly
// total's date is its month "yyyy/mm", a yearly total's its year.

#include "db/Key.h"
#include "db/RecordSet.h"

#include <QString>
#include <span>

namespace db {
class Database;
}

namespace payments::statement {

// How a kind is shown: per document, summed per month, summed per year.
enum Mode { PerDocument = 0, Monthly = 1, Yearly = 2 };

struct Modes {
    int purchase = PerDocument;
    int returns = Yearly;
    int sale = Yearly;
    int shortage = Yearly;
};

inline const QString kOpening = QStringLiteral("مانده بدهي به تامين كننده");
inline const QString kInvoice = QStringLiteral("فاكتور خريد");
inline const QString kCheque = QStringLiteral("چك پرداختي");
inline const QString kReturn = QStringLiteral("مرجوعي");
inline const QString kShortage = QStringLiteral("كسري");
inline const QString kSale = QStringLiteral("فروش به تامين كننده");

// The warehouse transaction kinds that sell goods to a supplier.
std::span<const int> saleKinds();

// The statement's columns, in order.
QStringList columns();

// The rows for party `party` from `from` to `to` (valid "yyyymmdd" texts,
// both days included; the caller checks them).
db::RecordSet supplierStatement(db::Database &db, Key party, const QString &from, const QString &to,
                                const Modes &modes);

} // namespace payments::statement
