/*
 * Builds the layouts of three invoice lists from shared helpers for the page heading, the title,
 * the formats and the sum rows. Each function computes its column widths from the print width,
 * places the bands, and then registers handlers that fill in texts when a band is formatted. The
 * helpers that change controls look them up by name, so they must run after fieldRow has created
 * those controls. Sum cells are placed by explicit x positions that repeat the column widths, so a
 * changed width or column order must be followed there too. In RptFactors the detail and page
 * footer handlers also share the amounts of the rows, from which the page sums are made.
 */
#include "invoices/prints/rptInvoiceLists.h"

#include "db/Decimal.h"
#include "platform/reporting/Band.h"
#include "platform/reporting/FieldFormat.h"
#include "platform/reporting/LayoutBuilder.h"

#include <QHash>
#include <memory>
#include <optional>

namespace invoices::reports {

namespace {

using reporting::FieldFormat;
using reporting::LayoutBuilder;
using reporting::SectionBuilder;

constexpr double Row = 300, No = 500;

const FieldFormat kMoney = FieldFormat::number(QStringLiteral("#,##0"));

// The heading every list shares: the fiscal year and the caption, the title
// line, the user, the time of printing and the page number.
SectionBuilder heading(LayoutBuilder &b, const InvoiceListPrint &print, bool printedAt, const QString &pageText,
                       double height)
{
    const double width = b.printWidth();
    // The heading's own lines end at 750 + 350 = 1100. A caller passes 1150 when its captions
    // stand in a group header, and 1500 when it adds a caption row to the page header itself.
    auto page = b.pageHeader(height);
    // rptcap and fyear stay empty here and are filled by name when the window is prepared, so
    // those two names must be kept.
    page.label(QStringLiteral("rptcap"), {(width - 6000) / 2, 0, 6000, 350}, QString()).bold().center();
    page.label(QStringLiteral("fyear"), {width - 3500, 0, 3500, 350}, QString());
    page.label(QStringLiteral("lblTitle"), {(width - 8000) / 2, 350, 8000, 400}, QString()).bold().size(12).center();
    // The user takes the last 4500 of the width and the time of printing runs from width - 9000 to
    // width - 5000, which leaves 500 between them.
    page.label(QStringLiteral("lblUser"), {width - 4500, 750, 4500, 350},
               QStringLiteral("گزارش گيرنده : ") + print.user);
    if (printedAt)
        page.label(QStringLiteral("LBLREportDate"), {width - 9000, 750, 4000, 350},
                   QStringLiteral("تهيه : ") + print.printed);
    page.pageNumber(QStringLiteral("pagel"), {0, 750, 2000, 350}, pageText);
    return page;
}

// The title names the warehouse or store of the row when only one was asked.
void titleFrom(SectionBuilder &page, const InvoiceListPrint &print, const QString &all, const QString &one,
               const QString &column)
{
    // The handler runs after this function has returned, so it captures copies of the texts and of
    // the flag rather than the references. The single-place text ends in a space because the name
    // is appended directly to it.
    page.onFormat([all, one, column, allPlaces = print.allPlaces](reporting::Band &band) {
        band.item(u"lblTitle").text = allPlaces ? all : one + band.text(column);
    });
}

// The running row number of the detail band, not restarting per group.
void numberRows(SectionBuilder &detail)
{
    // fieldRow made this control as a field without a column. As a label it carries the text that
    // the detail handler writes, so each list that calls this also sets txtRadif in its handler.
    detail.section().control(u"txtRadif")->kind = reporting::ControlKind::Label;
}

// Rows count from 0, so the first row prints 1. The count goes through group boundaries: if one
// group ends at number 12, the next begins at 13.
QString rowNumber(const reporting::Band &band)
{
    return QString::number(band.row() + 1);
}

// Every name must already exist in the section, since the control found is used directly; call
// this after fieldRow.
void money(SectionBuilder &s, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *name : names)
        s.section().control(name)->format = kMoney;
}

// Has the same precondition as money: the named controls must have been placed before.
void dates(SectionBuilder &s, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *name : names)
        s.section().control(name)->format = FieldFormat::jalaliDate();
}

// A row's amounts count in the sums while its invoice is not void.
const QString kCounted = QStringLiteral("Counted");

