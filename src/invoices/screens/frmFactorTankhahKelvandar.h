#pragma once
// The unit petty-cash invoices ("فاكتورهاي تنخواه كلوندار", menu "فاکتورهاي
// تنخواه كلوندار"): the invoice frame made with the unit petty-cash
// configuration. Lines come from open orders, carry an asset type and
// location and one cost-centre allocation; the invoice is made final with
// its petty-cash holder.

#include "invoices/screens/frmFactorFrame.h"

class frmFactorTankhahKelvandar : public frmFactorFrame {
    Q_OBJECT
public:
    explicit frmFactorTankhahKelvandar(QWidget *parent = nullptr);
};
