#pragma once
// Report 11 ("11- گزارش مغايرت بين فاكتور و رسيد"): the lines of the unit's
// final purchase invoices with the quantity received against each and the
// difference, all of them or only those that disagree.

#include "shell/QueryScreen.h"

class QComboBox;
class QRadioButton;

class frmVMoghaieratFactorResid : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVMoghaieratFactorResid(QWidget *parent = nullptr);
    ~frmVMoghaieratFactorResid() override;

    QComboBox *dbcFKala, *dbcTKala, *dbcFPeymankar, *dbcTPeymankar;
    QRadioButton *optOpenDarkhast, *optAllDarkhast;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
};
