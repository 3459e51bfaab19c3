#pragma once
// The warehouse requests report of the current procurement unit: the rows
// of approved requests from the warehouse of the kinds the unit handles,
// with requested and approved quantities, the row's open or closed state and
// whether the request was delivered.

#include "shell/QueryScreen.h"
#include "warehouse_requests/RequestReports.h"

class QComboBox;
class QListWidget;

class frmvDarkhastAnbar : public QueryScreen {
    Q_OBJECT
public:
    explicit frmvDarkhastAnbar(QWidget *parent = nullptr);

    // The filter the controls make now; nullopt after telling the user
    // which request-number box holds no whole number.
    std::optional<warehouse_requests::WarehouseRequestsFilter> Filter() const;

    QListWidget *lstAnbar;
    QLineEdit *txtFShomareh, *txtTShomareh, *txtKalaDsc;
    QComboBox *dbcFGKala, *dbcTGKala, *dbcFKala, *dbcTKala;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void formatGridMore(rowkit::Grid *grid) override;
    void closeEvent(QCloseEvent *event) override;
};
