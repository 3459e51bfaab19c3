#pragma once
// The printed purchase order: a letter to the supplier with the firm's name
// ('ReportCompName'), the order's number and date, a greeting, and one row
// per order line (numbered 1, 2, ... in print order) with its goods, total
// quantity and unit and, beside it, the line's delivery plan
// (dsrSRSefareshPlastic_Anbar: from, to, quantity, warehouse); the ordering
// unit ('VahedSefaresh') signs below; fax number and preparer in the page
// footer.

#include "platform/reporting/Layout.h"

#include <QString>

namespace reports {
struct ReportContext;
}

namespace orders {

// The document query; its `?` takes SefareshSN.
QString orderPrintSql();

reporting::Layout dsrSefareshPlastic_3(const reports::ReportContext &context);
reporting::Layout dsrSRSefareshPlastic_Anbar();

} // namespace orders
