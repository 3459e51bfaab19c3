#pragma once
// Demo rows of the treasury, for its own demo and for the subsystems whose
// demo documents have pay orders: a pay order and a cheque written for one.

#include "db/Decimal.h"

#include <QString>

namespace db {
class Database;
}

namespace demo::khazaneh {

struct PayOrder {
    int id = 0;
    int orderNo = 0;
    QString date;
    QString payeeCode;        // the supplier's number
    QString payee;            // "در وجه"
    Decimal amount;
    QString purpose;          // "بابت"
    int step = 1, location = 1;
    QString cancelReason{};   // empty: live; otherwise cancelled on cancelDate
    QString cancelDate{};
};
// PayCode "PO" and the id in six digits; type 1, entered by 106.
void insertPayOrder(db::Database &d, const PayOrder &o);

struct Cheque {
    int id = 0;
    int orderId = 0;
    QString number, date;
    Decimal amount;
    int status = 1;           // ChequeStatus: 2 ready to hand over
    QString stepDate, insertDate;
};
void insertCheque(db::Database &d, const Cheque &c);

} // namespace demo::khazaneh
