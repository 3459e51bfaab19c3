/*
 * Lists cheque requests by how their needed date stands: past, a number of days away, or within a
 * range. The constructor adds the need-date group and the treasury group around the shared cost
 * type and supplier filters. On a run, composeQuery checks the typed number of days, gathers all
 * choices into an AlertFilter, sets the grid's grouping to match and lets alertQuery make the SQL.
 * A bad number of days stops the run before any query is made.
 */
#include "payments/reports/frmVDarkhastCheck_Alert.h"

#include "db/Database.h"
#include "db/ServerToday.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "payments/ChequeRequestReports.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVDarkhastCheck_Alert");
    d.caption = QStringLiteral("هشدار درخواستهاي چک");
    d.helpPage = QStringLiteral("Html\\Re Alarm Darkhast Chek.htm");
    d.dateCaption = QStringLiteral("تاريخ نياز");
    // Here too the leading separator makes the first caption empty, and the rest follow by
    // position.
    d.columnCaptions = QStringLiteral("|شماره درخواست |مبلغ درخواستي|نوع هزينه|در وجه پيمانکار|بابت فاكتور/قرارداد"
                                      "|تاريخ تنظيم|تاريخ تاييد|تاريخ نياز|تاريخ آخرين فاكتور|شماره چک | تاريخ چک "
                                      "|تاريخ ابطال چك| مبلغ چک |چک در وجه|چک بابت |آخرين وضعيت درخواست چك")
                           .split(u'|');
    // Both columns serve only countedBy below; the query must go on delivering them although they
    // are not shown.
    d.hiddenColumns = {QStringLiteral("RequestCounts"), QStringLiteral("ChequeCounts")};
    const QStringList amounts = {QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("Payamount")};
    d.sumColumns = amounts;
    // A cheque the treasury voided is listed and counts in no total.
    d.countedBy = {{QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("RequestCounts")},
                   {QStringLiteral("Payamount"), QStringLiteral("ChequeCounts")}};
    for (const QString &c : amounts)
        d.columnFormats.insert(c, QStringLiteral("#,###"));
    return d;
}

} // namespace

frmVDarkhastCheck_Alert::frmVDarkhastCheck_Alert(QWidget *parent) : frmVDarkhastCheckBase(reportDesign(), parent)
{
    // optPast is the starting choice, so the prefilled 2 in txtDays has no effect until
    // optDaysLeft is chosen.
    optPast = reportparts::option(QStringLiteral("optPast"), QStringLiteral("تاريخ نياز  گذشته است"));
    optDaysLeft =
        reportparts::option(QStringLiteral("optDaysLeft"), QStringLiteral("به تاريخ نياز               روز مانده است"));
    optRange = reportparts::option(QStringLiteral("optRange"), QStringLiteral("بين دو تاريخ"));
    optPast->setChecked(true);
    txtDays = new QLineEdit(QStringLiteral("2"), this);
    txtDays->setObjectName(QStringLiteral("txtDays"));
    txtDays->setMaximumWidth(40);
    auto *need = new QGroupBox(QStringLiteral("تاريخ نياز درخواست چك"), this);
    need->setObjectName(QStringLiteral("fraNiazDate"));
    auto *needLayout = new QGridLayout(need);
    needLayout->addWidget(optPast, 0, 0);
    needLayout->addWidget(optDaysLeft, 1, 0);
    needLayout->addWidget(txtDays, 1, 1);
    needLayout->addWidget(optRange, 2, 0);
    // Position 0 puts this group ahead of the cost types and suppliers the base constructor has
    // already added; the treasury group below is appended after them.
    filterPanel()->insertWidget(0, need);

    optNotInTreasury =
        reportparts::option(QStringLiteral("optNotInTreasury"), QStringLiteral("در سيستم خزانه داري وجود ندارد"));
    optNoCheque = reportparts::option(QStringLiteral("optNoCheque"), QStringLiteral("بابت آن چك صادر نشده است"));
    optAllRequests = reportparts::option(QStringLiteral("optAllRequests"), QStringLiteral("تمام درخواستهاي چك"));
    optAllRequests->setChecked(true);
    auto *treasury = new QGroupBox(QStringLiteral("درخواست چك"), this);
    treasury->setObjectName(QStringLiteral("fraDarkhastCheck"));
    auto *treasuryLayout = new QVBoxLayout(treasury);
    for (QRadioButton *o : {optNotInTreasury, optNoCheque, optAllRequests})
        treasuryLayout->addWidget(o);
    // The check box shares the frame with the three radio buttons but stays independent of them,
    // so grouping combines with any treasury choice.
    chkGroupBySupplier = new QCheckBox(QStringLiteral("گروه بندي بر اساس پيمانكار"), this);
    chkGroupBySupplier->setObjectName(QStringLiteral("chkGroupBySupplier"));
    treasuryLayout->addWidget(chkGroupBySupplier);
    filterPanel()->addWidget(treasury);
}

// The date range matters only for optRange, the one case in which composeQuery reads FromDate()
// and ToDate().
bool frmVDarkhastCheck_Alert::datesNeeded() const
{
    return optRange->isChecked();
}

// Returns nullopt, after telling the user, when the number of days is unusable. With optPast
// chosen neither branch runs, and f.need keeps the value AlertFilter starts with.
std::optional<db::ReportQuery> frmVDarkhastCheck_Alert::composeQuery()
{
    using namespace payments::reports;
    AlertFilter f;
    f.unit = gKelvandarSN;
    f.today = db::clockToday();
    if (optDaysLeft->isChecked()) {
        const std::optional<int> days = daysLeft(txtDays->text());
        // This tests whether there is a number, not its value: 0 is accepted and goes on as f.days
        // = 0, while a refused text gives the message and puts the cursor back in the field.
        if (!days) {
            using namespace rowkit::Prompts;
            mdlTemplate::MsgBox(QStringLiteral("تعداد روز بايد عددي صحيح و بزرگتر يا مساوي صفر باشد"),
                                Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
            txtDays->setFocus();
            return std::nullopt;
        }
        f.need = NeedDate::DaysLeft;
        f.days = *days;
    } else if (optRange->isChecked()) {
        f.need = NeedDate::Range;
        f.fromDate = FromDate();
        f.toDate = ToDate();
    }
    f.costTypes = costTypes();
    f.supplier = supplier();
    // optAllRequests needs no test of its own; it is the case left when the other two are
    // unchecked.
    f.treasury = optNotInTreasury->isChecked() ? TreasuryChoice::NotInTreasury
        : optNoCheque->isChecked()             ? TreasuryChoice::NoCheque
                                               : TreasuryChoice::All;
    f.bySupplier = chkGroupBySupplier->isChecked();
    // Set on every run that gets this far, with an empty name when the box is unticked, so that
    // grouping from an earlier run doesn't linger. It has to agree with f.bySupplier, and the name
    // must match a column of the query.
    setGroupTotals(f.bySupplier ? QStringLiteral("Peymankar") : QString());
    return alertQuery(gMainConnection->db().engine(), f);
}

KEL_REGISTER_SCREEN(frmVDarkhastCheck_Alert);
