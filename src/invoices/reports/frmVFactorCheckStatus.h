#pragma once
// Report 09 ("09-وضعيت درخواست چك فاكتورها"): the lines of the confirmed
// cheque requests with the invoices they pay and the treasury's pay orders,
// by request dates taken on the cheque, confirmation or need date, and
// optionally by invoice dates (both or neither), cheque status and pay
// orders still without a cheque. The frame's date range holds the invoice
// dates, empty on opening; the request dates are a range of their own.

#include "shell/QueryScreen.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

class frmVFactorCheckStatus : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVFactorCheckStatus(QWidget *parent = nullptr);
    ~frmVFactorCheckStatus() override;

    QLineEdit *txtFDate1, *txtTDate1;
    rowkit::DateCtrl *FDate1Ctrl, *TDate1Ctrl;
    QRadioButton *optCheck, *optTaeedDate, *optNiazDate;
    QComboBox *dbcCheckStatus;
    QCheckBox *chk1;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    // The invoice dates are optional (they go in pairs, which the report checks).
    bool datesNeeded() const override { return false; }
    void formatGridMore(rowkit::Grid *grid) override;

private:
    DateRange m_requestDates;
};
