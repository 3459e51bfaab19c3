/*
 * Holds what the order report dialogs share: the date range, builders for labelled rows and lookup
 * boxes, and the common part of the report filter. A derived constructor adds its controls through
 * addRow, the lookup methods and goodsRange, and its Filter starts from baseFilter and adds its
 * own limits. Dates are checked in two steps: optionsReadable refuses text that is not a date,
 * while datesGiven refuses an empty one and is called by the reports that need both ends. Lookup
 * boxes are collected in m_lookups so that closeEvent can release them.
 */
#include "orders/contractors/screens/frmOrderReportDialog.h"

#include "db/JalaliCalendar.h"
#include "db/ServerToday.h"
#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "orders/contractors/screens/frmContractorParts.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmOrderReportDialog::frmOrderReportDialog(const Design &design, QWidget *parent)
    : ReportDialog({.formName = design.formName,
                    .caption = design.caption,
                    .helpPage = design.helpPage,
                    .roomAboveButtons = true,
                    .enterMovesOn = true,
                    .busyWhileRunning = true,
                    .tunesFrames = design.tunesFrames},
                   parent)
{
    txtFDate = new QLineEdit(this);
    txtFDate->setObjectName(QStringLiteral("txtFDate"));
    txtTDate = new QLineEdit(this);
    txtTDate->setObjectName(QStringLiteral("txtTDate"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(design.fromCaption, this));
    dates->addWidget(txtFDate);
    dates->addWidget(new QLabel(design.toCaption, this));
    dates->addWidget(txtTDate);
    options()->addLayout(dates);

    // The range opens at the first day of the current Jalali year. On day 20 of month 5 of 1403 it
    // runs from day 1 of month 1 of 1403 to that day.
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    FDateCtrl = new rowkit::DateCtrl(txtFDate, this);
    TDateCtrl = new rowkit::DateCtrl(txtTDate, this);
    FDateCtrl->SetValue(jalali::compose8(today.year, 1, 1));
    TDateCtrl->SetValue(jalali::compose8(today));
    settle();
}

frmOrderReportDialog::~frmOrderReportDialog()
{
    // Done is called here because the line edits are still alive: Qt deletes child widgets later,
    // in the base destructor. The flag keeps the two calls from being made twice.
    if (!m_unloaded) {
        m_unloaded = true;
        FDateCtrl->Done();
        TDateCtrl->Done();
    }
}

QString frmOrderReportDialog::FromDate() const
{
    return FDateCtrl->Value();
}

QString frmOrderReportDialog::ToDate() const
{
    return TDateCtrl->Value();
}

bool frmOrderReportDialog::optionsReadable()
{
    // A date typed wrong is said so, not taken for a missing one.
    for (const auto &[ctrl, label] :
         {std::pair{FDateCtrl, QStringLiteral("از تاريخ")}, std::pair{TDateCtrl, QStringLiteral("تا تاريخ")}}) {
        if (!ctrl->IsValid()) {
            // The message quotes the typed text and the loop stops at the first bad date, so the
            // user gets one message at a time.
            refuse(QStringLiteral("%1 «%2» معتبر نيست").arg(label, ctrl->Text().trimmed()));
            return false;
        }
    }
    return true;
}

// Contractor, goods, group, status and warehouse limits are left at their defaults for the derived
// Filter methods to set.
contractors::OrderReportFilter frmOrderReportDialog::baseFilter() const
{
    contractors::OrderReportFilter f;
    f.unit = gKelvandarSN;
    f.from = FromDate();
    f.to = ToDate();
    f.today = db::clockToday();
    return f;
}

bool frmOrderReportDialog::datesGiven()
{
    // The start is tested first, so when both dates are missing only the start is reported.
    if (FromDate().isEmpty()) {
        refuse(QStringLiteral("تاريخ شروع وارد نشده!"));
        return false;
    }
    if (ToDate().isEmpty()) {
        refuse(QStringLiteral("تاريخ انتها وارد نشده!"));
        return false;
    }
    return true;
}

QBoxLayout *frmOrderReportDialog::filters() const
{
    return options();
}

void frmOrderReportDialog::addRow(const QString &caption, QWidget *field)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, this));
    row->addWidget(field, 1);
    options()->addLayout(row);
}

QComboBox *frmOrderReportDialog::lookupBox(const QString &name, const QString &sql, const QString &bound,
                                           const QString &shown)
{
    QComboBox *box = reportparts::rangeBox(this, name, sql, bound, shown);
    // Boxes made here need no clean-up in the derived dialogs; one created without being added to
    // this list would not be unbound on closing.
    m_lookups << box;
    return box;
}

QComboBox *frmOrderReportDialog::contractorLookup()
{
    QComboBox *box = contractors::contractorBox(this, QStringLiteral("dbcPeymankar"));
    m_lookups << box;
    return box;
}

void frmOrderReportDialog::goodsRange(QComboBox **from, QComboBox **to, const QString &sql)
{
    *from = lookupBox(QStringLiteral("dbcFKala"), sql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    *to = lookupBox(QStringLiteral("dbcTKala"), sql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    // Pairing needs both boxes to exist, so it comes last.
    queryfilters::pairRange(*from, *to);
}

void frmOrderReportDialog::closeEvent(QCloseEvent *event)
{
    // The boxes are unbound before the base class handles the close.
    for (QComboBox *box : std::as_const(m_lookups))
        reportparts::unbind({box});
    ReportDialog::closeEvent(event);
}
