#pragma once
// The query of the trust-delivery permits report: the approved rows of
// trust-delivery permits with what the warehouse issued against each (rows in
// force), row by row or summed per goods. Every value is bound.

#include "db/ReportQuery.h"

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace permits {

struct TrustPermitsFilter {
    QString fromDate, toDate;    // eight-digit Jalali, both included
    QString fromNo, toNo;        // permit numbers, compared as text; empty: none
    QVariant party;              // TarafeSanadID; invalid: every party
    QVariant warehouse;          // FAnbarID; invalid: every warehouse
    QVariant fromGroup, toGroup; // GorooheKalaCode (numbers)
    QString fromGoods, toGoods;  // KalaCode (compared as numbers)
    bool openOnly = false;       // approved above issued, row not closed
    bool summed = false;         // one line per goods
    bool issueNumbers = false;   // HavalehNo: the issue notes' numbers
};

// Row by row: the permit row, ISOpen ("باز" / "بسته"), SumHavaleh,
// CountHavaleh and, when asked, HavalehNo; summed: per goods, the approved
// total, CountMojavez, CountHavaleh and SumHavaleh.
db::ReportQuery trustPermitsQuery(const db::Database &db, const TrustPermitsFilter &filter);

} // namespace permits
