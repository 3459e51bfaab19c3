#pragma once
// The unit expense petty-cash invoices ("فاكتورهاي تنخواه هزينه اي
// كلوندار", menu "فاکتورهاي تنخواه هزينه اي كلوندار"): the unit petty-cash
// screen whose lines are charged to an expense detail, with the header's
// economic-code issuer, contract and typed amounts.

#include "invoices/screens/frmFactorFrame.h"

class frmFactorTankhahKelvandar1 : public frmFactorFrame {
    Q_OBJECT
public:
    explicit frmFactorTankhahKelvandar1(QWidget *parent = nullptr);
};
