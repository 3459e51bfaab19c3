#pragma once
// The orders of one request row ("گزارش سفارشات خريد"): the row's boxes as
// the caller filled them, and the order lines taken from it with what each
// ordered, how many invoices name it, what they invoiced and what was
// received. "رجوع به فرم سفارش" opens the order of the current line, for
// users with the right to orders; "چاپ گزارش" prints the grid under the
// request row's number, goods, date and department. Not in the menu: the purchase request
// report fills it from its current row and runs it.

#include "db/Key.h"
#include "shell/ViewScreen.h"

class CXViewer;
namespace reports {
class rptPrintGrid;
}
class QLineEdit;
class QPushButton;

class frmViewerDarkhastSef : public ViewScreen {
    Q_OBJECT
public:
    explicit frmViewerDarkhastSef(QWidget *parent = nullptr);

    // The one instance, shown as a sub-window of the main window.
    static frmViewerDarkhastSef *Instance();

    // "تاييد": lists the order lines of pDarkhastHaSN.
    void cmdOk_Click();
    void cmdRefresh_Click();
    bool cmdExcel_Click();
    // The grid's print; nullptr without rows.
    reports::rptPrintGrid *cmdPrint_Click();
    // The order screen at the current line's order; nullptr when refused
    // or without a current line.
    QWidget *cmdGotoSefaresh_Click();

    Key pDarkhastHaSN;
    QLineEdit *txtNoeDarkhast, *txtDep, *txtDarkhastNo, *txtDarkhastDate, *txtNiazdate, *txtNiazTDate, *txtKalaDsc,
        *txtKalaCode, *txtGKala, *txtAnbar, *txtMeghdar, *txtVahed, *txtCountSef, *txtSumSef, *txtSumFactor,
        *txtSumResid;
    QPushButton *cmdOk, *cmdRefresh, *cmdExcel, *cmdPrint, *cmdGotoSefaresh, *cmdExit;
    CXViewer *Viewer = nullptr;

private:
    void formatGrid();
};
