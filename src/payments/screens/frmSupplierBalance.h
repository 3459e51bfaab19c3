#pragma once
// "مانده حساب تامين كنندگان": dated balance rows per supplier, from the date
// in the box on, ordered by the supplier number; temporary rows change,
// final rows only stand beside new ones, and "نهايي" makes the current row
// final.

#include "shell/ViewScreen.h"

class CXDataView;
class QPushButton;
class ShamsiD;

class frmSupplierBalance : public ViewScreen {
    Q_OBJECT
public:
    explicit frmSupplierBalance(QWidget *parent = nullptr);

    ShamsiD *txtDate = nullptr;
    QPushButton *cmdOk = nullptr, *cmdFinal = nullptr;
    CXDataView *DVBalance = nullptr;

    // "تاييد": the rows dated from the box's date on.
    void cmdOk_Click();
    // "نهايي" of the current row, after the question.
    void cmdFinal_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void balanceShown();

    QWidget *picGrid = nullptr, *picCommands = nullptr, *picNavigation = nullptr;
    bool m_loaded = false;
};
