#pragma once
// The invoice types ("فرم انواع فاکتور") and, below the current type, the
// units that may use it with their own requirement flags. The store invoice
// screen's two modes are no such types: they are neither listed nor given
// unit rows.

#include "shell/ViewScreen.h"

class CXDataView;

class frmNoeFactor : public ViewScreen {
    Q_OBJECT
public:
    explicit frmNoeFactor(QWidget *parent = nullptr);

    QWidget *picGrid, *picCommands, *picNavigation, *picGrid2, *picCommands2;
    CXDataView *DataViewNoeFactor = nullptr, *DataViewNoeFactorXKelvandar = nullptr;
};
