#pragma once
// A screen of tabs over one data view: each tab shows another table in the
// same grid, command bar and navigation bar. Leaving a tab while its view
// holds an unfinished edit is refused (the tab stays). F1 opens the help page
// of the tab shown. A screen names its tabs and sets its view up per tab in
// SetUpTab; everything else is here.

#include "shell/ViewScreen.h"

#include <QStringList>

class CXDataView;
class QTabWidget;

class TabbedViewForm : public ViewScreen {
    Q_OBJECT
    Q_PROPERTY(int SelectedTab READ SelectedTab WRITE SetSelectedTab)
public:
    struct Tab {
        QString caption;
        QString help; // "Html\\<page>.htm"
    };

    // The tab most recently set up; -1 before any.
    int SelectedTab() const { return m_setUpTab; }
    // Shows the tab: another tab switches to it; the one shown is set up as
    // if it had been clicked.
    void SetSelectedTab(int tab);

    QTabWidget *sstBase = nullptr;
    QWidget *picGrid = nullptr, *picCommands = nullptr, *picNavigation = nullptr;

protected:
    // `options`: the data view's Init options.
    TabbedViewForm(const QString &name, const QString &caption, const QList<Tab> &tabs, int options, QWidget *parent);
    CXDataView *view() const { return m_view; }
    // Sets the view up for the tab (table, access, fields, refresh). The
    // view's filter is already cleared.
    virtual void SetUpTab(int tab) = 0;

private:
    void tabClicked(int tab);
    bool switchTo(int tab);

    QList<Tab> m_tabs;
    CXDataView *m_view = nullptr;
    int m_setUpTab = -1;
    int m_shownTab = 0;
    bool m_puttingBack = false;
};
