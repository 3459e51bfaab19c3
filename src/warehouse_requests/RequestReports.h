#pragma once
// The queries of the request reports: the approved rows of requests from
// the warehouse (administrative or production) with what was issued against
// each, row by row or summed per goods; and the warehouse requests list of a
// procurement unit with the delivery state of each request.
//
// A report's query is a function of its filter: every value is bound.

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

namespace warehouse_requests {

// A typed request number: a whole number, or nothing when the box is
// empty; `ok` false for any other text.
std::optional<qint64> requestNumber(const QString &text, bool *ok);

// Which requests a report lists.
enum class IssuedRows {
    Administrative, // vw_AllDarkhastKala: type 2, with closed rows
    Production,     // vw_AllDarkhastTFA: type 4, no closed rows
};

struct IssuedRowsFilter {
    QString fromDate, toDate; // eight-digit Jalali, both included
    QVariantList kinds;       // TKhadamatSN keys; empty: every kind
    std::optional<qint64> fromNo, toNo;
    QVariant fromDep, toDep;     // DepID keys (compared as numbers)
    QVariant fromGroup, toGroup; // GorooheKalaCode (numbers)
    QString fromGoods, toGoods;  // KalaCode (compared as numbers); empty: none
    bool openOnly = false;       // not yet fully issued (and not closed)
    bool summed = false;         // one line per goods
};

// Row by row: the view's columns, SumHavaleh and CountHavaleh over the issue
// rows in force (a row whose notes are all void shows 0 and 0); summed: per
// goods, the approved total, CountDarkhast, CountHavaleh and SumHavaleh.
db::ReportQuery issuedRowsQuery(const db::Database &db, IssuedRows which, const IssuedRowsFilter &filter);

struct WarehouseRequestsFilter {
    Key unit; // the current procurement unit
    QString fromDate, toDate;
    QVariantList kinds; // within the unit's kinds; empty: all of them
    QVariant fromGroup, toGroup;
    QString fromGoods, toGoods;
    std::optional<qint64> fromNo, toNo;
    QString goodsName; // part of the goods name; empty: none
};

// The rows of the unit's kinds with Tahvil ("تحويل شد" / "تحويل نشد") per
// request and ISClosed as "بسته" / "باز".
db::ReportQuery warehouseRequestsQuery(const db::Database &db, const WarehouseRequestsFilter &filter);

// Whether the request `request` (SQL naming its key) counts as delivered:
// for at least one goods group, what final documents issued for the request
// on rows in force in that group reaches the approved total of the request's
// open rows with an approved quantity that name a goods of that group. Read
// per request shown, from the request's own rows and documents.
QString deliveredSql(const QString &request);

} // namespace warehouse_requests
