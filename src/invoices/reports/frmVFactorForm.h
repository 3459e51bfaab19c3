#pragma once
// One invoice of any family and unit shown with the purchase invoice
// screen's layout ("مشاهده فاكتورهاي خريد"), changing nothing: the invoice
// frame made with the view-only configuration. Opened at an invoice by the
// goods price history's detail.

#include "invoices/screens/frmFactorFrame.h"

class frmVFactorForm : public frmFactorFrame {
    Q_OBJECT
public:
    explicit frmVFactorForm(QWidget *parent = nullptr);

    // The program's one instance, made when needed.
    static frmVFactorForm *Instance();
};
