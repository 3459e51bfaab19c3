/*
 * Lists the cheques ready for hand-over from a chosen date onwards, in a viewer whose grid can be
 * saved to Excel. The constructor builds the date box, the buttons and the viewer and connects
 * them; the list itself is not queried until the show button is pressed. A valid date then becomes
 * a query with its parameters, the viewer runs it, and the grid is formatted when the viewer asks
 * for its properties. The export takes that same grid, so its button stays disabled until a list
 * has been shown.
 */
#include "payments/reports/frmrptChequePay.h"

#include "db/ServerToday.h"
#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "payments/ChequeRequestReports.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "shell/GridToExcel.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmrptChequePay::frmrptChequePay(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmrptChequePay"));
    setWindowTitle(QStringLiteral("گزارش ليست چكهاي آماده براي تحويل"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 500);

    txtDate = new QLineEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    DateCtrl = new rowkit::DateCtrl(txtDate, this);
    DateCtrl->SetValue(payments::reports::dayBefore(db::clockToday()));
    cmdShow = screenparts::button(this, QStringLiteral("cmdShow"), QStringLiteral("نمايش"));
    cmdExcel = screenparts::button(this, QStringLiteral("cmdExcel"), QStringLiteral("Excel"));
    cmdExcel->setEnabled(false);
    picGrid = new QWidget(this);
    picGrid->setObjectName(QStringLiteral("picGrid"));
    picN = new QWidget(this);
    picN->setObjectName(QStringLiteral("picN"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("از تاريخ"), this));
    bar->addWidget(txtDate);
    bar->addWidget(cmdShow);
    bar->addWidget(cmdExcel);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(picGrid, 1);
    layout->addWidget(picN);

    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    Viewer->Init(picGrid, picN);
    // The viewer raises this signal when it wants the grid's properties, so formatGrid has to be
    // connected before cmdShow_Click refreshes the viewer for the first time.
    connect(Viewer, &CXViewer::GetGridProperties, this, &frmrptChequePay::formatGrid);
    EndsViewers({Viewer});

    connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

frmrptChequePay::~frmrptChequePay()
{
    DateCtrl->Done();
}

bool frmrptChequePay::cmdShow_Click()
{
    // An empty box is refused on its own account, whatever IsValid says of it. The message quotes
    // the text of the box, so the user sees the entry that was refused.
    const QString date = DateCtrl->Value().trimmed();
    if (!DateCtrl->IsValid() || date.isEmpty()) {
        using namespace rowkit::Prompts;
        mdlTemplate::MsgBox(QStringLiteral("تاريخ «%1» معتبر نيست").arg(DateCtrl->Text().trimmed()),
                            Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("سيستم كلوندار"));
        return false;
    }
    const db::ReportQuery q = payments::reports::readyChequesQuery(date);
    screenparts::WaitCursor wait;
    Viewer->SetSelect(q.sql(), q.params());
    Viewer->Refresh();
    cmdExcel->setEnabled(true);
    return true;
}

bool frmrptChequePay::cmdExcel_Click()
{
    return GridToExcel::Save(Viewer->Grid(), this);
}

void frmrptChequePay::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    // Bars separate the titles. The empty title before the first bar belongs to the leading
    // column, and the six after it must keep the order of the query's columns.
    g->SetFormatString(QStringLiteral("|كد تامين كننده|نام تامين كننده|شماره چك|تاريخ صدور چك|تاريخ چك|مبلغ چك"));
    // The amount column is found by name, so it may move within the query; a negative index means
    // it is absent, and the format is skipped.
    if (const int c = g->ColIndex(QStringLiteral("Amount")); c >= 0)
        g->SetColFormat(c, QStringLiteral("#,#"));
    screenparts::listGrid(g);
    g->SetFrozenCols(2);
}

void frmrptChequePay::closeEvent(QCloseEvent *event)
{
    DateCtrl->Done();
    ViewScreen::closeEvent(event);
}

KEL_REGISTER_SCREEN(frmrptChequePay);
