/*
 * Shows the issue notes written against one request row, with the details of that row in boxes
 * above the list. OpenForRow is the usual way in: it finds or makes the window for a name, copies
 * the key and texts of the caller's current row into it and runs CmdOk_Click. That method builds
 * the query from pDarkhastHaSN, so the key must be set before it. The open windows are tracked by
 * name in a shared table.
 */
#include "warehouse_requests/screens/frmVDarkhastKalaHavaleh.h"

#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Viewer.h"
#include "shell/GridToExcel.h"
#include "shell/ScreenParts.h"
#include "shell/SubWindows.h"
#include "shell/mdiMain.h"
#include "shell/mdlMain.h"
#include "warehouse_requests/IssueQueries.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Maps a screen name to its window. Windows delete themselves on close and the QPointer then turns
// null, so a leftover entry does no more than report that no window is open.
QHash<QString, QPointer<frmVDarkhastKalaHavaleh>> &instances()
{
    static QHash<QString, QPointer<frmVDarkhastKalaHavaleh>> h;
    return h;
}

} // namespace

frmVDarkhastKalaHavaleh::frmVDarkhastKalaHavaleh(const QString &name, QWidget *parent) : ViewScreen(parent)
{
    using namespace screenparts;
    setObjectName(name);
    setWindowTitle(QStringLiteral("حواله هاي درخواست مورد انتخاب"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 560);

    auto *frame = new QGroupBox(QStringLiteral("رديف درخواست"), this);
    // Each entry passes the address of a member, and the call fills that pointer with the box it
    // makes. The txt members are unset before this point.
    displayBoxes(frame,
                 {
                     {&txtNoeDarkhast, "txtNoeDarkhast", u"نوع درخواست"},
                     {&txtDep, "txtDep", u"واحد متقاضي"},
                     {&txtDarkhastNo, "txtDarkhastNo", u"شماره درخواست"},
                     {&txtDarkhastDate, "txtDarkhastDate", u"تاريخ درخواست"},
                     {&txtKalaDsc, "txtKalaDsc", u"شرح كالا"},
                     {&txtKalaCode, "txtKalaCode", u"كد كالا"},
                     {&txtGKala, "txtGKala", u"گروه كالا"},
                     {&txtMeghdar, "txtMeghdar", u"مقدار درخواستي"},
                     {&txtVahed, "txtVahed", u"واحد"},
                     {&txtCountSef, "txtCountSef", u"تعداد حواله"},
                     {&txtSumSef, "txtSumSef", u"مجموع حواله"},
                 },
                 3);

    cmdRefresh = button(this, QStringLiteral("cmdRefresh"), QStringLiteral("بازخواني"));
    cmdExcel = button(this, QStringLiteral("cmdExcel"), QStringLiteral("EXCEL"));
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("خروج"));
    auto *grid = new QWidget(this);
    auto *navigation = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow({cmdRefresh, cmdExcel}, cmdExit));
    layout->addWidget(grid, 1);
    layout->addWidget(navigation);

    // Empty until CmdOk_Click.
    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    Viewer->Init(grid, navigation);
    // Connected before the first query is set, so the first list already gets its captions from
    // formatGrid.
    connect(Viewer, &CXViewer::GetGridProperties, this, &frmVDarkhastKalaHavaleh::formatGrid);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmVDarkhastKalaHavaleh::cmdRefresh_Click);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    ClsManiFest::ChangeCtlContainer(this, true);
    SetEnterMovesOn(true);
    SetClosesOnEscape(true);
    EndsViewers({Viewer});
}

frmVDarkhastKalaHavaleh *frmVDarkhastKalaHavaleh::OpenInstance(const QString &name)
{
    // An unknown name gives a default QPointer and a closed window a cleared one; both come out as
    // nullptr.
    return instances().value(name).data();
}

frmVDarkhastKalaHavaleh *frmVDarkhastKalaHavaleh::Instance(const QString &name)
{
    frmVDarkhastKalaHavaleh *form = OpenInstance(name);
    if (!form) {
        form = new frmVDarkhastKalaHavaleh(name);
        // Replaces the entry of a window closed earlier under the same name, so there is one entry
        // for each name.
        instances().insert(name, form);
    }
    screenparts::showSingle(form);
    return form;
}

frmVDarkhastKalaHavaleh *frmVDarkhastKalaHavaleh::OpenForRow(const QString &name, CXViewer *rows)
{
    rowkit::Grid *g = rows->Grid();
    // Rows below FixedRows() are headings. With one fixed row, row 0 returns nullptr without
    // opening a window, and row 1 is the first accepted.
    if (!g || g->Row() < g->FixedRows())
        return nullptr;
    // Reads the text of the caller's current grid row. A column the caller's list lacks gives an
    // empty text, so lists with different columns can share this method.
    const auto cell = [g](const char *column) {
        const int c = g->ColIndex(QString::fromLatin1(column));
        return c >= 0 ? g->TextMatrix(g->Row(), c) : QString();
    };
    frmVDarkhastKalaHavaleh *notes = Instance(name);
    // The key is taken from the record and not from a grid cell. An open window is reused, so the
    // key and all eleven boxes are overwritten to leave nothing of the previous row.
    notes->pDarkhastHaSN = Key::fromVariantOrZero(rows->Viewer()->CurrentRecord().value(u"DarkhastHaSN"));
    notes->txtDarkhastDate->setText(cell("DarkhastDate"));
    notes->txtDarkhastNo->setText(cell("DarkhastNO"));
    notes->txtDep->setText(cell("Depname"));
    notes->txtGKala->setText(cell("GorooheKalaDsc"));
    notes->txtKalaCode->setText(cell("KalaCode"));
    notes->txtKalaDsc->setText(cell("KalaDsc"));
    notes->txtMeghdar->setText(cell("TedadTasvib"));
    notes->txtNoeDarkhast->setText(cell("Sharh"));
    notes->txtVahed->setText(cell("Vahed"));
    notes->txtCountSef->setText(cell("CountHavaleh"));
    notes->txtSumSef->setText(cell("SumHavaleh"));
    notes->CmdOk_Click();
    return notes;
}

// Puts the query for the current pDarkhastHaSN into the viewer and runs it. Changing the key alone
// does not change the list.
void frmVDarkhastKalaHavaleh::CmdOk_Click()
{
    const db::stock::Fragment q = warehouse_requests::issueNotesQuery(pDarkhastHaSN);
    screenparts::WaitCursor wait;
    Viewer->SetSelect(q.text, q.params);
    Viewer->Refresh();
}

void frmVDarkhastKalaHavaleh::cmdRefresh_Click()
{
    // Nothing to repeat before CmdOk_Click has set a query. Refresh reuses that query with its
    // parameters and does not read pDarkhastHaSN again.
    if (Viewer->SQLSelect().isEmpty())
        return;
    screenparts::WaitCursor wait;
    Viewer->Refresh();
}

bool frmVDarkhastKalaHavaleh::cmdExcel_Click()
{
    return GridToExcel::Save(Viewer->Grid(), this);
}

void frmVDarkhastKalaHavaleh::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    // The leading bar leaves the first column without a caption, so the five captions start at the
    // second. They follow the column order of issueNotesQuery and must change with it.
    g->SetFormatString(QStringLiteral("|شماره حواله|تاريخ حواله|انبار|طرف حواله |مقدار حواله"));
    screenparts::listGrid(g);
}
