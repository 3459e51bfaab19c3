#pragma once
// What is left of a warehouse receipt row for the documents that consume
// it. A receipt row counts while it is in force (ESVaziyat NULL) on a final
// receipt (vw_Sanad's kinds); what is left is its received quantity less
// what every consumer took of it:
//   - the Meghdar of every link on it whose document's type is of the same
//     sum group (the group of the type as it is now, which the link's Res2f
//     copies when it is saved), from invoice lines of every family
//     (tFactorHaXSanad) and contract rows (tGharardadHaXSanad), leaving out
//     the links of the line or contract row being edited;
//   - all of it while a store invoice that is not void names its receipt
//     (a store invoice takes every row of its receipt whole, whatever the
//     group).
// A store invoice may name a receipt only while no row of it was taken by
// anything. The receipt pickers of lines and contract rows, the store
// invoice's receipt list and every write that takes a receipt row decide
// with these rules, under a lock on the receipt rows (InvoiceLock.h).

#include "db/Decimal.h"
#include "db/Key.h"
#include "db/WarehouseStock.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Database;
}

namespace invoices::receipts {

using db::stock::Fragment;

// The row whose own links are left out: an invoice line or a contract row.
struct Holder {
    enum Kind { InvoiceLine, ContractRow };
    Kind kind = InvoiceLine;
    Key row;
};

// The sum group a link carries in Res2f (or a type's group): its integer
// part; 0 when empty or unreadable.
int sumGroup(const QVariant &res2f);

struct ReceiptRow {
    Key receiptRow;                      // RadifeSanadSN
    Key warehouse;                       // AnbarID
    QString warehouseName, number, date; // date as stored (yyyymmdd)
    Decimal received, used, remainder;
    QString storeInvoice; // the number of the store invoice that took the row, when one did
};

// The receipt rows the holder names in its links, the link `exceptLink`
// (being changed) left out: a holder names a receipt row once.
QSet<qint64> rowsTied(db::Database &db, const Holder &holder, const QVariant &exceptLink = {});

// The rows of the party's final receipts for the goods with something left
// for `holder` in group `group` that the holder does not name yet, oldest
// receipt first.
QList<ReceiptRow> offered(db::Database &db, Key party, Key goods, int group, const Holder &holder);

// One receipt row as `holder` sees it; nothing when it is no row in force
// of a final receipt. With `lock` the receipt row is locked for the rest of
// the caller's transaction first, so that two workstations tying the same
// row decide one after the other.
std::optional<ReceiptRow> one(db::Database &db, Key receiptRow, int group, const Holder &holder, bool lock);

// The refusal of a link of `quantity` to the row for the holder, or nothing:
// the quantity must be above 0 and not above what is left.
std::optional<QString> linkRefusal(const std::optional<ReceiptRow> &row, Decimal quantity);

// The receipts (on the column `sanad` of the caller's query, program text)
// of which no row in force was taken by a link or by a store invoice that is
// not void: those a store invoice may name.
Fragment untouchedReceipt(const QString &sanad);

// A store invoice that is not void names the receipt on the column `sanad`
// of the caller's query (program text): it took every row of it whole.
Fragment takenByStoreInvoice(const QString &sanad);

// The links of the invoice's lines that no longer match their line: a
// receipt row of other goods than the line's, or of another party than the
// invoice supplier's. Nothing when every link matches.
std::optional<QString> mismatchedLinkRefusal(db::Database &db, Key invoice);

// What a link save decides, under a lock on the receipt row: the row must be
// in force on a final receipt, of `party` for `goods` (else `notTheirs`),
// and the quantity above 0 and within what the links of `group` other than
// the holder's leave of it. Nothing when the link may be saved.
std::optional<QString> tieRefusal(db::Database &db, Key receiptRow, const QVariant &party, const QVariant &goods,
                                  int group, const Holder &holder, Decimal quantity, const QString &notTheirs);

} // namespace invoices::receipts
