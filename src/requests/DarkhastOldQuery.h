#pragma once
// The query of the earlier-requests list: the earlier rows of the same
// department, request kind and goods (or goods group) as one request row,
// newest request first. Every value goes in as a bound parameter.

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace requests {

struct DarkhastOldFilter {
    QString types;     // one request type ("1") or a list ("1 ,5")
    Key depID;         // tDarkhast.DepID
    Key tkhadamatSN;   // tDarkhast.TKhadamatID
    Key gorooheKalaSN; // tDarkhastHa.GorooheKalaID
    Key kalaSN;        // tDarkhastHa.KalaID; zero: any goods of the group
    Key darkhastHaSN;  // the row itself, never listed
    QString fromDate;  // eight-digit Jalali texts, both included
    QString toDate;
    int vaziat = 0; // tDarkhast.Vaziat to list; 0 every status
};

using DarkhastOldQuery = db::ReportQuery;

// "1", "1 ,5", " 2, 3 " -> the type numbers; nullopt for an empty text or
// any item that is not a whole number.
std::optional<QList<int>> parseRequestTypes(const QString &text);

// The select with its values; nullopt when the type text is not a list of
// numbers.
std::optional<DarkhastOldQuery> darkhastOldQuery(const DarkhastOldFilter &filter);

} // namespace requests
