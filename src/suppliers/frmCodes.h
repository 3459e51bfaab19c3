#pragma once
// The procurement database's code tables, one tab each, over one data view:
// supplier services, cost types, duty types, contract parameters, contract
// and approval types.

#include <QWidget>

class CXDataView;
class QTabWidget;

class frmCodes : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int SelectedTab READ SelectedTab WRITE SetSelectedTab)
public:
    explicit frmCodes(QWidget *parent = nullptr);
    ~frmCodes() override;

    // The tab most recently set up; -1 before any.
    int SelectedTab() const { return m_setUpTab; }
    // Shows the tab: another tab switches to it; the one shown is set up as
    // if it had been clicked.
    void SetSelectedTab(int tab);

    QTabWidget *sstBase;
    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *DataViewCodes = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void tabClicked(int tab);
    bool switchTo(int tab);
    void defineFields(int tab);

    int m_setUpTab = -1;
    int m_shownTab = 0;
    bool m_puttingBack = false;
};
