/*
 * Collects the choices for a supplier statement, runs it in the database and opens the printed
 * result. The constructor fills the supplier box, sets the period and makes four radio groups
 * whose button ids are the modes themselves. cmdOk_Click reads these widgets afresh on each press,
 * passes them to SP_SupplierBalance_5 and hands the returned rows to showSupplierBalance. No
 * result is kept in the screen between two runs.
 */
#include "payments/screens/frmRptSupplierBalance.h"

#include "db/JalaliCalendar.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "payments/SupplierStatement.h"
#include "payments/prints/rptSupplierBalance.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using rowkit::Prompts::MsgBoxRight;
using rowkit::Prompts::MsgBoxRtlReading;
using namespace payments::statement;

frmRptSupplierBalance::frmRptSupplierBalance(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmRptSupplierBalance"));
    setWindowTitle(QStringLiteral("گزارش صورت وضعيت تامين كنندگان"));
    setLayoutDirection(Qt::RightToLeft);
    // The screen is deleted when it closes, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    // Only parties marked IsForooshandeh are offered. The label joins code and name, but the order
    // is taken from the code column, not from the label.
    cboSupplier = reportparts::rangeBox(
        this, QStringLiteral("cboSupplier"),
        QStringLiteral(
            "SELECT TarafeSanadSN AS TarafeSanadSn, CAST(TarafeSanadCode AS VARCHAR(20)) || ' - ' || Dsc AS TarafeSanad"
            " FROM Anbar.aTarafeSanad WHERE IsForooshandeh = 1 ORDER BY TarafeSanadCode"),
        QStringLiteral("TarafeSanadSn"), QStringLiteral("TarafeSanad"));
    txtFromDate = new ShamsiD(this);
    txtFromDate->setObjectName(QStringLiteral("txtFromDate"));
    txtToDate = new ShamsiD(this);
    txtToDate->setObjectName(QStringLiteral("txtToDate"));
    const QString today = Date_Module::TodayShamsi(QStringLiteral("LONG"));
    // The period starts as the whole current year: from 14030517 the first four digits give
    // 14030101. The last day comes from the calendar, because Esfand has 29 or 30 days depending
    // on the year.
    txtFromDate->SetDateString(today.left(4) + QStringLiteral("0101"));
    txtToDate->SetDateString(jalali::yearEnd8(today.left(4).toInt()));

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("تامين كننده"), this), 0, 0);
    boxes->addWidget(cboSupplier, 0, 1, 1, 3);
    boxes->addWidget(new QLabel(QStringLiteral("از تاريخ  :"), this), 1, 0);
    boxes->addWidget(txtFromDate, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("تا تاريخ : "), this), 1, 2);
    boxes->addWidget(txtToDate, 1, 3);

    QWidget *kharid, *marjooi, *kasri, *foorosh;
    // modeGroup gives two things back: the button group, kept for reading the mode later, and
    // through the last argument the frame, needed only for the layout below.
    grpKharid = modeGroup(QStringLiteral("fraKharid"), QStringLiteral("نمايش خريد"), PerDocument, &kharid);
    grpMarjooi = modeGroup(QStringLiteral("fraMarjooi"), QStringLiteral("نمايش مرجوعي"), Yearly, &marjooi);
    grpKasri = modeGroup(QStringLiteral("fraKasri"), QStringLiteral("نمايش كسري"), Yearly, &kasri);
    grpFoorosh = modeGroup(QStringLiteral("fraFoorosh"), QStringLiteral("فروش به تامين كننده"), Yearly, &foorosh);
    auto *modes = new QGridLayout;
    modes->addWidget(kharid, 0, 0);
    modes->addWidget(marjooi, 0, 1);
    modes->addWidget(kasri, 1, 0);
    modes->addWidget(foorosh, 1, 1);

    chkMojoodi = new QCheckBox(QStringLiteral("نمايش موجودي"), this);
    chkMojoodi->setObjectName(QStringLiteral("chkMojoodi"));
    cmdOk = new QPushButton(QStringLiteral("تاييد"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdBack = new QPushButton(QStringLiteral("بازگشت"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkMojoodi);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdBack);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(modes);
    layout->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, &QWidget::close);
    mdlMain::CenterForm(this);
}

