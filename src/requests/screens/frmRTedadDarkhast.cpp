/*
 * Shows how many request rows and orders are still waiting, two of the counts limited by a date
 * the user sets. Each limit is a pair of boxes, a date and a number of days from today, and
 * leaving one box recalculates the other. Changing a limit does not count again: the counts run
 * once when the screen is built and then on the recount button. Both closing and destruction end
 * in unload, which releases the date controls once.
 */
#include "requests/screens/frmRTedadDarkhast.h"

#include "db/ServerToday.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "requests/RequestCounts.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

KEL_REGISTER_SCREEN(frmRTedadDarkhast);

namespace {

QString today8()
{
    return db::clockToday();
}

} // namespace

frmRTedadDarkhast::frmRTedadDarkhast(QWidget *parent) : QWidget(parent)
{
    using namespace screenparts;
    setObjectName(QStringLiteral("frmRTedadDarkhast"));
    setWindowTitle(QStringLiteral("گزارش تعداد درخواستها و سفارشات"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    txtCDarkhast = displayBox(this, QStringLiteral("txtCDarkhast"));
    txtCDarkhastNazdik = displayBox(this, QStringLiteral("txtCDarkhastNazdik"));
    txtCSefNazdik = displayBox(this, QStringLiteral("txtCSefNazdik"));
    const auto box = [this](const char *name) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    txtDateDarkhast = box("txtDateDarkhast");
    txtDayDarkhast = box("txtDayDarkhast");
    txtDateDarkhastSef = box("txtDateDarkhastSef");
    txtDayDarkhastSef = box("txtDayDarkhastSef");
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("تعداد  رديف درخواستهايي  كه سفارش نشده اند."), this), 0, 0);
    grid->addWidget(txtCDarkhast, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("تعداد رديف درخواستهايي كه  سفارش نشده اند و تاريخ نياز آنها تا تاريخ "
                                              " مشخص شده مي باشد."),
                               this),
                    1, 0);
    grid->addWidget(txtCDarkhastNazdik, 1, 1);
    grid->addWidget(txtDateDarkhast, 1, 2);
    grid->addWidget(txtDayDarkhast, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("تعداد سفارشاتي كه فاكتور نشده اند و تاريخ نياز درخواست مربوطه تا تاريخ "
                                              " مشخص شده مي باشد."),
                               this),
                    2, 0);
    grid->addWidget(txtCSefNazdik, 2, 1);
    grid->addWidget(txtDateDarkhastSef, 2, 2);
    grid->addWidget(txtDayDarkhastSef, 2, 3);
    cmdTaeed = button(this, QStringLiteral("cmdTaeed"), QStringLiteral("شمارش مجدد"));
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("خروج"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({cmdTaeed}, cmdExit));

    DateDarkhast = new rowkit::DateCtrl(txtDateDarkhast, this);
    DateDarkhastSef = new rowkit::DateCtrl(txtDateDarkhastSef, this);
    // Days: digits only.
    for (QLineEdit *days : {txtDayDarkhast, txtDayDarkhastSef}) {
        // The pattern limits only what is typed. Text set by code is not held to it, which lets
        // dateLeft show a negative number of days.
        days->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), days));
        days->installEventFilter(this);
    }
    for (QLineEdit *date : {txtDateDarkhast, txtDateDarkhastSef})
        date->installEventFilter(this);
    txtDayDarkhast->setText(QStringLiteral("10"));
    txtDayDarkhastSef->setText(QStringLiteral("5"));
    // The dates are worked out from the starting days before the first count below, which reads
    // the dates and not the days. On 1 Farvardin, 10 days give 11 Farvardin.
    daysLeft(txtDayDarkhast, DateDarkhast);
    daysLeft(txtDayDarkhastSef, DateDarkhastSef);

    connect(cmdTaeed, &QPushButton::clicked, this, &frmRTedadDarkhast::cmdTaeed_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    mdlMain::CenterForm(this);
    cmdTaeed_Click();
}

// Covers a screen destroyed without having been closed; after a close this call does nothing.
frmRTedadDarkhast::~frmRTedadDarkhast()
{
    unload();
}

// Without a connection the boxes keep what they show. The wait cursor object lives until the
// method returns, so it covers the whole count.
void frmRTedadDarkhast::cmdTaeed_Click()
{
    if (!gMainConnection)
        return;
    screenparts::WaitCursor wait;
    const requests::WaitingCounts c =
        requests::waitingCounts(gMainConnection->db(), gKelvandarSN, DateDarkhast->Value(), DateDarkhastSef->Value());
    txtCDarkhast->setText(QString::number(c.notOrdered));
    txtCDarkhastNazdik->setText(QString::number(c.notOrderedDue));
    txtCSefNazdik->setText(QString::number(c.ordersNotInvoiced));
}

// An empty box reads as 0 days and sets the date to today.
void frmRTedadDarkhast::daysLeft(QLineEdit *days, rowkit::DateCtrl *date)
{
    date->SetValue(Date_Module::ShamsiAddDays(today8(), days->text().toInt(), QStringLiteral("LONG")));
}

// When no difference can be worked out from the date, the days box keeps its old number.
void frmRTedadDarkhast::dateLeft(rowkit::DateCtrl *date, QLineEdit *days)
{
    // Negative for a date before today.
    if (const std::optional<int> d = Date_Module::ShamsiDaysBetween(today8(), date->Value()))
        days->setText(QString::number(*d));
}

// Only watches: each event is passed on, so the boxes still handle their own focus and keys.
bool frmRTedadDarkhast::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtDayDarkhast || watched == txtDayDarkhastSef)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // Selecting waits for the next turn of the event loop, because the mouse press that gave
        // the focus would otherwise clear the selection. With the box as context, the call is
        // dropped if the box is destroyed first.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtDayDarkhast)
            daysLeft(txtDayDarkhast, DateDarkhast);
        else if (watched == txtDayDarkhastSef)
            daysLeft(txtDayDarkhastSef, DateDarkhastSef);
        else if (watched == txtDateDarkhast)
            dateLeft(DateDarkhast, txtDayDarkhast);
        else if (watched == txtDateDarkhastSef)
            dateLeft(DateDarkhastSef, txtDayDarkhastSef);
    }
    return QWidget::eventFilter(watched, event);
}

// The Enter handling gets the key first, and a key it has dealt with goes no further.
void frmRTedadDarkhast::keyPressEvent(QKeyEvent *event)
{
    if (screenparts::enterMovesOn(this, event))
        return;
    if (event->key() == Qt::Key_F1) {
        mdlPublic::ShowHelp(this, QStringLiteral("Html\\Re Vaziyat Darkhast Sefareshat.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

// A close runs this from closeEvent, and the deletion that follows runs it again from the
// destructor; the flag makes sure Done is called once on each date control. They are children of
// this widget, so they still exist when the destructor gets here.
void frmRTedadDarkhast::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    DateDarkhast->Done();
    DateDarkhastSef->Done();
}

void frmRTedadDarkhast::closeEvent(QCloseEvent *event)
{
    unload();
    QWidget::closeEvent(event);
}
