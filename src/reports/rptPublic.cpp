/*
 * Prints a data view's grid and opens a design form for it. PrintView builds the window, hands it
 * a ReportControl and shows it; rebuild brings the control's grid and title into the layout, and
 * beforeRun adds the user's name. When the control calls back, the same window is rebuilt and run
 * again.
 */
#include "reports/rptPublic.h"

#include "reports/reportsetting.h"

#include "framework/Globals.h"
#include "platform/rowkit/CloseGuard.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"

#include <QPointer>
#include <QToolBar>

namespace reports {

namespace {

reporting::PageSetup listPage()
{
    reporting::PageSetup page;
    page.paperSize = reporting::PageSetup::A4;
    page.setMargins(720);
    return page;
}

} // namespace

rptPublic::rptPublic(QWidget *parent) : GridPrintWindow(GridTemplate::Public, listPage(), parent)
{
    setObjectName(QStringLiteral("rptPublic"));
    for (const QString &caption :
         {QStringLiteral("طراحي"), QStringLiteral("PDF"), QStringLiteral("RTF"), QStringLiteral("Excel"),
          QStringLiteral("Text"), QStringLiteral("توقف"), QStringLiteral("بازگشت")})
        addTool(caption);
    QFont font = Toolbar()->font();
    font.setPointSize(8);
    font.setBold(false);
    Toolbar()->setFont(font);
    documentName = QStringLiteral("سيستم كلوندار");
    Zoom = -1;
    Localize(QStringLiteral("فهرست"), 0);
    Localize(QStringLiteral("عرض صفحه"), 1);
    Localize(QStringLiteral("كل صفحه"), 2);
    setToolbarHandler([](ReportWindow &w, const QString &tool) {
        auto &self = static_cast<rptPublic &>(w);
        if (tool == QStringLiteral("طراحي")) {
            // Until SetReportCtrl has been called there is no control, and the design button does
            // nothing.
            if (self.m_control)
                self.m_control->ShowDesignForm();
            return;
        }
        reportsetting::ToolbarClick(w, tool);
    });
}

rptPublic::~rptPublic() = default;

void rptPublic::SetReportCtrl(std::unique_ptr<ReportControl> control)
{
    m_control = std::move(control);
    rebuild();
}

void rptPublic::rebuild()
{
    if (!m_control)
        return;
    if (const auto grid = m_control->grid())
        SetGrid(*grid);
    // Compared in upper case, so vw_Production matches however it is written; another table gets
    // an empty text, which also clears a title left by an earlier control.
    layout().setText(QStringLiteral("Label1"),
                     m_control->TableName().toUpper() == QLatin1String("VW_PRODUCTION")
                         ? QStringLiteral("گزارش مقايسه توليد و فروش")
                         : QString());
}

void rptPublic::beforeRun()
{
    GridPrintWindow::beforeRun();
    layout().setText(QStringLiteral("txtUser"), gUserName);
}

rptPublic *rptPublic::PrintView(rowkit::CDataView &view)
{
    auto *report = new rptPublic();
    // Titled as the screen the list is on.
    if (rowkit::Grid *grid = view.Grid())
        if (QWidget *screen = rowkit::CloseGuard::screenOf(grid))
            report->Tag = screen->windowTitle();
    // The callback goes to the control, which the report owns; this pointer turns null once the
    // report is destroyed, so a late call does nothing instead of touching a dead window.
    QPointer<rptPublic> guard(report);
    report->SetReportCtrl(std::make_unique<DataViewReportControl>(view, [guard] {
        if (guard) {
            guard->rebuild();
            guard->Run();
        }
    }));
    report->Show();
    return report;
}

} // namespace reports
