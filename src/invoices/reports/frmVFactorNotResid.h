#pragma once
// Report 10 ("10- گزارش فاكتورهاي رسيد نشده"): the lines of the unit's
// purchase invoices, temporary or final, with no warehouse receipt tied to
// them. "رجوع به فاكتور" brings the purchase invoices screen forward at the
// invoice of the current row.

#include "shell/QueryScreen.h"

class QComboBox;
class QListWidget;
class QRadioButton;
class frmFactor;

class frmVFactorNotResid : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVFactorNotResid(QWidget *parent = nullptr);
    ~frmVFactorNotResid() override;

    // The purchase invoices screen it positioned, or nullptr without rows.
    frmFactor *cmdRojooFactor_Click();

    QListWidget *lstAnbar;
    QComboBox *dbcFKala, *dbcTKala, *dbcFPeymankar;
    QRadioButton *optMovaghat, *optNahaiee, *optBoth;
    QPushButton *cmdRojooFactor;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void currentRowChanged() override;
};
