#pragma once
// The request issue check ("بررسي حواله انبار طبق درخواست"): every row of
// one approved request from the warehouse with its approved quantity and the
// sum and count of the issue-note rows in force that served it; a row opens
// its issue notes. Opened by the "وضعيت تحويلي" button of the type-2 stage
// screens through Open.

#include "db/Key.h"
#include "shell/ViewScreen.h"

class CXViewer;
class QLineEdit;
class QPushButton;

class frmVDarkhast_Havaleh : public ViewScreen {
    Q_OBJECT
public:
    explicit frmVDarkhast_Havaleh(QWidget *parent = nullptr);

    // The one instance, given the request and its header texts, shown; then
    // its list runs.
    static frmVDarkhast_Havaleh *Open(Key request, const QString &date, const QString &number, const QString &dep,
                                      const QString &kind);
    static frmVDarkhast_Havaleh *OpenInstance();

    void CmdOk_Click();
    void cmdRefresh_Click();
    void cmdSefaresh_Click();
    bool cmdExcel_Click();
    void cmdShowHideCols_Click();
    static QString ColsOptionName();

    Key pDarkhastSn;
    QLineEdit *txtNoeDarkhast, *txtDep, *txtDarkhastNo, *txtDarkhastDate;
    QPushButton *cmdSefaresh, *cmdShowHideCols, *cmdExcel, *cmdRefresh, *cmdExit;
    CXViewer *Viewer = nullptr;

private:
    void formatGrid();
    void rowChanged();
};
