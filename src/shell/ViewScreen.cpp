#include "shell/ViewScreen.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "shell/mdlPublic.h"

#include <QCloseEvent>
#include <QKeyEvent>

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
    endViews();
}

void ViewScreen::EndsViews(std::initializer_list<CXDataView *> views)
{
    for (CXDataView *view : views)
        m_views.append(view);
}

void ViewScreen::endViews()
{
    for (const QPointer<CXDataView> &view : m_views)
        if (view)
            view->Done();
}

void ViewScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && !m_helpPage.isEmpty()) {
        mdlPublic::ShowHelp(this, m_helpPage);
        return;
    }
    if (event->key() == Qt::Key_Escape && m_closesOnEscape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ViewScreen::closeEvent(QCloseEvent *event)
{
    endViews();
    ClsManiFest::RollbackTuning(this);
    QWidget::closeEvent(event);
}
