#pragma once
// Drill-down reports: a click on a link of a report opens another report,
// modal over the window that was clicked, over a query whose `?`
// placeholders all take the link's text read as a record key (a text that is no key opens
// nothing). The new report reads through the clicked window's connection.
//
// Each subsystem registers its drill-downs by layout name from a static
// initialiser; a layout whose links open one sets
//
//   layout.onLink = reports::opensDrillDown(QStringLiteral("dsrRFactorHead"));

#include "reports/ReportRegistry.h"

#include "db/Key.h"

#include <QString>
#include <functional>

class QWidget;

namespace reports {

class ReportWindow;

struct DrillDown {
    QString layoutName;
    std::function<reporting::Layout(const ReportContext &)> make;
    QString sql;   // each '?' takes the key the link carries
    QString tag;   // the window's title
    // Sets the window up for the key before it runs (a heading from the
    // database); optional.
    std::function<void(ReportWindow &, const Key &)> prepare = {};
};

class DrillDowns {
public:
    // Returns true, for a static initialiser; a second registration of a
    // name replaces the first.
    static bool add(DrillDown drillDown);
    static const DrillDown *find(const QString &layoutName);
    // Opens the named drill-down over `owner` for the key the link
    // carries; nullptr when nothing opens (no such drill-down, no key, no
    // connection).
    static ReportWindow *open(const QString &layoutName, QWidget *owner, const QString &link);
};

// A link handler that opens the named drill-down.
reporting::LinkHandler opensDrillDown(const QString &layoutName);

} // namespace reports
