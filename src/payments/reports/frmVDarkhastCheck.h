#pragma once
// Report 08 ("08- گزارش درخواستهاي چك"): the unit's confirmed and void
// cheque requests with the treasury's state of their pay orders, the
// requested, covered and cheque amounts totalled above the rows, and the
// cheques' total in "مجموع مقادير چك (ريال)".

#include "payments/reports/frmVDarkhastCheckBase.h"

class QLineEdit;
class QRadioButton;

class frmVDarkhastCheck : public frmVDarkhastCheckBase {
    Q_OBJECT
public:
    explicit frmVDarkhastCheck(QWidget *parent = nullptr);

    // Frame "تاريخ درخواست چك" (none chosen: any date).
    QRadioButton *optTaeedDate, *optNiazDate, *optCheckDate;
    // Frame "درخواستهاي چك".
    QRadioButton *optAll, *optNotIssued, *optIssued, *optVoid;
    QLineEdit *txtSumSodoor;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void formatGridMore(rowkit::Grid *grid) override;
};
