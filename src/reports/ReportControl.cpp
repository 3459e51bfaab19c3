/*
 * Answers a printout's questions from a data view held by a guarded pointer, so a view destroyed
 * meanwhile gives an empty table name and no grid instead of a dangling access.
 */
#include "reports/ReportControl.h"

#include "reports/frmDesign.h"

#include "platform/rowkit/DataView.h"

namespace reports {

DataViewReportControl::DataViewReportControl(rowkit::CDataView &view, std::function<void()> restart)
    : m_view(&view), m_restart(std::move(restart))
{}

QString DataViewReportControl::TableName() const
{
    return m_view ? m_view->TableName() : QString();
}

std::unique_ptr<GridSource> DataViewReportControl::grid() const
{
    if (!m_view || !m_view->Grid())
        return nullptr;
    return std::make_unique<FlexGridSource>(*m_view->Grid());
}

void DataViewReportControl::ShowDesignForm()
{
    auto *form = new frmDesign();
    form->SetReportCtrl(this);
    form->show();
}

void DataViewReportControl::Restart()
{
    // Calling an empty std::function would throw, so without one this does nothing.
    if (m_restart)
        m_restart();
}

} // namespace reports
