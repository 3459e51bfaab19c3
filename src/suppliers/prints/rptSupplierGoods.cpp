/*
 * Builds the two supplier goods lists and opens them over a query given by the caller.
 * supplierReportContext() supplies the database and user a layout is built with, and
 * showSupplierReport() puts the finished layout into a window on the main connection. Both layouts
 * get their columns from the shared table(); date, time and row numbers stay empty until the
 * onFormat handlers fill them. The layouts are also put into the report registry during static
 * initialisation.
 */
#include "suppliers/prints/rptSupplierGoods.h"
#include "suppliers/prints/rptSupplierParts.h"

#include "db/Database.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"
#include "platform/rowkit/Connection.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

namespace suppliers {

using print::table;

reporting::Layout RptPaymankarKala(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("RptPaymankarKala"));
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Portrait).margins(400);
    const double width = b.printWidth();

    auto page = b.pageHeader(800);
    // Read from the preferences while the layout is built, not from context.companyName. Without a
    // database or the preference key the line stays blank.
    page.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 0, 7000, 400},
               print::companyName(context.database).value_or(QString()))
        .center()
        .bold()
        .size(12);
    page.label(QStringLiteral("lblPage"), {width - 1800, 0, 800, 300}, QStringLiteral(":صفحه")).bold();
    page.pageNumber(QStringLiteral("txtPageNo"), {width - 1000, 0, 1000, 300});
    page.label(QStringLiteral("txtDate"), {0, 0, 2500, 300}, QString()).leftToRight();
    // Set when the header is formatted, so the time is that of printing the page and not that of
    // building the layout.
    page.onFormat([](reporting::Band &band) {
        band.item(u"txtDate").text =
            Date_Module::TodaySlash() + QStringLiteral(" - ") + os::Clock::now().toString(QStringLiteral("HH:mm"));
    });

    // The table's heading row sits in this header, so it comes again with each supplier. It starts
    // at 1300 and is 350 high, ending at 1650 within the 1700.
    auto group = b.group(QStringLiteral("PeymankarSN"), 1700);
    auto &h = group.header;
    h.label(QStringLiteral("lblTitle"), {(width - 5000) / 2, 0, 5000, 400}, QStringLiteral("کالاي تامين کنندگان"))
        .center()
        .bold()
        .size(13);
    // Each line holds two pairs read from right to left. In the right half the caption takes the
    // last 1900 units and the value runs from the middle up to it; the left half repeats this,
    // with its caption ending at the middle. A caption width changed in one place must change in
    // the value's width too.
    const double half = width / 2;
    h.label(QStringLiteral("lblSharh"), {width - 1900, 450, 1900, 350}, QStringLiteral(":نام تامين کنندگان")).bold();
    h.field(QStringLiteral("txtSharh"), {half, 450, half - 1900, 350}, QStringLiteral("Sharh"));
    h.label(QStringLiteral("lblPeymankarNo"), {half - 1900, 450, 1900, 350}, QStringLiteral(":کد تامين کننده ")).bold();
    h.field(QStringLiteral("txtPeymankarNo"), {0, 450, half - 1900, 350}, QStringLiteral("PeymankarNo"));
    h.label(QStringLiteral("lblCodeEghtesadi"), {width - 1900, 850, 1900, 350}, QStringLiteral(":کد اقتصادي")).bold();
    h.field(QStringLiteral("txtCodeEghtesadi"), {half, 850, half - 1900, 350}, QStringLiteral("CodeEghtesadi"));
    h.label(QStringLiteral("lblGharardadNo"), {half - 1900, 850, 1900, 350}, QStringLiteral(":شماره قرار داد")).bold();
    h.field(QStringLiteral("txtGharardadNo"), {0, 850, half - 1900, 350}, QStringLiteral("GharardadNO"));

    auto detail = b.detail(330);
    // The description has width 0 and takes what the others leave: 700 + 2200 + 1600 + 1300 =
    // 5800, so it gets width - 5800.
    table(h, 1300, detail, width,
          {{"lblRadif", "txtRadif", nullptr, u"رديف", 700},
           {"lblGoroohe", "txtGorooheKala", "GorooheKala", u"گروه كالا", 2200},
           {"lblKalaCode", "txtKalaCode", "KalaCode", u"كد كالا", 1600},
           {"lblDsc", "txtDsc", "Dsc", u"شرح كالا", 0},
           {"lblVahed", "txtVahedeSanjesh", "VahedeSanjesh", u"واحدسنجش", 1300}});
    // The row number runs on across the suppliers' groups.
    detail.onFormat([](reporting::Band &band) { band.item(u"txtRadif").text = QString::number(band.row() + 1); });
    return b.build();
}

