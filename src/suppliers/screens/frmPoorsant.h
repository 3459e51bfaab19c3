#pragma once
// The commission percentages by target-attainment band.

#include "shell/ViewScreen.h"

class CXDataView;

class frmPoorsant : public ViewScreen {
    Q_OBJECT
public:
    explicit frmPoorsant(QWidget *parent = nullptr);

    QWidget *PicMain, *PicCmd;
    CXDataView *DataView = nullptr;
};
