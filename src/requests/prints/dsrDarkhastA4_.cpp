/*
 * Builds the A4 landscape sheet of a purchase request as a reporting layout, under a name the
 * caller chooses. The page header carries the company and print time, a group per DarkhastSN
 * carries the request's own data, the detail band its goods, and the page footer three signature
 * blocks. Sizes are fixed here, while row values arrive through column names when the layout is
 * printed. The shared darkhastprint helpers supply the paper, the goods table and the format
 * handlers, and finish the layout once it has been built.
 */
#include "requests/prints/dsrDarkhastA4_.h"

#include "requests/prints/dsrDarkhastParts.h"

#include "reports/ReportRegistry.h"

using reporting::Align::Trailing;
using reporting::FieldFormat;

namespace requests {

reporting::Layout dsrDarkhastA4_(const reports::ReportContext &context)
{
    return darkhastA4Sheet(context, QStringLiteral("dsrDarkhastA4_"));
}

reporting::Layout darkhastA4Sheet(const reports::ReportContext &context, const QString &name)
{
    reporting::LayoutBuilder b(name);
    // Must come before printWidth() is read, because the paper, orientation and margins it sets
    // decide the width that the right-hand positions below are counted from.
    darkhastprint::setUpSheet(b);
    const double width = b.printWidth();

    auto page = b.pageHeader(500);
    page.label(QStringLiteral("lblCompany"), {(width - 8000) / 2, 0, 8000, 450}, QString()).center().bold().size(13);
    page.label(QStringLiteral("Label17"), {width - 4000, 50, 2080, 350}, QStringLiteral(": تاريخ و ساعت گزارش")).size(9).align(Trailing);
    page.label(QStringLiteral("txtDate"), {width - 1800, 50, 1800, 350}, QString()).size(9);
    // The label is created empty and filled when the band is formatted, so the stamp shows the
    // time of formatting and not the time the layout was built.
    page.onFormat([](reporting::Band &band) { band.item(u"txtDate").text = darkhastprint::printDate(true); });

    // The height is the table's top plus its heading row: 1450 + 500 = 1950. Moving the table down
    // means raising this number too. The header repeats so that a request running over several
    // pages keeps its number and column headings.
    auto group = b.group(QStringLiteral("DarkhastSN"), 1950).repeatHeader();
    auto &h = group.header;
    h.label(QStringLiteral("lblTitle"), {(width - 6000) / 2, 0, 6000, 500}, QStringLiteral("درخواست خريد")).center().bold().size(16);
    // Starts hidden; formatStatus fills, colours and shows it once there is a row to read the
    // status from.
    h.label(QStringLiteral("lblVaziyat"), {width - 3000, 50, 3000, 400}, QString()).bold().size(12).hidden();

    h.label(QStringLiteral("Label1"), {0, 600, 1380, 350}, QStringLiteral(":شماره درخواست ")).bold().align(Trailing);
    h.field(QStringLiteral("txtShomareh"), {1500, 600, 1800, 350}, QStringLiteral("DarkhastNO"));
    h.label(QStringLiteral("Label2"), {3500, 600, 1680, 350}, QStringLiteral(":واحد درخواست كننده")).bold().align(Trailing);
    h.field(QStringLiteral("txtDep"), {5300, 600, 2800, 350}, QStringLiteral("DepName")).noWrap();
    h.label(QStringLiteral("Label34"), {8300, 600, 1180, 350}, QStringLiteral(":نوع درخواست ")).bold().align(Trailing);
    h.field(QStringLiteral("txtDarType"), {9600, 600, 3200, 350}, QStringLiteral("Sharh")).noWrap();
    h.label(QStringLiteral("Label4"), {width - 2000, 600, 680, 350}, QStringLiteral(":صفحه ")).bold().align(Trailing);
    h.pageNumber(QStringLiteral("txtPageNo"), {width - 1200, 600, 1200, 350});

    h.label(QStringLiteral("Label35"), {0, 1000, 1380, 350}, QStringLiteral(":توضيحات ")).bold().align(Trailing);
    h.field(QStringLiteral("txtSharh"), {1500, 1000, 8800, 350}, QStringLiteral("Tozih")).noWrap();
    h.label(QStringLiteral("Label3"), {10500, 1000, 3300, 350}, QStringLiteral(" واحد سفارش گيرنده : بازرگاني داخلي")).bold();
    h.label(QStringLiteral("txtSystem"), {width - 2000, 1000, 2000, 350}, QString());

    h.onFormat(darkhastprint::formatStatus);
    auto detail = b.detail(380);
    using namespace darkhastprint;
    // The nine columns with a width add up to 14200, and remarksColumn gives none, so the remarks
    // take width - 14200. Widening another column narrows the remarks by the same amount. The two
    // date columns and the code are centred through their last argument, true.
    goodsTable(h, 1450, detail, width,
               {lineColumn(600), groupColumn(2000), codeColumn(1300), nameColumn(3400),
                unitColumn(QStringLiteral("واحدسنجش"), 1100), quantityColumn(QStringLiteral("مقدار درخواستي"), 1400),
                {QStringLiteral("Label7"), QStringLiteral("از تاريخ "), QStringLiteral("txtNiazDate"), QStringLiteral("NiazDate"),
                 1300, true},
                {QStringLiteral("Label19"), QStringLiteral("تا تاريخ"), QStringLiteral("txtToDate"), QStringLiteral("NiazTDate"),
                 1300, true},
                {QStringLiteral("Label6"), QStringLiteral("محل ارسال"), QStringLiteral("txtAnbar"), QStringLiteral("Anbar"), 1800},
                remarksColumn(QStringLiteral("توضيحات"))});

    auto footer = b.pageFooter(1000);
    footer.line(QStringLiteral("Line1"), 0, 100, width, 100);
    // Three equal blocks side by side, starting at 0, block and 2 * block. Within a block the name
    // starts at 1400 and is block - 1600 wide, which leaves a gap of 200 before the next signer's
    // caption.
    const double block = width / 3;
    const struct {
        const char *label, *field, *dateLabel, *dateField;
        const char16_t *caption, *dateCaption;
        const char *column, *dateColumn;
    } signers[] = {
        {"Label30", "txtDarkhastKonandeh", "Label31", "txtDarkhastKonandehDate", u":تنظيم كننده ", u":تاريخ تنظيم",
         "DarkhastKonandeh", "DarkhastKonandehDate"},
        {"Label25", "txtTaeedKonandeh", "Label32", "txtTaeedKonandehDate", u":تاييد كننده ", u":تاريخ تاييد",
         "TaeedKonandeh", "TaeedKonandehDate"},
        {"Label16", "txtTasvibKonandeh", "Label33", "txtTasvibKonandehDate", u":تصويب كننده ", u":تاريخ تصويب",
         "TasvibKonandeh", "TasvibKonandehDate"},
    };
    double x = 0;
    for (const auto &s : signers) {
        footer.label(QString::fromLatin1(s.label), {x, 200, 1280, 350}, QString::fromUtf16(s.caption)).bold().align(Trailing);
        footer.field(QString::fromLatin1(s.field), {x + 1400, 200, block - 1600, 350}, QString::fromLatin1(s.column)).noWrap();
        footer.label(QString::fromLatin1(s.dateLabel), {x, 600, 1280, 350}, QString::fromUtf16(s.dateCaption)).bold().align(Trailing);
        footer.field(QString::fromLatin1(s.dateField), {x + 1400, 600, 1600, 350}, QString::fromLatin1(s.dateColumn));
        x += block;
    }

    reporting::Layout layout = b.build();
    // Both finishing steps work on the built layout, so they have to follow build(). Without a
    // database or a stored company name the label keeps its empty text.
    darkhastprint::readCompanyLabel(layout, context.database);
    darkhastprint::colonCaptionsLeftToRight(layout);
    return layout;
}

} // namespace requests
