/*
 * Compares invoiced quantities with received ones, for a range of goods and of suppliers. The
 * constructor builds two paired ranges and the choice between differing lines and all lines.
 * composeQuery() reads them into a ReceiptDifferencesFilter, together with the base's dates and
 * the unit in gKelvandarSN, and returns the query made from it. No state is kept between runs:
 * each query is built from the controls as they stand.
 */
#include "invoices/reports/frmVMoghaieratFactorResid.h"

#include "framework/Globals.h"
#include "invoices/ReceiptComparisonReports.h"
#include "invoices/reports/frmReportFilters.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVMoghaieratFactorResid");
    d.caption = QStringLiteral("گزارش مغايرت بين فاكتور و رسيد ");
    d.helpPage = QStringLiteral("Html\\Re Moghayerat between Factor Resid.htm");
    d.dateCaption = QStringLiteral("تاريخ فاكتور");
    // Eleven entries, the first one empty because of the leading separator, so the three
    // quantities are entries 8 to 10.
    d.columnCaptions = QStringLiteral("|نوع فاكتور|شماره فاكتور|تاريخ فاكتور|صادركننده|كد كالا|شرح كالا| واحد | مقدار فاكتور|مجموع رسيد|مقدار مغايرت ")
                           .split(u'|');
    d.chooserName = QStringLiteral("frmVMoghaieratFactorResid");
    return d;
}

} // namespace

frmVMoghaieratFactorResid::frmVMoghaieratFactorResid(QWidget *parent) : QueryScreen(reportDesign(), parent)
{
    invoices::reports::goodsBoxes(this, &dbcFKala, &dbcTKala);
    // The supplier bounds are key ranges: the lists go in key order.
    dbcFPeymankar = invoices::reports::supplierBox(this, QStringLiteral("dbcFPeymankar"), QStringLiteral("PeymankarSN"),
                                                   QStringLiteral("PeymankarSN"));
    dbcTPeymankar = invoices::reports::supplierBox(this, QStringLiteral("dbcTPeymankar"), QStringLiteral("PeymankarSN"),
                                                   QStringLiteral("PeymankarSN"));
    // Comes after both boxes are made, since it ties the lower bound to the upper one.
    queryfilters::pairRange(dbcFPeymankar, dbcTPeymankar);
    optOpenDarkhast = reportparts::option(QStringLiteral("optOpenDarkhast"), QStringLiteral("اطلاعات مغاير"));
    optAllDarkhast = reportparts::option(QStringLiteral("optAllDarkhast"), QStringLiteral("کليه اطلاعات"));
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral(" كالا"), dbcFKala, dbcTKala));
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral("پيمانکار"), dbcFPeymankar, dbcTPeymankar));
    filterPanel()->addWidget(reportparts::optionFrame(this, QStringLiteral("تفکيک"), optOpenDarkhast, optAllDarkhast, false));
}

frmVMoghaieratFactorResid::~frmVMoghaieratFactorResid()
{
    // The boxes are unbound while they still exist, as child widgets are deleted after this body.
    reportparts::unbind({dbcFKala, dbcTKala, dbcFPeymankar, dbcTPeymankar});
}

// Has no refusal of its own and returns what receiptDifferencesQuery() makes of the filter,
// whatever is chosen.
std::optional<db::ReportQuery> frmVMoghaieratFactorResid::composeQuery()
{
    invoices::reports::ReceiptDifferencesFilter f;
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    // Goods bounds are codes and go in as text, where an invalid value becomes an empty string;
    // the supplier bounds below are keys and need a test instead.
    f.fromGoodsCode = queryfilters::listedValue(dbcFKala).toString();
    f.toGoodsCode = queryfilters::listedValue(dbcTKala).toString();
    // Each supplier bound is set on its own. With only the lower box chosen, fromSupplier gets a
    // key and toSupplier keeps its default, so the filter can carry a range open at one end.
    if (const QVariant v = queryfilters::listedValue(dbcFPeymankar); v.isValid())
        f.fromSupplier = Key::fromVariant(v);
    if (const QVariant v = queryfilters::listedValue(dbcTPeymankar); v.isValid())
        f.toSupplier = Key::fromVariant(v);
    // True only for "اطلاعات مغاير"; with the other option, or none checked, the filter does not
    // ask for differences alone.
    f.differencesOnly = optOpenDarkhast->isChecked();
    return invoices::reports::receiptDifferencesQuery(f);
}

KEL_REGISTER_SCREEN(frmVMoghaieratFactorResid);
