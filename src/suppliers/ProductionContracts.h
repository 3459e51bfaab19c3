#pragma once
// Production contracts: rows of tGharardad marked IsProduction 1, with their
// parameters, rows, payment and delivery schedules, duties and the receipt
// links of their rows. Their status (Vaziyat 1 open, 2 void, 3 terminated,
// 4 closed) locks nothing. What holds below the screen:
//  - the number is typed, a whole number above 0, unique among all
//    tGharardad rows (price lists included);
//  - the mark never changes after the insert;
//  - Mablagh is JameKol less Takhfif after every save;
//  - a contract goes with all its child rows, unless a cheque-request line
//    names it (the framework's "still referenced" refusal).
// The receipt links are guarded with the invoices' links (one rule).

#include "db/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Database;
}

namespace suppliers::production {

// The status captions, by Vaziyat 1..4.
QStringList statusCaptions();

// The payable amount: the total less the discount, an empty one 0.
Decimal payable(const QVariant &total, const QVariant &discount);

// The sub-unit code (Res1f) a new contract takes for the codes the user may
// view: the only one, else none.
QVariant defaultSubUnit(const QStringList &visibleCodes);

// The refusal of a contract number for the contract `key` (empty for a new
// one), or nothing.
std::optional<QString> numberRefusal(db::Database &db, const QVariant &number, const QVariant &key);

// The delete procedure of the contract screen (GharardadSN).
QString deleteProcedure();

} // namespace suppliers::production
