#pragma once
// The remaining requests report ("گزارش مانده درخواستها - براي درخواستهايي كه
// كالا دارند."): purchase requests of a period summed per kind and goods
// (or goods group) with ordered, received in a second period, stock at a
// date (final documents, or temporary ones too) and the plan's need over
// months of a year. Each of the five dates is required, in order.

#include "requests/RemainingRequests.h"
#include "shell/QueryScreen.h"

class QComboBox;
class QListWidget;
class QRadioButton;
namespace reports {
class rptPrintGrid;
}

class frmViewerMandehDarkhast : public QueryScreen {
    Q_OBJECT
public:
    explicit frmViewerMandehDarkhast(QWidget *parent = nullptr);

    // The filter the controls make now (dates given).
    requests::remaining::Filter Filter() const;
    // "چاپ گزارش": the grid as shown; nullptr without rows.
    reports::rptPrintGrid *PrintGrid();
    void CmdPrint_Click() override { PrintGrid(); }

    QLineEdit *txtFDateResid, *txtTDateResid, *txtDateMojoodi;
    rowkit::DateCtrl *FDateResidCtrl, *TDateResidCtrl, *DateMojoodiCtrl;
    QRadioButton *opnNahaiee, *opnMovaghatNahaiee;
    QComboBox *cmbSal, *cmbMah, *cmbToMah, *dbcFKala, *dbcTKala;
    QListWidget *lstAnbar;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void closeEvent(QCloseEvent *event) override;
};
