/*
 * Three options windows share the base frmRptFactorOptions and override the same two steps.
 * query() is const, so describing the rows to read leaves the window's own members as they are;
 * show() is handed the rows and returns the report window. Beyond that they differ in the filter
 * controls they add.
 */
#pragma once
// The options windows of reports 02 (frmRptFactor, receipts against their
// invoices), 03 (frmRptFactors, invoices with amounts and settlement) and 21
// (FrmRptFactorView, the stores' invoices).

#include "invoices/reports/frmRptFactorOptions.h"

namespace invoices::reports {

class frmRptFactor : public frmRptFactorOptions {
    Q_OBJECT
public:
    explicit frmRptFactor(QWidget *parent = nullptr);
    // The control pointers have no initializer here, so the constructor has to set each one before
    // query() or a caller reads it.
    QCheckBox *chkNotFactor;
    QList<rowkit::DateCtrl *> invoiceDates, receiptDates;

protected:
    ListReportQuery query() const override;
    ::reports::ReportWindow *show(db::RecordSet rows) override;
};

class frmRptFactors : public frmRptFactorOptions {
    Q_OBJECT
public:
    explicit frmRptFactors(QWidget *parent = nullptr);
    QCheckBox *chkNaghdi, *chkGheirNaghdi, *chkNotSettled, *chkBySupplier;
    QList<rowkit::DateCtrl *> invoiceDates;

protected:
    ListReportQuery query() const override;
    ::reports::ReportWindow *show(db::RecordSet rows) override;
};

class FrmRptFactorView : public frmRptFactorOptions {
    Q_OBJECT
public:
    explicit FrmRptFactorView(QWidget *parent = nullptr);
    QList<rowkit::DateCtrl *> invoiceDates;

protected:
    ListReportQuery query() const override;
    ::reports::ReportWindow *show(db::RecordSet rows) override;
};

} // namespace invoices::reports
