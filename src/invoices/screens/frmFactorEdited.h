#pragma once
// Notes of corrections to invoices ("اصلاحات فاكتور"): the invoices of every
// store and kind from a date, filtered as on the store invoice screen, and
// under them the correction notes of the current invoice (number, amount,
// date, description), edited in their grid.

#include "invoices/screens/frmInvoiceFilter.h"
#include "shell/ViewScreen.h"

class CXDataView;

class frmFactorEdited : public ViewScreen {
    Q_OBJECT
public:
    explicit frmFactorEdited(QWidget *parent = nullptr);

    invoices::ui::FilterRow filter;
    CXDataView *dvFactor = nullptr, *dvFactorHaEdited = nullptr;

    // "نمايش"
    void cmdShow_Click();
};
