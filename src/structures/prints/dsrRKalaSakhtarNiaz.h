#pragma once
// The printed raw-material need lists, one layout per list the need screens
// show: bottles and caps with their structure lines per month
// (dsrRKalaSakhtarNiaz) or summed (dsrRKalaSakhtarNiazSarjam), and the raw
// materials alone per month (dsrRKalaSakhtarNiazMavad) or summed
// (dsrRKalaSakhtarNiazSarjamMavad). They hold no query: the screen hands
// over the query of the list it shows.
//
// The goods lists print a goods' code and name once, on its first line, and
// its weight once per structure version; each goods (or material) ends with
// a line; "مجموع" totals the material need of the whole list. Every printed
// goods (material) code goes to the report's contents list.

#include "db/ReportQuery.h"
#include "platform/reporting/Layout.h"
#include "structures/AllocationQueries.h"

class QWidget;

namespace db {
class Database;
}
namespace reports {
class ReportWindow;
}

namespace structures {

// The layout of a list; the company name comes from the site's settings
// of `database` (none: the label keeps its design text).
reporting::Layout needListLayout(allocation::MaterialMode mode, db::Database *database, const QString &userName);

// Prints `query` through the layout of `mode` on the main connection;
// `total` shows the "مجموع" line.
reports::ReportWindow *showNeedList(allocation::MaterialMode mode, const db::ReportQuery &query, bool total,
                                    QWidget *parent = nullptr);

} // namespace structures
