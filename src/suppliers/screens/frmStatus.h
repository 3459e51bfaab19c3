#pragma once
// The stages of the price lists' approval chain, in the order of their codes.

#include "shell/ViewScreen.h"

class CXDataView;

class frmStatus : public ViewScreen {
    Q_OBJECT
public:
    explicit frmStatus(QWidget *parent = nullptr);

    CXDataView *dvStatus = nullptr;
};
