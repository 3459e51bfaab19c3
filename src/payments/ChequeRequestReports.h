#pragma once
// The cheque request reports: 08 (the unit's requests with the treasury's
// state of their pay orders), 19 (warnings of confirmed requests whose need
// date is past or near) and 06 (cheques ready to hand to suppliers). Each
// filter that is set adds one condition of the program, its values bound.

#include "db/Key.h"
#include "db/ReportQuery.h"
#include "db/ServerInfo.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace payments::reports {

// Report 08's frame "تاريخ درخواست چك": which date the range bounds.
enum class RequestDate { None, Confirmed, Needed, Cheque };
// Report 08's frame "درخواستهاي چك".
enum class RequestChoice { All, NotIssued, Issued, Void };

struct RequestsFilter {
    Key unit;
    RequestDate dateKind = RequestDate::None;
    QString fromDate{}, toDate{};          // eight digits
    QVariantList costTypes{};              // tHazineh keys; none: every type
    std::optional<Key> supplier{};
    RequestChoice choice = RequestChoice::All;
};

// One row per request with the pay order it shows (the live one, or the
// latest), numbered (ID_Num) in the order of the confirmation date and the
// order number.
db::ReportQuery requestsQuery(db::Engine engine, const RequestsFilter &filter);

// Report 19's frame "تاريخ نياز درخواست چك".
enum class NeedDate { Past, DaysLeft, Range };
// Report 19's frame "درخواست چك".
enum class TreasuryChoice { NotInTreasury, NoCheque, All };

struct AlertFilter {
    Key unit;
    QString today;                         // eight digits
    NeedDate need = NeedDate::Past;
    int days = 0;                          // DaysLeft: today to today + days
    QString fromDate{}, toDate{};          // Range
    QVariantList costTypes{};
    std::optional<Key> supplier{};
    TreasuryChoice treasury = TreasuryChoice::All;
    bool bySupplier = false;               // the rows of a supplier together
};

db::ReportQuery alertQuery(db::Engine engine, const AlertFilter &filter);
// The days box of report 19: a whole number >= 0; nullopt otherwise.
std::optional<int> daysLeft(const QString &text);

// Report 06: the cheques ready to hand over that reached that step on
// `fromDate` or later, of a known supplier.
db::ReportQuery readyChequesQuery(const QString &fromDate);
// The day before `today` (eight digits): report 06's first date.
QString dayBefore(const QString &today);

} // namespace payments::reports
