/*
 * Builds the two printed forms of an invoice and registers them with the report registry, and
 * supplies the "printed by" line that other forms also use. Both forms take the invoice from the
 * same query by FactorSN; their tables are sub-reports with queries of their own, tied to the
 * current row by its serial. The cost price is in no column: costPrice works it out as each goods
 * line is formatted and writes it into a cell left unbound for it. Controls are found again by
 * name after they are created, so the lbl, txt and txtSum prefixes are part of how the functions
 * work together. The company name and caption direction are applied to a finished layout, after
 * build().
 */
#include "invoices/prints/dsrFactorPrints.h"

#include "invoices/FactorCostPrice.h"

#include "framework/Date_Module.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Band.h"
#include "platform/reporting/LayoutBuilder.h"
#include "reports/DrillDown.h"
#include "reports/ReportRegistry.h"
#include "requests/prints/dsrDarkhastParts.h"

using reporting::FieldFormat;
using reporting::LayoutBuilder;
using reporting::SectionBuilder;
namespace darkhastprint = requests::darkhastprint;

namespace invoices {

namespace {

// Also sets the height of printedBy, which the evaluation forms call although their own rows are
// 300 high; raising it here can push that line into their notes.
constexpr double RowHeight = 330;
// The form's custom sheet, upright, in twips.
constexpr double SheetWidth = 11907, SheetHeight = 16839.9;

FieldFormat money()
{
    return FieldFormat::number(QStringLiteral("#,#"));
}

// Centres every control of a section and puts the number format on the
// named ones.
void numbers(SectionBuilder &section, std::initializer_list<const char16_t *> names, const FieldFormat &format)
{
    // Just the named controls are touched, for alignment as well as format; the rest of the
    // section keeps its alignment. Each name must belong to a control already added, because the
    // pointer found is used directly.
    for (const char16_t *n : names) {
        reporting::Control *c = section.section().control(QString::fromUtf16(n));
        c->format = format;
        c->style.align = reporting::Align::Center;
    }
}

// Detail of a goods table: the cost price of the line, its amount plus its
// share of the invoice's side costs and duties less its share of the
// invoice's discount, per unit.
void costPrice(reporting::Band &band)
{
    // The handler can be called for a band that has no row, and then there are no values to work
    // with.
    if (!band.hasRow())
        return;
    // Missing values count as zero. The third argument is the net addition to the invoice: an
    // Ezafat of 100 and a Takhfif of 30 give 70, and a discount larger than the additions makes it
    // negative, which lowers the cost price.
    const auto price = unitCostPrice(Decimal::fromVariantOrZero(band.value(u"GheymatKolRadif")),
                                     Decimal::fromVariantOrZero(band.value(u"FactorKolRadif")),
                                     Decimal::fromVariantOrZero(band.value(u"FactorEzafat"))
                                         - Decimal::fromVariantOrZero(band.value(u"FactorTakhfif")),
                                     Decimal::fromVariantOrZero(band.value(u"Tedad")));
    reporting::BandItem &item = band.item(u"txtGheymatVahed_Factor");
    // When no price can be given the cell is blanked. The format is the one set on the control
    // when the layout was made, so each table shows the price in its own style.
    item.text = price ? reporting::formatValue(QVariant::fromValue(*price), item.format) : QString();
}

// A caption and its field beside it.
void pair(SectionBuilder &s, const QString &name, double x, double y, double captionWidth, double fieldWidth,
          const QString &caption, const QString &column)
{
    // The field starts where the caption ends: name "Date" at 3700 with widths 800 and 1500 gives
    // lblDate from 3700 to 4500 and txtDate from 4500 to 6000.
    s.label(QStringLiteral("lbl") + name, {x, y, captionWidth, RowHeight}, caption).bold();
    s.field(QStringLiteral("txt") + name, {x + captionWidth, y, fieldWidth, RowHeight}, column);
}

// A footer line: a caption and the sum of a column under the given cell.
void sumLine(SectionBuilder &footer, const QString &caption, const QString &column, double x, double width)
{
    // The caption takes up to 4200 twips to the left of the sum and is cut at the left edge: x =
    // 9700 puts it from 5500 to 9700, while x = 4000 leaves it from 0 to 4000.
    footer.label(QStringLiteral("lblSum"), {qMax(0.0, x - 4200), 0, qMin(4200.0, x), RowHeight}, caption).bold();
    // The name is built from the column, and callers that want another format than money() look
    // the control up by it.
    footer.field(QStringLiteral("txtSum") + column, {x, 0, width, RowHeight}, column)
        .sum()
        .border()
        .center()
        .format(money());
}

void readCompany(reporting::Layout &layout, const reports::ReportContext &context)
{
    // Needs a label named lblCompany in the layout; both invoice forms create one with a general
    // caption as its first text.
    darkhastprint::readPreferenceLabel(layout, context.database, u"lblCompany", QStringLiteral("ReportCompName"));
}

} // namespace

QString printStamp()
{
    // The text is fixed when the layout is built, so it is the same on each page and does not
    // change while the window stays open. Hours run from 00 to 23.
    return Date_Module::TodaySlash() + QStringLiteral(" _ ") + os::Clock::now().toString(QStringLiteral("HH:mm"));
}

void printedBy(SectionBuilder &footer, const QString &userName, double width, double y)
{
    // The user's half ends at 4400 and the date's half starts at width - 4200, so the width must
    // be at least 8600 for the two not to overlap.
    footer.label(QStringLiteral("lblUser"), {0, y, 1400, RowHeight}, QStringLiteral(":گزارش گيرنده"));
    footer.label(QStringLiteral("txtUser"), {1400, y, 3000, RowHeight}, userName).noWrap();
    footer.label(QStringLiteral("lblPrinted"), {width - 4200, y, 1800, RowHeight}, QStringLiteral(":تاريخ تهيه گزارش"));
    footer.label(QStringLiteral("txtPrinted"), {width - 2400, y, 2400, RowHeight}, printStamp()).leftToRight();
}

QString factorPrintSql()
{
    // The one placeholder takes the invoice's serial. The fields of both forms name columns of
    // this view, so a column renamed there has to be renamed in them too.
    return QStringLiteral("SELECT * FROM vw_Factor_Full_Print WHERE FactorSN = ?");
}

// ---- "Factor_Full" ------------------------------------------------------

reporting::Layout dsrDCHSubFactorDetail_2()
{
    LayoutBuilder b(QStringLiteral("dsrDCHSubFactorDetail_2"));
    b.paper(reporting::PageSetup::A4).margins(0).fontSize(9);
    auto heads = b.reportHeader(RowHeight);
    // The widths here and in the detail row below are the same, column by column, adding up to
    // 11600; change them in pairs or the headings drift from their values.
    heads.labelRow(0, 0, RowHeight,
                   {{QStringLiteral("lblKalaCode"), 1400, QStringLiteral("كد كالا")},
                    {QStringLiteral("lblKalaDsc"), 3400, QStringLiteral("كالا")},
                    {QStringLiteral("lblVahed"), 900, QStringLiteral("واحد")},
                    {QStringLiteral("lblTedad"), 1000, QStringLiteral("تعداد")},
                    {QStringLiteral("lblGheymat"), 1500, QStringLiteral("قيمت")},
                    {QStringLiteral("lblTamamShodeh"), 1500, QStringLiteral("تمام شده")},
                    {QStringLiteral("lblKol"), 1900, QStringLiteral("كل")}});
    for (reporting::Control &c : heads.section().controls)
        c.style.align = reporting::Align::Center;
    auto detail = b.detail(RowHeight);
    // txtGheymatVahed_Factor has an empty column name because its value is calculated rather than
    // read.
    detail.fieldRow(0, 0, RowHeight,
                    {{QStringLiteral("txtKalaCode"), 1400, QStringLiteral("KalaCode")},
                     {QStringLiteral("txtKalaDsc"), 3400, QStringLiteral("KalaDsc")},
                     {QStringLiteral("txtVahed"), 900, QStringLiteral("Vahed")},
                     {QStringLiteral("txtTedad"), 1000, QStringLiteral("Tedad")},
                     {QStringLiteral("txtGheymatVahedRadif"), 1500, QStringLiteral("GheymatVahedRadif")},
                     {QStringLiteral("txtGheymatVahed_Factor"), 1500, QString()},
                     {QStringLiteral("txtGheymatKolRadif"), 1900, QStringLiteral("GheymatKolRadif")}});
    numbers(detail, {u"txtTedad"}, FieldFormat::numberField());
    numbers(detail, {u"txtGheymatVahedRadif", u"txtGheymatVahed_Factor", u"txtGheymatKolRadif"}, money());
    // As a label the cell carries text of its own instead of a column's value, and costPrice sets
    // that text for each row.
    detail.section().control(u"txtGheymatVahed_Factor")->kind = reporting::ControlKind::Label;
    detail.onFormat(costPrice);
    auto footer = b.reportFooter(RowHeight + 60);
    // 9700 is the sum of the six widths before the last column and 1900 is that column's width, so
    // the total stands under its amounts.
    sumLine(footer, QStringLiteral("مجموع مبالغ كل كالاهاي فاكتور"), QStringLiteral("GheymatKolRadif"), 9700, 1900);
    return b.build();
}

reporting::Layout dsr_Factors_Full(const reports::ReportContext &context)
{
    LayoutBuilder b(QStringLiteral("dsr_Factors_Full"));
    // A4 is about 11906 twips wide, so margins of 144 leave about 11618, just enough for the goods
    // table of 11600.
    b.paper(reporting::PageSetup::A4).margins(144);
    const double width = b.printWidth();

    auto head = b.pageHeader(2700);
    head.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 0, 7000, 450}, QStringLiteral("نام شركت"))
        .size(13)
        .bold()
        .center();
    head.label(QStringLiteral("lblTitle"), {(width - 4000) / 2, 450, 4000, 450}, QStringLiteral("فاكتور خريد"))
        .size(14)
        .bold()
        .center();
    head.label(QStringLiteral("lblPage"), {width - 1600, 0, 900, RowHeight}, QStringLiteral(":صفحه"));
    head.pageNumber(QStringLiteral("txtPageNo"), {width - 700, 0, 700, RowHeight});
    head.field(QStringLiteral("txtVaziyatText"), {0, 450, 2500, RowHeight}, QStringLiteral("VaziyatText")).bold();
    pair(head, QStringLiteral("FactorNo"), 0, 1000, 1300, 2200, QStringLiteral("شماره فاكتور"),
         QStringLiteral("FactorNo"));
    pair(head, QStringLiteral("Date"), 3700, 1000, 800, 1500, QStringLiteral("تاريخ"), QStringLiteral("Date"));
    // The issuer's caption ends at 7400, so the field takes whatever is left up to the right edge;
    // the same is done for Kelvandar below, from 7500.
    pair(head, QStringLiteral("SaderKonandeh"), 6200, 1000, 1200, width - 7400, QStringLiteral("صادر كننده"),
         QStringLiteral("SaderKonandeh"));
    pair(head, QStringLiteral("Sanad"), 0, 1400, 1600, 1900, QStringLiteral("شماره رسيد انبار"),
         QStringLiteral("Sanad"));
    pair(head, QStringLiteral("DateTahvil"), 3700, 1400, 1200, 1500, QStringLiteral("تاريخ  تحويل"),
         QStringLiteral("DateTahvil"));
    pair(head, QStringLiteral("Kelvandar"), 6600, 1400, 900, width - 7500, QStringLiteral("كلوندار"),
         QStringLiteral("Kelvandar"));
    // Starts at 1800 and has 800 of height, ending at 2600 in a band of 2700; canGrow lets a
    // longer text take more.
    head.label(QStringLiteral("lblNotice"), {0, 1800, width, 800},
               QStringLiteral(
                   "توجه مهم: معيار تسويه فاكتور ارسالي آن شركت، رسيد تعدادي و ريالي صادره از فروشگاه  مي باشد"
                   " بررسي و رفع هرگونه مغايرت تا 48 ساعت پس از تاريخ رسيد در واحد بازرگاني امكان پذير خواهد بود"))
        .size(9)
        .canGrow();

    auto detail = b.detail(RowHeight * 2 + 100);
    detail.label(QStringLiteral("lblGoods"), {0, 0, 2500, RowHeight}, QStringLiteral("كالاهاي فاكتور")).bold();
    // The query's placeholder is filled from FactorSN of the invoice row, and the layout function
    // is passed uncalled for the sub-report to use.
    detail.subReport(QStringLiteral("SubFactorDetail"), {0, RowHeight + 50, width, RowHeight}, dsrDCHSubFactorDetail_2,
                     QStringLiteral("SELECT * FROM vw_Factor_DCHFactorHa WHERE FactorID = ? ORDER BY KalaCode"),
                     {QStringLiteral("FactorSN")});

    auto foot = b.pageFooter(RowHeight + 50);
    printedBy(foot, context.userName, width);

    reporting::Layout layout = b.build();
    // Both calls work on a built Layout and not on the builder, so they have to follow build().
    readCompany(layout, context);
    darkhastprint::colonCaptionsLeftToRight(layout);
    return layout;
}

