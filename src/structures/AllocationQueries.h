#pragma once
// The queries of the allocation's result screens, from their choices: the
// plan need against what the moulds can make, the moulds' capacity against
// what they were given, and the raw material the allocated quantities need.
// Year and months always restrict; a goods, mould or material range only
// when the screen found its code in its list (codes compare as numbers).

#include "db/ReportQuery.h"

#include <optional>

namespace db {
class Database;
}

namespace structures::allocation {

enum class GoodsKind { Bottle, Cap, Both };
enum class Split { PerMonth, Summed };

struct Period {
    int year = 0;
    int fromMonth = 1;
    int toMonth = 12;
};

struct CodeRange {
    std::optional<qint64> from, to;
};

// The choices of the allocation screens: the Jalali month names, the
// number of a month's name (0 for any other text), and the years offered,
// 1350 to the year after `currentYear`.
QStringList monthNames();
int monthNumber(const QString &text);
QList<int> planYears(int currentYear);

// The production plan's need, as the calculation screen lists it.
db::ReportQuery planListQuery(const Period &period, GoodsKind kind, const CodeRange &goods);
// The plan need with TakhsisKala and DiffTakhsis (need - allocated).
db::ReportQuery planNeedQuery(Split split, const Period &period, GoodsKind kind, const CodeRange &goods);
// The mould months with their spare capacity DiffTakhsisGhaleb.
db::ReportQuery mouldCapacityQuery(Split split, const Period &period, const CodeRange &moulds);

// The material need's four layouts: per month or summed, by goods with its
// structure, or by raw material.
enum class MaterialMode { GoodsPerMonth, GoodsSummed, MaterialPerMonth, MaterialSummed };

// Where the material lists take their plan rows: the allocation's plan
// table with the quantity the moulds take on (TakhsisKala), or the
// production plan itself with its need (Niaz).
enum class PlanSource { Allocated, ProductionPlan };

// The material lists read a scratch table that their screen fills on every
// "تاييد" and "بازخواني" and drops when it closes: one table per screen, so
// that no screen reads another's. A new name on every call.
QString newMaterialTable();
void dropMaterialTable(db::Database &db, const QString &table);

// Fills `table` for the plan rows of the period: per plan row and
// line of the goods' structure version in force on the first day of its
// month, the kilograms its quantity needs, NiazMavad =
// quantity x Meghdar x Vazn / 100000 and TaghribNiazMavad the same with
// Taghrib, each rounded half away from zero to whole kilograms; a goods
// without a version by then one row without structure and 0 kilograms.
void fillMaterialNeed(db::Database &db, const QString &table, const Period &period,
                      PlanSource source = PlanSource::Allocated);
db::ReportQuery materialNeedQuery(const QString &table, MaterialMode mode, const Period &period, GoodsKind kind,
                                  const CodeRange &goods, const CodeRange &materials,
                                  PlanSource source = PlanSource::Allocated);
// The need report's list over the production plan (after fillMaterialNeed
// of ProductionPlan): the material need with, in the goods lists, the
// stock at `date` (final documents) of the goods (Mojoodi) and of the
// material (MojoodiMavad).
db::ReportQuery needReportQuery(const db::Database &db, const QString &table, MaterialMode mode, const Period &period,
                                GoodsKind kind, const CodeRange &goods, const CodeRange &materials,
                                const QString &date);

} // namespace structures::allocation
