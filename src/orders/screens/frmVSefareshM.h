#pragma once
// Report 18 ("18- گزارش سفارشات مرحله دار"): the lines of the orders placed
// under master orders, filtered by order date, stages, a goods code range,
// contractor and master order, all of them or only those not yet invoiced
// in full. Its print is not offered.

#include "shell/QueryScreen.h"

class QComboBox;
class QListWidget;
class QRadioButton;

class frmVSefareshM : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVSefareshM(QWidget *parent = nullptr);

    QListWidget *lstAnbar;
    QComboBox *dbcFKala, *dbcTKala, *dbcFPeymankar, *dbcSefareshMNo;
    QRadioButton *optAll, *optOpen;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
};
