#pragma once
// The mould allocation: the production plan's need of every month is given
// to the moulds that make the goods, mould after mould in ascending key
// order, each within its capacity in that month. The results are TEMP
// tables of the connection that the result screens read:
//   kPlanTable   the plan with TakhsisKala, the quantity the moulds take on
//                (a view over the plan rows kPlanRows, which the engine
//                builds from the plan view in one statement, and the
//                quantities taken, kPlanTaken, one row per plan row that
//                took something)
//   kMouldTable  per mould and plan month its capacity ZarfiatGhaleb and
//                TakhsisGhaleb, the part of it given to the plan (a view over
//                the moulds, kMoulds, numbered by MouldRow, and their months,
//                kMouldMonths)
//
// A mould takes part when it makes at least one goods and either has no
// contractor period or at least one active one. Its capacity in a month is
// the daily capacity of its goods rows summed and divided by their number
// (a row without a capacity adds nothing to the sum and still counts), times
// the days it works in that month (ghalebDays). A mould month is skipped,
// and named, when none of its goods is in the goods list, no goods row has a
// capacity, the capacity is negative, or a figure is too large to compute.
// A plan need below zero counts as 0 and is named. Within a mould month each
// goods takes its uncovered need when the capacity covers the goods' total;
// otherwise need x capacity / total. Shares and TakhsisGhaleb are whole
// numbers, cut toward zero.
//
// A mould is named by its number (GhalebNO), by its plate number where that
// is 0, and by its description (Sharh), or its name as a goods where that is
// blank; a mould with neither number carries its key in its description.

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
inline const QString kPlanRows = QStringLiteral("Z_tmp_T1P");
inline const QString kPlanTaken = QStringLiteral("Z_tmp_T1A");
inline const QString kMouldTable = QStringLiteral("Z_tmp_T3");
inline const QString kMoulds = QStringLiteral("Z_tmp_T3G");
inline const QString kMouldMonths = QStringLiteral("Z_tmp_T3M");

enum class SkipReason { NoGoods, NoCapacity, NegativeCapacity, TooLarge };

// One row of the mould table before the allocation.
struct MouldMonth {
    Key mould;
    std::optional<qint64> number; // the number it is shown by; none without number and plate
    QString description;
    int year = 0;
    int month = 0;
    std::optional<Decimal> capacity; // empty: no capacity on any goods row, or too large
    std::optional<SkipReason> skip;  // why it takes no part, when it does not
};

struct Skipped {
    MouldMonth at;
    SkipReason reason;
};

// A plan row whose need could not count as it stands: below zero, or no
// number the allocation can hold. It counted as 0.
struct PlanProblem {
    int year = 0;
    int month = 0;
    QString goods; // code and name
    bool negative = true;
};

struct Result {
    int mouldMonths = 0;
    QList<Skipped> skipped;
    QList<PlanProblem> planProblems;
};

// Called as the mould months are computed, while their rows are being
// written: it must not use the connection (on PostgreSQL the writing holds
// it until the last month), nor let events run that might.
using Progress = std::function<void(int done, int total)>;

// The mould months in the order they are served: every mould that takes
// part, for every year and month of the plan.
QList<MouldMonth> mouldMonths(db::Database &db);

// Makes the tables and their views where this connection has none yet,
// and empties them.
void createTables(db::Database &db);
void dropTables(db::Database &db);
// The statement that fills kPlanRows from the plan view (its rows numbered
// by RowNo); with Returning (PostgreSQL) or Noted (SQLite, through
// db::insertNotingRows) it also reads what the allocation needs, PPYear,
// Mah, KalaSN and Niaz, in the same pass (Returning: RowNo first).
enum class PlanRead { None, Returning, Noted };
QString planRowsStatement(PlanRead read);

// Runs the whole allocation in one transaction; the tables are replaced.
// A database failure throws and leaves the previous results as they were.
Result allocate(db::Database &db, const Progress &progress = {});

// A goods' share of a mould month: its whole need when the free capacity
// covers the total need, else need x free / total; cut toward zero.
Decimal share(Decimal need, Decimal freeCapacity, Decimal totalNeed);
// TakhsisGhaleb of a mould month.
Decimal taken(Decimal capacity, Decimal totalNeed);

// One message naming every skipped mould month and every plan need that
// counted as 0; empty when there is none.
QString closingMessage(const Result &result);

// How the mould range boxes and the results show a mould: its number
// (GhalebNO, or the plate number where that is 0), and its description
// (Sharh, or the mould's goods name where that is blank). SQL over tGhaleb
// aliased `mould` and vw_aKala aliased `goods` (the mould as a goods).
QString mouldNumberSql();
QString mouldDescriptionSql();

} // namespace structures::allocation
