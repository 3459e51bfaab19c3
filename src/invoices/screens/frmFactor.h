#pragma once
// The purchase invoices ("فاكتورهاي خريد"): the invoice frame made with the
// purchase configuration. No menu item opens it; the invoice reports bring
// its one instance forward and position it with SearchFactor.

#include "invoices/screens/frmFactorFrame.h"

class QMdiArea;

class frmFactor : public frmFactorFrame {
    Q_OBJECT
public:
    explicit frmFactor(QWidget *parent = nullptr);

    // The open instance in `area`, brought forward, or a new one shown there.
    static frmFactor *DefaultInstance(QMdiArea *area);
};
