/*
 * A plain table screen whose constructor builds the grid over its commands and navigation panels.
 */
#pragma once
// The types of non-operating income.

#include "shell/ViewScreen.h"

class CXDataView;

class frmInComeType : public ViewScreen {
    Q_OBJECT
public:
    explicit frmInComeType(QWidget *parent = nullptr);

    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *DvInComeType = nullptr;
};
