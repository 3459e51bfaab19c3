// dsrRFactorHead: one invoice with its lines (dsrSRFactorDetail), duties
// (dsrSRFactorAvarez) and side costs (dsrSRFactorHazineh). A click on a
// line opens the invoice's side costs (dsrRFactorHazineh), a click on a
// side cost its duties (dsrRFactorAvarez).

#include "invoices/prints/dsrRFactorChain.h"
#include "invoices/prints/dsrRFactorParts.h"

#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "reports/DrillDown.h"
#include "requests/prints/dsrDarkhastParts.h"

namespace invoices::drilldown {

using reporting::FieldFormat;
using reporting::LayoutBuilder;
using reporting::SectionBuilder;

QString invoiceSql()
{
    // The report's own query knows the invoice key as FactorSN, while the three table queries
    // below filter by FactorID. The sub-reports bridge the two by binding this row's FactorSN to
    // their placeholder.
    return QStringLiteral("SELECT * FROM vw_Factor_R03 WHERE FactorSN = ?");
}
QString linesSql()
{
    // The second sort key keeps records that share a FactorHaSN together and in a fixed order.
    return QStringLiteral("SELECT * FROM vw_FactorHa_R02 WHERE FactorID = ? ORDER BY FactorHaSN, FactorHaAmaliatSN");
}
QString dutiesSql()
{
    return QStringLiteral("SELECT * FROM vw_AvarezFactor_R02 WHERE FactorID = ? ORDER BY AvarezeFactorSN");
}
QString costsSql()
{
    return QStringLiteral("SELECT * FROM vw_HazinehFactor_R02 WHERE FactorID = ? ORDER BY HazinehFactorSN");
}

namespace {

// A table of the invoice under its title, with the sums of `summed`.
reporting::Layout subTable(LayoutBuilder &b, const QString &title, const QList<Column> &columns,
                           const QStringList &summed)
{
    // The margins of 400 leave 11107 twips, and the widest column lists passed in take 10700.
    sheet(b, 400);
    // The title fills the first 330 and the headings run from 380 to 710, the full height of the
    // band. As a report header it prints once per table, not per row.
    auto heads = b.reportHeader(2 * RowHeight + 50);
    heads.label(QStringLiteral("lblTitle"), {0, 0, 3000, RowHeight}, title).bold();
    auto detail = b.detail(RowHeight);
    table(heads, RowHeight + 50, detail, columns);
    auto footer = b.reportFooter(RowHeight + 60);
    sumLine(footer, columns, summed);
    return b.build();
}

} // namespace

reporting::Layout dsrSRFactorDetail()
{
    LayoutBuilder b(QStringLiteral("dsrSRFactorDetail"));
    const QList<Column> columns{
        {QStringLiteral("KalaCode"), QStringLiteral("كد كالا"), QStringLiteral("KalaCode"), 1300},
        {QStringLiteral("Kala"), QStringLiteral("كالا"), QStringLiteral("Kala"), 3000},
        {QStringLiteral("NoeAmaliat"), QStringLiteral("بابت"), QStringLiteral("NoeAmaliat"), 1500},
        {QStringLiteral("SefareshNo"), QStringLiteral("طبق سفارش"), QStringLiteral("SefareshNo"), 1200},
        {QStringLiteral("Vahed"), QStringLiteral("واحد سنجش"), QStringLiteral("Vahed"), 1000},
        {QStringLiteral("Tedad"), QStringLiteral("تعداد"), QStringLiteral("Tedad"), 1000, FieldFormat::numberField()},
        {QStringLiteral("Gheymat"), QStringLiteral("مبلغ رديف"), QStringLiteral("Gheymat"), 1700,
         FieldFormat::numberField()}};
    // Tedad is the first summed column and starts at 8000, so the sum caption spans the five
    // columns before it.
    reporting::Layout layout =
        subTable(b, QStringLiteral("رديفهاي فاكتور"), columns, {QStringLiteral("Tedad"), QStringLiteral("Gheymat")});
    // The link carries the invoice's key, not the line's, so a click on any line of an invoice
    // opens the same list of side costs.
    layout.setLink(u"txtKalaCode", QStringLiteral("FactorID"));
    layout.onLink = reports::opensDrillDown(QStringLiteral("dsrRFactorHazineh"));
    return layout;
}

reporting::Layout dsrSRFactorHazineh()
{
    LayoutBuilder b(QStringLiteral("dsrSRFactorHazineh"));
    // This view gives the amount as Mablagh, whereas dsrRFactorHazineh reads MablaghChek through
    // the same column list.
    reporting::Layout layout = subTable(b, QStringLiteral("هزينه هاي فاكتور"), costColumns(QStringLiteral("Mablagh")),
                                        {QStringLiteral("Mablagh")});
    // The first column carries the link, again with the invoice's key, so each cost row leads to
    // the duties of the whole invoice.
    layout.setLink(u"txtSharh", QStringLiteral("FactorID"));
    layout.onLink = reports::opensDrillDown(QStringLiteral("dsrRFactorAvarez"));
    return layout;
}

reporting::Layout dsrSRFactorAvarez()
{
    LayoutBuilder b(QStringLiteral("dsrSRFactorAvarez"));
    return subTable(b, QStringLiteral("عوارض فاكتور"), dutyColumns(), {QStringLiteral("MablaghAvarez")});
}

reporting::Layout dsrRFactorHead(const reports::ReportContext &context)
{
    LayoutBuilder b(QStringLiteral("dsrRFactorHead"));
    sheet(b, 100);
    const double width = b.printWidth();

    auto page = b.pageHeader(2 * RowHeight + 500);
    // The caption is a placeholder. The label is handed by name to readPreferenceLabel once the
    // layout is built.
    page.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 0, 7000, 450}, QStringLiteral("نام شركت"))
        .size(13)
        .bold()
        .center();
    page.label(QStringLiteral("lblPage"), {0, 0, 700, RowHeight}, QStringLiteral(":صفحه")).bold();
    page.pageNumber(QStringLiteral("txtPageNo"), {700, 0, 700, RowHeight});
    const double y = 500;
    page.label(QStringLiteral("lblUser"), {0, y, 1200, RowHeight}, QStringLiteral("گزارش گيرنده")).bold();
    page.label(QStringLiteral("txtUser"), {1200, y, 3000, RowHeight}, context.userName);
    page.label(QStringLiteral("lblDate"), {4400, y, 1000, RowHeight}, QStringLiteral("تاريخ تهيه")).bold();
    page.label(QStringLiteral("txtDate"), {5400, y, 1400, RowHeight}, QString()).leftToRight();
    page.label(QStringLiteral("lblTime"), {7000, y, 1000, RowHeight}, QStringLiteral("ساعت تهيه")).bold();
    page.label(QStringLiteral("txtTime"), {8000, y, 1000, RowHeight}, QString()).leftToRight();
    // The date and time labels are created empty and filled when the band is formatted. Both come
    // from one reading of the clock, so they cannot fall on different sides of midnight.
    page.onFormat([](reporting::Band &band) {
        const QDateTime now = os::Clock::now();
        band.item(u"txtDate").text = mdlTemplate::ShamsiDate(now.date(), 2);
        band.item(u"txtTime").text = now.toString(QStringLiteral("HH:mm"));
    });

    auto invoice = b.group(QStringLiteral("FactorSN"));
    // The fields are placed first because invoiceFields returns the height they used: 1520, which
    // makes the band 1620 with its gap.
    invoice.header.height(invoiceFields(invoice.header, width) + 100);

    // Each table in a band of its own (a band lays its sub-reports side by
    // side): the lines in a second header of the invoice, the duties in its
    // detail, the side costs in the second header's footer.
    const auto tableIn = [width](SectionBuilder &s, const QString &name, std::function<reporting::Layout()> layout,
                                 const QString &sql) {
        s.height(RowHeight + 100);
        s.subReport(name, {0, 50, width, RowHeight}, std::move(layout), sql, {QStringLiteral("FactorSN")});
    };
    // Grouping again on the same column starts and ends together with the outer group. Its header
    // therefore follows the invoice fields and its footer follows the detail, which gives the
    // order lines, duties, side costs.
    auto tables = b.group(QStringLiteral("FactorSN"));
    tableIn(tables.header, QStringLiteral("SRFactorDetail"), dsrSRFactorDetail, linesSql());
    // A detail band prints once per record, so the duties table appears once only as long as
    // invoiceSql returns a single row for the invoice.
    auto detail = b.detail();
    tableIn(detail, QStringLiteral("SRFactorAvarez"), dsrSRFactorAvarez, dutiesSql());
    tableIn(tables.footer, QStringLiteral("SRFactorHazineh"), dsrSRFactorHazineh, costsSql());

    // The layout has to be built before the company label can be set, since the helper works on
    // the finished layout and not on the builder.
    reporting::Layout layout = b.build();
    requests::darkhastprint::readPreferenceLabel(layout, context.database, u"lblCompany",
                                                 QStringLiteral("ReportCompName"));
    return layout;
}

namespace {

// dsrRFactor opens this report by the name given here, so a change must be made in both places.
const bool registered = reports::ReportRegistry::instance().addDrillDown(
    {QStringLiteral("dsrRFactorHead"), dsrRFactorHead, invoiceSql(), QStringLiteral("فاكتور")});

} // namespace

} // namespace invoices::drilldown
