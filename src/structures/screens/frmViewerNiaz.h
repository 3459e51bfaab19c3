#pragma once
// The raw-material need report ("گزارش نياز مواد اوليه"): the material
// screen of the allocation over the production plan itself (its need in
// place of what the moulds take on), with the stock of each goods and
// material today. "چاپ گزارش" prints the list shown through its layout,
// with the "مجموع" line when "محاسبه مجموع" is checked.

#include "reports/ReportWindow.h"
#include "structures/screens/frmViewerTakhsis.h"

#include <QPointer>

class QCheckBox;

class frmViewerNiaz : public frmViewerTakhsis {
    Q_OBJECT
public:
    explicit frmViewerNiaz(QWidget *parent = nullptr);

    QCheckBox *chkSumNiaz;

    // The kind of the list shown, as the layouts number it: 0 goods per
    // month, 1 goods summed, 2 materials per month, 3 materials summed.
    int NiazListMode() const { return int(m_shownMode); }
    // Prints the list shown (after running it when none is shown yet).
    void CmdPrint_Click() override;
    reports::ReportWindow *printWindow() const { return m_print; }

protected:
    std::optional<db::ReportQuery> composeQuery() override;

private:
    std::optional<db::ReportQuery> m_shown;
    structures::allocation::MaterialMode m_shownMode = structures::allocation::MaterialMode::GoodsPerMonth;
    QPointer<reports::ReportWindow> m_print;
};