// ---- "Factor_Full_New" --------------------------------------------------

namespace {

void subSheet(LayoutBuilder &b)
{
    // The 400 margins are counted on in dsrDCH_Factors, where the room for the tables is worked
    // out from them; change both together.
    b.customPaper(SheetWidth, SheetHeight).margins(400).fontSize(9);
}

void centreAll(SectionBuilder &s)
{
    // Reaches the controls present at the moment of the call, so it must come after the row is
    // added.
    for (reporting::Control &c : s.section().controls)
        c.style.align = reporting::Align::Center;
}

} // namespace

reporting::Layout dsrDCHSubFactorHaAsnad()
{
    LayoutBuilder b(QStringLiteral("dsrDCHSubFactorHaAsnad"));
    subSheet(b);
    // The five columns add up to 9000, so the table runs from 1500 to 10500 and fits the 11100
    // given to it under a goods line.
    constexpr double X = 1500; // indented under its line
    auto heads = b.reportHeader(RowHeight);
    heads.labelRow(X, 0, RowHeight,
                   {{QStringLiteral("lblShomareh"), 1500, QStringLiteral("شماره سند")},
                    {QStringLiteral("lblSanadDate"), 1500, QStringLiteral("تاريخ سند")},
                    {QStringLiteral("lblAnbarDsc"), 3000, QStringLiteral("انبار")},
                    {QStringLiteral("lblMeghdarResid"), 1500, QStringLiteral("مقدار رسيد")},
                    {QStringLiteral("lblMeghdar"), 1500, QStringLiteral("مقدار فاكتور شده")}});
    centreAll(heads);
    auto detail = b.detail(RowHeight);
    detail.fieldRow(X, 0, RowHeight,
                    {{QStringLiteral("txtShomareh"), 1500, QStringLiteral("Shomareh")},
                     {QStringLiteral("txtSanadDate"), 1500, QStringLiteral("SanadDate")},
                     {QStringLiteral("txtAnbarDsc"), 3000, QStringLiteral("AnbarDsc")},
                     {QStringLiteral("txtMeghdarResid"), 1500, QStringLiteral("MeghdarResid")},
                     {QStringLiteral("txtMeghdar"), 1500, QStringLiteral("Meghdar")}});
    numbers(detail, {u"txtMeghdarResid", u"txtMeghdar"}, FieldFormat::numberField());
    auto footer = b.reportFooter(RowHeight + 60);
    // The caption covers the third and fourth columns, and the sum at X + 7500 stands under the
    // fifth, the invoiced quantity. The received quantity is not totalled.
    footer.label(QStringLiteral("lblSum"), {X + 3000, 0, 4500, RowHeight}, QStringLiteral("مجموع رسيدهاي كالاي فاكتور"))
        .bold();
    footer.field(QStringLiteral("txtSumMeghdar"), {X + 7500, 0, 1500, RowHeight}, QStringLiteral("Meghdar"))
        .sum()
        .border()
        .center()
        .format(FieldFormat::numberField());
    return b.build();
}

