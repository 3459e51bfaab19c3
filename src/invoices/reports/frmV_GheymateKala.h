#pragma once
// Report 14 ("14- گزارش قيمت كالا"): what the unit paid for each goods, per
// supplier and operation type, over a period of invoice dates. "نمايش ليست
// فاكتورها" lists the invoices behind the current row; "چاپ گزارش" prints
// the grid.

#include "shell/QueryScreen.h"

class QComboBox;
class frmV_GheymateKala_Detail;
namespace reports {
class rptMSFlexTemplate;
}

class frmV_GheymateKala : public QueryScreen {
    Q_OBJECT
public:
    explicit frmV_GheymateKala(QWidget *parent = nullptr);
    ~frmV_GheymateKala() override;

    void CmdPrint_Click() override;
    // The print window, nullptr without rows.
    reports::rptMSFlexTemplate *PrintGrid();
    // The detail screen showing the current row's invoices, or nullptr.
    frmV_GheymateKala_Detail *cmdShowFactors_Click();

    QComboBox *dbcFKala, *dbcTKala, *dbcPeymankar, *dbcAmaliat;
    QPushButton *cmdShowFactors;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void formatGridMore(rowkit::Grid *grid) override;
    void currentRowChanged() override;
};
