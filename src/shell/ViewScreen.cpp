/*
 * Keeps the views and viewers of a screen and ends them when it goes. A screen hands them over
 * once they exist; they are held by weak pointers, so one deleted earlier is skipped. Closing the
 * screen and destroying it both lead to the same step, which calls Done on the views in the order
 * given, then on the viewers. Screens of one grid use two helpers in turn: the first makes the
 * view, the caller adds its fields, and the second loads and registers it.
 */
#include "shell/ViewScreen.h"

#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "shell/mdlMain.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenWindow.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QVBoxLayout>

ViewScreen::ViewScreen(QWidget *parent, const QString &helpPage)
    : QWidget(parent), m_helpPage(helpPage)
{
}

ViewScreen::~ViewScreen()
{
    // The screen's own part is gone by now: what a view says while it ends
    // reaches nobody (its listeners may belong to that part).
    for (const QPointer<CXDataView> &view : m_views)
        if (view)
            QObject::disconnect(view, nullptr, nullptr, nullptr);
    for (const QPointer<CXViewer> &viewer : m_viewers)
        if (viewer)
            QObject::disconnect(viewer, nullptr, nullptr, nullptr);
    // All views and viewers are silenced before the first Done, so ending one cannot reach a
    // listener through another.
    endViews();
}

void ViewScreen::EndsViews(std::initializer_list<CXDataView *> views)
{
    for (CXDataView *view : views)
        m_views.append(view);
}

void ViewScreen::EndsViewers(std::initializer_list<CXViewer *> viewers)
{
    for (CXViewer *viewer : viewers)
        m_viewers.append(viewer);
}

// Runs on closing and again from the destructor. The lists are not emptied in between, so a view
// still alive by then gets Done a second time.
void ViewScreen::endViews()
{
    for (const QPointer<CXDataView> &view : m_views)
        if (view)
            view->Done();
    for (const QPointer<CXViewer> &viewer : m_viewers)
        if (viewer)
            viewer->Done();
}

void ViewScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && !m_helpPage.isEmpty()) {
        mdlPublic::ShowHelp(this, m_helpPage);
        return;
    }
    if (m_enterMovesOn && screenparts::enterMovesOn(this, event))
        return;
    if (event->key() == Qt::Key_Escape && m_closesOnEscape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The views are ended before the base class accepts the event, so an override that may refuse to
// close has to decide before it calls this.
void ViewScreen::closeEvent(QCloseEvent *event)
{
    endViews();
    ClsManiFest::RollbackTuning(this);
    QWidget::closeEvent(event);
}

CXDataView *ViewScreen::makeTableGrid(const QString &formName, const QString &caption, int viewId,
                                      const QString &table, const QString &rightItem, QWidget *&grid,
                                      QWidget *&commands, QWidget *&navigation)
{
    screenwindow::setUp(this, formName, caption);
    LayOutGridBox(this, &grid, &commands, &navigation);

    CXDataView *view = mdlTemplate::NewXDataView(gMainConnection, this);
    view->Init(grid, nullptr, commands, navigation, viewId);
    view->SetTableName(table);
    view->SetEditInGrid(true);
    view->SetAccessRight(mdlUserspj::GetAccessRight(rightItem));
    return view;
}

// Registers the view itself: a screen that also passed it to EndsViews would have it ended twice.
void ViewScreen::showTableGrid(CXDataView *view)
{
    view->Refresh();
    connect(view, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({view});
}

// Being static, it registers nothing; a view made on these boxes still has to be given to
// EndsViews.
QGroupBox *ViewScreen::viewFrame(const QString &name, const QString &title, QWidget **grid, QWidget **commands,
                                 QWidget **navigation, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    LayOutGridBox(box, grid, commands, navigation);
    return box;
}