reporting::Layout dsrDCHSubFactorDetail()
{
    LayoutBuilder b(QStringLiteral("dsrDCHSubFactorDetail"));
    subSheet(b);
    // Overrides the 9 points set by subSheet, so it must come after it; ten columns share this
    // sheet.
    b.fontSize(8);
    auto heads = b.reportHeader(RowHeight * 2);
    // The widths add up to 11100 of the 11107 twips that a sheet of 11907 leaves between margins
    // of 400. A wider column has to take its room from another.
    heads.labelRow(0, 0, RowHeight * 2,
                   {{QStringLiteral("lblKalaCode"), 1000, QStringLiteral("كد كالا")},
                    {QStringLiteral("lblKalaDsc"), 2000, QStringLiteral("كالا")},
                    {QStringLiteral("lblVahed"), 800, QStringLiteral("واحد سنجش")},
                    {QStringLiteral("lblTedad"), 900, QStringLiteral("تعداد")},
                    {QStringLiteral("lblGheymat"), 1100, QStringLiteral("قيمت")},
                    {QStringLiteral("lblTamamShodeh"), 1100, QStringLiteral("قيمت  تمام شده")},
                    {QStringLiteral("lblKol"), 1400, QStringLiteral("مبلغ كل")},
                    {QStringLiteral("lblMinNerkh"), 900, QStringLiteral("حداقل قيمت")},
                    {QStringLiteral("lblMaxNerkh"), 900, QStringLiteral("حداكثر قيمت")},
                    {QStringLiteral("lblAvgNerkh"), 1000, QStringLiteral("متوسط قيمت")}});
    centreAll(heads);
    // Two rows high: the values of the goods line stand in the upper row and its receipts start in
    // the lower one.
    auto detail = b.detail(RowHeight * 2);
    detail.fieldRow(0, 0, RowHeight,
                    {{QStringLiteral("txtKalaCode"), 1000, QStringLiteral("KalaCode")},
                     {QStringLiteral("txtKalaDsc"), 2000, QStringLiteral("KalaDsc")},
                     {QStringLiteral("txtVahed"), 800, QStringLiteral("Vahed")},
                     {QStringLiteral("txtTedad"), 900, QStringLiteral("Tedad")},
                     {QStringLiteral("txtGheymatVahedRadif"), 1100, QStringLiteral("GheymatVahedRadif")},
                     {QStringLiteral("txtGheymatVahed_Factor"), 1100, QString()},
                     {QStringLiteral("txtGheymatKolRadif"), 1400, QStringLiteral("GheymatKolRadif")},
                     {QStringLiteral("txtMinNerkh"), 900, QStringLiteral("MinNerkh")},
                     {QStringLiteral("txtMaxNerkh"), 900, QStringLiteral("MaxNerkh")},
                     {QStringLiteral("txtAvgNerkh"), 1000, QStringLiteral("AvgNerkh")}});
    numbers(detail,
            {u"txtTedad", u"txtGheymatVahedRadif", u"txtGheymatVahed_Factor", u"txtGheymatKolRadif", u"txtMinNerkh",
             u"txtMaxNerkh", u"txtAvgNerkh"},
            FieldFormat::numberField());
    // Long names and fractional prices stay on their row.
    for (reporting::Control &c : detail.section().controls)
        c.style.wrap = false;
    // Added after the loops above, so it keeps its own wrapping and alignment. It takes the first
    // 1500 twips, which the receipts table leaves blank by its indent, so the two share the row
    // although both start at 0.
    detail.label(QStringLiteral("lblAsnad"), {0, RowHeight, 1500, RowHeight}, QStringLiteral("رسيدهاي كالا"));
    // Run for each goods line with that line's FactorHaSN, so the receipts shown belong to the
    // line above them. FactorHaXSanadSN settles the order of receipts with equal numbers.
    detail.subReport(
        QStringLiteral("SubFactorHaAsnad"), {0, RowHeight, 11100, RowHeight}, dsrDCHSubFactorHaAsnad,
        QStringLiteral(
            "SELECT * FROM vw_Factor_DCHFactorHaXSanad WHERE FactorHaID = ? ORDER BY Shomareh, FactorHaXSanadSN"),
        {QStringLiteral("FactorHaSN")});
    // Without a column of its own the cell becomes a label, and costPrice writes its text.
    detail.section().control(u"txtGheymatVahed_Factor")->kind = reporting::ControlKind::Label;
    detail.onFormat(costPrice);
    auto footer = b.reportFooter(RowHeight + 60);
    // The six columns before the amounts add up to 6900, which puts the sum under the seventh.
    sumLine(footer, QStringLiteral("مجموع مبالغ كالاهاي فاكتور"), QStringLiteral("GheymatKolRadif"), 6900, 1400);
    // sumLine gives its field the money format; this replaces it with the one the column above
    // uses.
    footer.section().control(u"txtSumGheymatKolRadif")->format = FieldFormat::numberField();
    return b.build();
}

