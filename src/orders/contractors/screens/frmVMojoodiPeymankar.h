#pragma once
// The stock of materials at the unit's contractors ("گزارش موجودي پيمانکار"):
// per material group or per material, in summary or in detail, over a date
// range, a contractor and ranges of material groups and materials. The
// column choice is kept per display and calculation kind. A detail run by
// group prints as the materials account card (dsrPeymankarKardex);
// "گزارش عملكرد پيمانكار" opens the contractor's performance with this
// screen's contractor and dates.

#include "orders/contractors/ContractorStockReport.h"
#include "shell/QueryScreen.h"

class QComboBox;
class QRadioButton;
class frmVMojoodiPeymankar_2;
namespace reports {
class ReportWindow;
}

class frmVMojoodiPeymankar : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVMojoodiPeymankar(QWidget *parent = nullptr);

    contractors::MaterialStockFilter Filter() const;
    QString chooserName() const override;
    // "چاپ گزارش": the card of the last run, when it was a detail run and
    // "براساس گروه كالا" is chosen; nullptr otherwise.
    reports::ReportWindow *PrintCard();
    void CmdPrint_Click() override { PrintCard(); }
    frmVMojoodiPeymankar_2 *cmdMojoodiPeymankar_Click();

    QComboBox *dbcFPeymankar, *dbcFKala, *dbcTKala, *dbcFGkala, *dbcTGKala;
    QRadioButton *optKholase, *optTafsili, *optKala, *optGorooh;
    QPushButton *cmdMojoodiPeymankar;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void closeEvent(QCloseEvent *event) override;

private:
    contractors::StockDisplay m_display = contractors::StockDisplay::Summary;
    contractors::StockCalculation m_calculation = contractors::StockCalculation::ByGroup;
};
