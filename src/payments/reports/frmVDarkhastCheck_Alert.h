#pragma once
// Report 19 ("19- هشدار درخواستهاي چك"): the unit's confirmed cheque
// requests whose need date is past this year, falls within the next days, or
// lies between two dates, by what the treasury has done about them. The
// requested and cheque amounts are totalled above the rows, or per supplier
// with "گروه بندي بر اساس پيمانكار" ticked.

#include "payments/reports/frmVDarkhastCheckBase.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class frmVDarkhastCheck_Alert : public frmVDarkhastCheckBase {
    Q_OBJECT
public:
    explicit frmVDarkhastCheck_Alert(QWidget *parent = nullptr);

    // Frame "تاريخ نياز درخواست چك".
    QRadioButton *optPast, *optDaysLeft, *optRange;
    QLineEdit *txtDays;
    // Frame "درخواست چك".
    QRadioButton *optNotInTreasury, *optNoCheque, *optAllRequests;
    QCheckBox *chkGroupBySupplier;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    bool datesNeeded() const override;
};