namespace {

// One column of a two-column amounts sub-report: its heading label and
// caption, its field box and column.
struct AmountsColumn {
    // Filled by position, and the four strings have the same type, so a swapped pair would compile
    // and show up only in the print.
    QString label, caption, box, field;
};

// A sub-report of a text column and an amount column, with the amounts'
// sum under them.
reporting::Layout amountsSubReport(const QString &name, const AmountsColumn &text, const AmountsColumn &amount,
                                   const QString &sumCaption)
{
    LayoutBuilder b(name);
    subSheet(b);
    auto heads = b.reportHeader(RowHeight);
    // The amounts start at 4000 and are 2000 wide; the detail row and the sum below repeat these
    // numbers.
    heads.labelRow(0, 0, RowHeight, {{text.label, 4000, text.caption}, {amount.label, 2000, amount.caption}});
    centreAll(heads);
    auto detail = b.detail(RowHeight);
    detail.fieldRow(0, 0, RowHeight, {{text.box, 4000, text.field}, {amount.box, 2000, amount.field}});
    // Found by the box name given in the same AmountsColumn, so it is the amount cell just added;
    // the text cell keeps its default alignment.
    reporting::Control *cell = detail.section().control(amount.box);
    cell->format = FieldFormat::numberField();
    cell->style.align = reporting::Align::Center;
    auto footer = b.reportFooter(RowHeight + 60);
    sumLine(footer, sumCaption, amount.field, 4000, 2000);
    // As in the goods table, the sum gets the number format of its column in place of sumLine's
    // money format.
    footer.section().control(QStringLiteral("txtSum") + amount.field)->format = FieldFormat::numberField();
    return b.build();
}

} // namespace

