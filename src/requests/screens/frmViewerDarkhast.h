#pragma once
// The purchase request report ("گزارش درخواستها"): rows of approved purchase
// requests with what was ordered, invoiced and received of each, by date,
// summed per goods or one line per request, filtered by dates, kinds, goods
// groups, goods, request numbers and a part of the goods' name. A row by
// date with orders opens its orders; "چاپ گزارش" prints the last run in the
// request list of its layout.

#include "requests/PurchaseRequestReport.h"
#include "shell/QueryScreen.h"

class QComboBox;
class QGroupBox;
class QListWidget;
class QRadioButton;
namespace reports {
class ReportWindow;
}

class frmViewerDarkhast : public QueryScreen {
    Q_OBJECT
public:
    explicit frmViewerDarkhast(QWidget *parent = nullptr);

    // The filter the controls make now; nullopt after telling the user which
    // request-number box holds no whole number.
    std::optional<requests::purchasereport::Filter> Filter() const;
    // The layout of the last run: 0 by date, 1 per goods, 2 per request.
    int ViewMode() const { return m_mode; }
    QString chooserName() const override;

    // The last run in its layout's request list; nullptr before any run.
    reports::ReportWindow *PrintReport();
    // The orders of the current row (by date, with orders).
    QWidget *cmdSefaresh_Click();

    QListWidget *lstAnbar;
    QComboBox *dbcFGKala, *dbcTGKala, *dbcFKala, *dbcTKala;
    QLineEdit *txtKalaDsc, *txtFShomareh, *txtTShomareh;
    QGroupBox *fraDarkhast, *fraGKala, *fraKala;
    QRadioButton *optOpenDarkhast, *optAllDarkhast, *optTafkik, *optSarjam, *OptDarkhast;
    QPushButton *cmdSefaresh;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void formatGridMore(rowkit::Grid *grid) override;
    void currentRowChanged() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CmdPrint_Click() override { PrintReport(); }
    void layoutChosen();

    int m_mode = 0;
    std::optional<db::ReportQuery> m_lastQuery;
};
