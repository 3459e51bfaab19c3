#pragma once
// The firm's departments, each tied to its document party in the warehouse
// database.

#include "shell/ViewScreen.h"

class CXDataView;
class QPushButton;

class frmDeparteman : public ViewScreen {
    Q_OBJECT
public:
    explicit frmDeparteman(QWidget *parent = nullptr);

    QWidget *picGrid, *picCommands, *picNavigation;
    QPushButton *cmdShowHideCols;
    CXDataView *DataViewDeparteman = nullptr;
};
