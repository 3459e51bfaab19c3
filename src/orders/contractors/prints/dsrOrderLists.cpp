/*
 * Builds the layouts of four order lists: order totals per contractor, orders against receipts,
 * orders and receipts by contractor and goods, and the daily orders. Each sets up paper and page
 * header, opens any groups before the detail band, lays out the table, then formats and sums. That
 * order matters, because the number formats look up controls by name and the table has to have
 * created them. The layouts hold no query, so the SQL run with one must supply the columns under
 * the names used here.
 */
#include "orders/contractors/prints/dsrOrderReports.h"

#include "orders/contractors/prints/dsrOrderReportParts.h"
#include "platform/reporting/Band.h"
#include "suppliers/prints/rptSupplierParts.h"

#include <memory>

using reporting::FieldFormat;

namespace contractors {

namespace {

// Dereferences each control unchecked, so every name must belong to a column that the table call
// has already made.
void numbers(reporting::SectionBuilder &detail, std::initializer_list<const char16_t *> fields)
{
    for (const char16_t *f : fields)
        detail.section().control(QString::fromUtf16(f))->format = FieldFormat::numberField();
}

// A bold caption and the sum of `column` beside it, across the band's leading edge.
void sumLine(reporting::SectionBuilder &footer, const QString &name, const QString &caption, const QString &column,
             double width)
{
    // The sum's cell ends where the caption starts. With a width of 15000 the sum runs from 8000
    // to 10000 and the caption from 10000 to 13000.
    footer.label(QStringLiteral("lbl") + name, {width - 5000, 50, 3000, 300}, caption).bold();
    footer.field(QStringLiteral("txt") + name, {width - 7000, 50, 2000, 300}, column)
        .sum()
        .border()
        .format(FieldFormat::numberField());
}

} // namespace

// A flat list without groups or totals; rows print as the query orders them.
reporting::Layout rptTotalSefaresh(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("rptTotalSefaresh"));
    b.paper(reporting::PageSetup::A4).margins(400);
    const double width = b.printWidth();
    auto page = orderprint::pageHeader(
        b, context, QStringLiteral("گزارش سفارشات داده شده به هر پيمانكار به تفكيك سرجمع كالا"), 1350);
    auto detail = b.detail(300);
    suppliers::print::table(page, 1000, detail, width,
                            {{"lblPaymankarName", "txtPaymankarName", "PaymankarName", u"نام پيمانكار", 3000},
                             {"lblKalaCode", "txtKalaCode", "KalaCode", u"كدكالا", 1500},
                             {"lblDsc", "txtDsc", "Dsc", u"شرح كالا", 0},
                             {"lblTedad", "txtTedad", "Tedad", u"مقدار سفارش", 1600},
                             {"lblUnit", "txtUnit", "Unit", u"واحد سنجش", 1300}});
    numbers(detail, {u"txtTedad"});
    return b.build();
}

