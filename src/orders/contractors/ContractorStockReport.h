#pragma once
// The queries of the contractor stock reports over ContractorStockRows:
//
// - the stock of materials at each contractor, summed per material group or
//   listed per material, in summary (the stock, the approximate consumption
//   and the stock by the structure) or in detail (every figure), narrowed to
//   ranges of material groups and material codes (compared as numbers);
// - the contractor's performance per goods, narrowed to ranges of group
//   codes (numbers) and goods codes (compared as text), and, for a bottle or
//   cap row, the materials of the product's structure.
//
// Every filter value is bound.

#include "orders/contractors/ContractorStockRows.h"

#include <QStringList>

namespace contractors {

enum class StockDisplay { Summary = 0, Detail = 1 };
enum class StockCalculation { ByGroup = 0, ByGoods = 1 };

struct MaterialStockFilter {
    StockPeriod period;
    QVariant fromGroup, toGroup; // group codes; invalid: no bound
    QVariant fromGoods, toGoods; // goods codes; invalid: no bound
    StockDisplay display = StockDisplay::Summary;
    StockCalculation calculation = StockCalculation::ByGroup;
};

db::ReportQuery materialStockQuery(const db::Database &db, const MaterialStockFilter &filter);
// The grid's captions, the fixed first column's first, and the hidden keys.
QStringList materialStockCaptions(StockDisplay display, StockCalculation calculation);
QStringList materialStockHidden(StockCalculation calculation);

struct PerformanceFilter {
    StockPeriod period;
    QVariant fromGroup, toGroup; // group codes; invalid: no bound
    QString fromGoods, toGoods;  // goods codes; empty: no bound
};

db::ReportQuery performanceQuery(const db::Database &db, const PerformanceFilter &filter);
QStringList performanceCaptions();
QStringList performanceHidden();

// Whether a goods type (NoeKalaID) has a structure of materials: bottles
// and caps.
bool hasMaterialStructure(const QVariant &goodsType);
// The structure materials of `product` for `contractor` in the period;
// nothing when either is invalid.
db::ReportQuery structureQuery(const db::Database &db, const StockPeriod &period, const QVariant &contractor,
                               const QVariant &product);
QStringList structureCaptions();
QStringList structureHidden();

} // namespace contractors
