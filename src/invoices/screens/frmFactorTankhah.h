#pragma once
// The petty-cash invoices (" فاكتورها - مربوط به تنخواه", menu "فاکتورهاي
// تنخواه"): the invoice frame made with the petty-cash configuration. The
// status is set by hand on the header's frame; an invoice not temporary is
// locked for everyone but the super user.

#include "invoices/screens/frmFactorFrame.h"

class frmFactorTankhah : public frmFactorFrame {
    Q_OBJECT
public:
    explicit frmFactorTankhah(QWidget *parent = nullptr);
};
