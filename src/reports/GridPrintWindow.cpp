/*
 * Reads a grid once into a kept list and lays that list out, first on the constructor's page and
 * again for another sheet without going back to the grid. SetGrid replaces the whole layout, so
 * label texts are filled after it, and the run then writes its own five.
 */
#include "reports/GridPrintWindow.h"

#include "framework/Globals.h"

namespace reports {

GridPrintWindow::GridPrintWindow(GridTemplate kind, const reporting::PageSetup &page, QWidget *parent)
    : ReportWindow(reporting::Layout(), parent), m_kind(kind)
{
    layout().page = page;
}

void GridPrintWindow::SetGrid(const GridSource &grid)
{
    m_list = readGridPrint(grid, m_kind);
    layout() = layoutGridPrint(m_list, pageForList(m_list, layout().page));
    DataControl1.recordset = m_list.rows;
}

void GridPrintWindow::SetGrid(const rowkit::Grid &grid)
{
    SetGrid(FlexGridSource(grid));
}

void GridPrintWindow::beforeRun()
{
    layout().setText(QStringLiteral("lblTitle"), Tag);
    layout().setText(QStringLiteral("lblCompany"), gCompanyName);
    layout().setText(QStringLiteral("lblHeaderText"), gReportHeaderText);
    layout().setText(QStringLiteral("lblDate"), printedToday());
    layout().setText(QStringLiteral("lblTime"), timeNow());
}

bool GridPrintWindow::layOutFor(const reporting::PageSetup &page)
{
    reporting::Layout fresh = layoutGridPrint(m_list, page);
    // Texts are carried over by name before the old layout is overwritten; a control with no old
    // namesake keeps its fresh text.
    for (reporting::Section *section : {&fresh.pageHeader, &fresh.pageFooter})
        for (reporting::Control &control : section->controls)
            if (const reporting::Control *old = layout().control(control.name))
                control.text = old->text;
    layout() = std::move(fresh);
    return true;
}

} // namespace reports
