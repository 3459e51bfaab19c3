/*
 * Fills a tree with the requests that wait for the user and opens the stage screen of the one
 * double-clicked. The first show runs cmdRefresh_Click, which calls _sp_MSG_New, splits the rows
 * by cell and nests them by kind and department. Each request line carries its keys, type and
 * status as text in hidden columns, and flxAlert_DblClick works from these alone, so no result set
 * is kept after a refresh. Folder rows leave those columns empty, which is how the double click
 * tells them apart.
 */
#include "warehouse_requests/screens/frmAlertTree.h"

#include "db/Key.h"
#include "db/RecordSet.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/SubWindows.h"
#include "warehouse_requests/AlertRules.h"
#include "warehouse_requests/screens/frmAlertRouting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace alerts = warehouse_requests::alerts;

frmAlertTree::frmAlertTree(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAlertTree"));
    setWindowTitle(QStringLiteral("كارهاي ارجاعي"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing deletes the widget, so a window opened later is a new object and reads its list
    // again.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(600, 600);
    flxAlert = new QTreeWidget(this);
    flxAlert->setObjectName(QStringLiteral("flxAlert"));
    flxAlert->setColumnCount(6);
    flxAlert->setHeaderLabels({QStringLiteral("كارهاي ارجاعي")});
    // Hides columns 1 to 5 and leaves Text, column 0. A new hidden column needs a place in the
    // enum, in this range and in the column count above.
    for (int c = DarkhastSN; c <= Vaziat; ++c)
        flxAlert->setColumnHidden(c, true);
    cmdRefresh = screenparts::button(this, QStringLiteral("cmdRefresh"), QStringLiteral("بازخواني اطلاعات"));
    const QString tips[] = {QStringLiteral("باز كردن همه"), QStringLiteral("باز كردن"), QStringLiteral("بستن همه"),
                            QStringLiteral("بستن")};
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdRefresh);
    // The index is what cmdTools_Click switches on, so the order of the tips must match its cases.
    for (int i = 0; i < 4; ++i) {
        cmdTools[i] = screenparts::button(this, QStringLiteral("cmdTools_%1").arg(i), tips[i]);
        buttons->addWidget(cmdTools[i]);
        connect(cmdTools[i], &QPushButton::clicked, this, [this, i] { cmdTools_Click(i); });
    }
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(flxAlert, 1);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmAlertTree::cmdRefresh_Click);
    connect(flxAlert, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { flxAlert_DblClick(item); });
}

void frmAlertTree::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events also come when a window is restored, so the flag limits the automatic read to
    // the first one. It is set before the read, which may open a message box and let further
    // events in.
    if (!m_loaded) {
        m_loaded = true;
        cmdRefresh_Click();
    }
}

void frmAlertTree::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation as well as on gaining it; only gaining it moves the
    // window.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // To the top-left corner, 50 twips in, while neither minimized nor maximized.
    QWidget *frame = SubWindows::of(this) ? static_cast<QWidget *>(SubWindows::of(this)) : this;
    // Integer division makes 50 / 15 equal 3, so the frame goes to (3, 3) in pixels.
    if (!frame->isMinimized() && !frame->isMaximized())
        frame->move(50 / 15, 50 / 15);
}

void frmAlertTree::cmdRefresh_Click()
{
    // Cleared before the read, so after a failed call the tree is empty instead of showing old
    // requests.
    flxAlert->clear();
    if (!gMainConnection)
        return;
    db::ProcedureResult read;
    {
        // The inner block ends the wait cursor before the error message can open.
        screenparts::WaitCursor wait;
        read = gMainConnection->CallProcedure(
            QStringLiteral("_sp_MSG_New"),
            {{QStringLiteral("UserID"), gUserID}, {QStringLiteral("CompanyID"), gCompanyID}});
    }
    const db::RecordSet &waiting = read.rows;
    if (!read.ok) {
        mdlTemplate::MsgBox(
            read.error, rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading,
            QStringLiteral("خطا"));
        return;
    }
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon itemIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const alerts::Cell &cell : alerts::cells()) {
        const db::RecordSet rows = alerts::ofCell(waiting, cell.type, cell.status);
        // A type and status without waiting requests gets no folder.
        if (rows.isEmpty())
            continue;
        auto *top = new QTreeWidgetItem(flxAlert, {cell.folder});
        top->setIcon(Text, folderIcon);
        // By kind, department and request (the rows come so ordered).
        QTreeWidgetItem *kind = nullptr, *department = nullptr;
        // Grouping compares each row only with the one before, so it depends on the row order.
        // Rows (kind A, department 1), (A, 2), (B, 2) give A with two departments and B with one.
        Key lastKind, lastDepartment;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString line = alerts::treeLine(rows, r);
            // Skipped before the kind and department rows are made, so a row without a line
            // creates no group of its own.
            if (line.isEmpty())
                continue;
            if (!kind || rows.key(r, u"TKhadamatID") != lastKind) {
                kind = new QTreeWidgetItem(top, {rows.text(r, u"Sharh")});
                kind->setIcon(Text, folderIcon);
                lastKind = rows.key(r, u"TKhadamatID");
                // A new kind must start its own department row even when the department key
                // repeats; otherwise the request would land under the previous kind.
                department = nullptr;
            }
            if (!department || rows.key(r, u"DepID") != lastDepartment) {
                department = new QTreeWidgetItem(kind, {rows.text(r, u"Depname")});
                department->setIcon(Text, folderIcon);
                lastDepartment = rows.key(r, u"DepID");
            }
            // The texts follow the order of the enum Column, and the keys are written in the form
            // Key::parse reads back on a double click.
            auto *request = new QTreeWidgetItem(
                department,
                {line, rows.key(r, u"DarkhastSN").toString(), rows.key(r, u"TKhadamatID").toString(),
                 rows.key(r, u"DepID").toString(), rows.text(r, u"DarkhastType"), rows.text(r, u"Vaziat")});
            request->setIcon(Text, itemIcon);
        }
    }
    flxAlert->collapseAll();
}

void frmAlertTree::cmdTools_Click(int index)
{
    // May be null, as in an empty tree; cases 1 and 3 then do nothing.
    QTreeWidgetItem *current = flxAlert->currentItem();
    switch (index) {
    case 0: flxAlert->expandAll(); break;
    case 1:
        if (current)
            current->setExpanded(true);
        break;
    case 2: flxAlert->collapseAll(); break;
    case 3:
        if (current)
            current->setExpanded(false);
        break;
    default: break;
    }
}

void frmAlertTree::flxAlert_DblClick(QTreeWidgetItem *item)
{
    if (!item || item->text(DarkhastSN).isEmpty())
        return; // a folder
    // A hidden text that does not parse becomes an empty Key. The result is not used: when no
    // screen opens, the tree stays as it is.
    alertrouting::openStageScreen(item->text(DarkhastType).toInt(), item->text(Vaziat).toInt(),
                                  QVariant::fromValue(Key::parse(item->text(DarkhastSN)).value_or(Key())),
                                  QVariant::fromValue(Key::parse(item->text(TKhadamatID)).value_or(Key())),
                                  QVariant::fromValue(Key::parse(item->text(DepID)).value_or(Key())));
}

KEL_REGISTER_SCREEN(frmAlertTree);
