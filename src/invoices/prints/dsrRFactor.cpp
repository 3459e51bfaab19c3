// dsrRFactor "ليست فاكتورها": the invoices a supplier issued or holds the
// economic code of, opened from the supplier list; a click on an invoice
// number opens that invoice (dsrRFactorHead).

#include "invoices/prints/dsrRFactorChain.h"
#include "invoices/prints/dsrRFactorParts.h"

#include "db/Procedures.h"
#include "reports/DrillDown.h"
#include "reports/ReportWindow.h"

namespace invoices::drilldown {

using reporting::FieldFormat;

namespace {
const QString kTitle = QStringLiteral("ليست فاكتورها");
}

QString invoicesOfSupplierSql()
{
    // Both placeholders take the same supplier key. An invoice that matches on both sides still
    // comes once, because a single OR condition selects it. FactorSN settles the order of invoices
    // dated the same day.
    return QStringLiteral("SELECT * FROM vw_Factor_R02 WHERE SaderKonandehID = ? OR TahvilGirandehID = ?"
                          " ORDER BY Date, FactorSN");
}

reporting::Layout dsrRFactor(const reports::ReportContext &)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrRFactor"));
    sheet(b, 100);
    const double width = b.printWidth();
    // The widths add up to 11700 twips, just inside the 11707 that the 11907 sheet leaves between
    // margins of 100, so widening one column means narrowing another.
    const QList<Column> columns{
        {QStringLiteral("FactorNo"), QStringLiteral("شماره فاكتور"), QStringLiteral("FactorNo"), 1400},
        {QStringLiteral("NoeFactor"), QStringLiteral("نوع فاكتور"), QStringLiteral("NoeFactor"), 1500},
        {QStringLiteral("SaderKonandeh"), QStringLiteral("صادر كننده"), QStringLiteral("SaderKonandeh"), 2250},
        {QStringLiteral("SaderKonandehCode"), QStringLiteral("صادر كننده كد اقتصادي"),
         QStringLiteral("SaderKonandehCode"), 2250},
        {QStringLiteral("Date"), QStringLiteral("تاريخ"), QStringLiteral("Date"), 1100, FieldFormat::jalaliDate()},
        {QStringLiteral("JameKol"), QStringLiteral("جمع كل رديف"), QStringLiteral("JameKol"), 1100,
         FieldFormat::numberField()},
        {QStringLiteral("Takhfif"), QStringLiteral("تخفيف"), QStringLiteral("Takhfif"), 950,
         FieldFormat::numberField()},
        {QStringLiteral("Mablagh"), QStringLiteral("مبلغ نهايي"), QStringLiteral("Mablagh"), 1150,
         FieldFormat::numberField()}};

    // The height is 1190: the column headings start at 860 and take the last 330, which puts them
    // directly above the first row.
    auto page = b.pageHeader(3 * RowHeight + 200);
    page.label(QStringLiteral("lblTitle"), {(width - 4000) / 2, 0, 4000, 400}, kTitle).center().bold().size(13);
    page.label(QStringLiteral("lblPage"), {0, 0, 700, RowHeight}, QStringLiteral(":صفحه")).bold();
    page.pageNumber(QStringLiteral("txtPageNo"), {700, 0, 700, RowHeight});
    page.label(QStringLiteral("lblHeading"), {0, 450, 2000, RowHeight}, QStringLiteral("فاكتورهاي مربوط به")).bold();
    // Left empty here. setSupplierHeading finds this label by its name once the supplier is known,
    // so the two names must stay equal.
    page.label(QStringLiteral("txtPeymankar"), {2000, 450, 6000, RowHeight}, QString()).bold();
    auto detail = b.detail(RowHeight);
    table(page, 2 * RowHeight + 200, detail, columns);

    auto footer = b.reportFooter(RowHeight + 60);
    // A void invoice, or one in a currency, counts in no rial total.
    sumLine(footer, columns, {QStringLiteral("JameKol"), QStringLiteral("Takhfif"), QStringLiteral("Mablagh")},
            QStringLiteral("Counted"));

    reporting::Layout layout = b.build();
    // The cell shows FactorNo but the link carries FactorSN, the key that invoiceSql filters by.
    layout.setLink(u"txtFactorNo", QStringLiteral("FactorSN"));
    layout.onLink = reports::opensDrillDown(QStringLiteral("dsrRFactorHead"));
    return layout;
}

void setSupplierHeading(reporting::Layout &layout, const QString &name)
{
    layout.setText(u"txtPeymankar", name);
}

namespace {

// Registration happens while this constant is initialised. kTitle must stay defined above it,
// since objects of one source file are initialised in the order of their definitions.
const bool registered = reports::ReportRegistry::instance().addDrillDown(
    {QStringLiteral("dsrRFactor"), dsrRFactor, invoicesOfSupplierSql(), kTitle,
     [](reports::ReportWindow &window, const Key &supplier) {
         // The rows carry no heading for the supplier, so its name is fetched by the key that
         // opened the report. If the call fails the heading stays blank and the report is still
         // shown.
         const db::ProcedureResult name =
             db::Procedures::call(*window.DataControl1.connection, QStringLiteral("_sp_Get_Peymankar_Name"),
                                  {{QStringLiteral("PeymankarSN"), QVariant::fromValue(supplier)}});
         setSupplierHeading(window.layout(), name.ok ? name.output(u"Name").toString() : QString());
     }});

} // namespace

} // namespace invoices::drilldown