reporting::Layout dsrDCHSubFactorAvarez()
{
    return amountsSubReport(QStringLiteral("dsrDCHSubFactorAvarez"),
                            {QStringLiteral("lblNoeAvarez"), QStringLiteral("نوع عوارض"),
                             QStringLiteral("txtNoeAvarez"), QStringLiteral("NoeAvarez")},
                            {QStringLiteral("lblMablaghAvarez"), QStringLiteral("مبلغ عوارض"),
                             QStringLiteral("txtMablaghAvarez"), QStringLiteral("MablaghAvarez")},
                            QStringLiteral("مجموع مبالغ عوارض"));
}

reporting::Layout dsrDCHSubFactorHazineh()
{
    // Kept in a variable because the link has to be added to the built layout.
    reporting::Layout layout = amountsSubReport(
        QStringLiteral("dsrDCHSubFactorHazineh"),
        {QStringLiteral("lblSharh"), QStringLiteral("نوع هزينه"), QStringLiteral("txtSharh"), QStringLiteral("Sharh")},
        {QStringLiteral("lblMablagh"), QStringLiteral("مبلغ"), QStringLiteral("txtMablagh"), QStringLiteral("Mablagh")},
        QStringLiteral("مجموع هزينه هاي جانبي"));
    // A click on a side cost lists the invoice's duties.
    layout.setLink(u"txtSharh", QStringLiteral("FactorID"));
    // The rows are selected by FactorID, so a click on any of them carries the same invoice.
    layout.onLink = reports::opensDrillDown(QStringLiteral("dsrRFactorAvarez"));
    return layout;
}