// Sums under the columns `cells` (name, x, width, column), captioned at
// `captionX`.
void sums(SectionBuilder &s, const QString &prefix, const QString &caption, double captionX, double captionWidth,
          const QList<std::tuple<QString, double, double>> &cells)
{
    s.label(prefix + QStringLiteral("Caption"), {captionX, 0, captionWidth, Row}, caption).bold().border();
    // The prefix keeps control names apart when several sum rows use the same columns, as with
    // sumPrice and totalPrice in RPTFactorview. Each cell sums its own column and takes kCounted
    // as the condition for a row to count.
    for (const auto &[column, x, width] : cells)
        s.field(prefix + column, {x, 0, width, Row}, column).sum(kCounted).border().format(kMoney);
}

} // namespace

reporting::Layout RptFactor(const InvoiceListPrint &print)
{
    LayoutBuilder b(QStringLiteral("RptFactor"));
    b.paper(1).margins(400).fontSize(8);
    const double width = b.printWidth();
    constexpr double Shomareh = 1000, Date = 900, FactorNo = 1100, Code = 1000, Money = 1400;
    // The supplier's name takes what the other columns leave. They need 8200 together, so a print
    // width of 11000 gives it 2800; widening any of them narrows the name.
    const double Sharh = width - No - Shomareh - 2 * Date - FactorNo - Code - 2 * Money;

    auto page = heading(b, print, true, QStringLiteral("{page} صفحه "), 1150);
    titleFrom(page, print, QStringLiteral("گزارش مقايسه فاكتور با رسيد انبارها"),
              QStringLiteral("گزارش مقايسه فاكتور با رسيد انبار "), QStringLiteral("dsc"));

    // The header is two rows high, for the line with the warehouse's name and for the column
    // captions at y = Row. The footer's single row takes the sums.
    auto warehouse = b.group(QStringLiteral("AnbarId"), 2 * Row, Row);
    warehouse.header.label(QStringLiteral("lblAnbar"), {width - 1200, 0, 1200, Row}, QStringLiteral(":فروشگاه")).bold();
    warehouse.header.field(QStringLiteral("txtAnbar"), {width - 6000, 0, 4800, Row}, QStringLiteral("dsc")).bold();
    warehouse.header.labelRow(0, Row, Row,
                              {{QStringLiteral("lblRadif"), No, QStringLiteral("رديف")},
                               {QStringLiteral("lblShomareh"), Shomareh, QStringLiteral("شماره رسيد")},
                               {QStringLiteral("lblMoaserDate"), Date, QStringLiteral("تاريخ رسيد")},
                               {QStringLiteral("lblFactorNo"), FactorNo, QStringLiteral("شماره فاكتور")},
                               {QStringLiteral("lblDate"), Date, QStringLiteral("تاريخ فاكتور")},
                               {QStringLiteral("lblCode"), Code, QStringLiteral("كد تامين كننده")},
                               {QStringLiteral("lblSharh"), Sharh, QStringLiteral("تامين كننده")},
                               {QStringLiteral("lblTotal"), Money, QStringLiteral("مبلغ ناخالص")},
                               {QStringLiteral("lblPrice"), Money, QStringLiteral("مبلغ پرداختي")}});

    auto detail = b.detail(Row);
    // Order and widths repeat the caption row of the group header, which is what keeps values
    // under their captions.
    detail.fieldRow(0, 0, Row,
                    {{QStringLiteral("txtRadif"), No, QString()},
                     {QStringLiteral("txtShomareh"), Shomareh, QStringLiteral("shomareh")},
                     {QStringLiteral("txtMoaserDate"), Date, QStringLiteral("moaserdate")},
                     {QStringLiteral("txtFactorNo"), FactorNo, QStringLiteral("FactorNo")},
                     {QStringLiteral("txtDate"), Date, QStringLiteral("date")},
                     {QStringLiteral("txtCode"), Code, QStringLiteral("PeymankarNo")},
                     {QStringLiteral("txtSharh"), Sharh, QStringLiteral("Sharh")},
                     {QStringLiteral("txtTotal"), Money, QStringLiteral("Totalprice")},
                     {QStringLiteral("txtPrice"), Money, QStringLiteral("Price")}});
    numberRows(detail);
    money(detail, {u"txtTotal", u"txtPrice"});
    dates(detail, {u"txtMoaserDate", u"txtDate"});
    detail.onFormat([](reporting::Band &band) { band.item(u"txtRadif").text = rowNumber(band); });

    // The last listed column sits at x 0, so Price covers 0 to 1400 and Totalprice 1400 to 2800.
    // The caption starts where they end, at 2 * Money.
    sums(warehouse.footer, QStringLiteral("sum"), QStringLiteral("مجموع"), 2 * Money, 1500,
         {{QStringLiteral("Totalprice"), Money, Money}, {QStringLiteral("Price"), 0, Money}});
    return b.build();
}

