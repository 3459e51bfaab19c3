#pragma once
// Report 15 ("15- گزارش رسيدهاي خريد"): the purchase receipt rows of the
// warehouse and how much of each is invoiced, all of them or the open ones.
// "فاكتور" opens a new invoice viewer at the invoices of the current row.

#include "shell/QueryScreen.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class frmVFactorFormV;

class frmVResidKharid : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVResidKharid(QWidget *parent = nullptr);
    ~frmVResidKharid() override;

    // The new viewer, or nullptr when the command is not enabled.
    frmVFactorFormV *cmdFactor_Click();

    QLineEdit *txtFShomareh, *txtTShomareh;
    QComboBox *dbcFGKala, *dbcTGKala, *dbcFKala, *dbcTKala, *dbcTarafesanad;
    QListWidget *lstAnbar, *lstTarakonesh1;
    QRadioButton *optOpenDarkhast, *optAllDarkhast;
    QPushButton *cmdFactor;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void currentRowChanged() override;
};
