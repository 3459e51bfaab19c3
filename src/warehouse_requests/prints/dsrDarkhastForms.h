#pragma once
// The printed forms of requests from the warehouse, transfer and production
// requests. dsrDarkhastKala (every company but 23 and 2), dsrDarkhastKala_Co2
// (company 2, A4), dsrDarkhastEnteghal and dsrDarkhastTFA (24 x 28 cm) are
// one form: the request's number, date and status, its open rows numbered
// 1, 2, ... with the approved quantity, and the signers, remark and
// department below; the transfer form adds the source warehouse and the
// report parameters (pTitle, pSign, pCopies, pISONo), the production form
// the factory. dsrDarkhastKala_ (company 23) is the A4 request sheet with
// need dates, ship-to warehouse and dated signers. The printed permits are
// the same form (warehouseForm) with their own number, boxes and department
// caption.

#include "platform/reporting/Layout.h"

#include <QList>

namespace reports {
struct ReportContext;
}

namespace warehouse_requests {

// A captioned box of the form's header: the caption, then the field. Slots 0
// and 1 share the first line under the number (0 on the right), 2 and 3 the
// second, and so on.
struct FormBox {
    const char *label;
    const char16_t *caption;
    const char *field;
    const char *column;
    int slot;
};

struct FormSpec {
    const char *name;
    const char16_t *title; // as designed; the report manager may set another
    bool a4 = false;       // else 24 x 28 cm
    const char *groupColumn = "DarkhastSN";
    const char16_t *numberCaption = u":شماره درخواست";
    const char *numberColumn = "DarkhastNO";
    QList<FormBox> boxes;
    const char16_t *departmentCaption = u":واحد درخواست كننده ";
    bool reportInfo = false; // pTitle, pISONo, pCopies, pSign
};

// The form: company and print date, the document's title, status, number,
// date, page and boxes, the rows numbered 1, 2, ... with the approved
// quantity, the signers, remark and department.
reporting::Layout warehouseForm(const reports::ReportContext &context, const FormSpec &f);

reporting::Layout dsrDarkhastKala(const reports::ReportContext &context);
reporting::Layout dsrDarkhastKala_Co2(const reports::ReportContext &context);
reporting::Layout dsrDarkhastKala_(const reports::ReportContext &context);
reporting::Layout dsrDarkhastEnteghal(const reports::ReportContext &context);
reporting::Layout dsrDarkhastTFA(const reports::ReportContext &context);

} // namespace warehouse_requests
