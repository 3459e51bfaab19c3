#pragma once
// The invoices behind one row of the goods price history ("گزارش قيمت
// كالا- ليست قيمتهاي فروشنده"), of every unit; "فاكتور و رسيد" shows the
// current one in the read-only invoice screen.

#include "db/Key.h"
#include "shell/ViewScreen.h"

#include <QVariant>

class CXViewer;
class QLineEdit;
class QPushButton;
class frmVFactorForm;

class frmV_GheymateKala_Detail : public ViewScreen {
    Q_OBJECT
public:
    explicit frmV_GheymateKala_Detail(QWidget *parent = nullptr);

    // The program's one instance, made when needed.
    static frmV_GheymateKala_Detail *Instance();

    QVariant pKalaSN, pPeymankarSN, pNoeAmaliatSN;
    QString pFromDate, pToDate;
    void ShowData();
    // The invoice screen at the current row's invoice, or nullptr.
    frmVFactorForm *cmdFactor_Click();
    bool cmdExcel_Click();

    QLineEdit *txtKalaDsc, *txtPeymankar, *txtFDate, *txtTDate;
    QPushButton *cmdFactor, *cmdExcel, *cmdExit;
    CXViewer *Viewer = nullptr;
};
