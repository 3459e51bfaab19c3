#pragma once
// The printed price lists, A4 landscape: the form of one list
// (rptPrintGharardad, printed as "PrintGharardad" with the list's key), the
// form of one local list (rptPrintGharardadLocal, "PrintGharardadLocal")
// and the goods-approvals report (rptPrintGharardad2, one group per
// supplier over the rows its caller selects from vw_PrintGharardad).

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace suppliers {

reporting::Layout rptPrintGharardad(const reports::ReportContext &context);
reporting::Layout rptPrintGharardadLocal(const reports::ReportContext &context);
reporting::Layout rptPrintGharardad2(const reports::ReportContext &context);

// The documents' queries: one '?', the list's key.
QString printGharardadSql();
QString printGharardadLocalSql();

} // namespace suppliers
