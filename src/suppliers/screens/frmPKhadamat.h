#pragma once
// The services suppliers offer, on a screen of their own.

#include "shell/ViewScreen.h"

class CXDataView;

class frmPKhadamat : public ViewScreen {
    Q_OBJECT
public:
    explicit frmPKhadamat(QWidget *parent = nullptr);

    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *DataViewPKhadamat = nullptr;
};
