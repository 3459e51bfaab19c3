#pragma once
// The generic printout of a data view: the view's grid as a list, the
// captions repeated at the top of each page under the date and time, the
// page number and the user's name at the foot. The header reads
// "گزارش مقايسه توليد و فروش" for a view over vw_Production.
//
// Tools: "طراحي" (the design form), then "PDF", "RTF", "Excel", "Text",
// "توقف", "بازگشت".

#include "reports/GridPrintWindow.h"
#include "reports/ReportControl.h"

#include <memory>

namespace rowkit {
class CDataView;
}

namespace reports {

class rptPublic : public GridPrintWindow {
    Q_OBJECT
public:
    explicit rptPublic(QWidget *parent = nullptr);
    ~rptPublic() override;

    // Takes the report control and lays the view's grid out for printing.
    void SetReportCtrl(std::unique_ptr<ReportControl> control);
    ReportControl *ReportCtrl() const { return m_control.get(); }

    // The printout of a data view, shown.
    static rptPublic *PrintView(rowkit::CDataView &view);

protected:
    void beforeRun() override;

private:
    void rebuild();

    std::unique_ptr<ReportControl> m_control;
};

} // namespace reports
