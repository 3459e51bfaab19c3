#pragma once
// Drill-down reports: a click on a link of a report opens another report,
// modal over the window that was clicked, over a query whose `?`
// placeholders all take the link's text read as a record key (a text that
// is no key opens nothing). The new report reads through the clicked
// window's connection.
//
// Each subsystem registers its drill-downs (ReportRegistry::addDrillDown)
// by layout name from a static initialiser; a layout whose links open one
// sets
//
//   layout.onLink = reports::opensDrillDown(QStringLiteral("dsrRFactorHead"));

#include "reports/ReportRegistry.h"

#include <QString>

class QWidget;

namespace reports {

class ReportWindow;

// Opens the named drill-down over `owner` for the key the link carries;
// nullptr when nothing opens (no such drill-down, no key, no connection, a
// layout that could not be made).
ReportWindow *openDrillDown(const QString &layoutName, QWidget *owner, const QString &link);

// A link handler that opens the named drill-down.
reporting::LinkHandler opensDrillDown(const QString &layoutName);

} // namespace reports
