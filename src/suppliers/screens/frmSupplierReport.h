#pragma once
// The supplier reports opened from the reports menu, report dialogs
// (shell/ReportDialog.h): a supplier combo and "تاييد", which shows the
// report's printed list over its query.
//  - FrmRepPaymankar (report 22): the goods of the chosen supplier, or of
//    all suppliers when none is chosen, into RptPaymankarKala;
//  - frmRptShenasnameh (report 05): the identity card of the chosen
//    supplier's goods, into RptShenasnameh; a supplier is required.

#include "db/Key.h"
#include "shell/ReportDialog.h"

#include <optional>

class QComboBox;

class frmSupplierReport : public ReportDialog {
    Q_OBJECT
public:
    QComboBox *supplierCombo;

    // "تاييد": the report window shown, or nullptr (refused or failed).
    reports::ReportWindow *Run() { return cmdOk_Click(); }
    std::optional<Key> Supplier() const;

protected:
    struct Design {
        const char *formName, *comboName, *okName, *exitName;
        QString caption, frameCaption, exitCaption;
        bool supplierRequired;
        QString orderBy;   // of the supplier list
    };
    frmSupplierReport(const Design &design, QWidget *parent);
    virtual reports::ReportWindow *show(const std::optional<Key> &supplier) = 0;

private:
    reports::ReportWindow *run() final;

    bool m_required;
};

class FrmRepPaymankar : public frmSupplierReport {
    Q_OBJECT
public:
    explicit FrmRepPaymankar(QWidget *parent = nullptr);

protected:
    reports::ReportWindow *show(const std::optional<Key> &supplier) override;
};

class frmRptShenasnameh : public frmSupplierReport {
    Q_OBJECT
public:
    explicit frmRptShenasnameh(QWidget *parent = nullptr);

protected:
    reports::ReportWindow *show(const std::optional<Key> &supplier) override;
};
