#pragma once
// A read-only look at three tables of the warehouse database, one tab each:
// financial parties, units of measure, goods.

#include <QWidget>

class CXDataView;
class QTabWidget;

class frmAnbarCodes : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int SelectedTab READ SelectedTab WRITE SetSelectedTab)
public:
    explicit frmAnbarCodes(QWidget *parent = nullptr);
    ~frmAnbarCodes() override;

    int SelectedTab() const { return m_setUpTab; }
    void SetSelectedTab(int tab);

    QTabWidget *sstBase;
    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *DataViewAnbarCodes = nullptr;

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
