/*
 * Lays out three printed lists of purchase requests and opens them in a report window. Each list
 * is a table of columns handed to one common builder, which places headings and cells, adds
 * company, title, time, page number and user, and numbers the lines. ShowRequestList picks a list
 * by name and gives the window the caller's SQL with its values; the layout knows just the column
 * names it expects. The database passed to the builder serves to read the company name, not the
 * rows.
 */
#include "requests/prints/dsrDarkhastList.h"

#include "requests/prints/dsrDarkhastParts.h"

#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"
#include "platform/rowkit/Connection.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

#include <QList>

namespace requests {

namespace {

using reporting::Align;

// One printed column: a heading and the cell below it, which share position and width. At most one
// column of a list may have width 0, because each such column would be given the whole remainder
// and the table would run past the page.
struct Column {
    const char *label; // heading control
    const char16_t *caption;
    const char *field;  // detail control
    const char *column; // query column; nullptr: the line number
    double width;       // twips; 0: what is left
};

// Which page parts a list prints where.
enum class Frame { PageHeader, ReportHeaderAndFooter };

// Places the same parts in either of two frames. With PageHeader, everything above the rows sits
// in one section of 1400 that appears on each page. With ReportHeaderAndFooter, the title block
// prints once, the page number and headings get a page header of their own, and the user's name
// moves to the page footer.
reporting::Layout build(const QString &name, const QString &title, Frame frame, const QList<Column> &columns,
                        db::Database *database, const QString &userName)
{
    reporting::LayoutBuilder b(name);
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(300);
    const double width = b.printWidth();
    const bool onEveryPage = frame == Frame::PageHeader;

    // The title block: on every page, or once at the start.
    // The column headings close the page header: a heading that takes two
    // lines makes the header taller, and every heading of the row with it.
    auto top = onEveryPage ? b.pageHeader(1400) : b.reportHeader(1100);
    top.label(QStringLiteral("lblCompany"), {(width - 8000) / 2, 0, 8000, 400}, QString()).center().bold().size(12);
    top.label(QStringLiteral("lblTitle"), {(width - 6000) / 2, 450, 6000, 450}, title).center().bold().size(14);
    top.label(QStringLiteral("Label2"), {0, 0, 1200, 300}, QStringLiteral("تاريخ تهيه ")).bold();
    top.label(QStringLiteral("txtDate"), {1200, 0, 1500, 300}, QString());
    top.label(QStringLiteral("Label24"), {0, 350, 1200, 300}, QStringLiteral("ساعت تهيه ")).bold();
    top.label(QStringLiteral("txtTime"), {1200, 350, 1500, 300}, QString());
    // Date and time are read when the band is formatted, so a layout that is kept for a while
    // before printing does not show a stale time.
    top.onFormat([](reporting::Band &band) {
        band.item(u"txtDate").text = darkhastprint::printDate(false);
        band.item(u"txtTime").text = os::Clock::now().toString(QStringLiteral("HH:mm"));
    });
    auto pages = onEveryPage ? top : b.pageHeader(750);
    // The headings are 400 high and end exactly at the bottom of their section: 1000 + 400 = 1400
    // in the shared header, 350 + 400 = 750 in the separate one. A change here needs the matching
    // section height changed as well.
    const double headingsAt = onEveryPage ? 1000 : 350;
    pages.label(QStringLiteral("Label4"), {width - 2000, 0, 800, 300}, QStringLiteral(":صفحه ")).bold();
    pages.pageNumber(QStringLiteral("txtPageNo"), {width - 1200, 0, 1200, 300});
    auto signer = onEveryPage ? top : b.pageFooter(400);
    // In the shared header the line fills the gap between the time, which ends at 650, and the
    // headings at 1000. In the footer it starts at 50 and ends at 350, inside the 400 available.
    const double signerAt = onEveryPage ? 700 : 50;
    signer.label(QStringLiteral("Label3"), {0, signerAt, 1200, 300}, QStringLiteral("گزارش گيرنده")).bold();
    signer.label(QStringLiteral("txtUser"), {1200, signerAt, 3000, 300}, userName);

    // Sum of the given widths; a column of width 0 adds nothing and later receives the difference.
    // For dsrDarkhastList the sum is 14300, so its remarks are width - 14300 wide. The sum has to
    // stay below the print width, or the remainder is no longer positive.
    double fixed = 0;
    for (const Column &c : columns)
        fixed += c.width;
    auto detail = b.detail(350);
    double x = 0;
    for (const Column &c : columns) {
        const double w = c.width > 0 ? c.width : width - fixed;
        pages.label(QString::fromLatin1(c.label), {x, headingsAt, w, 400}, QString::fromUtf16(c.caption))
            .border()
            .center()
            .bold()
            .canGrow()
            .background(QColor(230, 230, 230));
        // A column without a query column becomes a plain label, whose text the format handler
        // sets; the others become fields bound to the query.
        reporting::ControlRef cell = c.column
            ? detail.field(QString::fromLatin1(c.field), {x, 0, w, 350}, QString::fromLatin1(c.column))
            : detail.label(QString::fromLatin1(c.field), {x, 0, w, 350}, QString());
        // Long text makes the cell taller instead of being cut off.
        cell.border().canGrow();
        x += w;
    }
    // The quantities in the reports' number rule; the lines numbered on.
    for (const char16_t *name : {u"txtTedad", u"txtsumSef"})
        if (reporting::Control *quantity = detail.section().control(name))
            quantity->format = reporting::FieldFormat::numberField();
    // Dereferenced without a test, so each list must include kRadif, which creates txtRadif.
    darkhastprint::countLines(*detail.section().control(u"txtRadif"));
    // Rows count from 0, so row 0 prints as 1.
    detail.onFormat([](reporting::Band &band) { band.item(u"txtRadif").text = QString::number(band.row() + 1); });

    reporting::Layout layout = b.build();
    layout.setText(u"lblCompany", QString());
    darkhastprint::readCompanyLabel(layout, database);
    return layout;
}

// The line number column that all three lists begin with. Its null query column makes the builder
// create a label, and the name txtRadif is the one the builder looks up.
const Column kRadif = {"Label12", u"رديف", "txtRadif", nullptr, 600};

} // namespace

reporting::Layout dsrDarkhastList(db::Database *database, const QString &userName)
{
    return build(QStringLiteral("dsrDarkhastList"), QStringLiteral("ليست درخواستهاي خريد"), Frame::PageHeader,
                 {kRadif,
                  {"Label11", u"نوع درخواست", "txtNoeDarkhast", "Sharh", 1700},
                  {"Label10", u"تاريخ درخواست", "txtDarkhastDate", "DarkhastDate", 1200},
                  {"Label9", u"شماره درخواست", "txtDarkhastShomare", "DarkhastNO", 1300},
                  {"Label8", u"واحد متقاضي", "txtDeparteman", "DepName", 1700},
                  {"Label7", u"گروه كالا", "txtGKala", "GorooheKalaDsc", 1800},
                  {"Label6", u"شرح كالا", "txtKala", "KalaDsc", 2800},
                  {"Label13", u"واحد", "txtVahed", "Vahed", 800},
                  {"Label14", u"مقدار درخواست", "txtTedad", "DarkhastTedad", 1200},
                  {"Label15", u"مجموع سفارش", "txtsumSef", "SumSef", 1200},
                  {"Label5", u"ملاحظات", "txtDescription", "Tozih", 0}},
                 database, userName);
}

// Without the request's kind, date, number and department the fixed widths fall to 11300, which
// leaves more room for the goods and the remarks.
reporting::Layout dsrDarkhastList1(db::Database *database, const QString &userName)
{
    return build(QStringLiteral("dsrDarkhastList1"), QStringLiteral("ليست درخواستهاي خريد"), Frame::PageHeader,
                 {kRadif,
                  {"Label7", u"گروه كالا", "txtGKala", "GorooheKalaDsc", 2500},
                  {"Label6", u"شرح كالا", "txtKala", "KalaDsc", 4000},
                  {"Label13", u"واحد", "txtVahed", "Vahed", 1000},
                  {"Label14", u"مقدار درخواست", "txtTedad", "DarkhastTedad", 1600},
                  {"Label15", u"مجموع سفارش", "txtsumSef", "SumSef", 1600},
                  {"Label5", u"ملاحظات", "txtDescription", "Tozih", 0}},
                 database, userName);
}

// Uses the frame whose title block prints once. The remarks come from TozihDarkhast here, not from
// Tozih as in the other two lists, so the query has to return that name.
reporting::Layout dsrDarkhastList_Kharid(db::Database *database, const QString &userName)
{
    return build(QStringLiteral("dsrDarkhastList_Kharid"), QStringLiteral("ليست وضعيت درخواستهاي خريد"),
                 Frame::ReportHeaderAndFooter,
                 {kRadif,
                  {"Label11", u"نوع درخواست", "txtNoeDarkhast", "Sharh", 2200},
                  {"Label10", u"تاريخ درخواست", "txtDarkhastDate", "DarkhastDate", 1400},
                  {"Label9", u"شماره درخواست", "txtDarkhastShomare", "DarkhastNO", 1500},
                  {"Label8", u"واحد متقاضي", "txtDeparteman", "DepName", 2200},
                  {"Label16", u"وضعيت خريد", "Field1", "vaziyat", 1800},
                  {"Label5", u"ملاحظات", "txtDescription", "TozihDarkhast", 0}},
                 database, userName);
}

// Returns null when there is no main connection, so callers must test the result before using the
// window. The values in params travel separately from the SQL text and must match its
// placeholders.
reports::ReportWindow *ShowRequestList(const QString &designer, const QString &sql, const QVariantList &params,
                                       QWidget *parent)
{
    if (!gMainConnection)
        return nullptr;
    db::Database *database = &gMainConnection->db();
    // The comparison is exact, including case, and a name that matches neither literal falls
    // through to dsrDarkhastList instead of failing.
    reporting::Layout layout = designer == u"dsrDarkhastList1" ? dsrDarkhastList1(database, gUserName)
        : designer == u"dsrDarkhastList_Kharid"                ? dsrDarkhastList_Kharid(database, gUserName)
                                                               : dsrDarkhastList(database, gUserName);
    auto *window = new reports::ReportWindow(std::move(layout), parent);
    reportsetting::SetupReport(*window, 0);
    // The window works on the main connection's database through this pointer and opens none of
    // its own. Source and values are set before Show(), so that the query is complete when the
    // window appears.
    window->DataControl1.connection = database;
    window->DataControl1.source = sql;
    window->DataControl1.parameters = params;
    window->Show();
    return window;
}

} // namespace requests
