#pragma once
// The suppliers of the current procurement unit: their contact data and
// addresses (saved into the supplier and its document party by the server
// procedure), their links to the units, and per link the services they
// offer and their production capacity. Suppliers are neither added nor
// deleted here.

#include "shell/ViewScreen.h"

class CXDataView;
class QPushButton;
class QTabWidget;

class frmPeymankar : public ViewScreen {
    Q_OBJECT
public:
    explicit frmPeymankar(QWidget *parent = nullptr);

    QTabWidget *SSTab1;
    QPushButton *cmdExcel;
    CXDataView *DataViewPeymankar = nullptr;
    CXDataView *DataViewKelvandarXPeymankar = nullptr;
    CXDataView *DataViewPeymankarXPKhadamat = nullptr;
    CXDataView *DataViewZarfiateTolid = nullptr;

private:
    void buildSuppliers(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation);
    void buildLinks(QWidget *grid);
    void buildServices(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildCapacity(QWidget *grid, QWidget *commands, QWidget *navigation);
    // The save of a supplier: its contact data through the server procedure.
    void saveContact();
};
