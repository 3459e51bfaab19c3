#pragma once
// The rows of requests from the warehouse that purchase requests made from
// rows (type 5) take: which rows a purchase request of a kind may take, and
// what is left of a row once every purchase row that takes it is counted.
// The picker lists by these, and the write guard of the purchase rows and
// the purchase step decide by the same.

#include "db/Decimal.h"
#include "db/Key.h"
#include "requests/StageConfig.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Database;
}

namespace requests::rowstaken {

// Over a warehouse-request row `h` (tDarkhastHa), its request `d`
// (tDarkhast) and its goods `k` (vw_aKala on h.KalaID, outer join): the row
// may be taken for a purchase request of `kind`. It is a row of an approved
// request from the warehouse that was not delivered, the row is not closed,
// and the kind carries its goods (by the goods itself, or by its whole
// group).
Condition offeredFor(Key kind);

// What the purchase rows of requests made from rows, cancelled ones left
// out, take of the row whose key is in `rowColumn`: their approved
// quantities (a drafted row's is its requested one), as a scalar subquery.
QString takenSql(const QString &rowColumn);

struct Remainder {
    Decimal approved; // the warehouse row's approved quantity
    Decimal taken;    // by the other purchase rows
    Decimal left() const { return approved - taken; }
};
// What is left of the warehouse row for the purchase row `taker` (its own
// quantity not counted; an empty key counts every row). `lock` holds the
// warehouse row until the transaction ends, so that two workstations taking
// it at once are judged one after the other. Empty when the row does not
// exist.
std::optional<Remainder> remainderOf(db::Database &db, const QVariant &row, const QVariant &taker, bool lock);

// Why the warehouse row may not be taken for a purchase request of `kind`;
// empty when it may. Read under a lock on the warehouse request's header,
// held until the transaction ends: a delivery mark, row closing or status
// move of that request made meanwhile is waited for and seen.
QString refusalFor(db::Database &db, const QVariant &row, Key kind);

// The agreement (db::WriteConsents) to take more of a warehouse row than is
// left: its item is the warehouse row, the figure shown what was left.
inline const QString kMoreThanLeft = QStringLiteral("requests.moreThanLeft");

// The refusals of a quantity above what is left: nobody agreed to it, or
// another workstation took of the row after the user agreed.
QString moreThanLeftMessage(Decimal left);
QString takenMeanwhileMessage(Decimal left);
// The question the screen asks before it saves such a quantity.
QString moreThanLeftQuestion(Decimal quantity, Decimal left);

} // namespace requests::rowstaken