// Serves two variants. With unreferenced set, the four receipt columns (Shomareh, Meghdar, RsDate
// and Dif) are left out, the other fixed columns are wider, and the layout gets a name of its own.
// Both variants keep the same groups and sums.
reporting::Layout dsrDifDarbBotri(const reports::ReportContext &context, bool unreferenced)
{
    reporting::LayoutBuilder b(unreferenced ? QStringLiteral("dsrDifDarbBotriNoRef_")
                                            : QStringLiteral("dsrDifDarbBotri_"));
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(300);
    const double width = b.printWidth();
    auto page = orderprint::pageHeader(b, context, QString(), 1350);
    // The contractor group is opened first and so encloses the order group. Rows must come sorted
    // by contractor and then by order, or one order's amount is split over several footers. The
    // headers have no height, as the contractor is a column of the table.
    auto contractor = b.group(QStringLiteral("Peymankar"), 0, 400);
    auto order = b.group(QStringLiteral("SefareshSN"), 0, 400);
    auto detail = b.detail(300);
    if (unreferenced)
        suppliers::print::table(page, 1000, detail, width,
                                {{"lblPeymankar", "txtPeymankar", "Peymankar", u"نام پيمانكار", 2600},
                                 {"lblKalaCode", "txtKalaCode", "KalaCode", u"كدكالا", 1400},
                                 {"lblKalaDsc", "txtKalaDsc", "KalaDsc", u"شرح كالا", 0},
                                 {"lblSanjesh", "txtSanjesh", "Sanjesh", u"واحد سنجش", 1000},
                                 {"lblsfTedad", "txtsfTedad", "sfTedad", u"مقدار سفارش", 1300},
                                 {"lblsfDate", "txtsfDate", "sfDate", u"تاريخ سفارش", 1200},
                                 {"lblAnbar", "txtAnbar", "Anbar", u"محل ارسال", 1800},
                                 {"lbltakhir", "txttakhir", "takhir", u"تا خير", 800},
                                 {"lblGhymateVahed", "txtGhymateVahed", "GhymateVahed", u"في", 1300},
                                 {"lblMablagh", "txtMablagh", "Mablagh", u"مبلغ", 1600}});
    else
        suppliers::print::table(page, 1000, detail, width,
                                {{"lblPeymankar", "txtPeymankar", "Peymankar", u"نام پيمانكار", 2000},
                                 {"lblKalaCode", "txtKalaCode", "KalaCode", u"كدكالا", 1300},
                                 {"lblKalaDsc", "txtKalaDsc", "KalaDsc", u"شرح كالا", 0},
                                 {"lblSanjesh", "txtSanjesh", "Sanjesh", u"واحد سنجش", 900},
                                 {"lblsfTedad", "txtsfTedad", "sfTedad", u"مقدار سفارش", 1100},
                                 {"lblsfDate", "txtsfDate", "sfDate", u"تاريخ سفارش", 1100},
                                 {"lblAnbar", "txtAnbar", "Anbar", u"محل ارسال", 1500},
                                 {"lblShomareh", "txtShomareh", "Shomareh", u"شماره رسيد", 900},
                                 {"lblMeghdar", "txtMeghdar", "Meghdar", u"مقدار رسيد", 1100},
                                 {"lblRsDate", "txtRsDate", "RsDate", u"تاريخ رسيد", 1100},
                                 {"lblDif", "txtDif", "Dif", u"مغايرت", 1000},
                                 {"lbltakhir", "txttakhir", "takhir", u"تا خير", 700},
                                 {"lblGhymateVahed", "txtGhymateVahed", "GhymateVahed", u"في", 1100},
                                 {"lblMablagh", "txtMablagh", "Mablagh", u"مبلغ", 1400}});
    numbers(detail, {u"txtsfTedad", u"txtGhymateVahed"});
    // txtMeghdar exists only in the variant with receipts, and numbers would dereference a null
    // control without this test. txtDif is missing from the short variant too, which is why the
    // loop below checks what it finds.
    if (!unreferenced)
        numbers(detail, {u"txtMeghdar"});
    // A line's difference and amount print on its last receipt only: empty,
    // not 0, on its other receipts.
    for (const char16_t *f : {u"txtDif", u"txtMablagh"})
        if (reporting::Control *c = detail.section().control(QString::fromUtf16(f)))
            c->format = FieldFormat::number(QStringLiteral("#,##0.###"));
    // A plain column sum works because an order line carries its amount once: a line of 500 with
    // three receipts has two empty amounts and one 500, and adds 500.
    sumLine(order.footer, QStringLiteral("SumSefaresh"), QStringLiteral("جمع مبالغ بر اساس يك سفارش"),
            QStringLiteral("Mablagh"), width);
    sumLine(contractor.footer, QStringLiteral("SumPeymankar"), QStringLiteral("جمع مبالغ بر اساس پيمانكار"),
            QStringLiteral("Mablagh"), width);
    return b.build();
}

