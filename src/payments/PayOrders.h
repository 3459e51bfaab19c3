#pragma once
// The treasury's side of a cheque request: one pay order per order number.
// The same body serves the local treasury (called by the status procedure,
// inside its transaction, on the main connection) and a remote one (its
// own procedures on the treasury's own connection). A confirm places the
// pay order, or updates the live one while no cheque has been written for
// it; after the cheque, a confirm that changes the amount or the payee is
// refused, and one that changes nothing hands the same pay order back, so a
// retry after a failed local step never makes a second one.

#include "db/Decimal.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace payments::payorders {

// The ten values a request hands to the treasury.
struct Values {
    qint64 orderNo = 0; // the request's order number
    QString date;       // the day it was sent
    QString payeeCode;  // the supplier's number
    QString payeeName;  // "در وجه"
    Decimal amount;
    QString purpose;  // "بابت"
    QString needDate; // by when the cheque is needed; may be empty
    int type = 0;     // PayOrderType.TypeID
    QString unit;     // the procurement unit's code
    QString description;
};

// What the treasury hands back.
struct Placed {
    qint64 orderId = 0;
    QString payCode;
};

// Places or updates the pay order of `v.orderNo`; throws db::DbError with
// the treasury's refusal. Runs inside the caller's transaction on `db`,
// whose home is the main database or the treasury's own.
Placed place(db::Database &db, const Values &v, int userId);

// The live pay order of an order number on `db`'s treasury, and whether
// its cheque has been written.
struct Live {
    qint64 orderId = 0;
    QString payCode;
    Decimal amount;
    bool cheque = false;
};
std::optional<Live> live(db::Database &db, qint64 orderNo);

// Cancels the live pay order of the code with `reason`; a pay order
// already cancelled stays as it is. Throws when no pay order has the code,
// and with kChequeKeepsItsOrder when its cheque is written: the cheque
// keeps its pay order.
inline const QString kChequeKeepsItsOrder =
    QStringLiteral("چك اين دستور پرداخت در خزانه داري صادر شده است و دستور پرداخت لغو نمي شود");
void cancel(db::Database &db, const QString &payCode, const QString &reason, const QString &day);

// The table of the treasury as `db` reaches it.
QString table(const db::Database &db, const QString &name);

} // namespace payments::payorders
