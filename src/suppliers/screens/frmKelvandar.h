#pragma once
// Procurement units, the request and permit kinds, and the kinds each unit
// handles.

#include "shell/ViewScreen.h"

class CXDataView;
class QGroupBox;
class QTabWidget;

class frmKelvandar : public ViewScreen {
    Q_OBJECT
public:
    explicit frmKelvandar(QWidget *parent = nullptr);

    QTabWidget *SSTab1;
    CXDataView *DataViewKelvandar = nullptr;
    CXDataView *DataViewKelvandarXTKhadamat = nullptr;
    CXDataView *DataViewTKhadamat = nullptr;

private:
    void buildUnits(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildUnitKinds(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildKinds(QWidget *grid, QWidget *commands, QWidget *navigation);
};
