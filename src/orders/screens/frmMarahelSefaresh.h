#pragma once
// The catalogue of order stages that master orders plan, each with its code
// and standard duration in days.

#include "shell/ViewScreen.h"

class CXDataView;

class frmMarahelSefaresh : public ViewScreen {
    Q_OBJECT
public:
    explicit frmMarahelSefaresh(QWidget *parent = nullptr);

    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *DataViewMarahelSefaresh = nullptr;
};
