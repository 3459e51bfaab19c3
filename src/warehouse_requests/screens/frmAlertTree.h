#pragma once
// The work referred to the user ("كارهاي ارجاعي"): the requests that wait
// for him in ten folders (type and status), then kind, then department, each
// request a line with the date of the step it waits after; every row
// collapsed after reading. A double click on a line opens the stage screen
// of that request.

#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmAlertTree : public QWidget {
    Q_OBJECT
public:
    explicit frmAlertTree(QWidget *parent = nullptr);

    void cmdRefresh_Click();
    // 0 expands every row, 1 the current one, 2 collapses every row, 3 the
    // current one.
    void cmdTools_Click(int index);
    void flxAlert_DblClick(QTreeWidgetItem *item);

    QTreeWidget *flxAlert;
    QPushButton *cmdRefresh;
    QPushButton *cmdTools[4];

    // Hidden columns of a request line.
    enum Column { Text, DarkhastSN, TKhadamatID, DepID, DarkhastType, Vaziat };

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_loaded = false;
};
