/*
 * Shows the users' rights, read by a stored procedure, in a viewer's grid and exports that grid to
 * a file. The constructor lets the shared opener fill gCommonConnection, then moves the pointer
 * into m_common, so the screen owns a connection of its own. LoadAccess opens it when it is
 * closed, reads, hands the rows to the viewer, formats the grid and closes the connection again;
 * the refresh button repeats just that. The right to export is asked when the screen is built and
 * again before and after an export.
 */
#include "shell/frmUsersInThisApp.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "reports/FileSaved.h"
#include "shell/GridToExcel.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

KEL_REGISTER_SCREEN(frmUsersInThisApp);

namespace {

// The columns that formatGrid gives the Boolean type.
const char *const kRights[] = {"Enable", "Ins", "Upd", "Del"};

// The list's columns as the user reads them; the item's key and its name
// (a word of the program) stay hidden behind its description.
struct Column {
    // Columns are found in the grid by this key, so the order of the table does not matter.
    const char *key;
    // Null marks a column to be hidden.
    const char16_t *caption;
};
const Column kColumns[] = {
    {"UserID", u"كد كاربر"}, {"UserName", u"نام خانوادگي و نام"},
    {"AccessID", nullptr},   {"AcName", nullptr},
    {"AcSharh", u"دسترسي"},  {"Enable", u"فعال"},
    {"Ins", u"ايجاد"},       {"Upd", u"تغيير"},
    {"Del", u"حذف"},         {"Value", u"مقدار"},
};

} // namespace

