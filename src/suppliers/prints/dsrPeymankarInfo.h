#pragma once
// The supplier's information card: A5 portrait, the supplier's name, number,
// document party, contact person, telephone, fax, mobile and the two
// addresses; the page number above, the print date (yyyy/mm/dd), time and user
// below. Printed by the report manager as "PeymankarInfo" with the
// supplier's key.

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace suppliers {

reporting::Layout dsrPeymankarInfo(const reports::ReportContext &context);

// The card's query: one '?', the supplier's key.
QString peymankarInfoSql();

} // namespace suppliers
