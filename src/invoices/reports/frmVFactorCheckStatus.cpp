/*
 * Gathers request dates, invoice dates, a cheque status and a "without cheque" mark, and turns
 * them into one report query. The constructor gives QueryScreen a fixed design and adds its own
 * controls to the filter panel. composeQuery() copies their state into a ChequeStatusFilter, has
 * it checked, and returns the query or nothing; formatGridMore() then sets the number formats of
 * the grid. The request range is this screen's own m_requestDates, while the invoice range belongs
 * to the base and is read through FromDate() and ToDate().
 */
#include "invoices/reports/frmVFactorCheckStatus.h"

#include "invoices/ChequeStatusReport.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVFactorCheckStatus");
    d.caption = QStringLiteral("گزارش پيگيري فاكتورهايي كه براي آنها درخواست چك در خزانه داري شده");
    d.helpPage = QStringLiteral("Html\\Re Darkhast Chek Factor.htm");
    d.dateCaption = QStringLiteral("تاريخ فاكتور");
    // The leading separator makes entry 0 empty, so the captions shown run from entry 1 to 16.
    // Adding or moving a caption shifts those after it.
    d.columnCaptions = QStringLiteral("|شماره درخواست چك|تاريخ نياز چك|تاريخ فاكتور|شماره فاكتور|پيمانكار|مبلغ درخواستي|بابت"
                                      "|مرحله جاري|محل جاري|دليل ابطال|مشخصات چك|تاريخ چك|مبلغ چك|وضعيت چك|در وجه|شماره چك")
                           .split(u'|');
    // Columns are named by their key in the query, not by caption, so renaming one in the query
    // needs the same change here and in formatGridMore().
    d.mergedColumns = {QStringLiteral("OrderNo"), QStringLiteral("NiazDate"), QStringLiteral("FactorDate")};
    d.chooserName = QStringLiteral("frmVFactorCheckStatus");
    // The report formats its grid itself.
    d.gridSettings = false;
    return d;
}

} // namespace

frmVFactorCheckStatus::frmVFactorCheckStatus(QWidget *parent) : QueryScreen(reportDesign(), parent)
{
    // The invoice dates stay empty until the user fills them.
    FDateCtrl->SetValue(QString());
    TDateCtrl->SetValue(QString());

    // The public pointers set below point at the controls inside m_requestDates; they are
    // shortcuts, not a second pair of fields.
    m_requestDates = addDateRange(QStringLiteral("تاريخ درخواست چك"), QStringLiteral("txtFDate1"),
                                  QStringLiteral("txtTDate1"), true);
    txtFDate1 = m_requestDates.from;
    txtTDate1 = m_requestDates.to;
    FDate1Ctrl = m_requestDates.fromCtrl;
    TDate1Ctrl = m_requestDates.toCtrl;
    optCheck = reportparts::option(QStringLiteral("optCheck"), QStringLiteral("تاريخ چك"));
    optTaeedDate = reportparts::option(QStringLiteral("optTaeedDate"), QStringLiteral("تاريخ تاييد "));
    optNiazDate = reportparts::option(QStringLiteral("optNiazDate"), QStringLiteral("تاريخ نياز "));
    // Agrees with the fallback in composeQuery(), which takes the cheque date when neither of the
    // other two options is checked.
    optCheck->setChecked(true);
    // The date the range applies to, in the same frame.
    for (QRadioButton *o : {optCheck, optTaeedDate, optNiazDate})
        m_requestDates.frame->layout()->addWidget(o);

    dbcCheckStatus = reportparts::rangeBox(this, QStringLiteral("dbcCheckStatus"),
                                           QStringLiteral("SELECT StatusID, StatusName FROM Khazaneh.ChequeStatus ORDER BY StatusID"),
                                           QStringLiteral("StatusID"), QStringLiteral("StatusName"));
    auto *status = new QGroupBox(QStringLiteral("وضعيت چك"), this);
    (new QVBoxLayout(status))->addWidget(dbcCheckStatus);
    chk1 = new QCheckBox(QStringLiteral("فاكتورهاي بدون چك"), this);
    chk1->setObjectName(QStringLiteral("chk1"));

    // The request dates first, then the invoice dates of the frame.
    filterPanel()->insertWidget(0, m_requestDates.frame);
    filterPanel()->addWidget(status);
    filterPanel()->addWidget(chk1);
}

frmVFactorCheckStatus::~frmVFactorCheckStatus()
{
    // The destructor body runs before Qt deletes the child widgets, so the box is still alive when
    // it is unbound.
    reportparts::unbind({dbcCheckStatus});
}

// Gives no query in two cases: the request dates cannot be read, or the filled filter is refused.
// The checks run in that order, so the filter is built only from request dates that passed the
// first one.
std::optional<db::ReportQuery> frmVFactorCheckStatus::composeQuery()
{
    if (!datesReadable(m_requestDates, QStringLiteral("تاريخ درخواست")))
        return std::nullopt;
    using invoices::reports::ChequeStatusFilter;
    ChequeStatusFilter f;
    f.fromDate = FDate1Ctrl->Value();
    f.toDate = TDate1Ctrl->Value();
    // The confirmation date is tested first, then the need date; whatever is left counts as the
    // cheque date.
    f.dateOf = optTaeedDate->isChecked()  ? ChequeStatusFilter::DateOf::Confirmed
               : optNiazDate->isChecked() ? ChequeStatusFilter::DateOf::Needed
                                          : ChequeStatusFilter::DateOf::Cheque;
    f.fromInvoiceDate = FromDate();
    f.toInvoiceDate = ToDate();
    f.status = queryfilters::listedValue(dbcCheckStatus);
    f.withoutCheque = chk1->isChecked();
    // A value here is the text of the refusal, which goes to the user through refuse(); an empty
    // optional means the filter is accepted.
    if (const std::optional<QString> refusal = invoices::reports::chequeStatusRefusal(f)) {
        refuse(*refusal + u'\n');
        return std::nullopt;
    }
    return invoices::reports::chequeStatusQuery(f);
}

void frmVFactorCheckStatus::formatGridMore(rowkit::Grid *g)
{
    // Amounts grouped by thousands; the request, invoice and cheque numbers
    // as they are.
    for (int c = g->FixedCols(); c < g->Cols(); ++c)
        g->SetColFormat(c, QStringLiteral("#,#"));
    // Has to follow the loop above, which gives these columns the grouped format too: a request
    // number 12345 would otherwise read 12,345. A key the grid does not have gives a negative
    // index and is skipped.
    for (const QString &key : {QStringLiteral("OrderNo"), QStringLiteral("FactorNO"), QStringLiteral("chequeno")})
        if (const int c = g->ColIndex(key); c >= 0)
            g->SetColFormat(c, QString());
}

KEL_REGISTER_SCREEN(frmVFactorCheckStatus);
