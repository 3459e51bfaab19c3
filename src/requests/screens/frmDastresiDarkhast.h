#pragma once
// Who may draft, confirm and approve requests: one row per user, department,
// request kind, request type and company, edited in the grid.

#include "shell/ViewScreen.h"

class CXDataView;

class frmDastresiDarkhast : public ViewScreen {
    Q_OBJECT
public:
    explicit frmDastresiDarkhast(QWidget *parent = nullptr);

    QWidget *PicG, *PicC, *PicN;
    CXDataView *DataViewDas = nullptr;
};
