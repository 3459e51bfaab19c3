/*
 * Lays out a cheque request together with its invoices, as three layouts nested in one another.
 * The main sheet groups by FactorSN and runs a sub-report of goods lines for each invoice, and
 * that one runs a sub-report of warehouse receipts for each line, each level passing its row's key
 * down as the query parameter. printInvoices joins the main sheet to its query and shows it. The
 * inner layouts draw no page heading and have no margins, as they stand inside the sheet above
 * them.
 */
#include "payments/prints/dsrDCH_Factors_4.h"

#include "payments/ChequeRequestPrints.h"
#include "payments/prints/dsrChequePrintParts.h"

#include "platform/reporting/LayoutBuilder.h"
#include "reports/ReportRegistry.h"

using reporting::FieldFormat;
using reporting::LayoutBuilder;
using reporting::SectionBuilder;

namespace payments {

namespace {

constexpr double Row = 330;

// Reaches just the controls already in the section, so it has to be called after the row of fields
// is added.
void centreAll(SectionBuilder &s)
{
    for (reporting::Control &c : s.section().controls)
        c.style.align = reporting::Align::Center;
}

} // namespace

reporting::Layout dsrDCHSubFactorHaAsnad_4()
{
    LayoutBuilder b(QStringLiteral("dsrDCHSubFactorHaAsnad_4"));
    b.paper(reporting::PageSetup::A4).margins(0).fontSize(8);
    auto heads = b.reportHeader(Row);
    // The widths add up to 9600, the width dsrDCHSubFactorDetail_4 gives this sub-report. They are
    // repeated in the field row below, and both lists must change together or the captions drift
    // off their boxes.
    heads.labelRow(0, 0, Row,
                   {{QStringLiteral("lblShomareh"), 1100, QStringLiteral("شماره سند")},
                    {QStringLiteral("lblNoeSanadDsc"), 1700, QStringLiteral("نوع سند")},
                    {QStringLiteral("lblSanadDate"), 1100, QStringLiteral("تاريخ")},
                    {QStringLiteral("lblMeghdar"), 1100, QStringLiteral("مقدار")},
                    {QStringLiteral("lblVazn"), 1000, QStringLiteral("وزن/خلوص")},
                    {QStringLiteral("lblAnbarDsc"), 2000, QStringLiteral("انبار ")},
                    {QStringLiteral("lblNoeAnbarDsc"), 1600, QStringLiteral("نوع انبار")}});
    auto detail = b.detail(Row);
    detail.fieldRow(0, 0, Row,
                    {{QStringLiteral("txtShomareh"), 1100, QStringLiteral("Shomareh")},
                     {QStringLiteral("txtNoeSanadDsc"), 1700, QStringLiteral("NoeSanadDsc")},
                     {QStringLiteral("txtSanadDate"), 1100, QStringLiteral("SanadDate")},
                     {QStringLiteral("txtMeghdar"), 1100, QStringLiteral("Meghdar")},
                     {QStringLiteral("txtVazn"), 1000, QStringLiteral("Vazn")},
                     {QStringLiteral("txtAnbarDsc"), 2000, QStringLiteral("AnbarDsc")},
                     {QStringLiteral("txtNoeAnbarDsc"), 1600, QStringLiteral("NoeAnbarDsc")}});
    centreAll(detail);
    // Controls are looked up by name, so these names must match those in the field row above.
    for (const char16_t *n : {u"txtMeghdar", u"txtVazn"})
        detail.section().control(n)->format = FieldFormat::numberField();
    // Without wrapping, long warehouse names can't run onto a second line and the list keeps an
    // even row height.
    for (reporting::Control &c : detail.section().controls)
        c.style.wrap = false;
    auto footer = b.reportFooter(Row + 60);
    footer.label(QStringLiteral("lblSum"), {1100, 0, 2800, Row}, QStringLiteral("مجموع رسيدها")).bold();
    // The box starts at 1100 + 1700 + 1100 = 3900, where the quantity column starts, so the total
    // stands right under the figures it adds up. The caption fills the 2800 before it.
    footer.field(QStringLiteral("txtSumMeghdar"), {3900, 0, 1100, Row}, QStringLiteral("Meghdar"))
        .sum()
        .border()
        .center()
        .format(FieldFormat::numberField());
    return chequeprint::built(b);
}

reporting::Layout dsrDCHSubFactorDetail_4()
{
    LayoutBuilder b(QStringLiteral("dsrDCHSubFactorDetail_4"));
    b.paper(reporting::PageSetup::A4).margins(0).fontSize(9);
    auto heads = b.reportHeader(Row);
    heads.labelRow(0, 0, Row,
                   {{QStringLiteral("lblKalaCode"), 1600, QStringLiteral("كد كالا")},
                    {QStringLiteral("lblKalaDsc"), 5000, QStringLiteral(" كالا")},
                    {QStringLiteral("lblTedad"), 1400, QStringLiteral("تعداد")},
                    {QStringLiteral("lblVahed"), 1200, QStringLiteral("واحد ")}});
    // Two lines share the band: the goods at 0 to 330, their receipts at 380 to 710, which leaves
    // 50 of the 760 free at the bottom.
    auto detail = b.detail(2 * Row + 100);
    detail.fieldRow(0, 0, Row,
                    {{QStringLiteral("txtKalaCode"), 1600, QStringLiteral("KalaCode")},
                     {QStringLiteral("txtKalaDsc"), 5000, QStringLiteral("KalaDsc")},
                     {QStringLiteral("txtTedad"), 1400, QStringLiteral("Tedad")},
                     {QStringLiteral("txtVahed"), 1200, QStringLiteral("Vahed")}});
    for (const char16_t *n : {u"txtKalaCode", u"txtTedad", u"txtVahed"})
        detail.section().control(n)->style.align = reporting::Align::Center;
    // Number format and wrapping are set one control at a time, as fieldRow takes just name, width
    // and column.
    detail.section().control(u"txtTedad")->format = FieldFormat::numberField();
    detail.section().control(u"txtKalaDsc")->style.wrap = false;
    // The line's receipts, indented under it.
    constexpr double Indent = 600;
    detail.label(QStringLiteral("lblAsnad"), {0, Row + 50, Indent + 400, Row}, QStringLiteral("رسيدهاي كالا")).size(8);
    // The layout is passed as a function, not as a finished layout. FactorHaSN is the link to the
    // line above, so the goods query has to return it even though it isn't printed.
    detail.subReport(QStringLiteral("SubFactorHaAsnad"), {Indent + 400, Row + 50, 9600, Row}, dsrDCHSubFactorHaAsnad_4,
                     cheques::goodsReceiptsSql(), {QStringLiteral("FactorHaSN")});
    return chequeprint::built(b);
}

// Needs a context from the report manager or from loginContext: heading takes the user's name from
// it and readCompany the database.
reporting::Layout dsrDCH_Factors_4(const reports::ReportContext &context)
{
    LayoutBuilder b(QStringLiteral("dsrDCH_Factors_4"));
    b.paper(reporting::PageSetup::A4).margins(144);
    const double width = b.printWidth();

    auto head = b.pageHeader();
    chequeprint::heading(head, width, 0, QStringLiteral("درخواست چك و فاكتورهاي مرتبط"), context);
    // One name serves three times: "DCHNo" gives the label lblDCHNo, the box txtDCHNo and the
    // column DCHNo. The field is returned so that the caller can add its own format or direction.
    const auto pair = [&head](const QString &name, double x, double y, double captionWidth, double boxWidth,
                              const QString &caption) {
        head.label(QStringLiteral("lbl") + name, {x, y, captionWidth, Row}, caption).bold();
        return head.field(QStringLiteral("txt") + name, {x + captionWidth, y, boxWidth, Row}, name).noWrap();
    };
    // The first line stands 90 below the heading, which takes 960. Further lines follow in steps
    // of Row + 80 = 410, so at 1460 and 1870, with the rule at 2280.
    constexpr double Y = 1050;
    pair(QStringLiteral("DCHNo"), 0, Y, 1700, 1500, QStringLiteral("شماره درخواست چك"));
    pair(QStringLiteral("DCHDate"), 3400, Y, 700, 1500, QStringLiteral("تاريخ ")).leftToRight();
    head.field(QStringLiteral("txtVaziyatText"), {width - 2000, Y, 2000, Row}, QStringLiteral("VaziyatText"))
        .bold()
        .center();
    pair(QStringLiteral("DCHMablagh"), 0, Y + Row + 80, 1700, 2200, QStringLiteral("مبلغ درخواست چك"))
        .format(FieldFormat::number(QStringLiteral("#,#")));
    // The caption starts 200 after the amount box, which ends at 1700 + 2200 = 3900, and 4100 +
    // 1000 + (width - 5100) brings the box exactly to the edge.
    pair(QStringLiteral("NoeHazineh"), 4100, Y + Row + 80, 1000, width - 5100, QStringLiteral("نوع هزينه"));
    pair(QStringLiteral("Peymankar"), 0, Y + 2 * (Row + 80), 1700, width - 1700, QStringLiteral("پيمانكار"));
    head.line(QStringLiteral("linHead"), 0, Y + 3 * (Row + 80), width, Y + 3 * (Row + 80));
    head.height(Y + 3 * (Row + 80) + 50);

    // Each invoice under the captions of the list, its goods below it.
    auto invoice = b.group(QStringLiteral("FactorSN"));
    auto &g = invoice.header;
    g.label(QStringLiteral("lblFactorHa"), {0, 50, 3000, Row}, QStringLiteral("فاكتورهاي مرتبط")).bold().underline();
    // The first three columns take 4500 + 1500 + 1800 = 7800 and the last takes the rest. The
    // field row in the detail band repeats these widths.
    g.labelRow(0, Row + 100, Row,
               {{QStringLiteral("lblSaderKonandeh"), 4500, QStringLiteral("صادر كننده")},
                {QStringLiteral("lblDate"), 1500, QStringLiteral("تاريخ ")},
                {QStringLiteral("lblFactorNo"), 1800, QStringLiteral("شماره فاكتور")},
                {QStringLiteral("lblNoeFactor"), width - 7800, QStringLiteral("نوع فاكتور")}});
    auto detail = b.detail(3 * Row + 200);
    detail.fieldRow(0, 0, Row,
                    {{QStringLiteral("txtSaderKonandeh"), 4500, QStringLiteral("SaderKonandeh")},
                     {QStringLiteral("txtDate"), 1500, QStringLiteral("Date")},
                     {QStringLiteral("txtFactorNo"), 1800, QStringLiteral("FactorNO")},
                     {QStringLiteral("txtNoeFactor"), width - 7800, QStringLiteral("NoeFactor")}});
    for (const char16_t *n : {u"txtDate", u"txtFactorNo"})
        detail.section().control(n)->style.align = reporting::Align::Center;
    detail.label(QStringLiteral("lblKalaha"), {0, Row + 100, 3000, Row}, QStringLiteral("كالاهاي فاكتور")).bold();
    // Starts at 810, under the goods caption that ends at 760. Its FactorSN comes from the same
    // row that filled the invoice line.
    detail.subReport(QStringLiteral("SubFactorDetail"), {0, 2 * Row + 150, width, Row}, dsrDCHSubFactorDetail_4,
                     cheques::invoiceGoodsSql(), {QStringLiteral("FactorSN")});

    // The order matters: the pens are set while building, then the company name is filled in, then
    // the captions are checked. In this sheet it is the heading's user caption that begins with a
    // colon. The sub-reports aren't touched here; they get their pens from their own call to
    // built.
    reporting::Layout layout = chequeprint::built(b);
    chequeprint::readCompany(layout, context);
    chequeprint::markedCaptionsLeftToRight(layout);
    return layout;
}

// The layout is made before showPrint looks at the connection, and the result is nullptr when
// there is none.
reports::ReportWindow *printInvoices(Key request)
{
    return chequeprint::showPrint(dsrDCH_Factors_4(chequeprint::loginContext()), cheques::invoicesPrintSql(), request);
}

} // namespace payments
