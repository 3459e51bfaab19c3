#pragma once
// Report 17 ("17- گزارش قراردادها"): the rows of the unit's production
// contracts that start in a date range, by contract types, a goods code
// range, supplier, and whether their receipts cover them, within the user's
// procurement sub-units. "رجوع به قرارداد" opens the contract screen at the
// current row's contract; "چاپ گزارش" prints the grid.

#include "shell/QueryScreen.h"

class QComboBox;
class QListWidget;
class QRadioButton;
namespace reports {
class rptPrintGrid;
}

class frmVGharardad : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVGharardad(QWidget *parent = nullptr);

    void cmdRojooFactor_Click();
    void CmdPrint_Click() override;
    // The grid's print window, shown; nullptr when the grid is empty.
    reports::rptPrintGrid *PrintGrid();

    QListWidget *lstAnbar;
    QComboBox *dbcFKala, *dbcTKala, *dbcFPeymankar;
    QRadioButton *optReceived, *optNotReceived, *optBoth;
    QPushButton *cmdRojooFactor;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void currentRowChanged() override;
    void closeEvent(QCloseEvent *event) override;
};
