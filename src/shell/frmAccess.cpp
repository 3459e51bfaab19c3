/*
 * Loads the user's rights through a stored procedure into a grid and hands the same rows to
 * mdlUserspj. One instance exists at a time, made on demand and found through a file-level
 * pointer. Reloading needs the common connection open; the close handler opens it and closes it
 * again around the reload.
 */
#include "shell/frmAccess.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "shell/RecordSetGrid.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Set by load and cleared by the destructor, so that once the main window has deleted the screen,
// instance gives null and load makes a new one.
frmAccess *g_instance = nullptr;
}

frmAccess *frmAccess::instance()
{
    return g_instance;
}

frmAccess &frmAccess::load()
{
    if (!g_instance)
        g_instance = new frmAccess(mdiMain::instance());
    return *g_instance;
}

frmAccess::frmAccess(QWidget *parent)
    : QWidget(parent, Qt::Window), cmdExit(new QPushButton(QStringLiteral("بازگشت"), this)),
      picGrid(new QTableView(this)), m_rows(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("frmAccess"));
    setWindowTitle(QStringLiteral("دستيابيهاي كاربران"));
    setLayoutDirection(Qt::RightToLeft);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    picGrid->setObjectName(QStringLiteral("picGrid"));
    picGrid->setModel(m_rows);
    picGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    picGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGrid);
    layout->addWidget(cmdExit, 0, Qt::AlignLeading);
    // Only hides: no close event is sent, so this button does not reload the rights as closing the
    // window does.
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::hide);
}

frmAccess::~frmAccess()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void frmAccess::RefreshAccess()
{
    // Stays empty without a connection, and is still passed on below, so that no earlier rights
    // remain in the grid or in mdlUserspj.
    db::RecordSet rows;
    if (gCommonConnection)
        rows = gCommonConnection->SPRecordset(
            QStringLiteral("_spv_SystemUserAccess"),
            {mdlUserspj::ApplicationNo, gUserID, QVariant::fromValue(gSystemLocationSN)});
    RecordSetGrid::Fill(*m_rows, rows);
    mdlUserspj::SetAccessRows(rows);
}

void frmAccess::closeEvent(QCloseEvent *event)
{
    // Kept loaded: hidden and refreshed.
    event->ignore();
    hide();
    mdlKelvandar::OpenCommonConnection();
    RefreshAccess();
    mdlKelvandar::CloseConnection(gCommonConnection);
}
