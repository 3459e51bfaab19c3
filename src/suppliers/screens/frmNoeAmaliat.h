#pragma once
// The operation types chosen on order lines and invoice lines.

#include "shell/ViewScreen.h"

class CXDataView;

class frmNoeAmaliat : public ViewScreen {
    Q_OBJECT
public:
    explicit frmNoeAmaliat(QWidget *parent = nullptr);

    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *DataViewNoeAmaliat = nullptr;
};
