#pragma once
// A report window that prints a grid (the grid print templates and the
// generic printout of a data view). Protocol: make the window, set the grid,
// fill the header labels as wanted, set Tag (the title) and show it. A wide
// list turns the page landscape; the paper chosen in the print dialog lays
// the list out again on it.

#include "reports/GridPrint.h"
#include "reports/ReportWindow.h"

namespace rowkit {
class Grid;
}

namespace reports {

class GridPrintWindow : public ReportWindow {
    Q_OBJECT
public:
    GridPrintWindow(GridTemplate kind, const reporting::PageSetup &page, QWidget *parent = nullptr);

    // Reads the grid now: what it shows later does not print.
    void SetGrid(const GridSource &grid);
    void SetGrid(const rowkit::Grid &grid);
    GridTemplate kind() const { return m_kind; }

protected:
    // Title (Tag), company, header text, date "yyyy/mm/dd" and time of this run.
    void beforeRun() override;
    // The list laid out again on the chosen sheet; the texts set on the
    // page's labels stay.
    bool layOutFor(const reporting::PageSetup &page) override;

private:
    GridTemplate m_kind;
    GridPrintList m_list;
};

} // namespace reports
