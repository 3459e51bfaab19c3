#include "reports/GridPrintWindow.h"

namespace reports {

GridPrintWindow::GridPrintWindow(GridTemplate kind, const reporting::PageSetup &page, QWidget *parent)
    : ReportWindow(reporting::Layout(), parent), m_kind(kind)
{
    layout().page = page;
}

void GridPrintWindow::SetGrid(const GridSource &grid)
{
    GridPrintJob job = makeGridPrint(grid, m_kind, layout().page);
    layout() = std::move(job.layout);
    DataControl1.recordset = std::move(job.rows);
}

void GridPrintWindow::SetGrid(const rowkit::Grid &grid)
{
    SetGrid(FlexGridSource(grid));
}

void GridPrintWindow::beforeRun()
{
    layout().setText(QStringLiteral("lblTitle"), Tag);
    layout().setText(QStringLiteral("lblHeaderText"), gReportHeaderText);
    layout().setText(QStringLiteral("lblDate"), shortToday());
    layout().setText(QStringLiteral("lblTime"), timeNow());
}

} // namespace reports
