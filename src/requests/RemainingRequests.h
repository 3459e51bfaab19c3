#pragma once
// The remaining requests report's query: purchase requests (type 1) of a
// period of the unit's kinds, every status, summed per kind and goods (or
// goods group for rows without goods): approved and ordered quantities, the
// receipts of a second period, the stock at a date in every warehouse and
// in those held at contractors, and the production plan's need over months
// of a year. Every value is bound.

#include "db/Key.h"
#include "db/ReportQuery.h"
#include "db/WarehouseStock.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

namespace requests::remaining {

struct Filter {
    Key unit;
    QString fromDate, toDate;       // request dates
    QString receiptFrom, receiptTo; // receipt dates
    QString stockDate;
    db::stock::Documents documents = db::stock::Documents::FinalOnly;
    int year = 0, fromMonth = 0, toMonth = 0; // the need's year and months (0: no month)
    QVariantList kinds;                       // empty: every kind of the unit
    std::optional<qint64> fromGoods, toGoods; // goods codes
};

db::ReportQuery query(const db::Database &db, const Filter &filter);

// The number of a Jalali month's name ("فروردين" 1 .. "اسفند" 12); 0 for any
// other text.
int monthNumber(const QString &name);
// The month names in order.
const QStringList &monthNames();

} // namespace requests::remaining
