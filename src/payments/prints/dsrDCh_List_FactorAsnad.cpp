/*
 * Lays out the summary sheet of a cheque request: its head, the list of its invoices and the list
 * of its warehouse documents. Both lists come from one helper, list, which draws four bordered
 * columns and a total under the amount. The main sheet places them as sub-reports, the invoices in
 * the detail band and the documents in the group footer, so they print one below the other.
 * printSummary joins the sheet to its query and shows it.
 */
#include "payments/prints/dsrDCh_List_FactorAsnad.h"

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
// The custom A4 sheet, upright, in twips.
constexpr double SheetWidth = 11907, SheetHeight = 16839.9;

// One format for the single amounts and their sums, so that a total always looks like the figures
// above it.
FieldFormat money()
{
    return FieldFormat::number(QStringLiteral("#,#"));
}

// The lists use the same paper and margins as the main sheet, with a smaller font.
void subSheet(LayoutBuilder &b)
{
    b.customPaper(SheetWidth, SheetHeight).margins(400).fontSize(9);
}

// A list's column: heading label, caption, box and column.
struct Column {
    const char16_t *label, *caption, *box, *field;
    double width;
};

// A bordered list of four columns with the sum of the amount column under
// it ("مجموع").
reporting::Layout list(const QString &name, std::initializer_list<Column> columns, QStringView amountBox)
{
    // amountBox must equal the box name of one of the columns. That match tells the footer where
    // to put the sum and which column to add up; without it, position, width and column name all
    // stay at their empty start values.
    LayoutBuilder b(name);
    subSheet(b);
    auto heads = b.reportHeader(Row);
    auto detail = b.detail(Row);
    double x = 0, amountX = 0, amountWidth = 0;
    QString amountField;
    for (const Column &c : columns) {
        heads.label(QString::fromUtf16(c.label), {x, 0, c.width, Row}, QString::fromUtf16(c.caption))
            .border()
            .center()
            .bold();
        auto box = detail.field(QString::fromUtf16(c.box), {x, 0, c.width, Row}, QString::fromUtf16(c.field))
                       .border()
                       .center();
        // For the invoices this is the second column: x is 1600, the width 2200 and the field
        // Price, so the footer gets a box txtSumPrice exactly under the amounts.
        if (amountBox == QStringView(c.box)) {
            box.format(money());
            amountX = x;
            amountWidth = c.width;
            amountField = QString::fromUtf16(c.field);
        }
        x += c.width;
    }
    auto footer = b.reportFooter(Row + 60);
    // The caption ends where the amount column begins. With the amount at 1600 it runs from 100 to
    // 1600; with an amount nearer than 1500 to the start it shrinks to the space there is, and
    // qMax keeps it from starting before 0.
    footer
        .label(QStringLiteral("lblSum"), {qMax(0.0, amountX - 1500), 0, qMin(1500.0, amountX), Row},
               QStringLiteral("مجموع"))
        .bold();
    footer.field(QStringLiteral("txtSum") + amountField, {amountX, 0, amountWidth, Row}, amountField)
        .sum()
        .border()
        .center()
        .format(money());
    return chequeprint::built(b);
}

} // namespace

reporting::Layout dsrDCH_ListSubFactors()
{
    // The widths add up to 9600, the same as in the documents list, so the two tables line up on
    // the sheet.
    return list(QStringLiteral("dsrDCH_ListSubFactors"),
                {{u"lblFactorDate", u"تاريخ", u"txtFactorDate", u"FactorDate", 1600},
                 {u"lblPrice", u"مبلغ فاكتور", u"txtPrice", u"Price", 2200},
                 {u"lblFactorNO", u"شماره فاكتور", u"txtFactorNO", u"FactorNO", 1800},
                 {u"lblStore", u"فروشگاه", u"txtStore", u"Store", 4000}},
                u"txtPrice");
}

reporting::Layout dsrDCH_ListSubAsnad()
{
    // The amount is the third column here, at 1800 + 1600 = 3400, which moves the total along with
    // it. The control name txtPrice may be the same as in the other list, since each layout has
    // its own controls.
    return list(QStringLiteral("dsrDCH_ListSubAsnad"),
                {{u"lblShomareh", u"شماره سند", u"txtShomareh", u"Shomareh", 1800},
                 {u"lblSanadDate", u"تاريخ سند", u"txtSanadDate", u"SanadDate", 1600},
                 {u"lblPrice", u"مبلغ", u"txtPrice", u"Price", 2200},
                 {u"lblAnbar", u"فروشگاه", u"txtAnbar", u"Anbar", 4000}},
                u"txtPrice");
}

