#pragma once
// The suppliers each store pays in cash ("تامين كنندگان پرداخت نقدي"): the
// store invoice screen's cash-paid mode offers only these suppliers.

#include "shell/ViewScreen.h"

class CXDataView;

class frmCashPayment2 : public ViewScreen {
    Q_OBJECT
public:
    explicit frmCashPayment2(QWidget *parent = nullptr);

    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *DVSupplier = nullptr;
};
