/*
 * Reports invoice lines filtered by type, goods, supplier name and way of payment. The constructor
 * builds the filter boxes, and composeQuery() reads them into an InvoiceLinesFilter and has the
 * query made for the engine of gMainConnection. On the way it stores the payment option in
 * m_layout, which picks the last caption and, through chooserName(), the name for the visible
 * columns. Both therefore follow the last composed query, not the option as it is ticked at the
 * moment.
 */
#include "invoices/reports/frmVFactors.h"

#include "framework/Globals.h"
#include "invoices/InvoiceLinesReport.h"
#include "invoices/reports/frmReportFilters.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

// The captions of layout 0 (petty cash) and 1 (the others).
QStringList captions(int layout)
{
    // The three leading separators give empty entries 0 to 2, so "نوع فاكتور " is entry 3 and the
    // caption that depends on the layout is entry 18, the last. The parentheses matter: the last
    // caption is joined on before the split.
    return (QStringLiteral("|||نوع فاكتور |شماره فاكتور|تاريخ فاكتور|تاريخ ثبت فاکتور|پيمانكار|ص كد اقتصادي|شماره قرارداد"
                           "|مبلغ كل فاكتور|كد كالا|شرح كالا|تعداد|واحد|نوع عمليات|قيمت كل|نرخ واحد به ريال|")
            + (layout == 0 ? QStringLiteral("شماره تنخواه") : QStringLiteral("شماره درخواست چك")))
        .split(u'|');
}

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVFactors");
    d.caption = QStringLiteral("گزارش فاکتورها");
    d.helpPage = QStringLiteral("Html\\Re Factorha.htm");
    d.dateCaption = QStringLiteral("تاريخ فاکتور");
    // Layout 1 matches the initial value of m_layout. No chooserName is set in this design because
    // the name varies with the layout and comes from the override below.
    d.columnCaptions = captions(1);
    // These four are named among the merged columns too, so a renamed key has to change in both
    // lists.
    d.hiddenColumns = {QStringLiteral("NoeFactorID"), QStringLiteral("FactorSN"), QStringLiteral("GharardadNO"),
                       QStringLiteral("Peymankar_Coder")};
    // An invoice's header data span its lines.
    d.mergedColumns = {QStringLiteral("NoeFactorID"), QStringLiteral("FactorSN"),   QStringLiteral("NoeFactor"),
                       QStringLiteral("FactorNO"),    QStringLiteral("Date"),       QStringLiteral("DateDabt"),
                       QStringLiteral("Peymankar"),   QStringLiteral("Peymankar_Coder"), QStringLiteral("GharardadNO"),
                       QStringLiteral("Mablagh")};
    d.keepViewerFont = true;
    return d;
}

} // namespace

frmVFactors::frmVFactors(QWidget *parent) : QueryScreen(reportDesign(), parent)
{
    using invoices::reports::supplierBox;
    invoices::reports::goodsBoxes(this, &dbcFKala, &dbcTKala);
    // The supplier bounds compare names.
    dbcFPeymankar = supplierBox(this, QStringLiteral("dbcFPeymankar"), QStringLiteral("Sharh"), QStringLiteral("Sharh"));
    dbcTPeymankar = supplierBox(this, QStringLiteral("dbcTPeymankar"), QStringLiteral("Sharh"), QStringLiteral("Sharh"));
    // Needs both boxes, so it comes after the second one is made.
    queryfilters::pairRange(dbcFPeymankar, dbcTPeymankar);
    optTankhah = reportparts::option(QStringLiteral("optTankhah"), QStringLiteral("تنخواه دار"));
    optNotTankhah = reportparts::option(QStringLiteral("optNotTankhah"), QStringLiteral("غير تنخواه"));

    filterPanel()->addWidget(invoices::reports::invoiceTypesPanel(this, &lstAnbar));
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral("کالا"), dbcFKala, dbcTKala));
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral("پيمانکار"), dbcFPeymankar, dbcTPeymankar));
    filterPanel()->addWidget(
        reportparts::optionFrame(this, QStringLiteral("محل پرداخت فاكتور"), optTankhah, optNotTankhah, false));
}

frmVFactors::~frmVFactors()
{
    // Runs while the four boxes still exist; Qt deletes them after this body.
    reportparts::unbind({dbcFKala, dbcTKala, dbcFPeymankar, dbcTPeymankar});
}

QString frmVFactors::chooserName() const
{
    // Each doubled backslash is a single one in the text, so "\\0" is a backslash and the digit 0,
    // not a null character. With m_layout 1 the result ends in \0\1.
    return QStringLiteral("frmVFactors\\0\\%1").arg(m_layout);
}

std::optional<db::ReportQuery> frmVFactors::composeQuery()
{
    // The engine is asked of the connection at the end, so this has to come first. Returning here
    // also leaves m_layout and the captions as the last query set them.
    if (!gMainConnection)
        return std::nullopt;
    invoices::reports::InvoiceLinesFilter f;
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    invoices::reports::readTypesAndGoods(f, lstAnbar, dbcFKala, dbcTKala);
    // The bounds are compared as names, so they are passed as text, not as keys; an invalid value
    // becomes an empty string.
    f.fromSupplierName = queryfilters::listedValue(dbcFPeymankar).toString();
    f.toSupplierName = queryfilters::listedValue(dbcTPeymankar).toString();
    f.pettyCash = optTankhah->isChecked();
    // The layout, the captions and the filter all come from the one reading of the option in
    // f.pettyCash, so the last column's heading agrees with the data queried. Anything but "تنخواه
    // دار" counts as layout 1.
    m_layout = f.pettyCash ? 0 : 1;
    setColumnCaptions(captions(m_layout));
    return invoices::reports::invoiceLinesQuery(gMainConnection->db().engine(), f);
}

KEL_REGISTER_SCREEN(frmVFactors);
