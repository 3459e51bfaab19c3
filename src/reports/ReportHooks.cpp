// Connects the data-view library and the command-bar styling to the report
// windows: a view's print command prints through rptPublic, the grid's file
// save writes a workbook, and the library's report and design forms are
// this folder's.

#include "reports/GridXlsx.h"
#include "reports/MdlFlexGridHtml.h"
#include "reports/frmDesign.h"
#include "reports/rptPublic.h"

#include "framework/CXInterface.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"

#include <QFileInfo>

namespace {

// The grid's own file save: an HTML table for ".htm"/".html" names, else an
// .xlsx workbook (whatever the name's extension) with the caption rows, a
// data view's rows read from its query as they are written.
bool saveGrid(rowkit::Grid &grid, const QString &fileName, int format)
{
    Q_UNUSED(format);
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return MdlFlexGridHtml::SaveGridAsHtml(reports::FlexGridSource(grid), fileName);
    return reports::ExportGridXlsx(grid, fileName);
}

const bool installed = [] {
    rowkit::CDataView::setPrintGridHandler([](rowkit::CDataView &view) { reports::rptPublic::PrintView(view); });
    rowkit::Grid::setSaveGridHandler(saveGrid);
    CXInterface::SetReportFormFactory([]() -> QWidget * { return new reports::rptPublic(); });
    CXInterface::SetDesignFormFactory([]() -> QWidget * { return new reports::frmDesign(); });
    return true;
}();

} // namespace