reporting::Layout dsrDCH_Factors(const reports::ReportContext &context)
{
    LayoutBuilder b(QStringLiteral("dsrDCH_Factors"));
    // Margins of 144 on a sheet of 11907 leave 11619 twips for the header and the tables.
    b.customPaper(SheetWidth, SheetHeight).margins(144);
    const double width = b.printWidth();

    auto head = b.pageHeader(1000);
    head.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 0, 7000, 450}, QStringLiteral("نام شركت"))
        .size(13)
        .bold()
        .center();
    head.label(QStringLiteral("lblTitle"), {(width - 3000) / 2, 450, 3000, 450}, QStringLiteral("فاكتور"))
        .size(14)
        .bold()
        .center();

    // The band is 1190 high for three lines of pairs at 0, 380 and 760, the last ending at 1090.
    auto invoice = b.group(QStringLiteral("FactorSN"), RowHeight * 3 + 200);
    auto &g = invoice.header;
    pair(g, QStringLiteral("SaderKonandeh"), 0, 0, 1200, 4500, QStringLiteral("صادر كننده"),
         QStringLiteral("SaderKonandeh"));
    pair(g, QStringLiteral("SaderKonandehCode"), 5900, 0, 2200, width - 8100, QStringLiteral("صادر كننده كد اقتصادي"),
         QStringLiteral("SaderKonandehCode"));
    pair(g, QStringLiteral("FactorNo"), 0, RowHeight + 50, 1200, 2000, QStringLiteral("شماره فاكتور"),
         QStringLiteral("FactorNo"));
    pair(g, QStringLiteral("Date"), 3400, RowHeight + 50, 1200, 1500, QStringLiteral("تاريخ فاكتور"),
         QStringLiteral("Date"));
    pair(g, QStringLiteral("NoeFactor"), 6300, RowHeight + 50, 1100, width - 7400, QStringLiteral("نوع فاكتور"),
         QStringLiteral("NoeFactor"));
    pair(g, QStringLiteral("JameKol"), 0, 2 * RowHeight + 100, 1200, 2000, QStringLiteral("جمع كل"),
         QStringLiteral("JameKol"));
    pair(g, QStringLiteral("Takhfif"), 3400, 2 * RowHeight + 100, 1200, 1500, QStringLiteral("مبلغ تخفيف"),
         QStringLiteral("Takhfif"));
    pair(g, QStringLiteral("Mablagh"), 6300, 2 * RowHeight + 100, 1100, 2000, QStringLiteral("مبلغ نهايي"),
         QStringLiteral("Mablagh"));
    // These three are amounts, but pair sets no format, so it is added here by the txt names that
    // pair gave them.
    for (const char16_t *n : {u"txtJameKol", u"txtTakhfif", u"txtMablagh"})
        g.section().control(n)->format = FieldFormat::numberField();

    // The three tables, each under its heading in a band of its own (a band
    // lays its sub-reports side by side, not one below the other): the
    // goods in a second header of the invoice, the duties in its one detail,
    // the side costs in the second header's footer.
    const double sub = width - 512; // the tables' own sheet within margins of 400
    // The tables' margins of 400 exceed this form's 144 by 256 on either side, hence the 512:
    // 11619 - 512 = 11107, which holds the goods table of 11100. The lambda captures sub by
    // reference and is used only within this function.
    const auto table = [&](SectionBuilder &s, const QString &name, const QString &caption,
                           std::function<reporting::Layout()> layout, const QString &sql) {
        // Gives 760: the heading runs from 50 to 380 and the sub-report starts at 430 with one
        // row's height.
        s.height(2 * RowHeight + 100);
        s.label(QStringLiteral("lbl") + name, {0, 50, 3000, RowHeight}, caption).bold();
        s.subReport(QStringLiteral("Sub") + name, {0, RowHeight + 100, sub, RowHeight}, std::move(layout), sql,
                    {QStringLiteral("FactorSN")});
    };
    // Grouped on the same field as the first group, so it opens and closes with the invoice and
    // serves to give two more bands for tables.
    auto tables = b.group(QStringLiteral("FactorSN"));
    table(tables.header, QStringLiteral("FactorDetail"), QStringLiteral("كالاهاي فاكتور"), dsrDCHSubFactorDetail,
          QStringLiteral("SELECT * FROM vw_Factor_DCHFactorHa WHERE FactorID = ? ORDER BY KalaCode, FactorHaSN"));
    // The detail is printed once for each row of the main query, so the duties appear once as long
    // as that query gives one row per invoice.
    auto detail = b.detail();
    table(detail, QStringLiteral("FactorAvarez"), QStringLiteral("عوارض فاكتور"), dsrDCHSubFactorAvarez,
          QStringLiteral("SELECT * FROM vw_Factor_DCHFactorAvarez WHERE FactorID = ? ORDER BY AvarezeFactorSN"));
    table(tables.footer, QStringLiteral("FactorHazineh"), QStringLiteral("هزينه هاي جانبي فاكتور"),
          dsrDCHSubFactorHazineh,
          QStringLiteral("SELECT * FROM vw_Factor_DCHFactorHazineh WHERE FactorID = ? ORDER BY HazinehFactorSN"));

    auto foot = b.pageFooter(RowHeight + 50);
    printedBy(foot, context.userName, width);

    // The company name and the caption direction are set on the finished layout, as in
    // dsr_Factors_Full.
    reporting::Layout layout = b.build();
    readCompany(layout, context);
    darkhastprint::colonCaptionsLeftToRight(layout);
    return layout;
}

namespace {

// The value itself carries nothing; initialising it runs the lambda at program start, which is
// what puts both forms in the registry.
const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    // A document and its layout are registered under the same name, here "Factor_Full", so the two
    // strings must be changed together.
    registry.addDocument({QStringLiteral("Factor_Full"), factorPrintSql()});
    registry.addDocument({QStringLiteral("Factor_Full_New"), factorPrintSql()});
    registry.addLayout({QStringLiteral("Factor_Full"),
                        std::nullopt,
                        std::nullopt,
                        {},
                        QStringLiteral("dsr_Factors_Full"),
                        dsr_Factors_Full,
                        0});
    registry.addLayout({QStringLiteral("Factor_Full_New"),
                        std::nullopt,
                        std::nullopt,
                        {},
                        QStringLiteral("dsrDCH_Factors"),
                        dsrDCH_Factors,
                        0});
    return true;
}();

} // namespace

} // namespace invoices
