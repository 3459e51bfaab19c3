#pragma once
// The printed invoice forms the report manager serves: "Factor_Full" (the
// invoice with its goods and their cost prices) and "Factor_Full_New" (the
// invoice with its goods and their receipts, its duties and side costs).

#include "platform/reporting/LayoutBuilder.h"

namespace reports {
struct ReportContext;
}

namespace invoices {

// The print stamp "yyyy/mm/dd _ HH:MM" by the program's clock.
QString printStamp();
// A footer line at `y`: who printed the form (":گزارش گيرنده") and when
// (":تاريخ تهيه گزارش").
void printedBy(reporting::SectionBuilder &footer, const QString &userName, double width, double y = 0);

// The header query both forms read; its one placeholder takes the invoice key.
QString factorPrintSql();

reporting::Layout dsr_Factors_Full(const reports::ReportContext &context);
reporting::Layout dsrDCHSubFactorDetail_2();

reporting::Layout dsrDCH_Factors(const reports::ReportContext &context);
reporting::Layout dsrDCHSubFactorDetail();
reporting::Layout dsrDCHSubFactorHaAsnad();
reporting::Layout dsrDCHSubFactorAvarez();
reporting::Layout dsrDCHSubFactorHazineh();

} // namespace invoices
