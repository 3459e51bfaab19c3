/*
 * Runs a master and detail report over two linked data views and prints its detail side. The
 * constructor does the wiring: date controls over the two line edits, an upper view on
 * _vw_RptDarkhast and a lower one on a select composed with today's date. cmdOk_Click filters the
 * upper view alone, since the lower one gets its rows through the parent link. Print takes its
 * rows from the lower grid and its header from the upper view's current record, so it relies on
 * both showing the same request. closeEvent ends the date controls before the base class closes
 * the window.
 */
#include "warehouse_requests/screens/frmViewRpt.h"

#include "db/JalaliCalendar.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/rptPrintGrid.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "warehouse_requests/TransferReport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("گزارش درخواستهاي انتقال");

} // namespace

frmViewRpt::frmViewRpt(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Re Darkhast Enteghal.htm"))
{
    setObjectName(QStringLiteral("frmViewRpt"));
    setWindowTitle(kCaption);
    setLayoutDirection(Qt::RightToLeft);
    // Closing destroys the window together with the children made with it as parent, so a pointer
    // to this screen kept elsewhere is dead after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 650);

    txtFdate = new QLineEdit(this);
    txtFdate->setObjectName(QStringLiteral("txtFdate"));
    txtTDate = new QLineEdit(this);
    txtTDate->setObjectName(QStringLiteral("txtTDate"));
    cmdOk = new QPushButton(QStringLiteral("تاييد"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("از تاريخ :"), this));
    dates->addWidget(txtFdate);
    dates->addWidget(new QLabel(QStringLiteral("تا تاريخ :"), this));
    dates->addWidget(txtTDate);
    dates->addWidget(cmdOk);
    dates->addStretch(1);

    // viewFrame fills these pointers; they hold nothing usable until both calls below have run, so
    // the Init calls of the views must stay after them. Equal stretch gives the two views the same
    // share of the height.
    QWidget *grid, *commands, *navigation, *rowsGrid, *rowsCommands, *rowsNavigation;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(viewFrame(QString(), QString(), &grid, &commands, &navigation, this), 1);
    layout->addWidget(viewFrame(QString(), QString(), &rowsGrid, &rowsCommands, &rowsNavigation, this), 1);

    // From the first day of this year to today.
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    FDateCtrl = new rowkit::DateCtrl(txtFdate, this);
    TDateCtrl = new rowkit::DateCtrl(txtTDate, this);
    // Eight digits, year first: if today is 1403/05/12, the range starts as 14030101 to 14030512.
    FDateCtrl->SetValue(jalali::compose8(today.year, 1, 1));
    TDateCtrl->SetValue(jalali::compose8(today));

    dvDarkhast = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvDarkhast;
    dv->Init(grid, nullptr, commands, navigation, 159);
    dv->SetTableName(QStringLiteral("_vw_RptDarkhast"));
    dv->SetAccessRight(rowkit::accView);
    for (const int command : {rowkit::cmdNew, rowkit::cmdEdit, rowkit::cmdDelete})
        dv->SetCommandVisible(command, false);
    {
        rowkit::FieldCollection &f = dv->Fields();
        // The keys are declared as fields but kept out of the grid. DarkhastSNHidden is also the
        // column the lower view is linked by, so it has to stay here although the user does not
        // see it.
        f.Add(QStringLiteral("DarkhastSN"), QString(), rowkit::fmNoGrid);
        f.Add(QStringLiteral("DarkhastSNHidden"), QString(), rowkit::fmNoGrid);
        f.Add(QStringLiteral("DarkhastNO"))->SetCaption(QStringLiteral("شماره درخواست"));
        f.Add(QStringLiteral("Sharh"))->SetCaption(QStringLiteral("شرح"));
        f.Add(QStringLiteral("Date"), QString(), rowkit::fmDate)->SetCaption(QStringLiteral("تاريخ"));
        f.Add(QStringLiteral("Depname"))->SetCaption(QStringLiteral("واحد درخواست کننده"));
        f.Add(QStringLiteral("Fanbar"))->SetCaption(QStringLiteral("انبار متقاضي"));
        f.Add(QStringLiteral("Tanbar"))->SetCaption(QStringLiteral("انبار تحويل دهنده"));
    }
    dv->SetSQLOrderBy(QStringLiteral("Date, DarkhastNO"));
    // Takes over printing from the view: cancel is set so that Print runs in place of the view's
    // own handling. Other commands leave at once with cancel as it came.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command != rowkit::cmdPrint)
            return;
        cancel = true;
        Print();
    });

    dvDarkhastHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *rows = dvDarkhastHa;
    rows->Init(rowsGrid, nullptr, rowsCommands, rowsNavigation, 192);
    rows->SetTableName(QStringLiteral("_vw_RptDarkhastHa"));
    rows->SetAccessRight(rowkit::accView);
    {
        // Composed once, with the day the screen was built on; choosing another range later does
        // not change this select. Its text and parameters belong together and are handed over as a
        // pair.
        const db::stock::Fragment select =
            warehouse_requests::transferreport::rowsSelect(gMainConnection->db(), jalali::compose8(today));
        rows->SetSelect(select.text, select.params);
        rowkit::FieldCollection &f = rows->Fields();
        f.Add(QStringLiteral("DarkhastHaSN"), QString(), rowkit::fmNoGrid);
        f.Add(QStringLiteral("DarkhastSNHidden"), QString(), rowkit::fmNoGrid);
        f.Add(QStringLiteral("GorooheKalaDsc"))->SetCaption(QStringLiteral("گروه کالا"));
        f.Add(QStringLiteral("KalaCode"))->SetCaption(QStringLiteral("کد کالا"));
        f.Add(QStringLiteral("KalaDsc"))->SetCaption(QStringLiteral("نام کالا"));
        f.Add(QStringLiteral("VahedeSanjash"))->SetCaption(QStringLiteral("واحدسنجش"));
        f.Add(QStringLiteral("Tedad"))->SetCaption(QStringLiteral("تعداددرخواست"));
        f.Add(QStringLiteral("Mojoodi"))->SetCaption(QStringLiteral("موجودي"));
        f.Add(QStringLiteral("TedadTasvib"))->SetCaption(QStringLiteral("تعداد تصويبي"));
        f.Add(QStringLiteral("TededTahvil"), QString(), rowkit::fmNoGrid)->SetCaption(QStringLiteral("تعداد تحويلي"));
        f.Add(QStringLiteral("NiazDate"), QString(), rowkit::fmDate)->SetCaption(QStringLiteral("تاريخ نياز"));
    }
    rows->SetSQLOrderBy(QStringLiteral("DarkhastHaSN"));
    // Ties the rows to the current request through DarkhastSNHidden, a field both views declare.
    // Without the link the lower view would have nothing to narrow it to one request.
    rows->SetParent(dvDarkhast);
    rows->DataView()->SetLinkColumn(QStringLiteral("DarkhastSNHidden"));

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    EndsViews({dvDarkhastHa, dvDarkhast});
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

