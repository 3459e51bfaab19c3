#pragma once
// The transfer requests between two dates ("گزارش درخواستهاي انتقال"), read
// only: the requests above, the current request's rows below with their
// stock in the delivering warehouse. Nothing loads until "تاييد", which
// needs both dates. Printing the requests' view prints the current request's
// rows with its header boxes; a request without rows prints nothing.

#include "shell/ViewScreen.h"

class CXDataView;
class QLineEdit;
class QPushButton;
namespace reports {
class rptPrintGrid;
}
namespace rowkit {
class DateCtrl;
}

class frmViewRpt : public ViewScreen {
    Q_OBJECT
public:
    explicit frmViewRpt(QWidget *parent = nullptr);

    // "تاييد": false when a date is missing (and said so).
    bool cmdOk_Click();
    // The header view's print: the window shown, or nullptr without rows.
    reports::rptPrintGrid *Print();

    QLineEdit *txtFdate, *txtTDate;
    rowkit::DateCtrl *FDateCtrl, *TDateCtrl;
    QPushButton *cmdOk;
    CXDataView *dvDarkhast = nullptr;
    CXDataView *dvDarkhastHa = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
