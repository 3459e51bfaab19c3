#pragma once
// The issue notes of one request row ("حواله هاي درخواست مورد انتخاب"): the
// issue-note rows in force written against the row, by effective date. Not
// in the menu: a caller sets pDarkhastHaSN and the eleven boxes of the row,
// shows the screen and runs CmdOk_Click. The same screen serves under two
// names, frmVDarkhastKalaHavaleh and frmVDarkhastTFAHavaleh, one instance
// each.

#include "db/Key.h"
#include "shell/ViewScreen.h"

class CXViewer;
class QLineEdit;
class QPushButton;

class frmVDarkhastKalaHavaleh : public ViewScreen {
    Q_OBJECT
public:
    explicit frmVDarkhastKalaHavaleh(const QString &name = QStringLiteral("frmVDarkhastKalaHavaleh"),
                                     QWidget *parent = nullptr);

    // The one instance of the screen under `name` (made when none is open),
    // shown as a sub-window of the main window when there is one.
    static frmVDarkhastKalaHavaleh *Instance(const QString &name);
    // The open instance under `name`, or nullptr.
    static frmVDarkhastKalaHavaleh *OpenInstance(const QString &name);

    // The instance under `name` for the current row of a list of request
    // rows (DarkhastHaSN, the request's and the goods' texts, TedadTasvib,
    // CountHavaleh, SumHavaleh), its list run; nothing without a current row.
    static frmVDarkhastKalaHavaleh *OpenForRow(const QString &name, CXViewer *rows);

    // Lists the issue-note rows of pDarkhastHaSN.
    void CmdOk_Click();
    void cmdRefresh_Click();
    bool cmdExcel_Click();

    Key pDarkhastHaSN;
    QLineEdit *txtNoeDarkhast, *txtDep, *txtDarkhastNo, *txtDarkhastDate, *txtKalaDsc, *txtKalaCode, *txtGKala,
        *txtMeghdar, *txtVahed, *txtCountSef, *txtSumSef;
    QPushButton *cmdRefresh, *cmdExcel, *cmdExit;
    CXViewer *Viewer = nullptr;

private:
    void formatGrid();
};
