/*
 * Describes the two permit prints as data for the form shared with the warehouse request prints.
 * permitForm fills in what both have in common, each public function adds its title and two party
 * boxes, and warehouseForm turns that and the report context into a layout.
 */
#include "permits/prints/dsrMojavezForms.h"

#include "warehouse_requests/prints/dsrDarkhastForms.h"

namespace permits {

namespace {

using warehouse_requests::FormBox;
using warehouse_requests::FormSpec;

FormSpec permitForm(const char *name, const char16_t *title, const FormBox &from, const FormBox &to)
{
    // Grouping goes by the key MojavezSN; MojavezNO is only the number shown.
    return {.name = name,
            .title = title,
            .groupColumn = "MojavezSN",
            .numberCaption = u":شماره مجوز",
            .numberColumn = "MojavezNO",
            .boxes = {{"Label21", u":طبق درخواست", "txtDarkhastNo", "DarkhastNO", 0}, from, to},
            .departmentCaption = u":واحد صادر كننده "};
}

} // namespace

reporting::Layout dsrMojavezEnteghal(const reports::ReportContext &context)
{
    return warehouse_requests::warehouseForm(
        context,
        permitForm("dsrMojavezEnteghal", u"فرم مجوز انتقال كالا از انبار",
                   {"Label3", u":انبار متقاضي ", "txtAnbarMoteghazi", "FAnbar", 2},
                   {"Label22", u":انبار تحويل دهنده", "txtAnbarTahvildeh", "TAnbar", 3}));
}

// FAnbar is captioned as the sending warehouse here, though its box keeps the name
// txtAnbarMoteghazi; the other party comes from TarafeSanad, not TAnbar.
reporting::Layout dsrMojavezAmani(const reports::ReportContext &context)
{
    return warehouse_requests::warehouseForm(
        context,
        permitForm("dsrMojavezAmani", u"فرم مجوز تحويل اماني كالا",
                   {"Label3", u":انبار فرستنده ", "txtAnbarMoteghazi", "FAnbar", 2},
                   {"Label22", u":طرف سند انبار", "txtTarafeSanad", "TarafeSanad", 3}));
}

} // namespace permits
