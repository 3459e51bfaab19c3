#pragma once
// The mould register: a mould with its detail panel (upper tabs: the mould,
// the list of moulds) and four lists under it (lower tabs: contractor
// periods, machine conditions, producible goods, feature rows); the
// plate number is given on the first save; the mould's picture is attached
// and shown.

#include <QWidget>

class CXDataView;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmGhaleb_ : public QWidget {
    Q_OBJECT
public:
    explicit frmGhaleb_(QWidget *parent = nullptr);
    ~frmGhaleb_() override;

    CXDataView *DataViewGhaleb = nullptr;
    CXDataView *DataViewGhalebSpec = nullptr;
    CXDataView *DataViewTolidateGhaleb = nullptr;
    CXDataView *DataViewGhalebSituation = nullptr;
    CXDataView *DataViewGhalebXPeymankar = nullptr;

    QTabWidget *sstUp = nullptr;
    QTabWidget *sstDown = nullptr;
    QGroupBox *fraTechnology = nullptr;
    QGroupBox *fraStatus = nullptr;
    QRadioButton *optBadi = nullptr;
    QRadioButton *optTazriqi = nullptr;
    QPushButton *cmdAttach = nullptr;
    QPushButton *cmdView = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMould(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation);
    CXDataView *childView(QWidget *grid, QWidget *commands, QWidget *navigation, const QString &table, int options);
    void afterMouldCommand(int command);
    void lockStroke(bool locked);
    void lowerTabClicked(int tab);
    void cmdAttach_Click();
    void cmdView_Click();

    bool m_savingNew = false;
    int m_lastLowerTab = 3;
    bool m_puttingBack = false;
};
