/*
 * Lays out the common pieces of the invoice drill-down reports on builders and sections that the
 * caller owns. One list of columns drives both the table and its sum line: each walks the list
 * from zero and adds up the widths, so sums land under their cells only if both get the same list.
 * Cell names are made from the column's name, and callers use those names to attach links.
 * invoiceTable combines all the pieces into a finished layout, while the other functions only add
 * to what they are given or return column lists.
 */
#include "invoices/prints/dsrRFactorParts.h"

namespace invoices::drilldown {

using reporting::FieldFormat;

namespace {

// In twips, 1440 to the inch, which comes to about 210 by 297 mm.
constexpr double SheetWidth = 11907, SheetHeight = 16839.9;

// The field starts where its caption ends, so a pair takes captionWidth plus fieldWidth in all.
void pair(reporting::SectionBuilder &s, const QString &name, double x, double y, double captionWidth, double fieldWidth,
          const QString &caption, const QString &column, const FieldFormat &format = {})
{
    s.label(QStringLiteral("lbl") + name, {x, y, captionWidth, RowHeight}, caption).bold();
    s.field(QStringLiteral("txt") + name, {x + captionWidth, y, fieldWidth, RowHeight}, column).format(format);
}

} // namespace

void sheet(reporting::LayoutBuilder &b, double margins)
{
    b.customPaper(SheetWidth, SheetHeight).margins(margins).fontSize(9);
}

double invoiceFields(reporting::SectionBuilder &s, double width)
{
    s.label(QStringLiteral("lblFactor"), {0, 0, 2000, RowHeight}, QStringLiteral("فاكتور")).bold().size(11);
    const double y = RowHeight + 50, step = RowHeight + 50;
    const double half = width / 2;
    // Caption and field together end 100 short of the middle, which keeps a gap before the
    // right-hand pair. With a width of 11707 the half is 5853.5 and the field ends at 5753.5.
    pair(s, QStringLiteral("SaderKonandeh"), 0, y, 1100, half - 1200, QStringLiteral("صادر كننده"),
         QStringLiteral("SaderKonandeh"));
    pair(s, QStringLiteral("SaderKonandehCode"), half, y, 2000, half - 2000, QStringLiteral("صادر كننده كد اقتصادي"),
         QStringLiteral("SaderKonandehCode"));
    pair(s, QStringLiteral("FactorNo"), 0, y + step, 1100, half - 1200, QStringLiteral("شماره فاكتور"),
         QStringLiteral("FactorNo"));
    pair(s, QStringLiteral("Date"), half, y + step, 2000, 1600, QStringLiteral("تاريخ"), QStringLiteral("Date"),
         FieldFormat::jalaliDate());
    // The amounts share the row in thirds. The first two leave a gap of 100 after them and the
    // last runs to the edge.
    const double third = width / 3;
    const FieldFormat number = FieldFormat::numberField();
    pair(s, QStringLiteral("JameKol"), 0, y + 2 * step, 1100, third - 1200, QStringLiteral("جمع كل"),
         QStringLiteral("JameKol"), number);
    pair(s, QStringLiteral("Takhfif"), third, y + 2 * step, 1100, third - 1200, QStringLiteral("مبلغ تخفيف"),
         QStringLiteral("Takhfif"), number);
    pair(s, QStringLiteral("Mablagh"), 2 * third, y + 2 * step, 1100, third - 1100, QStringLiteral("مبلغ نهايي"),
         QStringLiteral("Mablagh"), number);
    // Four steps of 380 give 1520. The last row ends at 1470, so the result already includes a gap
    // of 50 below it.
    return y + 3 * step;
}

void table(reporting::SectionBuilder &heads, double y, reporting::SectionBuilder &detail, const QList<Column> &columns)
{
    double x = 0;
    for (const Column &c : columns) {
        heads.label(QStringLiteral("lbl") + c.name, {x, y, c.width, RowHeight}, c.caption).bold().center().border();
        // Cells sit at the top of the detail band whatever `y` the headings have, and noWrap keeps
        // long text from running onto a second line.
        auto cell = detail.field(QStringLiteral("txt") + c.name, {x, 0, c.width, RowHeight}, c.column)
                        .border()
                        .noWrap()
                        .format(c.format);
        // Dates and numbers are centred, while plain text keeps the default alignment.
        if (c.format.kind != FieldFormat::Kind::Plain)
            cell.center();
        x += c.width;
    }
}

void sumLine(reporting::SectionBuilder &footer, const QList<Column> &columns, const QStringList &summed,
             const QString &countedWhen)
{
    double x = 0;
    bool labelled = false;
    for (const Column &c : columns) {
        // Matching is on the column read, not on the cell name: side costs read from MablaghChek
        // are summed only if that name is in the list.
        if (summed.contains(c.column)) {
            // The caption fills the space before the first summed column, 4200 wide for the duties
            // (3000 + 1200). If the very first column is summed there is no room, and the caption
            // is left out altogether.
            if (!labelled && x > 0)
                footer.label(QStringLiteral("lblSum"), {0, 0, x, RowHeight}, QStringLiteral("مجموع")).bold();
            labelled = true;
            footer.field(QStringLiteral("txtSum") + c.name, {x, 0, c.width, RowHeight}, c.column)
                .sum(countedWhen)
                .border()
                .center()
                .format(FieldFormat::numberField());
        }
        // Columns without a sum advance the position too, otherwise later sums would slide left of
        // their cells.
        x += c.width;
    }
}

QList<Column> costColumns(const QString &amountColumn)
{
    // The cell name stays Mablagh whichever column supplies the amount, so the layout is the same
    // for both sources.
    return {{QStringLiteral("Sharh"), QStringLiteral("نوع هزينه"), QStringLiteral("Sharh"), 2000},
            {QStringLiteral("HazineDate"), QStringLiteral("تاريخ"), QStringLiteral("HazineDate"), 1100,
             FieldFormat::jalaliDate()},
            {QStringLiteral("NahvehPardakht"), QStringLiteral("نحوه پرداخت"), QStringLiteral("NahvehPardakht"), 1100},
            {QStringLiteral("ChekDate"), QStringLiteral("تاريخ چك"), QStringLiteral("ChekDate"), 1100,
             FieldFormat::jalaliDate()},
            {QStringLiteral("ShomarehCheque"), QStringLiteral("شماره چك"), QStringLiteral("ShomarehCheque"), 1300},
            {QStringLiteral("Mablagh"), QStringLiteral("مبلغ"), amountColumn, 1500, FieldFormat::numberField()},
            {QStringLiteral("Tozih"), QStringLiteral("توضيحات"), QStringLiteral("Tozih"), 2600}};
}

QList<Column> dutyColumns()
{
    return {{QStringLiteral("NoeAvarez"), QStringLiteral("نوع عوارض"), QStringLiteral("NoeAvarez"), 3000},
            {QStringLiteral("Darsad"), QStringLiteral("درصد عوارض"), QStringLiteral("Darsad"), 1200,
             FieldFormat::numberField()},
            {QStringLiteral("MablaghAvarez"), QStringLiteral("مبلغ عوارض"), QStringLiteral("MablaghAvarez"), 2000,
             FieldFormat::numberField()}};
}

reporting::Layout invoiceTable(const QString &name, const QList<Column> &columns, const QString &rowKey,
                               const QStringList &summed)
{
    reporting::LayoutBuilder b(name);
    sheet(b, 400);
    const double width = b.printWidth();
    auto page = b.pageHeader(450);
    page.label(QStringLiteral("lblTitle"), {(width - 3000) / 2, 0, 3000, 400}, QStringLiteral("فاكتور"))
        .center()
        .bold()
        .size(13);
    page.label(QStringLiteral("lblPage"), {0, 0, 700, RowHeight}, QStringLiteral(":صفحه")).bold();
    page.pageNumber(QStringLiteral("txtPageNo"), {700, 0, 700, RowHeight});
    // The headings and sums belong to the invoice's group, so they repeat for each invoice instead
    // of covering the whole report.
    auto invoice = b.group(QStringLiteral("FactorSN"));
    // The fields use 1520, so the headings start at 1620 and the header is 1950 high, with the
    // first row right beneath.
    const double y = invoiceFields(invoice.header, width) + 100;
    invoice.header.height(y + RowHeight);
    auto detail = b.detail(RowHeight);
    table(invoice.header, y, detail, columns);
    // The handler runs after this function has returned, so it holds its own copy of rowKey. It
    // hides only the row; the headings and the sum line still print.
    detail.onFormat([rowKey](reporting::Band &band) { band.visible = !band.value(rowKey).isNull(); });
    invoice.footer.height(RowHeight + 60);
    sumLine(invoice.footer, columns, summed);
    return b.build();
}

} // namespace invoices::drilldown
