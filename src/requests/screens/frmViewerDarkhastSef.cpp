/*
 * Shows the purchase orders taken from one request row, in a single window that other screens
 * fill. A caller gets it from Instance, writes the row's texts into the boxes and its key into
 * pDarkhastHaSN, then calls cmdOk_Click, which loads the grid. Refreshing repeats that select,
 * while Excel and print work from the grid and the boxes. After each load the button to the order
 * screen is switched by whether there are rows, and cmdGotoSefaresh_Click opens that screen for
 * the current order.
 */
#include "requests/screens/frmViewerDarkhastSef.h"

#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Viewer.h"
#include "reports/rptPrintGrid.h"
#include "requests/PurchaseRequestReport.h"
#include "shell/GridToExcel.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns a reference so that Instance can both test and set the pointer. Closing the form deletes
// it, and QPointer then reads as null, which makes the next Instance call build a new one.
QPointer<frmViewerDarkhastSef> &instance()
{
    static QPointer<frmViewerDarkhastSef> form;
    return form;
}

} // namespace

frmViewerDarkhastSef::frmViewerDarkhastSef(QWidget *parent) : ViewScreen(parent)
{
    using namespace screenparts;
    setObjectName(QStringLiteral("frmViewerDarkhastSef"));
    setWindowTitle(QStringLiteral("گزارش سفارشات خريد"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing destroys the form with its boxes and grid, so callers should ask Instance again and
    // not keep the pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(950, 600);

    auto *frame = new QGroupBox(QStringLiteral("رديف درخواست"), this);
    // The members are passed by address for displayBoxes to fill in; the box pointers must not be
    // used before this call.
    displayBoxes(frame,
                 {
                     {&txtNoeDarkhast, "txtNoeDarkhast", u"نوع درخواست"},
                     {&txtDep, "txtDep", u"واحد متقاضي"},
                     {&txtDarkhastNo, "txtDarkhastNo", u"شماره درخواست"},
                     {&txtDarkhastDate, "txtDarkhastDate", u"تاريخ درخواست"},
                     {&txtNiazdate, "txtNiazdate", u"نياز از تاريخ "},
                     {&txtNiazTDate, "txtNiazTDate", u"نياز تا تاريخ "},
                     {&txtKalaDsc, "txtKalaDsc", u"شرح كالا"},
                     {&txtKalaCode, "txtKalaCode", u"كد كالا"},
                     {&txtGKala, "txtGKala", u"گروه كالا"},
                     {&txtAnbar, "txtAnbar", u"محل ارسال"},
                     {&txtMeghdar, "txtMeghdar", u"مقدار درخواستي"},
                     {&txtVahed, "txtVahed", u"واحد"},
                     {&txtCountSef, "txtCountSef", u"تعداد سفارش"},
                     {&txtSumSef, "txtSumSef", u"مجموع سفارش"},
                     {&txtSumFactor, "txtSumFactor", u"مجموع فاكتور"},
                     {&txtSumResid, "txtSumResid", u"مجموع رسيد انبار"},
                 },
                 4);

    cmdOk = button(this, QStringLiteral("cmdOk"), QStringLiteral("تاييد"));
    cmdRefresh = button(this, QStringLiteral("cmdRefresh"), QStringLiteral("بازخواني"));
    cmdExcel = button(this, QStringLiteral("cmdExcel"), QStringLiteral("EXCEL"));
    cmdPrint = button(this, QStringLiteral("cmdPrint"), QStringLiteral("چاپ گزارش"));
    cmdGotoSefaresh = button(this, QStringLiteral("cmdGotoSefaresh"), QStringLiteral("رجوع به فرم سفارش"));
    // Off until a load has found rows; cmdOk_Click and cmdRefresh_Click set it again each time.
    cmdGotoSefaresh->setEnabled(false);
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("خروج"));
    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("picMrpGrid"));
    auto *navigation = new QWidget(this);
    navigation->setObjectName(QStringLiteral("Picture1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow({cmdOk, cmdRefresh, cmdExcel, cmdPrint, cmdGotoSefaresh}, cmdExit));
    layout->addWidget(grid, 1);
    layout->addWidget(navigation);

    // Empty until "تاييد".
    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    Viewer->Init(grid, navigation);
    // Connected before any select is given, so the first load is formatted as well.
    connect(Viewer, &CXViewer::GetGridProperties, this, &frmViewerDarkhastSef::formatGrid);
    connect(cmdOk, &QPushButton::clicked, this, &frmViewerDarkhastSef::cmdOk_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmViewerDarkhastSef::cmdRefresh_Click);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdGotoSefaresh, &QPushButton::clicked, this, [this] { cmdGotoSefaresh_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    ClsManiFest::ChangeCtlContainer(this, true);
    SetEnterMovesOn(true);
    EndsViewers({Viewer});
}

// A window that was already open comes back with the boxes and orders of its former row; they stay
// until the caller fills the boxes and calls cmdOk_Click.
frmViewerDarkhastSef *frmViewerDarkhastSef::Instance()
{
    if (!instance())
        instance() = new frmViewerDarkhastSef;
    screenparts::showSingle(instance());
    return instance();
}

// Reads pDarkhastHaSN at the moment of the call, so the key has to be set first. Without a
// connection it leaves the grid and the button as they were.
void frmViewerDarkhastSef::cmdOk_Click()
{
    if (!gMainConnection)
        return;
    const db::ReportQuery q = requests::purchasereport::ordersOfRow(gMainConnection->db(), pDarkhastHaSN);
    // Needs a name: an unnamed object would end on this line, before the slow reading starts.
    screenparts::WaitCursor wait;
    Viewer->SetSelect(q.sql(), q.params());
    Viewer->Refresh();
    cmdGotoSefaresh->setEnabled(Viewer->HasRows());
}

// Does nothing before the first cmdOk_Click, when there is no select yet. It reads the stored
// select again, so a key changed since then takes effect only through cmdOk_Click.
void frmViewerDarkhastSef::cmdRefresh_Click()
{
    if (Viewer->SQLSelect().isEmpty())
        return;
    screenparts::WaitCursor wait;
    Viewer->Refresh();
    cmdGotoSefaresh->setEnabled(Viewer->HasRows());
}

bool frmViewerDarkhastSef::cmdExcel_Click()
{
    return GridToExcel::Save(Viewer->Grid(), this);
}

// Returns nullptr when there are no rows. The header texts come from the display boxes, so they
// are those the caller wrote, not values read again from the database.
reports::rptPrintGrid *frmViewerDarkhastSef::cmdPrint_Click()
{
    rowkit::Grid *g = Viewer->Grid();
    if (!g || !Viewer->HasRows())
        return nullptr;
    auto *print = new reports::rptPrintGrid;
    print->SetGrid(*g);
    print->Tag = windowTitle();
    // The request row the orders took, above the list.
    print->SetHeaderBox(QStringLiteral("txtDarkhastNo"), txtDarkhastNo->text());
    // The names are those of the report's boxes and differ from this form's: the goods'
    // description goes to txtDarkhastSharh and the department to txtDarkhastKonnade.
    print->SetHeaderBox(QStringLiteral("txtDarkhastSharh"), txtKalaDsc->text());
    print->SetHeaderBox(QStringLiteral("txtDate"), txtDarkhastDate->text());
    print->SetHeaderBox(QStringLiteral("txtDarkhastKonnade"), txtDep->text());
    print->Show();
    return print;
}

// Returns nullptr at the first condition that fails. A current row among the fixed ones is a
// heading, not an order: with one fixed row, row 0 stops here and row 1 goes on.
QWidget *frmViewerDarkhastSef::cmdGotoSefaresh_Click()
{
    rowkit::Grid *g = Viewer->Grid();
    if (!g || !Viewer->HasRows() || g->Row() < g->FixedRows())
        return nullptr;
    // The right to orders shows as the order menu item being visible.
    mdiMain *main = mdiMain::instance();
    QAction *orders = main ? main->menuControl(QStringLiteral("mnuSefaresh")) : nullptr;
    // A missing main window or menu item is treated like a missing right and gives the same
    // message.
    if (!orders || !orders->isVisible()) {
        using namespace rowkit::Prompts;
        mdlTemplate::MsgBox(QStringLiteral("به فرم سفارش دسترسي نداريد"), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("توجه"));
        return nullptr;
    }
    // Read before the other screen opens, so it is the order that was current at the click.
    const QVariant order = Viewer->Viewer()->CurrentRecord().value(u"SefareshID");
    screenparts::WaitCursor wait;
    QWidget *screen = main->OpenScreen(QStringLiteral("mnuSefaresh"));
    if (!screen)
        return nullptr;
    // The screen has loaded its list when it returns.
    screen->setFocus();
    // Property and method are reached by name only. The compiler will not notice if the order
    // screen renames them: setProperty would just add a dynamic property, and invokeMethod would
    // fail and return false. The number is set first so that it is there when the search runs.
    screen->setProperty("pSearchSefareshSN", order);
    QMetaObject::invokeMethod(screen, "SearchSefaresh");
    return screen;
}

void frmViewerDarkhastSef::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    g->SetFormatString(QStringLiteral(
        "|شماره سفارش|تاريخ سفارش|پيمانكار|كالاي سفارشي|مقدار سفارش|تعداد فاكتور|مجموع فاكتور|مجموع رسيد انبار"));
    // Hidden from the user but still needed in the select, as cmdGotoSefaresh_Click takes the
    // order's key from this column of the record.
    if (const int c = g->ColIndex(QStringLiteral("SefareshID")); c >= 0)
        g->SetColHidden(c, true);
    g->SetMergeCells(rowkit::mcRestrictAll);
    g->SetMergeCompare(2);
    for (int c = 0; c < g->Cols(); ++c)
        g->SetMergeCol(c, true);
    screenparts::listGrid(g);
}
