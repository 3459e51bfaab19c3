#pragma once
// The contractor's performance per goods ("گزارش موجودي پيمانکار - جزئيات
// عملکرد پيمانکار"): the opening stock, the materials sent and returned and
// the products sent for recycling, returned and received (with their
// weighed grams) over a date range, a contractor and ranges of groups and
// goods. For a bottle or cap row the lower list shows the materials of the
// product's structure versions for that contractor.

#include "orders/contractors/ContractorStockReport.h"
#include "shell/QueryScreen.h"

class QComboBox;
class QLabel;

class frmVMojoodiPeymankar_2 : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVMojoodiPeymankar_2(QWidget *parent = nullptr);

    contractors::PerformanceFilter Filter() const;
    // The values the stock report hands over before showing this screen.
    void takeOver(const QVariant &contractor, const QString &fromDateText, const QString &toDateText);
    void cmdShowHideColsDetail_Click();

    QComboBox *dbcFPeymankar, *dbcFKala, *dbcTKala, *dbcFGkala, *dbcTGKala;
    QLabel *LblVasat;
    QPushButton *cmdShowHideColsDetail;
    QWidget *PicG2, *PicN2;
    CXViewer *ViewerDetail = nullptr;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void currentRowChanged() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void formatDetailGrid();
    QString detailChooserName() const;

    contractors::StockPeriod m_lastPeriod;
};
