#pragma once
// The purchase request report's query: rows of approved purchase requests
// (vw_AllDarkhast) of the procurement units' kinds, with what was ordered,
// invoiced and received of each row; row by row, summed per goods, or one
// line per request. Every value is bound.

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

namespace requests::purchasereport {

enum class Layout { ByDate = 0, PerGoods = 1, PerRequest = 2 };

struct Filter {
    QString fromDate, toDate;                 // eight-digit Jalali, both included
    QList<Key> units;                         // the units whose kinds count
    QVariantList kinds;                       // TKhadamatSN keys; empty: every kind of the units
    std::optional<qint64> fromGroup, toGroup; // goods-group codes
    std::optional<qint64> fromGoods, toGoods; // goods codes
    std::optional<qint64> fromNo, toNo;       // request numbers
    QString description;                      // part of the goods' name, found as persian::searchableValue
                                              // folds it; "%" and "_" match themselves
    bool openOnly = false;                    // rows not closed and not ordered in full (not per request)
    Layout layout = Layout::ByDate;
};

// ByDate: the view's columns, Tozih, CountSef, SumSef, SumFactor, SumAnbar,
// DateAnbar and ISClosed as "بسته" / "باز". PerGoods: per goods (or goods
// group), DarkhastTedad summed, CountDarkhast, CountSef, SumSef, SumFactor,
// SumAnbar. PerRequest: DarkhastDate, DarkhastNO, Sharh, Depname, vaziyat,
// TozihDarkhast.
db::ReportQuery query(const db::Database &db, const Filter &filter);

// The order lines taken from a request row, by order date: SefareshNO,
// SefDate, Peymankar, SefKalaDsc (the goods, or the line's free name),
// TedadSef, CountFactor (invoices naming the
// line), SumFactor (invoiced, cancelled invoices left out), SumAnbar
// (received) and SefareshID.
db::ReportQuery ordersOfRow(const db::Database &db, const Key &row);

} // namespace requests::purchasereport