frmUsersInThisApp::frmUsersInThisApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUsersInThisApp"));
    setWindowTitle(QStringLiteral("دسترسيهاي كاربران"));
    setLayoutDirection(Qt::RightToLeft);
    resize(900, 600);

    auto *v = new QVBoxLayout(this);
    picAccess = new QWidget(this);
    picNav = new QWidget(this);
    cmdReportToExcel = new QPushButton(QStringLiteral("Report to EXCEL"), this);
    cmdReportToExcel->setObjectName(QStringLiteral("cmdReportToExcel"));
    cmdRefresh = new QPushButton(QStringLiteral("بازخواني"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    v->addWidget(picAccess, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(picNav, 1);
    bar->addWidget(cmdReportToExcel);
    bar->addWidget(cmdRefresh);
    bar->addWidget(cmdExit);
    v->addLayout(bar);

    // The screen keeps its own users-database connection, open only while
    // it reads: the shared one is closed by the rights refresh.
    if (mdlKelvandar::OpenCommonConnection()) {
        // Clearing the global after taking the pointer keeps later users of gCommonConnection from
        // closing this connection; as a child of the screen it is deleted with it.
        m_common = gCommonConnection;
        gCommonConnection = nullptr;
        m_common->setParent(this);
    }
    // Built even when no connection could be opened: m_common is then null and LoadAccess returns
    // at once, leaving an empty screen.
    vwAccess = mdlTemplate::NewXViewer(m_common, this);
    vwAccess->Init(picAccess, picNav);
    LoadAccess();
    // LoadAccess closes the connection after a read; this covers its early return as well.
    if (m_common)
        m_common->Close();

    cmdReportToExcel->setEnabled(MayExport());
    connect(cmdReportToExcel, &QPushButton::clicked, this, [this] { cmdReportToExcel_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, &frmUsersInThisApp::cmdRefresh_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    mdlMain::CenterForm(this);
}

// Runs before QWidget's destructor deletes the child widgets, so picAccess and picNav still exist
// while the viewer finishes.
frmUsersInThisApp::~frmUsersInThisApp()
{
    if (vwAccess)
        vwAccess->Done();
}

bool frmUsersInThisApp::MayExport()
{
    return mdlUserspj::GetAccessRight(QStringLiteral("cmdReportToExcel")) != 0;
}

void frmUsersInThisApp::LoadAccess()
{
    // State 0 is taken as closed. Without a connection, or when it cannot be opened, the list
    // shown before stays as it is.
    if (!m_common || (m_common->State() == 0 && !m_common->OpenConnection()))
        return;
    const db::RecordSet rows =
        m_common->SPRecordset(QStringLiteral("_spv_SystemUserAccess_M"),
                              {mdlUserspj::ApplicationNo, QVariant::fromValue(gSystemLocationSN), 0});
    // The rows go in before formatGrid, which finds its columns by key in the loaded grid.
    vwAccess->SetDataSource(rows);
    formatGrid();
    m_common->Close();
}

void frmUsersInThisApp::formatGrid()
{
    rowkit::Grid *g = vwAccess->Grid();
    for (const Column &c : kColumns) {
        const int col = g->ColIndex(QString::fromLatin1(c.key));
        // A column the procedure does not return is skipped.
        if (col < 0)
            continue;
        if (c.caption)
            g->SetTextMatrix(0, col, QString::fromUtf16(c.caption));
        else
            g->SetColHidden(col, true);
    }
    // Captions and hidden columns apply to an empty list too; the types, merging and colours below
    // are set only when there are rows.
    if (!vwAccess->HasRows())
        return;
    for (const char *right : kRights) {
        const int c = g->ColIndex(QString::fromLatin1(right));
        if (c >= 0)
            g->SetColDataType(c, rowkit::dtBoolean);
    }
    const int user = g->ColIndex(QStringLiteral("UserID"));
    const int last = g->ColIndex(QStringLiteral("Del"));
    // These two columns are the ends of the coloured range; without either, there is nothing to
    // colour.
    if (user < 0 || last < 0)
        return;
    g->SetMergeCells(rowkit::mcFree);
    // A user takes one row for each access item, so his number repeats down this column; merging
    // is turned on here alone.
    g->SetMergeCol(user, true);
    const int lastRow = g->Rows() - 1;
    g->SetCell(rowkit::cpBackColor, g->FixedRows(), user, lastRow, user, QColor(Qt::yellow));
    // From the column after UserID up to Del, in the data rows only: with one fixed row and 40
    // rows in all, rows 1 to 39. Columns to the right of Del keep their colour.
    g->SetCell(rowkit::cpBackColor, g->FixedRows(), user + 1, lastRow, last, QColor(156, 191, 250));
}

void frmUsersInThisApp::cmdRefresh_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabled before the events are processed, so a second click waiting in the queue cannot
    // start a load inside this one. Processing them lets the wait cursor and the grey button
    // appear before the read blocks the window.
    cmdRefresh->setEnabled(false);
    QApplication::processEvents();
    LoadAccess();
    cmdRefresh->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

bool frmUsersInThisApp::cmdReportToExcel_Click()
{
    // The rights can be reloaded while this screen is open, so the button's state is not relied
    // on.
    if (!MayExport()) {
        cmdReportToExcel->setEnabled(false);
        return false;
    }
    cmdReportToExcel->setEnabled(false);
    const QString file = GridToExcel::AskFileName(this);
    bool saved = false;
    // An empty name means no file was chosen: nothing is written, no message appears and the
    // result is false.
    if (!file.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        saved = vwAccess->Grid()->SaveGrid(file);
        // The normal cursor is back before either message box opens.
        QApplication::restoreOverrideCursor();
        if (saved)
            reports::TellFileSaved(file, QStringLiteral("EXCEL"), this);
        else
            mdlTemplate::MsgBox(QStringLiteral("فايل ذخيره نشد"),
                                rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading, QStringLiteral("خطا"));
    }
    // Asks for the right again instead of simply enabling the button.
    cmdReportToExcel->setEnabled(MayExport());
    return saved;
}

void frmUsersInThisApp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        mdlPublic::ShowHelp(this, QStringLiteral("Html\\Seeing Dastresi Karbaran.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}
