#pragma once
// The label parameters and the values each may take.

#include "shell/ViewScreen.h"

class CXDataView;

class frmLabelParam : public ViewScreen {
    Q_OBJECT
public:
    explicit frmLabelParam(QWidget *parent = nullptr);

    CXDataView *DVLabelParam = nullptr;
    CXDataView *DVLabelParamHa = nullptr;
};
