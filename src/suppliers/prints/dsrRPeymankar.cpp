/*
 * Shows a unit's suppliers as a report window. The constructor builds the layout, then points the
 * data control at a query for the current unit on the main connection; the first show event runs
 * the report. The layout also links each supplier's name to the invoice report dsrRFactor, passing
 * on PeymankarSN. Layout and query are separate functions, so either can be used without the
 * window.
 */
#include "suppliers/prints/dsrRPeymankar.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"
#include "platform/rowkit/Connection.h"
#include "reports/DrillDown.h"
#include "reports/ReportRegistry.h"
#include "reports/reportsetting.h"
#include "shell/ScreenRegistry.h"
#include "suppliers/prints/rptSupplierParts.h"
#include "suppliers/prints/rptSupplierGoods.h"

namespace suppliers {

namespace {
// Shared by the printed heading, the window title and Tag, so the three stay the same.
const QString kTitle = QStringLiteral("ليست تامين كنندگان");
}

reporting::Layout supplierListLayout(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrRPeymankar"));
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Portrait).margins(100);
    const double width = b.printWidth();

    auto page = b.pageHeader(1600);
    // The design text stays when the site names no company.
    page.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 0, 7000, 400},
               print::companyName(context.database).value_or(QStringLiteral("نام شركت")))
        .center()
        .bold()
        .size(12);
    page.label(QStringLiteral("lblTitle"), {(width - 5000) / 2, 450, 5000, 400}, kTitle).center().bold().size(13);
    page.label(QStringLiteral("lblPage"), {width - 1000, 0, 1000, 300}, QStringLiteral(":صفحه")).bold();
    page.pageNumber(QStringLiteral("txtPageNo"), {width - 1800, 0, 800, 300});
    page.label(QStringLiteral("lblUser"), {width - 1000, 350, 1000, 300}, QStringLiteral(":كاربر")).bold();
    page.label(QStringLiteral("txtUser"), {width - 4000, 350, 3000, 300}, context.userName);
    page.label(QStringLiteral("txtDate"), {0, 0, 1800, 300}, QString()).leftToRight();
    page.label(QStringLiteral("txtTime"), {0, 350, 1800, 300}, QString()).leftToRight();
    page.onFormat([](reporting::Band &band) {
        // The clock is read once so that date and time belong to the same moment; two reads around
        // midnight could pair the old date with 00:00.
        const QDateTime now = os::Clock::now();
        band.item(u"txtDate").text = mdlTemplate::ShamsiDate(now.date(), 2);
        band.item(u"txtTime").text = now.toString(QStringLiteral("HH:mm"));
    });

    auto detail = b.detail(330);
    // Draws the captions into the page header at 1200 and the matching fields into the detail
    // band. Seven columns have fixed widths adding up to 9400; the name column is given 0 instead
    // of a width of its own.
    print::table(page, 1200, detail, width,
                 {{"lblPeymankarNo", "txtPeymankarNo", "PeymankarNo", u"كد", 900},
                  {"lblName", "txtName", "Name", u"نام تامين كننده", 0},
                  {"lblMasool", "txtMasool", "Masool", u"مسئول", 1800},
                  {"lblTarafeHesab", "txtTarafeHesab", "TarafeHesab", u"طرف حساب", 2000},
                  {"lblTelephone", "txtTelephone", "Telephone", u"تلفن", 1400},
                  {"lblFax", "txtFax", "Fax", u"فاكس", 1400},
                  {"lblCountFactorSader", "txtCountFactorSader", "CountFactorSader", u"فاكتورها", 950},
                  {"lblCountFactorSaderCode", "txtCountFactorSaderCode", "CountFactorSaderCode", u"سند خورده", 950}});
    // A click on a supplier's name lists its invoices.
    reporting::Layout layout = b.build();
    // The link value comes from the row's PeymankarSN, so any query shown through this layout must
    // return that column even though it is not printed.
    layout.setLink(u"txtName", QStringLiteral("PeymankarSN"));
    layout.onLink = reports::opensDrillDown(QStringLiteral("dsrRFactor"));
    return layout;
}

db::ReportQuery suppliersOfUnit(const Key &unit)
{
    db::ReportQuery q;
    q.select = QStringLiteral("*");
    q.from = QStringLiteral("vw_Peymankar");
    // The unit's key is bound as a parameter, not written into the SQL text.
    q.where(QStringLiteral("KelvandarID = ?"), {QVariant::fromValue(unit)});
    // PeymankarNo settles the order of suppliers that share a name.
    q.orderBy = QStringLiteral("Name, PeymankarNo");
    return q;
}

dsrRPeymankar::dsrRPeymankar(QWidget *parent)
    : reports::ReportWindow(supplierListLayout(supplierReportContext()), parent)
{
    setObjectName(QStringLiteral("dsrRPeymankar"));
    Tag = kTitle;
    setWindowTitle(kTitle);
    reportsetting::SetupReport(*this, 0);
    // Without a main connection the data control is left as it was, and no query is set.
    if (gMainConnection) {
        // The unit is read here, at construction; a later change of the current unit does not
        // alter the query of an open window.
        const db::ReportQuery q = suppliersOfUnit(gKelvandarSN);
        // Only the address is kept, so the connection must outlive its use by this report.
        DataControl1.connection = &gMainConnection->db();
        DataControl1.source = q.sql();
        DataControl1.parameters = q.params();
    }
}

void dsrRPeymankar::showEvent(QShowEvent *event)
{
    reports::ReportWindow::showEvent(event);
    // Qt sends a show event each time the window is shown again, for example after being hidden;
    // the flag keeps the report from running again.
    if (m_ran)
        return;
    // Set before Run, so that a show event arriving while the report runs cannot start it a second
    // time.
    m_ran = true;
    Run();
}

} // namespace suppliers

using suppliers::dsrRPeymankar;
// The using line above lets the macro take the class name without its namespace.
KEL_REGISTER_SCREEN(dsrRPeymankar);
