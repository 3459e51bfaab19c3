#pragma once
// Who acts at each stage of the price lists' approval chain.

#include "shell/ViewScreen.h"

class CXDataView;

class frmStatusChanges : public ViewScreen {
    Q_OBJECT
public:
    explicit frmStatusChanges(QWidget *parent = nullptr);

    CXDataView *dvStatus = nullptr;
    CXDataView *DVStatusChanges = nullptr;
};