// The box is unbound here, while it still exists: as a child widget it is deleted only afterwards,
// by the base class destructor.
frmRptSupplierBalance::~frmRptSupplierBalance()
{
    reportparts::unbind({cboSupplier});
}

// Makes one frame with the three ways of showing a kind of document. `checked` must be one of the
// listed modes; with another value no button would be on and checkedId() would give -1 as the
// mode. The group belongs to the frame and the frame to the screen, so neither is deleted by hand.
QButtonGroup *frmRptSupplierBalance::modeGroup(const QString &name, const QString &caption, int checked,
                                               QWidget **frame)
{
    auto *box = new QGroupBox(caption, this);
    box->setObjectName(name);
    auto *group = new QButtonGroup(box);
    auto *column = new QVBoxLayout(box);
    const struct {
        int mode;
        const char16_t *caption;
    } options[] = {
        {PerDocument, u"بصورت ريز سند"}, {Monthly, u"بصورت سرجمع ماهيانه"}, {Yearly, u"بصورت سرجمع ساليانه"}};
    for (const auto &o : options) {
        auto *option = new QRadioButton(QString::fromUtf16(o.caption), box);
        option->setObjectName(name + QString::number(o.mode));
        option->setChecked(o.mode == checked);
        // The mode is given as the id explicitly. Without it QButtonGroup numbers its buttons
        // itself with negative ids, and those would reach the procedure as modes.
        group->addButton(option, o.mode);
        column->addWidget(option);
    }
    *frame = box;
    return group;
}

// Checks the supplier, calls the procedure and opens the report. Both failures, no supplier chosen
// and an error from the procedure, show their message here and return nullptr, so a caller has
// nothing more to report.
reports::ReportWindow *frmRptSupplierBalance::cmdOk_Click()
{
    const Key party = Key::fromVariantOrZero(queryfilters::listedValue(cboSupplier));
    if (!party.isValid()) {
        mdlTemplate::MsgBox(QStringLiteral("تامين كننده مورد نظر را انتخاب نماييد."),
                            rowkit::Prompts::Exclamation | MsgBoxRight | MsgBoxRtlReading, QString());
        return nullptr;
    }
    // Made after the supplier check and alive until the method returns, so it spans the procedure
    // call as well as the building of the report.
    screenparts::WaitCursor wait;
    // With the form untouched, KharidMode goes out as PerDocument and the other three modes as
    // Yearly.
    const db::ProcedureResult r =
        gMainConnection->CallProcedure(QStringLiteral("SP_SupplierBalance_5"),
                                       {{QStringLiteral("TarafeSanadSn"), QVariant::fromValue(party)},
                                        {QStringLiteral("FromDate"), txtFromDate->DateString()},
                                        {QStringLiteral("ToDate"), txtToDate->DateString()},
                                        {QStringLiteral("KharidMode"), grpKharid->checkedId()},
                                        {QStringLiteral("MarjooiMode"), grpMarjooi->checkedId()},
                                        {QStringLiteral("ForooshMode"), grpFoorosh->checkedId()},
                                        {QStringLiteral("KasriMode"), grpKasri->checkedId()}});
    if (!r.ok) {
        mdlTemplate::MsgBox(r.error, rowkit::Prompts::Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
        return nullptr;
    }
    // The stock tick is no parameter of the procedure. It goes to the report alone, so it does not
    // change which statement rows were fetched.
    return payments::showSupplierBalance(r.rows, chkMojoodi->isChecked());
}

KEL_REGISTER_SCREEN(frmRptSupplierBalance);
