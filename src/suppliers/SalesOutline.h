#pragma once
// The sales report by suppliers' contracts as an outline: the stores' sales
// and purchases per supplier and day (Vw_RptGharardad), under a grand total,
// a row per supplier, per year of the supplier and per month of the year.
// Each outline row sums the sales and purchases of its days and averages
// their margins; a day without sales has no margin and is left out of the
// averages.

#include "db/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace suppliers::sales {

enum Level { GrandTotal = 0, Supplier = 1, Year = 2, Month = 3, Day = 4 };

struct OutlineRow {
    Level level = Day;
    QString supplier; // "1009 - بازرگاني آريا تجارت"
    QString name;
    QString year, month, date;
    Decimal sales, purchases;
    std::optional<Decimal> margin; // percent; none without sales
};

// The margin of a day, (sales - purchases) / sales x 100; none on zero sales.
std::optional<Decimal> marginOf(Decimal sales, Decimal purchases);

// Every day of every supplier, sorted by supplier number and date, with the
// outline rows above the rows they sum: the grand total first.
QList<OutlineRow> salesOutline(db::Database &db);

} // namespace suppliers::sales