reporting::Layout dsrDCh_List_FactorAsnad(const reports::ReportContext &context)
{
    LayoutBuilder b(QStringLiteral("dsrDCh_List_FactorAsnad"));
    b.customPaper(SheetWidth, SheetHeight).margins(400);
    const double width = b.printWidth();

    auto head = b.pageHeader();
    chequeprint::heading(head, width, 0, QStringLiteral("برگ درخواست چك و متعلقات"), context);
    // Leaves 140 between the heading, which takes 960, and the request's first line.
    head.height(1100);

    // The request's head, then its two lists each in a band of its own (a
    // band lays its sub-reports side by side).
    auto request = b.group(QStringLiteral("DarkhastCheckSN"));
    auto &g = request.header;
    // Unlike the control names, the bound column is passed on its own, so a box may be named
    // differently from its column.
    const auto pair = [&g](const QString &name, double x, double y, double captionWidth, double boxWidth,
                           const QString &caption, const QString &column) {
        g.label(QStringLiteral("lbl") + name, {x, y, captionWidth, Row}, caption).bold();
        return g.field(QStringLiteral("txt") + name, {x + captionWidth, y, boxWidth, Row}, column).noWrap();
    };
    // Caption and box take 1000 + 1800 = 2800, so the date can start at 3000 with a gap of 200.
    // The amount line below keeps the same gap: 1900 + 2200 = 4100, then 4300.
    pair(QStringLiteral("DCHNo"), 0, 0, 1000, 1800, QStringLiteral(" : شماره "), QStringLiteral("DCHNo"));
    pair(QStringLiteral("DCHDate"), 3000, 0, 900, 1500, QStringLiteral(" : تاريخ "), QStringLiteral("DCHDate"))
        .leftToRight();
    g.field(QStringLiteral("txtVaziyatText"), {width - 2000, 0, 2000, Row}, QStringLiteral("VaziyatText"))
        .bold()
        .center();
    pair(QStringLiteral("DCHMablagh"), 0, Row + 80, 1900, 2200, QStringLiteral(": مبلغ درخواست چك"),
         QStringLiteral("DCHMablagh"))
        .format(money());
    pair(QStringLiteral("NiazDate"), 4300, Row + 80, 1300, 1500, QStringLiteral(": تاريخ نياز"),
         QStringLiteral("NiazDate"))
        .leftToRight();
    pair(QStringLiteral("Peymankar"), 0, 2 * (Row + 80), 1000, width - 1000, QStringLiteral(": دروجه"),
         QStringLiteral("Peymankar"));
    pair(QStringLiteral("NoeHazineh"), 0, 3 * (Row + 80), 1300, width - 1300, QStringLiteral(": نوع هزينه"),
         QStringLiteral("NoeHazineh"));
    // The last line starts at 3 * 410 = 1230 and ends at 1560; the height of 1740 keeps the first
    // list clear of it.
    g.height(4 * (Row + 80) + 100);

    const double sub = width;
    const auto table = [&](SectionBuilder &s, const QString &name, const QString &caption,
                           std::function<reporting::Layout()> layout, const QString &sql) {
        // The caption stands at 100 to 430 and the sub-report at 480 to 810, which is just the
        // height set here.
        s.height(2 * Row + 150);
        s.label(QStringLiteral("lbl") + name, {0, 100, 4000, Row}, caption).bold().underline();
        // The key comes from the current row of the main query, so that query must return it along
        // with the printed columns.
        s.subReport(QStringLiteral("Sub") + name, {0, Row + 150, sub, Row}, std::move(layout), sql,
                    {QStringLiteral("DarkhastCheckSn")});
    };
    auto detail = b.detail();
    // The detail band prints for each row, so the invoices list appears once per request as long
    // as summarySql gives one row for it. The documents follow in the footer, after the details.
    table(detail, QStringLiteral("Factors"), QStringLiteral("ليست فاكتورهاي مرتبط"), dsrDCH_ListSubFactors,
          cheques::summaryInvoicesSql());
    table(request.footer, QStringLiteral("Asnad"), QStringLiteral("ليست  اسناد انبار مرتبط"), dsrDCH_ListSubAsnad,
          cheques::summaryDocumentsSql());

    // The layout must be built before the company name and the captions can be changed. Most
    // captions above begin with a colon and rely on the last step to read correctly.
    reporting::Layout layout = chequeprint::built(b);
    chequeprint::readCompany(layout, context);
    chequeprint::markedCaptionsLeftToRight(layout);
    return layout;
}

// The request's key is the one parameter of summarySql; the sub-reports then take their key from
// the row it returns.
reports::ReportWindow *printSummary(Key request)
{
    return chequeprint::showPrint(dsrDCh_List_FactorAsnad(chequeprint::loginContext()), cheques::summarySql(), request);
}

} // namespace payments
