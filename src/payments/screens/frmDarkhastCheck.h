#pragma once
// "درخواست چك": cheque requests of the current unit from a chosen date, each
// with its lines (the supplier's invoices and production contracts, within
// what is still free of them) and its deductions (his returned or short
// warehouse documents), the buttons that confirm, return to draft and void
// a request with the treasury, and the treasury's latest state of it.

#include "db/Key.h"
#include "shell/ViewScreen.h"

class CXDataView;
class CXViewer;
class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace rowkit {
class DateCtrl;
}

class frmDarkhastCheck : public ViewScreen {
    Q_OBJECT
public:
    explicit frmDarkhastCheck(QWidget *parent = nullptr);

    CXDataView *DataViewDarkhastCheck = nullptr, *DataViewDarkhastCheckHa = nullptr, *DVDarkhastCheckHaBes = nullptr;
    QPushButton *cmdDarkhastCheckTaeed = nullptr, *cmdDarkhastCheckMovaghat = nullptr, *cmdDarkhastCheckEbtal = nullptr;
    QPushButton *cmdVaziatDarkhast = nullptr, *cmdFilter = nullptr;
    QPushButton *cmdPrintKholase = nullptr, *cmdPrintAllFactors = nullptr;
    QLabel *txtTasviehDays = nullptr;
    QTabWidget *SSTab1 = nullptr;
    rowkit::DateCtrl *dateFilter = nullptr;
    // The payment document: "صدور سند حسابداري" and "مشاهده سند ".
    QPushButton *cmdSanad = nullptr, *cmdShowSanad = nullptr;

    void cmdDarkhastCheckTaeed_Click();
    void cmdDarkhastCheckMovaghat_Click();
    void cmdDarkhastCheckEbtal_Click();
    void cmdVaziatDarkhast_Click();
    void cmdFilter_Click();
    void cmdSanad_Click();
    void cmdShowSanad_Click();

    // "چاپ ارزيابي" and "ارسال به Excel ": the goods evaluation of the
    // request shown, printed or as a workbook (frmDarkhastCheck_evaluation).
    QPushButton *cmdPrintArzyabi = nullptr, *cmdExcel = nullptr;
    void cmdPrintArzyabi_Click();
    bool cmdExcel_Click();
    // The header's Print: the request on plain paper or on the issue form.
    void printRequest();
    void cmdPrintKholase_Click();
    void cmdPrintAllFactors_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void buildHeader();
    void buildLines();
    void buildDeductions();
    QString baseCondition(QVariantList &params) const;
    void headerShown();
    void applyEnabling();
    // The cheque's own boxes by the cost type of the row being edited.
    void chequeBoxesFor(Key costType);
    void bindPickLists();
    void documentChosen(bool invoice);
    void bindDocuments();
    void documentPriced();
    void showSettlementDays();
    int shownStatus() const;
    void afterMove(bool ok, const QString &message);
    void buildDocumentCommands(QWidget *page, QBoxLayout *row);
    void buildEvaluationCommands(QBoxLayout *row);
    QVariant shownRequest() const;
    void buildPrintCommands(QWidget *page, QHBoxLayout *row);

    QWidget *picHeader = nullptr, *picHeaderDetails = nullptr, *picHeaderCommands = nullptr,
            *picHeaderNavigation = nullptr;
    QWidget *picLines = nullptr, *picLineCommands = nullptr, *picLineNavigation = nullptr, *picDeductions = nullptr,
            *picDeductionCommands = nullptr, *picDeductionNavigation = nullptr;
    QComboBox *dbcFactorID = nullptr, *dbcGharardadID = nullptr, *dbcSanadID = nullptr, *dbcPeymankarID = nullptr;
    CXViewer *m_evaluationRows = nullptr; // the evaluation's hidden viewer, for its workbook
    bool m_loaded = false;
};
