#pragma once
// "انتخاب تنخواه دار": the petty-cash holder a unit petty-cash invoice is
// made final with. Callers make a new dialog, run it modally and read
// FundID: the chosen holder's key when "تائيد" was pressed on a listed
// holder, 0 otherwise (also when the dialog was closed).

#include "db/Key.h"

#include <QDialog>

class QComboBox;
class QPushButton;

class frmFundDlg : public QDialog {
    Q_OBJECT
public:
    explicit frmFundDlg(QWidget *parent = nullptr);

    Key FundID;
    QComboBox *dbcFund = nullptr;
    QPushButton *cmdOk = nullptr;

    // "تائيد"
    void cmdOk_Click();
};
