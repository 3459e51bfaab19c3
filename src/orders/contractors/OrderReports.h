#pragma once
// The older order reports for contractors, over final orders (unless a
// report offers a status) of the current unit's contractors, dated from
// `from` to `to` (yyyymmdd, either may be empty: no bound):
//
// - consumption (__vw_RepConsume1): a row per material of each bottle or cap
//   order line: Meghdar = Tedad x the line's weight (else the structure's)
//   x the material's share / 100000, by the structure version in force at
//   the order's date; mandeh1 and MandehG the contractor's stock of the
//   material and of its group up to today;
// - orders per contractor (__SefareshGroup): the sum of Tedad per contractor
//   and goods, for temporary and final orders, or one of them;
// - cap and bottle differences (__SP_RepDifDarbBotri): the receipt rows tied
//   to bottle and cap order lines through their purchase permits: Dif =
//   ordered - received, takhir the days after the line's last planned
//   delivery (0 when on time), Mablagh = Dif x the line's price; with
//   `unreferenced` the lines no receipt names (delay counted to today);
// - orders against receipts (__SP_RepSefareshResid): a row per bottle or cap
//   order line of one contractor with its delivery plan and what its
//   receipts brought: Rem = ordered - received, Jarimeh = Rem x Fee;
// - daily orders (__vw_Rep_SefareshatRoz): a row per delivery-plan row.
//
// Every filter value is bound; amounts are computed in Decimal.

#include "db/Key.h"
#include "db/RecordSet.h"
#include "db/ReportQuery.h"

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace contractors {

struct OrderReportFilter {
    Key unit;
    QString from, to;            // order dates (daily orders: delivery dates)
    QVariant contractor;         // PeymankarSN; invalid: every contractor
    QVariant fromGoods, toGoods; // goods codes
    QVariant fromGroup, toGroup; // group codes (consumption only)
    QVariant warehouse;          // AnbarSN (daily orders only)
    int status = 0;              // orders per contractor: 0 both, 1 temporary, 4 final
    QString today;               // yyyymmdd: stock and delays up to it
};

db::ReportQuery consumptionQuery(const db::Database &db, const OrderReportFilter &f);
db::ReportQuery ordersPerContractorQuery(const OrderReportFilter &f);
db::RecordSet capBottleDifferences(db::Database &db, const OrderReportFilter &f, bool unreferenced);
db::RecordSet ordersAgainstReceipts(db::Database &db, const OrderReportFilter &f);
db::ReportQuery dailyOrdersQuery(const OrderReportFilter &f);

// Days from `plannedDate` to `date` when later, else 0 (either empty: 0).
int daysLate(const QString &plannedDate, const QString &date);

} // namespace contractors
