#pragma once
// "گزارش صورت وضعيت تامين كنندگان": a supplier party, the period (this year
// by default) and how each kind of document is shown (per document, monthly
// or yearly totals); "تاييد" runs the statement and prints it, with the
// stores' stock of the supplier's goods when "نمايش موجودي" is ticked.

#include "shell/ViewScreen.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class ShamsiD;

namespace reports {
class ReportWindow;
}

class frmRptSupplierBalance : public ViewScreen {
    Q_OBJECT
public:
    explicit frmRptSupplierBalance(QWidget *parent = nullptr);
    ~frmRptSupplierBalance() override;

    QComboBox *cboSupplier = nullptr;
    ShamsiD *txtFromDate = nullptr, *txtToDate = nullptr;
    // The purchases, returns, shortages and sales to the supplier: the id
    // of the checked option is its mode.
    QButtonGroup *grpKharid = nullptr, *grpMarjooi = nullptr, *grpKasri = nullptr, *grpFoorosh = nullptr;
    QCheckBox *chkMojoodi = nullptr;
    QPushButton *cmdOk = nullptr, *cmdBack = nullptr;

    // "تاييد": the report window, or nullptr when nothing was shown.
    reports::ReportWindow *cmdOk_Click();

private:
    QButtonGroup *modeGroup(const QString &name, const QString &caption, int checked, QWidget **frame);
};