reporting::Layout RptFactors(const InvoiceListPrint &print)
{
    LayoutBuilder b(QStringLiteral("RptFactors"));
    b.paper(1).margins(300).fontSize(7);
    const double width = b.printWidth();
    constexpr double FactorNo = 800, Date = 700, Shomareh = 700, Code = 700, Money = 1000, Status = 900;
    // Store and supplier names share the remainder. The other columns take 9000, so a print width
    // of 11000 leaves 2000, split into 800 and 1200. Taking Sharh as rest - Store makes the two
    // add up exactly.
    const double rest = width - No - FactorNo - 2 * Date - Shomareh - Code - 4 * Money - Status;
    const double Store = rest * 0.4, Sharh = rest - Store;

    auto page = heading(b, print, true, QStringLiteral(" صفحه {page} از {pages}"), 1500);
    titleFrom(page, print, QStringLiteral("گزارش فاكتورهاي انبارها"), QStringLiteral("گزارش فاكتورهاي انبار "),
              QStringLiteral("dsc"));
    // The captions belong to the page header here, not to a group header as in the other two
    // lists, because the only group is optional and has no header height.
    page.labelRow(0, 1150, Row,
                  {{QStringLiteral("lblRadif"), No, QStringLiteral("رديف")},
                   {QStringLiteral("lblFactorNo"), FactorNo, QStringLiteral("شماره فاكتور")},
                   {QStringLiteral("lblDate"), Date, QStringLiteral("تاريخ فاكتور")},
                   {QStringLiteral("lblShomareh"), Shomareh, QStringLiteral("شماره رسيد")},
                   {QStringLiteral("lblStore"), Store, QStringLiteral("فروشگاه")},
                   {QStringLiteral("lblCode"), Code, QStringLiteral("كد تامين كننده")},
                   {QStringLiteral("lblSharh"), Sharh, QStringLiteral("تامين كننده")},
                   {QStringLiteral("lblTotal"), Money, QStringLiteral("مبلغ ناخالص")},
                   {QStringLiteral("lblDiscount"), Money, QStringLiteral("تخفيف")},
                   {QStringLiteral("lblVat"), Money, QStringLiteral("ماليات")},
                   {QStringLiteral("lblPrice"), Money, QStringLiteral("مبلغ پرداختي")},
                   {QStringLiteral("lblStatus"), Status, QStringLiteral("وضعيت")},
                   {QStringLiteral("lblTasvieh"), Date, QString()}});

    // Stays empty unless totals per supplier were asked for, and the same test later decides
    // whether their sums are placed. The group's header height is 0 because only its footer is
    // used.
    std::optional<LayoutBuilder::GroupBuilder> supplier;
    if (print.bySupplier)
        supplier = b.group(QStringLiteral("PeymankarNo"), 0, Row);

    auto detail = b.detail(Row);
    // Must stay in step with the caption row above, including the last column, which has a field
    // but an empty caption.
    detail.fieldRow(0, 0, Row,
                    {{QStringLiteral("txtRadif"), No, QString()},
                     {QStringLiteral("txtFactorNo"), FactorNo, QStringLiteral("FactorNo")},
                     {QStringLiteral("txtDate"), Date, QStringLiteral("date")},
                     {QStringLiteral("txtShomareh"), Shomareh, QStringLiteral("shomareh")},
                     {QStringLiteral("txtStore"), Store, QStringLiteral("dsc")},
                     {QStringLiteral("txtCode"), Code, QStringLiteral("PeymankarNo")},
                     {QStringLiteral("txtSharh"), Sharh, QStringLiteral("Sharh")},
                     {QStringLiteral("txtTotal"), Money, QStringLiteral("Totalprice")},
                     {QStringLiteral("txtDiscount"), Money, QStringLiteral("Discount")},
                     {QStringLiteral("txtVat"), Money, QStringLiteral("vat")},
                     {QStringLiteral("txtPrice"), Money, QStringLiteral("Price")},
                     {QStringLiteral("txtStatus"), Status, QStringLiteral("FactorStatus")},
                     {QStringLiteral("txtTasvieh"), Date, QStringLiteral("DateTasvieh")}});
    numberRows(detail);
    money(detail, {u"txtTotal", u"txtDiscount", u"txtVat", u"txtPrice"});
    dates(detail, {u"txtDate", u"txtTasvieh"});

    // The amounts of each row, summed by the page footer over the rows placed
    // on its page: a row formatted for a page it does not fit on moves to the
    // next one, so the footer counts up to the last row its page holds.
    struct PageSums {
        // Indexed by the row's number in the run, each entry holding that row's amounts by column
        // name.
        QList<QHash<QString, Decimal>> rows;
        // The last row already included in a page sum; -1 means none yet, so the first page starts
        // at row 0.
        int summedUpTo = -1;
    };
    // Owned by both handlers together, since they are called after this function has returned.
    auto perPage = std::make_shared<PageSums>();
    const QStringList summed{QStringLiteral("Totalprice"), QStringLiteral("Discount"), QStringLiteral("vat"),
                             QStringLiteral("Price")};
    detail.onFormat([perPage, summed](reporting::Band &band) {
        band.item(u"txtRadif").text = rowNumber(band);
        // An invoice already on a cheque request prints in red, but for its
        // number, status and settlement date.
        const bool onRequest = Decimal::fromVariantOrZero(band.value(u"DarkhastCheckSn")) > Decimal();
        // Black is set explicitly for rows not on a request, so their colour does not depend on
        // what an earlier row left in the item.
        for (reporting::BandItem &item : band.items())
            if (item.name != u"txtRadif" && item.name != u"txtStatus" && item.name != u"txtTasvieh")
                item.style.color = onRequest ? QColor(255, 0, 0) : QColor(Qt::black);
        // Without this reset a second formatting of the same layout would find summedUpTo still at
        // the last row, and its page footers would add up nothing.
        if (band.row() == 0)
            *perPage = {}; // a new run
        // The list only grows, and a row's amounts are assigned rather than added. A row formatted
        // again on the next page therefore replaces its own entry and is not counted twice.
        if (perPage->rows.size() <= band.row())
            perPage->rows.resize(band.row() + 1);
        // A row that does not count stores zeros instead of being skipped, so the index still
        // matches the row number while the page sum is unaffected.
        const bool counted = !Decimal::fromVariantOrZero(band.value(kCounted)).isZero();
        for (const QString &column : summed)
            perPage->rows[band.row()][column] = counted ? Decimal::fromVariantOrZero(band.value(column)) : Decimal();
    });

    // Settlement takes 0 to 700 and status 700 to 1600, so Price starts at 1600, vat at 2600,
    // Discount at 3600 and Totalprice at 4600. Both captions begin at 5600, right after them.
    const double moneyAt = Date + Status; // the money columns start left of status and settlement
    const QList<std::tuple<QString, double, double>> cells{{QStringLiteral("Totalprice"), moneyAt + 3 * Money, Money},
                                                           {QStringLiteral("Discount"), moneyAt + 2 * Money, Money},
                                                           {QStringLiteral("vat"), moneyAt + Money, Money},
                                                           {QStringLiteral("Price"), moneyAt, Money}};
    if (supplier)
        sums(supplier->footer, QStringLiteral("sum"), QStringLiteral("مجموع"), moneyAt + 4 * Money, 1200, cells);

    auto footer = b.pageFooter(Row);
    footer.label(QStringLiteral("lblPageSum"), {moneyAt + 4 * Money, 0, 1200, Row}, QStringLiteral("مجموع صفحه"))
        .bold()
        .border();
    // These are labels rather than summing fields because their texts come from the footer's
    // handler, which finds them by the name "page" plus the column.
    for (const auto &[column, x, w] : cells)
        footer.label(QStringLiteral("page") + column, {x, 0, w, Row}, QString()).border();
    footer.onFormat([perPage, summed](reporting::Band &band) {
        // The limit keeps the loop within the rows stored so far. With no rows at all it gives -1,
        // the loop does not run and the sums print as zero.
        const int last = qMin(band.row(), int(perPage->rows.size()) - 1);
        QHash<QString, Decimal> page;
        // Suppose row 30 was formatted but did not fit, and the page ends with row 29. The footer
        // adds rows 0 to 29 and sets the mark to 29; row 30, though already stored, is added by
        // the next footer, which starts at 30.
        for (int r = perPage->summedUpTo + 1; r <= last; ++r)
            for (const QString &column : summed)
                page[column] = page.value(column) + perPage->rows.at(r).value(column);
        // qMax keeps the mark from moving back, so rows already given to a page are not added
        // again on a later one.
        perPage->summedUpTo = qMax(perPage->summedUpTo, last);
        for (const QString &column : summed)
            band.item(QStringLiteral("page") + column).text =
                reporting::formatValue(QVariant::fromValue(page.value(column)), kMoney);
    });
    return b.build();
}

