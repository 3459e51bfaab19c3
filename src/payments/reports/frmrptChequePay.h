#pragma once
// Report 06 ("06 - گزارش ليست چكهاي آماده براي تحويل"): the cheques the
// treasury holds ready to hand to suppliers that reached that step on the
// date of the box (yesterday when the screen opens) or later. "Excel" saves
// the list once it has been shown.

#include "shell/ViewScreen.h"

class CXViewer;
class QLineEdit;
class QPushButton;
namespace rowkit {
class DateCtrl;
}

class frmrptChequePay : public ViewScreen {
    Q_OBJECT
public:
    explicit frmrptChequePay(QWidget *parent = nullptr);
    ~frmrptChequePay() override;

    // "نمايش": false when the date is missing or wrong.
    bool cmdShow_Click();
    bool cmdExcel_Click();

    QLineEdit *txtDate;
    rowkit::DateCtrl *DateCtrl;
    QPushButton *cmdShow, *cmdExcel;
    QWidget *picGrid, *picN;
    CXViewer *Viewer;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void formatGrid();
};
