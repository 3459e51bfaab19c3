#pragma once
// What the generic printout and the design form ask of the data view being
// printed: its table, its grid, the design form and a fresh run.

#include "reports/GridSource.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace rowkit {
class CDataView;
}

namespace reports {

class ReportControl {
public:
    virtual ~ReportControl() = default;
    // The table the printed view reads ("" when the view is gone).
    virtual QString TableName() const = 0;
    // The grid as it is now; nullptr when the view is gone.
    virtual std::unique_ptr<GridSource> grid() const = 0;
    virtual void ShowDesignForm() = 0;
    // Prints the view again as it is now.
    virtual void Restart() = 0;
};

// The report control of a data view; `restart` runs the printout again.
class DataViewReportControl : public ReportControl {
public:
    DataViewReportControl(rowkit::CDataView &view, std::function<void()> restart);

    QString TableName() const override;
    std::unique_ptr<GridSource> grid() const override;
    void ShowDesignForm() override;
    void Restart() override;

private:
    QPointer<rowkit::CDataView> m_view;
    std::function<void()> m_restart;
};

} // namespace reports
