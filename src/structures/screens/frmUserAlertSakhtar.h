#pragma once
// Who receives the structure-change alert: users of the security database
// with their department, each active or not.

#include "shell/ViewScreen.h"

class CXDataView;

class frmUserAlertSakhtar : public ViewScreen {
    Q_OBJECT
public:
    explicit frmUserAlertSakhtar(QWidget *parent = nullptr);

    CXDataView *DataViewDas = nullptr;
};
