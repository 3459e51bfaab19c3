#pragma once
// The register of non-operating income: incomes of one mode (IsNoneInCome:
// 0 the incomes, 1 those kept outside income) with a payment in the chosen
// period or none yet, their payments and staff, the period's total and its
// summary per payment type, and the moves between temporary and final.

#include "shell/ViewScreen.h"

class CXDataView;
class CXViewer;
class QLabel;
class QPushButton;
class ShamsiD;

class frmInCome : public ViewScreen {
    Q_OBJECT
    // Set by the menu before the screen shows; read when it opens.
    Q_PROPERTY(int IsNoneInCome MEMBER IsNoneInCome)
public:
    explicit frmInCome(QWidget *parent = nullptr);
    ~frmInCome() override;

    int IsNoneInCome = 0;

    ShamsiD *txtFromDate = nullptr, *txtToDate = nullptr;
    QPushButton *cmdOk = nullptr, *cmdFinal = nullptr, *cmdTemporary = nullptr;
    QLabel *lblTotal = nullptr;
    CXDataView *DvInCome = nullptr, *DvInComeD = nullptr, *DvOwner = nullptr;
    CXViewer *DvSummary = nullptr;

    // "تاييد": the list, the total and the summary of the period in the boxes.
    void cmdOk_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void buildIncomes();
    void buildPayments();
    void buildStaff();
    void fillSummary();
    void incomeShown();
    void moveTo(int status);

    QWidget *picIncomes, *picIncomeCommands, *picIncomeNavigation;
    QWidget *picPayments, *picPaymentCommands, *picPaymentNavigation;
    QWidget *picStaff, *picStaffCommands, *picSummary;
    bool m_loaded = false;
};