// Contractor and goods appear in the group headers, so the table has no columns for them. Rows
// have to be sorted by contractor, then by goods code. Pages also break by a count of lines, not
// by the paper's height alone.
reporting::Layout dsrSefareshResid2(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrSefareshResid2_"));
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(300);
    const double width = b.printWidth();
    auto page = orderprint::pageHeader(b, context, QString(), 1350);
    // Each value in the headers begins where its caption ends, such as 5500 + 700 = 6200 for the
    // telephone, so widening a caption means moving what follows it.
    auto contractor = b.group(QStringLiteral("Peymankar"), 400, 400);
    contractor.header.label(QStringLiteral("lblPeymankar"), {0, 50, 1300, 300}, QStringLiteral("نام پيمانكار")).bold();
    contractor.header.field(QStringLiteral("txtPeymankar"), {1300, 50, 4000, 300}, QStringLiteral("Peymankar"));
    // Telephone and fax are set left to right, since digit groups with dashes could otherwise
    // change places in right-to-left text.
    contractor.header.label(QStringLiteral("lblTelePhone"), {5500, 50, 700, 300}, QStringLiteral("تلفن")).bold();
    contractor.header.field(QStringLiteral("txtTelePhone"), {6200, 50, 2000, 300}, QStringLiteral("TelePhone"))
        .leftToRight();
    contractor.header.label(QStringLiteral("lblFax"), {8400, 50, 700, 300}, QStringLiteral("فاكس")).bold();
    contractor.header.field(QStringLiteral("txtFax"), {9100, 50, 2000, 300}, QStringLiteral("Fax")).leftToRight();
    auto goods = b.group(QStringLiteral("KalaCode"), 400, 400);
    goods.header.label(QStringLiteral("lblKalaCode"), {0, 50, 1000, 300}, QStringLiteral("كدكالا")).bold();
    goods.header.field(QStringLiteral("txtKalaCode"), {1000, 50, 1600, 300}, QStringLiteral("KalaCode"));
    goods.header.label(QStringLiteral("lblKalaDsc"), {2800, 50, 1000, 300}, QStringLiteral("شرح كالا")).bold();
    goods.header.field(QStringLiteral("txtKalaDsc"), {3800, 50, 5000, 300}, QStringLiteral("KalaDsc"));
    goods.header.label(QStringLiteral("lblVahedeSanjesh"), {9000, 50, 1100, 300}, QStringLiteral("واحد سنجش")).bold();
    goods.header.field(QStringLiteral("txtVahedeSanjesh"), {10100, 50, 1500, 300}, QStringLiteral("VahedeSanjesh"));
    auto detail = b.detail(300);
    suppliers::print::table(page, 1000, detail, width,
                            {{"lblSefareshNo", "txtSefareshNo", "SefareshNo", u"شماره سفارش", 1400},
                             {"lblsfDate", "txtsfDate", "sfDate", u"تاريخ سفارش", 1400},
                             {"lblsfTedad", "txtsfTedad", "sfTedad", u"مقدار سفارش", 1500},
                             {"lblrsDate", "txtrsDate", "rsDate", u"تاريخ رسيد", 1400},
                             {"lblMeghdar", "txtMeghdar", "Meghdar", u"مقدار رسيد", 1500},
                             {"lblRem", "txtRem", "Rem", u"مغايرت", 1400},
                             {"lblFee", "txtFee", "Fee", u"في", 1500},
                             {"lblJarimeh", "txtJarimeh", "Jarimeh", u"مبلغ", 1800},
                             {"lblAnbar", "txtAnbar", "Anbar", u"محل ارسال", 0}});
    numbers(detail, {u"txtsfTedad", u"txtMeghdar", u"txtRem", u"txtFee", u"txtJarimeh"});
    sumLine(goods.footer, QStringLiteral("SumKala"), QStringLiteral(" :جمع مبلغ براي كالا"), QStringLiteral("Jarimeh"),
            width);
    // A new page after the detail line at which 13 lines are counted since
    // the last break: a line counts 1, a goods footer 3.
    auto lines = std::make_shared<int>(0);
    // The counter is shared with the goods footer's handler. Eight lines and a footer make 11, so
    // the second line of the next goods reaches 13, gets the break and sets the count back to 0.
    // Group headers and the contractor's footer aren't counted, and the count runs on from one
    // contractor to the next.
    detail.onFormat([lines](reporting::Band &band) {
        if (!band.hasRow())
            return;
        // Needs >= rather than ==, as a footer can carry the count past 13: 12 lines and a footer
        // make 15, and the next line, at 16, breaks.
        if (++*lines >= 13) {
            band.newPageAfter = true;
            *lines = 0;
        }
    });
    goods.footer.onFormat([lines](reporting::Band &) { *lines += 3; });
    // Sums the same column as the goods footers, so goods of 300 and 450 give the contractor 750.
    sumLine(contractor.footer, QStringLiteral("SumPeymankar"), QStringLiteral(" :جمع مبلغ براي يك پيمانكار"),
            QStringLiteral("Jarimeh"), width);
    return b.build();
}

reporting::Layout dsrSefareshatRoz(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrSefareshatRoz_"));
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(300);
    const double width = b.printWidth();
    auto page = orderprint::pageHeader(b, context, QString(), 1650);
    // Two captions above the headings, one over the contractor's columns and one over the goods.
    // The split at 6000 is the width of the first three columns, 2600 + 1700 + 1700, and must move
    // with them. The captions end at 700 + 280 = 980, just above the headings at 1000.
    page.label(QStringLiteral("lblMoshakhasatPeymankar"), {0, 700, 6000, 280}, QStringLiteral("مشخصات پيمانكار"))
        .bold()
        .center();
    page.label(QStringLiteral("lblMoshakhasatKala"), {6000, 700, width - 6000, 280},
               QStringLiteral("مشخصات كالاهاي ارسالي"))
        .bold()
        .center();
    auto detail = b.detail(300);
    suppliers::print::table(page, 1000, detail, width,
                            {{"lblPeymankar", "txtPeymankar", "Peymankar", u"نام پيمانكار", 2600},
                             {"lblTelephone", "txtTelephone", "Telephone", u"تلفن", 1700},
                             {"lblFax", "txtFax", "Fax", u"فاكس", 1700},
                             {"lblKalaCode", "txtKalaCode", "KalaCode", u"كدكالا", 1300},
                             {"lblKalaDsc", "txtKalaDsc", "KalaDsc", u"شرح كالا", 0},
                             {"lblFromDate", "txtFromDate", "FromDate", u"تاريخ ارسال", 1200},
                             {"lblMeghdar", "txtMeghdar", "Meghdar", u"مقدار ارسال", 1300},
                             {"lblVahedeSanjesh", "txtVahedeSanjesh", "VahedeSanjesh", u"واحد سنجش", 1100},
                             {"lblAnbarDsc", "txtAnbarDsc", "AnbarDsc", u"محل ارسال", 1800},
                             {"lblTozih", "txtTozih", "Tozih", u"توضيحات", 1800}});
    numbers(detail, {u"txtMeghdar"});
    // This list has no groups; the report footer comes once, after the last row, so the sum covers
    // the whole list.
    auto footer = b.reportFooter(400);
    sumLine(footer, QStringLiteral("SumMeghdar"), QStringLiteral(": جمع مقدار ارسالي "), QStringLiteral("Meghdar"),
            width);
    return b.build();
}

} // namespace contractors
