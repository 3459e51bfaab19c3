/*
 * Sets up a report screen on the shared filter panel and turns its option buttons into one
 * database query. The fixed layout (captions, hidden columns, totals) is built first and handed to
 * the base constructor, which has already put the cost types and suppliers in the panel when the
 * groups here are appended. On a run, composeQuery reads the buttons and the base's costTypes()
 * and supplier() into a RequestsFilter, and requestsQuery makes the SQL for the engine in use.
 * Once rows are loaded, formatGridMore fills the total box from the grid.
 */
#include "payments/reports/frmVDarkhastCheck.h"

#include "db/NumberFormat.h"
#include "framework/Globals.h"
#include "payments/ChequeRequestReports.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVDarkhastCheck");
    d.caption = QStringLiteral("گزارش درخواستهاي چک");
    d.helpPage = QStringLiteral("Html\\Re Darkhast Chek.htm");
    d.dateCaption = QStringLiteral("تاريخ درخواست چك");
    // The text opens with the separator, so the first entry of the split list is empty. Entries
    // count by position: one added or dropped in the middle shifts every later caption.
    d.columnCaptions =
        QStringLiteral("|رديف| تاريخ درخواست |تاريخ تاييد| شماره درخواست |مبلغ درخواستي|مجموع مبالغ بابت "
                       "|نوع هزينه|در وجه پيمانکار|وضعيت درخواست چك|تاريخ نياز|طبق به|شماره چک | تاريخ چک "
                       "|دليل ابطال چك|مبلغ چک |چک در وجه|چک بابت |اختلاف تاريخ چك با تاريخ نياز"
                       "|آخرين وضعيت درخواست چك")
            .split(u'|');
    // RequestCounts and ChequeCounts are hidden but still have to come from the query, since
    // countedBy below names them to decide which rows enter the totals.
    d.hiddenColumns = {QStringLiteral("DCHDate"), QStringLiteral("Vaziyat"), QStringLiteral("RequestCounts"),
                       QStringLiteral("ChequeCounts")};
    const QStringList amounts = {QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("SumHazinehBabat"),
                                 QStringLiteral("ChequeAmount")};
    d.sumColumns = amounts;
    // A void request is listed and counts in no total, nor a voided cheque.
    d.countedBy = {{QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("RequestCounts")},
                   {QStringLiteral("SumHazinehBabat"), QStringLiteral("RequestCounts")},
                   {QStringLiteral("ChequeAmount"), QStringLiteral("ChequeCounts")}};
    for (const QString &c : amounts)
        d.columnFormats.insert(c, QStringLiteral("#,###"));
    return d;
}

} // namespace

frmVDarkhastCheck::frmVDarkhastCheck(QWidget *parent) : frmVDarkhastCheckBase(reportDesign(), parent)
{
    // The buttons get fraDate as parent through its layout, and Qt makes radio buttons of one
    // parent exclude each other. None is checked at the start, which composeQuery takes as no date
    // kind.
    optTaeedDate = reportparts::option(QStringLiteral("optTaeedDate"), QStringLiteral("تاريخ تاييد "));
    optNiazDate = reportparts::option(QStringLiteral("optNiazDate"), QStringLiteral("تاريخ نياز "));
    optCheckDate = reportparts::option(QStringLiteral("optCheckDate"), QStringLiteral("تاريخ چك"));
    for (QRadioButton *o : {optTaeedDate, optNiazDate, optCheckDate})
        fraDate->layout()->addWidget(o);

    optAll = reportparts::option(QStringLiteral("optAll"), QStringLiteral("كليه درخواستهاي چك"));
    optNotIssued = reportparts::option(QStringLiteral("optNotIssued"), QStringLiteral("درخواستهاي چك صادر نشده"));
    optIssued = reportparts::option(QStringLiteral("optIssued"), QStringLiteral("درخواستهاي چك صادر شده"));
    optVoid = reportparts::option(QStringLiteral("optVoid"), QStringLiteral("درخواستهاي چك باطل شده"));
    optAll->setChecked(true);
    // A box of its own keeps these four exclusive among themselves, so choosing one doesn't clear
    // the date option.
    auto *requests = new QGroupBox(QStringLiteral("درخواستهاي چك"), this);
    requests->setObjectName(QStringLiteral("fraDarkhastCheck"));
    auto *requestsLayout = new QVBoxLayout(requests);
    for (QRadioButton *o : {optAll, optNotIssued, optIssued, optVoid})
        requestsLayout->addWidget(o);
    filterPanel()->addWidget(requests);

    txtSumSodoor = new QLineEdit(this);
    txtSumSodoor->setObjectName(QStringLiteral("txtSumSodoor"));
    txtSumSodoor->setReadOnly(true);
    auto *sum = new QWidget(this);
    auto *sumLayout = new QVBoxLayout(sum);
    sumLayout->addWidget(new QLabel(QStringLiteral("مجموع مقادير چك (ريال)"), sum));
    sumLayout->addWidget(txtSumSodoor);
    filterPanel()->addWidget(sum);
}

// Every path returns a query, as no input here can be refused. It needs gMainConnection to be set,
// which the base constructor does not require.
std::optional<db::ReportQuery> frmVDarkhastCheck::composeQuery()
{
    using namespace payments::reports;
    RequestsFilter f;
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    // The last arm covers the case of no button checked; the two dates are passed on even then.
    f.dateKind = optTaeedDate->isChecked() ? RequestDate::Confirmed
        : optNiazDate->isChecked()         ? RequestDate::Needed
        : optCheckDate->isChecked()        ? RequestDate::Cheque
                                           : RequestDate::None;
    f.costTypes = costTypes();
    f.supplier = supplier();
    // optAll is not tested: it is what remains when the other three are unchecked.
    f.choice = optNotIssued->isChecked() ? RequestChoice::NotIssued
        : optIssued->isChecked()         ? RequestChoice::Issued
        : optVoid->isChecked()           ? RequestChoice::Void
                                         : RequestChoice::All;
    return requestsQuery(gMainConnection->db().engine(), f);
}

void frmVDarkhastCheck::formatGridMore(rowkit::Grid *grid)
{
    // The cheques' amounts over the rows shown, after each load.
    txtSumSodoor->setText(NumberFormat::format(grid->SumRowValue(grid->ColIndex(QStringLiteral("ChequeAmount"))),
                                               QStringLiteral("#,###")));
}

KEL_REGISTER_SCREEN(frmVDarkhastCheck);