// Reads both ends through the date controls and checks them before touching the view, so a refused
// press leaves the earlier filter and list as they were.
bool frmViewRpt::cmdOk_Click()
{
    const QString from = FDateCtrl->Value(), to = TDateCtrl->Value();
    if (!warehouse_requests::transferreport::rangeGiven(from, to)) {
        using namespace rowkit::Prompts;
        mdlTemplate::MsgBox(QStringLiteral("تاريخ وارد نشده است"), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("پيام سيستم"));
        return false;
    }
    // BETWEEN includes both end days. With zero-padded eight-digit dates the order of the digits
    // is the order of the calendar: 14030131 comes before 14030201. The filter must be set before
    // Refresh, which loads by it.
    dvDarkhast->SetFilter(QStringLiteral("Date BETWEEN ? AND ?"), {from, to});
    dvDarkhast->Refresh();
    return true;
}

reports::rptPrintGrid *frmViewRpt::Print()
{
    rowkit::Grid *rowsGrid = dvDarkhastHa->Grid();
    // Rows counts the fixed heading rows too: with one fixed row, a count of 1 means no data and a
    // count of 3 means two rows to print.
    if (!rowsGrid || rowsGrid->Rows() <= rowsGrid->FixedRows())
        return nullptr;
    const rowkit::Record header = dvDarkhast->CurrentRecord();
    // The print window is given no parent here, so it is not among the children destroyed when
    // this screen closes.
    auto *print = new reports::rptPrintGrid;
    print->SetGrid(*rowsGrid);
    const QString date = header.text(u"Date"); // yyyymmdd
    print->SetHeaderBox(QStringLiteral("txtDarkhastNo"), header.text(u"DarkhastNO"));
    print->SetHeaderBox(QStringLiteral("txtDarkhastSharh"), header.text(u"Sharh"));
    print->SetHeaderBox(QStringLiteral("txtDate"), jalali::toSlash(date));
    print->SetHeaderBox(QStringLiteral("txtDarkhastKonnade"), header.text(u"Depname"));
    print->SetHeaderBox(QStringLiteral("txtFAnbar"), header.text(u"Fanbar"));
    print->SetHeaderBox(QStringLiteral("txtTAnbar"), header.text(u"Tanbar"));
    print->Tag = QString();
    print->Show();
    return print;
}

// A key reaches the window once the focused control has left it unaccepted, so a control that uses
// Enter itself keeps it. Returning without the base call ends the key's handling here.
void frmViewRpt::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on to the next control.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    ViewScreen::keyPressEvent(event);
}

// The date controls are ended while their line edits still exist; the window and its children are
// deleted once the close has gone through.
void frmViewRpt::closeEvent(QCloseEvent *event)
{
    FDateCtrl->Done();
    TDateCtrl->Done();
    ViewScreen::closeEvent(event);
}

KEL_REGISTER_SCREEN(frmViewRpt);
