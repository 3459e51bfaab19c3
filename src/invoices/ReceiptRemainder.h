#pragma once
// What is left of a warehouse receipt row to tie to invoice lines and
// contract rows. A receipt row counts while it is in force (ESVaziyat NULL)
// on a final receipt (vw_Sanad's kinds); what is left is its received
// quantity less the Meghdar of every link of the same sum group on it, from
// invoice lines (tFactorHaXSanad) and contract rows (tGharardadHaXSanad),
// leaving out the links of the line or contract row being edited. The
// receipt pickers of both and every link save decide with this one rule.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Database;
}

namespace invoices::receipts {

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
    Key receiptRow;          // RadifeSanadSN
    Key warehouse;           // AnbarID
    QString warehouseName, number, date;   // date as stored (yyyymmdd)
    Decimal received, used, remainder;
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

// What a link save decides, under a lock on the receipt row: the row must be
// in force on a final receipt, of `party` for `goods` (else `notTheirs`),
// and the quantity above 0 and within what the links of `group` other than
// the holder's leave of it. Nothing when the link may be saved.
std::optional<QString> tieRefusal(db::Database &db, Key receiptRow, const QVariant &party, const QVariant &goods,
                                  int group, const Holder &holder, Decimal quantity, const QString &notTheirs);

} // namespace invoices::receipts