reporting::Layout RptShenasnameh(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("RptShenasnameh"));
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(400);
    const double width = b.printWidth();

    // There is no group here: the supplier's name and the column headings both belong to the page
    // header, which suits a query for a single supplier. The headings start at 950 and are 350
    // high, so they end exactly at the band's 1300; moving them down needs a higher band.
    auto page = b.pageHeader(1300);
    page.label(QStringLiteral("lblTitle"), {(width - 7000) / 2, 0, 7000, 450},
               QStringLiteral("گزارش شناسنامه كالاهاي يك تامين كننده"))
        .center()
        .bold()
        .size(13);
    page.label(QStringLiteral("txtDate"), {0, 0, 1400, 300}, QString()).leftToRight();
    page.label(QStringLiteral("txtTime"), {0, 350, 1400, 300}, QString()).leftToRight();
    page.onFormat([](reporting::Band &band) {
        band.item(u"txtDate").text = Date_Module::TodaySlash();
        band.item(u"txtTime").text = os::Clock::now().toString(QStringLiteral("HH:mm"));
    });
    page.label(QStringLiteral("lblPeymankar"), {width - 1600, 500, 1600, 350}, QStringLiteral(":تامين كننده")).bold();
    page.field(QStringLiteral("txtPeymankar"), {width - 7600, 500, 6000, 350}, QStringLiteral("Peymankar"));

    auto detail = b.detail(330);
    // The fixed columns take 10400, and the goods name gets the rest of the landscape width.
    table(page, 950, detail, width,
          {{"lblRadif", "txtRadif", nullptr, u"رديف", 700},
           {"lblKalaCode", "txtKalaCode", "KalaCode", u"كد كالا", 1700},
           {"lblKala", "txtKala", "Kala", u"نام كالا", 0},
           {"lblVahed", "txtVahedeSanjesh", "VahedeSanjesh", u"واحد", 1200},
           {"lblGharardadNo", "txtGharardadNo", "GharardadNo", u"شماره مصوبه", 1500},
           {"lblGharardadDate", "txtGharardadDate", "GharardadDate", u"تاريخ مصوبه", 1500},
           {"lblFinalPrice", "txtFinalPrice", "FinalPrice", u"قيمت خالص خريد", 1900},
           {"lblSalePrice", "txtSalePrice", "SalePrice", u"قيمت مصرف كننده", 1900}});
    // row() counts from 0, hence the + 1.
    detail.onFormat([](reporting::Band &band) { band.item(u"txtRadif").text = QString::number(band.row() + 1); });

    auto footer = b.pageFooter(400);
    footer.label(QStringLiteral("lblPage"), {width - 1800, 50, 800, 300}, QStringLiteral(":صفحه")).bold();
    footer.pageNumber(QStringLiteral("txtPageNo"), {width - 1000, 50, 1000, 300});
    footer.label(QStringLiteral("txtUser"), {0, 50, 3500, 300}, context.userName);
    return b.build();
}

reports::ReportContext supplierReportContext()
{
    reports::ReportContext context;
    // The pointer is borrowed from the main connection, so the context must not be used after that
    // connection is gone. With no connection it is null, which still lets both layouts be built.
    // The company name is left unset.
    context.database = gMainConnection ? &gMainConnection->db() : nullptr;
    context.userName = gUserName;
    return context;
}

reports::ReportWindow *showSupplierReport(reporting::Layout layout, const db::ReportQuery &query, QWidget *parent)
{
    // Without a main connection nothing is created and the result is null, so the caller has to
    // check it before using the window.
    if (!gMainConnection)
        return nullptr;
    auto *window = new reports::ReportWindow(std::move(layout), parent);
    reportsetting::SetupReport(*window, 0);
    // The data control gets its connection, SQL and parameters before Show(), so the report is
    // never shown over an unset source. SQL and parameters come from the same query object, which
    // keeps placeholders and values matched.
    window->DataControl1.connection = &gMainConnection->db();
    window->DataControl1.source = query.sql();
    window->DataControl1.parameters = query.params();
    window->Show();
    window->showMaximized();
    return window;
}

namespace {

// Shown over their screens' queries: only the layouts are registered.
const bool registered = [] {
    ::reports::ReportRegistry &registry = ::reports::ReportRegistry::instance();
    registry.addLayout({QStringLiteral("PaymankarKala"),
                        std::nullopt,
                        std::nullopt,
                        {},
                        QStringLiteral("RptPaymankarKala"),
                        RptPaymankarKala,
                        0});
    registry.addLayout({QStringLiteral("Shenasnameh"),
                        std::nullopt,
                        std::nullopt,
                        {},
                        QStringLiteral("RptShenasnameh"),
                        RptShenasnameh,
                        0});
    return true;
}();

} // namespace

} // namespace suppliers
