#pragma once
// The invoice-document screen ("صدور سند حسابداري", menu "ارسال سند
// فاكتور"): from a date range of one year and the checked parties of the
// unit, "صدور سند حسابداري" posts one document per day and party of the
// lines of invoices approved and not yet posted, then shows the problem
// list; "مشاهده اسناد" prints those lines without posting them.

#include "invoices/InvoiceDocuments.h"
#include "shell/ViewScreen.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class ShamsiD;

class frmSanad : public ViewScreen {
    Q_OBJECT
public:
    explicit frmSanad(QWidget *parent = nullptr);

    ShamsiD *txtFromDate = nullptr, *txtToDate = nullptr;
    // "انتخاب", "كد فروشگاه", "نام فروشگاه" and the hidden PeymankarSN.
    QTableWidget *grdParties = nullptr;
    QPushButton *cmdCheckAll = nullptr, *cmdUncheckAll = nullptr;
    QPushButton *cmdSend = nullptr, *cmdView = nullptr, *cmdClose = nullptr;
    QProgressBar *prgSend = nullptr;
    QLabel *lblProgress = nullptr;

    // "صدور سند حسابداري"
    void cmdSend_Click();
    // "مشاهده اسناد"
    void cmdView_Click();
    // The checked parties in grid order.
    QList<invoices::documents::Party> CheckedParties() const;

private:
    void fillParties();
    void checkAll(bool checked);
    // The range's and the list's refusals shown; false when there was one.
    bool rangeAccepted();
    void showDay(const QString &day);
    void endProgress();
};
