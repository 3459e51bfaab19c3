/*
 * Shows one data view under a row of empty tab pages and sets it up anew for the chosen tab. A
 * click or SetSelectedTab leads to tabClicked, which asks switchTo to change over and puts the
 * former tab back when the view refuses. The constructor fills no tab; that waits for the first
 * selection.
 */
#include "shell/TabbedViewForm.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "shell/mdlMain.h"

#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>

TabbedViewForm::TabbedViewForm(const QString &name, const QString &caption, const QList<Tab> &tabs, int options,
                               QWidget *parent)
    : ViewScreen(parent), m_tabs(tabs)
{
    setObjectName(name);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    sstBase = new QTabWidget(this);
    sstBase->setObjectName(QStringLiteral("sstBase"));
    for (const Tab &t : m_tabs)
        sstBase->addTab(new QWidget, t.caption);
    QWidget *body = GridBox(this, &picGrid, &picCommands, &picNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstBase);
    layout->addWidget(body, 1);

    m_view = mdlTemplate::NewXDataView(gMainConnection, this);
    m_view->Init(picGrid, nullptr, picCommands, picNavigation, options);
    EndsViews({m_view});
    m_view->SetDetailBackGround(QColor(0, 0, 0));
    connect(m_view, &CXDataView::AfterCommandClick, this,
            [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // Connected last: adding the first tab already made it current, and that signal must not start
    // a set-up before m_view exists.
    connect(sstBase, &QTabWidget::currentChanged, this, &TabbedViewForm::tabClicked);

    mdlMain::CenterForm(this);
}

void TabbedViewForm::SetSelectedTab(int tab)
{
    if (tab < 0 || tab >= m_tabs.size())
        return;
    // The tab widget signals only a real change, so the tab already current, such as 0 at first,
    // needs the direct call.
    if (sstBase->currentIndex() == tab)
        tabClicked(tab);
    else
        sstBase->setCurrentIndex(tab);
}

void TabbedViewForm::tabClicked(int tab)
{
    if (m_puttingBack)
        return;
    if (switchTo(tab)) {
        m_shownTab = tab;
        return;
    }
    // setCurrentIndex signals at once and re-enters tabClicked; the flag ends that nested call.
    m_puttingBack = true;
    sstBase->setCurrentIndex(m_shownTab);
    m_puttingBack = false;
}

bool TabbedViewForm::switchTo(int tab)
{
    if (tab == m_setUpTab)
        return true;
    // A negative m_setUpTab leaves nothing to ask about; a refusal returns before any state
    // changes.
    if (m_setUpTab >= 0 && !m_view->CanLostFocus())
        return false;
    ClsManiFest::RollbackTuning(this);
    m_view->ClearFilter();
    m_setUpTab = tab;
    SetHelpPage(m_tabs.at(tab).help);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetUpTab(tab);
    QApplication::restoreOverrideCursor();
    ClsManiFest::ChangeCtlContainer(this, true);
    return true;
}
