/*
 * Builds the printed layouts of warehouse, transfer and production requests. Four of the five
 * entry points only fill a FormSpec and hand it to warehouseForm, which places the page header,
 * group header, rows and footer in turn and then adjusts the built layout. The company 23 sheet
 * goes to requests::darkhastA4Sheet instead. What differs between the four forms is held in the
 * FormSpec, so a change in warehouseForm reaches them all.
 */
#include "warehouse_requests/prints/dsrDarkhastForms.h"

#include "platform/os/Clock.h"
#include "reports/ReportRegistry.h"
#include "requests/prints/dsrDarkhastA4_.h"
#include "requests/prints/dsrDarkhastParts.h"

#include <algorithm>

using reporting::Align::Trailing;
using reporting::FieldFormat;
namespace darkhastprint = requests::darkhastprint;

namespace warehouse_requests {

namespace {

// 24 x 28 cm, upright.
constexpr double kFormWidth = 13608, kFormHeight = 15876;

} // namespace

// Heights are worked out from the spec before the group is created, because the group's header
// height is passed in at creation. Optional parts depend on reportInfo and on the boxes.
reporting::Layout warehouseForm(const reports::ReportContext &context, const FormSpec &f)
{
    reporting::LayoutBuilder b(QString::fromLatin1(f.name));
    if (f.a4)
        b.paper(reporting::PageSetup::A4).margins(400);
    else
        b.customPaper(kFormWidth, kFormHeight).margins(400);
    // Lengths run at 567 to the centimetre: 24 cm x 567 = 13608. Items placed from width follow
    // the paper, so the same code serves A4 and the custom size.
    const double width = b.printWidth();
    // Taken once, when the form is made.
    const QString printed = darkhastprint::printDate(false) + QStringLiteral(" _ ")
                            + os::Clock::now().toString(QStringLiteral("HH:mm"));

    auto page = b.pageHeader(500);
    page.label(QStringLiteral("lblCompany"), {(width - 6000) / 2, 0, 6000, 450}, QString()).center().bold().size(13);
    page.label(QStringLiteral("Label17"), {width - 3900, 50, 1980, 350}, QStringLiteral("تاريخ و ساعت گزارش")).size(9);
    page.label(QStringLiteral("txtDate"), {width - 1800, 50, 1800, 350}, printed).size(9);
    if (f.reportInfo)
        page.label(QStringLiteral("pISONo"), {0, 50, 2600, 350}, QString()).size(9);

    // With reportInfo the pTitle line takes y 500 to 900, so everything under it moves down by
    // 500.
    const double top = f.reportInfo ? 500 : 0;
    // Starts at 1, so a form without boxes still keeps one line free. Slots 0 and 1 need one line,
    // slot 2 or 3 makes it two (2 / 2 + 1).
    int lines = 1;
    for (const FormBox &box : f.boxes)
        lines = std::max(lines, box.slot / 2 + 1);
    const double heads = top + 1000 + 400 * lines;   // the column heads
    // One group per value of groupColumn, with its header repeated. The 500 added to heads is the
    // room for the column heads: with one box line and no reportInfo, heads is 1400 and the header
    // 1900 high.
    auto group = b.group(QString::fromLatin1(f.groupColumn), heads + 500).repeatHeader();
    auto &h = group.header;
    h.label(QStringLiteral("lblTitle"), {(width - 6000) / 2, 0, 6000, 500}, QString::fromUtf16(f.title)).center().bold().size(15);
    // Starts hidden and without text, so nothing prints here unless it is changed when the header
    // is formatted.
    h.label(QStringLiteral("lblVaziyat"), {width - 2600, 50, 2600, 400}, QString()).bold().size(12).hidden();
    if (f.reportInfo)
        h.label(QStringLiteral("pTitle"), {(width - 6000) / 2, 500, 6000, 400}, QString()).center().bold();

    h.label(QStringLiteral("Label1"), {0, top + 600, 1380, 350}, QString::fromUtf16(f.numberCaption)).bold().align(Trailing);
    h.field(QStringLiteral("txtShomareh"), {1500, top + 600, 1800, 350}, QString::fromLatin1(f.numberColumn));
    h.label(QStringLiteral("Label2"), {3500, top + 600, 1080, 350}, QStringLiteral(":تاريخ تهيه ")).bold().align(Trailing);
    h.field(QStringLiteral("txtTarikh"), {4700, top + 600, 1400, 350}, QStringLiteral("Date"));
    h.label(QStringLiteral("Label4"), {width - 1900, top + 600, 680, 350}, QStringLiteral(":صفحه ")).bold().align(Trailing);
    h.pageNumber(QStringLiteral("txtPageNo"), {width - 1100, top + 600, 1100, 350});
    for (const FormBox &box : f.boxes) {
        // Integer division picks the line and the remainder the half: slot 3 gives y = top + 1400
        // and x = 6300.
        const double y = top + 1000 + 400 * (box.slot / 2);
        const bool second = box.slot % 2 == 1;
        const double x = second ? 6300 : 0;
        // A first-half field ends at 6100, short of the second half at 6300; a second-half field
        // starts at 7800 and runs to the print width.
        const double fieldWidth = second ? width - 7800 : 4600;
        h.label(QString::fromLatin1(box.label), {x, y, 1380, 350}, QString::fromUtf16(box.caption)).bold().align(Trailing);
        h.field(QString::fromLatin1(box.field), {x + 1500, y, fieldWidth, 350}, QString::fromLatin1(box.column)).noWrap();
    }

    h.onFormat(darkhastprint::formatStatus);
    auto detail = b.detail(380);
    using namespace darkhastprint;
    // The column heads go at heads, the same value that sized the header, so the two must change
    // together. The widths given add up to 9600.
    goodsTable(h, heads, detail, width,
               {lineColumn(600), groupColumn(2000), codeColumn(1300), nameColumn(3400), unitColumn(QStringLiteral("واحد"), 1000),
                quantityColumn(QStringLiteral("مقدار"), 1300), remarksColumn(QStringLiteral("ملاحظات"))});

    auto &footer = group.footer;
    // Must cover the lowest label: pSign ends at 2150 with reportInfo, the department at 1350
    // without it.
    footer.height(f.reportInfo ? 2200 : 1400);
    footer.line(QStringLiteral("Line1"), 0, 100, width, 100);
    // Three equal signer blocks: at a width of 12000 they start at 0, 4000 and 8000, each with a
    // field 2500 wide.
    const double third = width / 3;
    const struct {
        const char *label, *field, *column;
        const char16_t *caption;
    } signers[] = {
        {"Label16", "txtDarkhastKonandeh", "DarkhastKonandeh", u":تنظيم كننده "},
        {"Label25", "txtTaeedKonandeh", "TaeedKonandeh", u":تاييد كننده "},
        {"Label26", "txtTasvibKonandeh", "TasvibKonandeh", u":تصويب كننده "},
    };
    double x = 0;
    for (const auto &s : signers) {
        footer.label(QString::fromLatin1(s.label), {x, 200, 1280, 350}, QString::fromUtf16(s.caption)).bold().align(Trailing);
        footer.field(QString::fromLatin1(s.field), {x + 1400, 200, third - 1500, 350}, QString::fromLatin1(s.column)).noWrap();
        x += third;
    }
    footer.label(QStringLiteral("Label18"), {0, 600, 1180, 350}, QStringLiteral(":توضيحات")).bold().align(Trailing);
    footer.field(QStringLiteral("txtTozihat"), {1300, 600, width - 1300, 350}, QStringLiteral("Tozih")).noWrap();
    footer.label(QStringLiteral("Label13"), {0, 1000, 1780, 350}, QString::fromUtf16(f.departmentCaption)).bold().align(Trailing);
    footer.field(QStringLiteral("txtDep"), {1900, 1000, 4000, 350}, QStringLiteral("Depname")).noWrap();
    if (f.reportInfo) {
        footer.label(QStringLiteral("pCopies"), {0, 1400, width, 350}, QString());
        footer.label(QStringLiteral("pSign"), {0, 1800, width, 350}, QString());
    }

    reporting::Layout layout = b.build();
    // Both helpers take the finished layout, so they have to run after build().
    darkhastprint::readCompanyLabel(layout, context.database);
    // Captions such as the page number's are typed with the colon in front.
    darkhastprint::colonCaptionsLeftToRight(layout);
    return layout;
}

namespace {

// Shared by both warehouse request forms, so they show the request kind in the same place.
const FormBox kRequestKind = {"Label34", u":نوع درخواست ", "txtDarType", "Sharh", 0};

} // namespace

reporting::Layout dsrDarkhastKala(const reports::ReportContext &context)
{
    // Designated initialisers must keep the member order of FormSpec; members left out take its
    // defaults, here the custom paper and grouping by DarkhastSN.
    return warehouseForm(context, {.name = "dsrDarkhastKala", .title = u"فرم درخواست كالا از انبار", .boxes = {kRequestKind}});
}

reporting::Layout dsrDarkhastKala_Co2(const reports::ReportContext &context)
{
    return warehouseForm(context, {.name = "dsrDarkhastKala_Co2", .title = u"فرم درخواست كالا از انبار", .a4 = true,
                                   .boxes = {kRequestKind}});
}

reporting::Layout dsrDarkhastKala_(const reports::ReportContext &context)
{
    return requests::darkhastA4Sheet(context, QStringLiteral("dsrDarkhastKala_"));
}

reporting::Layout dsrDarkhastEnteghal(const reports::ReportContext &context)
{
    // Slot 1 puts the warehouse in the second half of the first box line and leaves the first half
    // empty.
    return warehouseForm(context, {.name = "dsrDarkhastEnteghal",
                                   .title = u"فرم درخواست انتقال كالا از انبار",
                                   .boxes = {{"Label35", u":انبار متقاضي ", "txtExtra", "FAnbar", 1}},
                                   .reportInfo = true});
}

reporting::Layout dsrDarkhastTFA(const reports::ReportContext &context)
{
    return warehouseForm(context, {.name = "dsrDarkhastTFA",
                                   .title = u"فرم درخواست توليد از انبار",
                                   .boxes = {{"Label35", u":كارخانه ", "txtExtra", "Factory", 1}}});
}

} // namespace warehouse_requests
