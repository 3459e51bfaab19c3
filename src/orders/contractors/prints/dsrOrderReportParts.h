#pragma once
// The page header the printed order reports share: the company name
// ('ReportCompName', empty when unset), the title, ":صفحه " with the page
// number, the user ("گزارش گيرنده"), today's date ("تاريخ تهيه ") and the
// time ("ساعت تهيه "). The header's height is 1300 twips; its returned
// builder takes the column heads below.

#include "platform/reporting/LayoutBuilder.h"

namespace reports {
struct ReportContext;
}

namespace contractors::orderprint {

reporting::SectionBuilder pageHeader(reporting::LayoutBuilder &b, const reports::ReportContext &context,
                                     const QString &title, double height);

} // namespace contractors::orderprint
