#pragma once
// The mould allocation: the production plan's need of every month is given
// to the moulds that make the goods, mould after mould in ascending key
// order, each within its capacity in that month. The results are two TEMP
// tables of the connection that the result screens read:
//   kPlanTable   the plan with TakhsisKala, the quantity the moulds take on
//   kMouldTable  per mould and plan month its capacity ZarfiatGhaleb and
//                TakhsisGhaleb, the part of it given to the plan
//
// A mould takes part when it makes at least one goods and either has no
// contractor period or at least one active one. Its capacity in a month is
// the average daily capacity of its goods rows times the days it works in
// that month (ghalebDays). Within a mould month each goods takes its
// uncovered need when the free capacity covers the goods' total; otherwise
// need x free capacity / total. Shares and TakhsisGhaleb are whole numbers,
// cut toward zero.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace structures::allocation {

inline const QString kPlanTable = QStringLiteral("Z_tmp_T1");
inline const QString kMouldTable = QStringLiteral("Z_tmp_T3");

// One row of the mould table before the allocation.
struct MouldMonth {
    Key mould;
    int ghalebNo = 0;
    QString sharh;
    int year = 0;
    int month = 0;
    std::optional<Decimal> capacity;   // empty: a goods row without a capacity, or a negative one
    bool knownGoods = false;           // at least one of its goods is in the goods list
};

enum class SkipReason { NoGoods, NoCapacity };

struct Skipped {
    MouldMonth at;
    SkipReason reason;
};

struct Result {
    int mouldMonths = 0;
    QList<Skipped> skipped;
};

using Progress = std::function<void(int done, int total)>;

// The mould months in the order they are served: every mould that takes
// part, for every year and month of the plan.
QList<MouldMonth> mouldMonths(db::Database &db);

// (Re)creates both tables empty; once they are filled, indexTables gives
// them the indexes by which rows are found.
void createTables(db::Database &db);
void indexTables(db::Database &db);

// Runs the whole allocation in one transaction; the tables are replaced.
Result allocate(db::Database &db, const Progress &progress = {});

// A goods' share of a mould month: its whole need when the free capacity
// covers the total need, else need x free / total; cut toward zero.
Decimal share(Decimal need, Decimal freeCapacity, Decimal totalNeed);
// TakhsisGhaleb of a mould month.
Decimal taken(Decimal capacity, Decimal totalNeed);

// One message naming every skipped mould month; empty when none was.
QString skippedMessage(const Result &result);

void dropTables(db::Database &db);

} // namespace structures::allocation
