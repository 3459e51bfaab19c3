#pragma once
// The rules of the non-operating income register below its screen: which
// incomes a window lists for its mode and period, the period's total and its
// summary per payment type, and who may move an income between temporary
// and final. The procedures and write guards decide by these.

#include "db/Decimal.h"
#include "db/RecordSet.h"
#include "db/Rights.h"
#include "db/WarehouseStock.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace payments {

using db::stock::Fragment;

// tInCome.Status.
enum IncomeStatus { IncomeTemporary = 1, IncomeFinal = 2 };

// The incomes a window of `mode` (IsNoneInCome) lists for the period `from`
// to `to` (both days included): those with a payment dated in it, and those
// with no payment yet, which could not be found again otherwise. A
// condition on tInCome.
Fragment incomeListCondition(int mode, const QString &from, const QString &to);

// What the mode's payments dated in the period add up to.
Decimal periodTotal(db::Database &db, int mode, const QString &from, const QString &to);
// The same per payment type: PayTypeDesc, Amount; in the order of the types.
db::RecordSet summaryByPaymentType(db::Database &db, int mode, const QString &from, const QString &to);

// The refusal, or nullopt, for moving an income of stored status `stored`
// to `wanted`: to final needs the update right on tInCome, back to
// temporary the super user.
std::optional<QString> refusalToMove(db::Database &db, int stored, int wanted);

} // namespace payments
