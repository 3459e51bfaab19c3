/*
 * Builds a second A4 landscape purchase request, laid out as a form with a printed form number. It
 * goes through the same steps as the standard sheet: paper first, then page header, DarkhastSN
 * group, goods table and footer, and last the finishing of the built layout. Request values are
 * bound by column name, whereas the ordering unit's name is taken from the context and written
 * into the layout as fixed text. The darkhastprint handlers number the rows and show the status at
 * print time.
 */
#include "requests/prints/dsrDarkhastA4_Edari.h"

#include "requests/prints/dsrDarkhastParts.h"

#include "reports/ReportRegistry.h"

using reporting::Align::Trailing;
using reporting::FieldFormat;

namespace requests {

reporting::Layout dsrDarkhastA4_Edari(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrDarkhastA4_Edari"));
    darkhastprint::setUpSheet(b);
    const double width = b.printWidth();

    auto page = b.pageHeader(500);
    page.label(QStringLiteral("lblCompany"), {(width - 8000) / 2, 0, 8000, 450}, QString()).center().bold().size(13);
    page.label(QStringLiteral("Label17"), {width - 3300, 50, 1180, 350}, QStringLiteral(": شماره فرم")).size(9).align(Trailing);
    page.label(QStringLiteral("lblIso"), {width - 2000, 50, 2000, 350}, QStringLiteral("C2 - PI - FO - 02 - 01")).size(9);

    // 1050 for the table's top plus 500 for its headings gives the 1550 of this header. It is 400
    // lower than on the standard sheet because the description and department stand in the footer
    // here.
    auto group = b.group(QStringLiteral("DarkhastSN"), 1550).repeatHeader();
    auto &h = group.header;
    h.label(QStringLiteral("lblTitle"), {(width - 6000) / 2, 0, 6000, 500}, QStringLiteral("فرم درخواست خريد")).center().bold().size(16);
    // Stays hidden unless formatStatus finds a row for the band.
    h.label(QStringLiteral("lblVaziyat"), {width - 3000, 50, 3000, 400}, QString()).bold().size(12).hidden();

    h.label(QStringLiteral("Label1"), {0, 600, 1280, 350}, QStringLiteral(":شماره سفارش ")).bold().align(Trailing);
    h.field(QStringLiteral("txtShomareh"), {1400, 600, 1800, 350}, QStringLiteral("DarkhastNO"));
    h.label(QStringLiteral("Label2"), {3500, 600, 1080, 350}, QStringLiteral(":تاريخ تهيه ")).bold().align(Trailing);
    h.field(QStringLiteral("txtDate"), {4700, 600, 1400, 350}, QStringLiteral("Date"));
    h.label(QStringLiteral("Label3"), {6400, 600, 1380, 350}, QStringLiteral(":سفارش گيرنده ")).bold().align(Trailing);
    // Copied from the context while building, so it reads the same on each page, and the footer
    // repeats it in txtKelvandar.
    h.label(QStringLiteral("txtSystem"), {7900, 600, 3800, 350}, context.unitName).noWrap();
    h.label(QStringLiteral("Label4"), {width - 2000, 600, 680, 350}, QStringLiteral(":صفحه ")).bold().align(Trailing);
    h.pageNumber(QStringLiteral("txtPageNo"), {width - 1200, 600, 1200, 350});

    h.onFormat(darkhastprint::formatStatus);
    auto detail = b.detail(380);
    using namespace darkhastprint;
    // The fixed widths come to 700 + 2600 + 5500 + 1400 + 1800 = 12000, and the remarks get width
    // - 12000. The line number, quantity and remarks columns cannot be dropped, since goodsTable
    // and formatRow look up their controls by name without a check.
    goodsTable(h, 1050, detail, width,
               {lineColumn(700), groupColumn(2600), nameColumn(5500), unitColumn(QStringLiteral("واحد"), 1400),
                quantityColumn(QStringLiteral("ميزان سفارش"), 1800), remarksColumn(QStringLiteral("ملاحظات"))});

    auto footer = b.pageFooter(1400);
    footer.line(QStringLiteral("Line1"), 0, 100, width, 100);
    footer.label(QStringLiteral("Label18"), {0, 200, 1180, 350}, QStringLiteral(":توضيحات ")).bold().align(Trailing);
    footer.field(QStringLiteral("txtTozihat"), {1300, 200, width - 1300, 350}, QStringLiteral("Tozih")).noWrap();

    footer.label(QStringLiteral("Label13"), {0, 600, 1780, 350}, QStringLiteral(":واحد درخواست كننده ")).bold().align(Trailing);
    footer.field(QStringLiteral("txtDep"), {1900, 600, 3000, 350}, QStringLiteral("DepName")).noWrap();
    // The caption breaks into two lines, so the box is 700 high and aligned to the top, which
    // keeps its first line level with the captions beside it. It reaches down to 1300, past the
    // start of the next row at 1000, but that row leaves the space from 4900 to width - 3600 free.
    footer.label(QStringLiteral("Label14"), {5200, 600, 1180, 700}, QStringLiteral(": واحد سفارش\nگيرنده")).bold().align(Trailing).valign(reporting::VAlign::Top);
    footer.label(QStringLiteral("txtKelvandar"), {6500, 600, 3300, 350}, context.unitName).noWrap();
    footer.label(QStringLiteral("Label15"), {10100, 600, 1180, 350}, QStringLiteral(":توزيع نسخ ")).bold().align(Trailing);

    footer.label(QStringLiteral("Label16"), {0, 1000, 1280, 350}, QStringLiteral(":تنظيم كننده ")).bold().align(Trailing);
    footer.field(QStringLiteral("txtDarkhastKonandeh"), {1400, 1000, 3500, 350}, QStringLiteral("DarkhastKonandeh")).noWrap();
    footer.label(QStringLiteral("Label19"), {width - 3600, 1000, 1780, 350}, QStringLiteral(":تاريخ تهيه گزارش")).bold().align(Trailing);
    footer.label(QStringLiteral("Field1"), {width - 1700, 1000, 1700, 350}, QString());
    // Date without the time, read when the footer is formatted and not when the layout is built.
    footer.onFormat([](reporting::Band &band) { band.item(u"Field1").text = darkhastprint::printDate(false); });

    reporting::Layout layout = b.build();
    darkhastprint::readCompanyLabel(layout, context.database);
    // Runs last because it looks at the label texts as they stand in the finished layout. The
    // two-line caption is caught as well, since its text also begins with a colon.
    darkhastprint::colonCaptionsLeftToRight(layout);
    return layout;
}

} // namespace requests
