#pragma once
// The list of a unit's suppliers ("ليست تامين كنندگان") with their invoice
// counts in the unit: A4 portrait, the company name above, the page number,
// the user, the date and time. Opened from the reports menu over the current
// unit's suppliers by name; a caller may show it over any query of
// vw_Peymankar. A click on a supplier's name lists its invoices
// (dsrRFactor).

#include "db/Key.h"
#include "db/ReportQuery.h"
#include "platform/reporting/Layout.h"
#include "reports/ReportWindow.h"

namespace reports {
struct ReportContext;
}

namespace suppliers {

reporting::Layout supplierListLayout(const reports::ReportContext &context);

// The suppliers of a unit, by name.
db::ReportQuery suppliersOfUnit(const Key &unit);

class dsrRPeymankar : public reports::ReportWindow {
    Q_OBJECT
public:
    // Over the current unit's suppliers on the main connection; the report
    // runs when the window first shows.
    explicit dsrRPeymankar(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_ran = false;
};

} // namespace suppliers