reporting::Layout RPTFactorview(const InvoiceListPrint &print)
{
    LayoutBuilder b(QStringLiteral("RPTFactorview"));
    b.paper(1).margins(400).fontSize(8);
    const double width = b.printWidth();
    constexpr double FactorNo = 1000, Date = 900, Code = 1000, Money = 1200, Status = 1300;
    // The other columns take 9500, so a print width of 11000 leaves the supplier's name 1500.
    const double Sharh = width - No - FactorNo - Date - Code - 4 * Money - Status;

    // The false leaves out the time of printing. The height needs no room for captions, because
    // they stand in each store's group header.
    auto page = heading(b, print, false, QStringLiteral(" صفحه {page} از {pages}"), 1150);
    titleFrom(page, print, QStringLiteral("گزارش فاكتورهاي کلوندار"), QStringLiteral("گزارش فاكتورهاي کلوندار "),
              QStringLiteral("Kelvandar"));

    auto store = b.group(QStringLiteral("KelvandarId"), 2 * Row, Row);
    store.header.label(QStringLiteral("lblStore"), {width - 1200, 0, 1200, Row}, QStringLiteral(":فروشگاه")).bold();
    store.header.field(QStringLiteral("txtStore"), {width - 6000, 0, 4800, Row}, QStringLiteral("Kelvandar")).bold();
    store.header.labelRow(0, Row, Row,
                          {{QStringLiteral("lblRadif"), No, QStringLiteral("رديف")},
                           {QStringLiteral("lblFactorNo"), FactorNo, QStringLiteral("شماره فاكتور")},
                           {QStringLiteral("lblDate"), Date, QStringLiteral("تاريخ فاكتور")},
                           {QStringLiteral("lblCode"), Code, QStringLiteral("كد تامين كننده")},
                           {QStringLiteral("lblPeymankar"), Sharh, QStringLiteral("تامين كننده")},
                           {QStringLiteral("lblTotal"), Money, QStringLiteral("مبلغ ناخالص")},
                           {QStringLiteral("lblDiscount"), Money, QStringLiteral("تخفيف")},
                           {QStringLiteral("lblVat"), Money, QStringLiteral("ماليات")},
                           {QStringLiteral("lblPrice"), Money, QStringLiteral("مبلغ پرداختي")},
                           {QStringLiteral("lblStatus"), Status, QStringLiteral("وضعيت فاکتور")}});

    auto detail = b.detail(Row);
    // Status is listed last and so occupies x 0 to 1300, which is why the sum cells below start at
    // Status and not at 0.
    detail.fieldRow(0, 0, Row,
                    {{QStringLiteral("txtRadif"), No, QString()},
                     {QStringLiteral("txtFactorNo"), FactorNo, QStringLiteral("FactorNo")},
                     {QStringLiteral("txtDate"), Date, QStringLiteral("date")},
                     {QStringLiteral("txtCode"), Code, QStringLiteral("PeymankarNo")},
                     {QStringLiteral("txtPeymankar"), Sharh, QStringLiteral("Peymankar")},
                     {QStringLiteral("txtTotal"), Money, QStringLiteral("Totalprice")},
                     {QStringLiteral("txtDiscount"), Money, QStringLiteral("Discount")},
                     {QStringLiteral("txtVat"), Money, QStringLiteral("vat")},
                     {QStringLiteral("txtPrice"), Money, QStringLiteral("Price")},
                     {QStringLiteral("txtStatus"), Status, QStringLiteral("Status")}});
    numberRows(detail);
    money(detail, {u"txtTotal", u"txtDiscount", u"txtVat", u"txtPrice"});
    dates(detail, {u"txtDate"});
    detail.onFormat([](reporting::Band &band) { band.item(u"txtRadif").text = rowNumber(band); });

    // Price starts at 1300, vat at 2500, Discount at 3700 and Totalprice at 4900, and the caption
    // follows at 6100. The list runs in column order but the positions fall, since later columns
    // lie nearer to x 0.
    const QList<std::tuple<QString, double, double>> cells{{QStringLiteral("Totalprice"), Status + 3 * Money, Money},
                                                           {QStringLiteral("Discount"), Status + 2 * Money, Money},
                                                           {QStringLiteral("vat"), Status + Money, Money},
                                                           {QStringLiteral("Price"), Status, Money}};
    sums(store.footer, QStringLiteral("sum"), QStringLiteral("مجموع"), Status + 4 * Money, 1200, cells);
    // Reuses the cells of the store sums, so the grand total lines up with them; only the prefix
    // and the caption differ. Being in the report footer, it covers all stores.
    auto all = b.reportFooter(Row);
    sums(all, QStringLiteral("total"), QStringLiteral("مجموع كل"), Status + 4 * Money, 1200, cells);
    return b.build();
}

} // namespace invoices::reports
