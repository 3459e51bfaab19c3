#pragma once
// The rows of the contractor stock reports, over a period [from, to] and
// the contractors of a unit (or one of them), with the figures of
// ContractorStock.h:
//
// - materialStockRows: one row per contractor and material (goods counted
//   at the contractor, moved to or from it, or in the structure of a product
//   it moved), with the opening stock, the materials issued in trust and
//   returned, the materials in products for recycling, returned and received
//   by the weighed grams, by the structure and approximately, and the stock
//   at the contractor by the weighed grams (MojoodiPeymankar) and by the
//   structure (MojoodiPeymankarSakhtar);
// - performanceRows: one row per contractor and goods it holds or moved:
//   the opening stock, the five movement counts and the weighed grams of the
//   three product movements;
// - structureRows: one row per contractor, product it moved, final version
//   of the product's structure and material of that version, with the
//   materials in the products counted under that version.
//
// Rows whose figures are all zero are left out. Each is a query a report
// narrows and orders further (ReportQuery::over).

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace contractors {

struct StockPeriod {
    Key unit;            // the contractors of this unit
    QVariant contractor; // a PeymankarSN; invalid: every contractor of the unit
    QString from, to;    // yyyymmdd
};

db::ReportQuery materialStockRows(const db::Database &db, const StockPeriod &period);
db::ReportQuery performanceRows(const db::Database &db, const StockPeriod &period);
db::ReportQuery structureRows(const db::Database &db, const StockPeriod &period);

// The figure columns of materialStockRows, in their order.
QStringList materialFigureColumns();

} // namespace contractors
