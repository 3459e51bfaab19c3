#pragma once
// The firm's departments, each tied to its document party in the warehouse
// database.

#include <QWidget>

class CXDataView;
class QPushButton;

class frmDeparteman : public QWidget {
    Q_OBJECT
public:
    explicit frmDeparteman(QWidget *parent = nullptr);
    ~frmDeparteman() override;

    QWidget *picGrid, *picCommands, *picNavigation;
    QPushButton *cmdShowHideCols;
    CXDataView *DataViewDeparteman = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
