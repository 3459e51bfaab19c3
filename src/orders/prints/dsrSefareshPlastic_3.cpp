/*
 * Lays out the printed order form sent to a supplier and registers it with the query that feeds
 * it. The query returns one row per order line; the layout groups these by order, prints a letter
 * head and column heads, and runs a nested layout beside each line for its deliveries. Both
 * layouts share the width constants below, so the delivery columns stand under their heads. As
 * each line is formatted, a callback fills in its goods name and counter. After building, some
 * captions are read from the preferences.
 */
#include "orders/prints/dsrSefareshPlastic_3.h"

#include "platform/reporting/Band.h"
#include "platform/reporting/LayoutBuilder.h"
#include "reports/ReportRegistry.h"
#include "requests/prints/dsrDarkhastParts.h"

using reporting::FieldFormat;
namespace darkhastprint = requests::darkhastprint;

namespace orders {

namespace {

// Column widths of the lines table, from the right.
constexpr double Radif = 600, KalaCode = 1500, KalaDsc = 3000, Meghdar = 1300, Vahed = 1000;
// 600 + 1500 + 3000 + 1300 + 1000 = 7400, where the lines' own columns end and the delivery table
// begins.
constexpr double PlanX = Radif + KalaCode + KalaDsc + Meghdar + Vahed;
// The delivery table's columns, from its right edge.
constexpr double PlanFrom = 950, PlanTo = 950, PlanMeghdar = 1100;
// A4 upright within margins of 100 twips.
constexpr double PrintWidth = 11906 - 2 * 100;
// Takes what is left: 11706 - 7400 - 950 - 950 - 1100 = 1306. Widening any other column narrows
// this one by as much.
constexpr double PlanAnbar = PrintWidth - PlanX - PlanFrom - PlanTo - PlanMeghdar;
// Shared by the line and its nested delivery rows, so the first delivery stands level with the
// line.
constexpr double RowHeight = 360;

// Detail: the goods name shows in its label; quantities print as
// "#,#"-numbers; the row counter counts the printed lines.
void formatLine(reporting::Band &band)
{
    // Copies the name from the hidden bound field into the visible label, so both controls have to
    // keep these names.
    band.item(u"lblKalaDsc").text = band.item(u"txtKalaDsc").text;
    // The counter is set only where the band has a row; rows count from 0, so the first line
    // prints 1.
    if (band.hasRow())
        band.item(u"txtRadif").text = QString::number(band.row() + 1);
}

} // namespace

// Each goods name starts with the right-to-left embedding mark (U+202B): a
// name that begins with digits or Latin letters still reads right to left.
QString orderPrintSql()
{
    // COALESCE is needed because joining a NULL name to the mark would give NULL. The aliases are
    // the field names the layout binds to, and SefareshHaSN feeds the nested deliveries, so
    // renaming a column here means renaming it there.
    return QStringLiteral(
        "SELECT SefareshSN, SefareshHaSN, SefareshNO, SefareshDate, Peymankar, FaxNo, KalaCode,"
        " '\u202B' || COALESCE(KalaDsc, '') AS KalaDsc, Tedad, Vahed, NoeAmaliat, Vazn, Taghrib, Res3f AS UserNameSabt"
        " FROM vw_SefareshPrint_Plastic WHERE SefareshSN = ? ORDER BY SefareshNO, KalaCode");
}

reporting::Layout dsrSRSefareshPlastic_Anbar()
{
    reporting::LayoutBuilder b(QStringLiteral("dsrSRSefareshPlastic_Anbar"));
    // No margins, because this layout is placed inside the delivery area of the main form: its x
    // of 0 falls on PlanX there.
    b.customPaper(11907, 16839.9).margins(0).font(QStringLiteral("Koodak"), 9);
    auto detail = b.detail(RowHeight);
    detail.fieldRow(0, 0, RowHeight,
                    {{QStringLiteral("txtFDate"), PlanFrom, QStringLiteral("FDate")},
                     {QStringLiteral("txttDate"), PlanTo, QStringLiteral("TDate")},
                     {QStringLiteral("txtMeghdar"), PlanMeghdar, QStringLiteral("Meghdar")},
                     {QStringLiteral("txtAnbar"), PlanAnbar, QStringLiteral("Anbar")}});
    reporting::Section &s = detail.section();
    s.control(u"txtFDate")->format = FieldFormat::monthDay();
    s.control(u"txttDate")->format = FieldFormat::monthDay();
    s.control(u"txtMeghdar")->format = FieldFormat::numberField();
    for (const char16_t *centred : {u"txtFDate", u"txttDate", u"txtMeghdar"})
        s.control(centred)->style.align = reporting::Align::Center;
    return b.build();
}

reporting::Layout dsrSefareshPlastic_3(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrSefareshPlastic_3"));
    b.paper(reporting::PageSetup::A4).margins(100);
    const double width = b.printWidth();
    // The delivery columns are computed from the constant, the other controls from the builder's
    // width; if the two differed, heads and cells would drift apart. Release builds drop this
    // check.
    Q_ASSERT(qFuzzyCompare(width, PrintWidth));

    // Prints the letter head and the closing once per order. The contents fit the heights given:
    // the lowest label ends at 2530 of 2700 in the header and at 1100 of 1200 in the footer.
    auto order = b.group(QStringLiteral("SefareshSN"), 2700, 1200);
    auto &h = order.header;
    h.label(QStringLiteral("Label2"), {(width - 5000) / 2, 0, 5000, 550}, QStringLiteral("فرم سفارش "))
        .font(QStringLiteral("Titr"))
        .size(16)
        .bold()
        .center();
    h.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 600, 7000, 450}, QStringLiteral("نام شركت"))
        .font(QStringLiteral("Titr"))
        .size(13)
        .center();
    h.label(QStringLiteral("Label31"), {0, 300, 900, 350}, QStringLiteral("تاريخ")).bold();
    h.field(QStringLiteral("txtSefareshDate"), {900, 300, 1500, 350}, QStringLiteral("SefareshDate"));
    h.label(QStringLiteral("Label32"), {0, 700, 900, 350}, QStringLiteral("شماره ")).bold();
    h.field(QStringLiteral("txtSefareshNo"), {900, 700, 1800, 350}, QStringLiteral("SefareshNO"));
    h.label(QStringLiteral("Label4"), {0, 1250, 1700, 380}, QStringLiteral("پيمانكار محترم "))
        .font(QStringLiteral("Zar"))
        .bold();
    h.field(QStringLiteral("txtPeymankar"), {1700, 1250, 6000, 380}, QStringLiteral("Peymankar"))
        .font(QStringLiteral("Zar"))
        .bold();
    h.label(QStringLiteral("Label20"), {0, 1700, 2000, 380}, QStringLiteral("با سلام")).font(QStringLiteral("Zar"));
    h.label(QStringLiteral("Label21"), {0, 2150, width, 380},
            QStringLiteral(".لطفاً دستورات لازم جهت ارسال موارد زير را صادر فرماييد"))
        .font(QStringLiteral("Zar"));

    // A second group on the same key, so that the column heads alone repeat when an order runs
    // over to another page, without the letter head.
    auto heads = b.group(QStringLiteral("SefareshSN"), 700).repeatHeader();
    auto &c = heads.header;
    c.label(QStringLiteral("Label9"), {0, 0, Radif, 700}, QString()).border();
    c.labelRow(Radif, 0, 700,
               {{QStringLiteral("Label10"), KalaCode, QStringLiteral("كد كالا")},
                {QStringLiteral("Label11"), KalaDsc, QStringLiteral("نام كالا")},
                {QStringLiteral("Label13"), Meghdar, QStringLiteral("مقدار كل")},
                {QStringLiteral("Label14"), Vahed, QStringLiteral("واحد")}});
    // The lower half of a head split in two: these start at 350 beneath the box over the delivery
    // area and reach down to 700 like the other heads.
    c.labelRow(PlanX, 350, 350,
               {{QStringLiteral("Label30"), PlanFrom, QStringLiteral("از")},
                {QStringLiteral("Label29"), PlanTo, QStringLiteral("تا")},
                {QStringLiteral("Label28"), PlanMeghdar, QStringLiteral("مقدار")},
                {QStringLiteral("Label27"), PlanAnbar, QStringLiteral("محل ارسال")}});
    c.box(QStringLiteral("boxPlan"), {PlanX, 0, width - PlanX, 350});
    // Has to follow the last label added, since it centres only those already in the section.
    for (reporting::Control &label : c.section().controls)
        if (label.kind == reporting::ControlKind::Label)
            label.style.align = reporting::Align::Center;

    auto detail = b.detail(RowHeight);
    detail.fieldRow(0, 0, RowHeight,
                    {{QStringLiteral("txtRadif"), Radif, QString()},
                     {QStringLiteral("txtKalaCode"), KalaCode, QStringLiteral("KalaCode")},
                     {QStringLiteral("lblKalaDsc"), KalaDsc, QString()},
                     {QStringLiteral("txtMeghdar"), Meghdar, QStringLiteral("Tedad")},
                     {QStringLiteral("txtVahed"), Vahed, QStringLiteral("Vahed")}});
    // Never printed itself; it only carries the value that formatLine copies into lblKalaDsc.
    detail.field(QStringLiteral("txtKalaDsc"), {Radif + KalaCode, 0, KalaDsc, RowHeight}, QStringLiteral("KalaDsc"))
        .hidden();
    // Runs once per order line, with that line's SefareshHaSN as the parameter, and shows its
    // deliveries by starting date.
    detail.subReport(
        QStringLiteral("SRErsal"), {PlanX, 0, width - PlanX, RowHeight}, dsrSRSefareshPlastic_Anbar,
        QStringLiteral("SELECT * FROM vw_SefareshPrint_Plastic_Ersal WHERE SefareshHaID = ? ORDER BY FDate"),
        {QStringLiteral("SefareshHaSN")});
    reporting::Section &d = detail.section();
    darkhastprint::countLines(*d.control(u"txtRadif"));
    // fieldRow made this a field; as a label that can grow it takes the text set by formatLine and
    // gives long names more height.
    d.control(u"lblKalaDsc")->kind = reporting::ControlKind::Label;
    d.control(u"lblKalaDsc")->canGrow = true;
    d.control(u"txtMeghdar")->format = FieldFormat::numberField();
    for (const char16_t *centred : {u"txtKalaCode", u"txtMeghdar", u"txtVahed"})
        d.control(centred)->style.align = reporting::Align::Center;
    detail.onFormat(formatLine);

    auto &f = order.footer;
    f.label(QStringLiteral("Label16"), {width - 3000, 250, 3000, 400}, QStringLiteral("با تشكر"))
        .font(QStringLiteral("Zar"))
        .bold()
        .center();
    f.label(QStringLiteral("Label18"), {width - 4000, 700, 4000, 400}, QStringLiteral("واحد سفارش دهنده"))
        .font(QStringLiteral("Zar"))
        .bold()
        .center();

    auto page = b.pageFooter(400);
    page.label(QStringLiteral("lblPage"), {0, 0, 700, 350}, QStringLiteral(":صفحه"));
    page.pageNumber(QStringLiteral("txtPageNo"), {700, 0, 600, 350});
    page.label(QStringLiteral("Label25"), {1600, 0, 1200, 350}, QStringLiteral(":شماره فكس"));
    page.field(QStringLiteral("txtFaxNo"), {2800, 0, 2200, 350}, QStringLiteral("FaxNo")).leftToRight();
    page.label(QStringLiteral("Label33"), {5300, 0, 1300, 350}, QStringLiteral(": تهيه کننده"));
    page.field(QStringLiteral("txtUserSabt"), {6600, 0, width - 6600, 350}, QStringLiteral("UserNameSabt")).noWrap();

    reporting::Layout layout = b.build();
    // Works on the finished layout and finds the controls by name, so renaming lblCompany or
    // Label18 has to be followed here.
    darkhastprint::readPreferenceLabel(layout, context.database, u"lblCompany", QStringLiteral("ReportCompName"));
    darkhastprint::readPreferenceLabel(layout, context.database, u"Label18", QStringLiteral("VahedSefaresh"));
    // The footer captions are typed with the colon first; set left to right, it stands at the left
    // end, which is after the word for a right-to-left reader.
    darkhastprint::colonCaptionsLeftToRight(layout);
    return layout;
}

namespace {

// Runs while the program loads. The query and the layout are registered under the same name,
// SefareshHa_Plastic, and must keep it in common.
const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    registry.addDocument({QStringLiteral("SefareshHa_Plastic"), orderPrintSql()});
    registry.addLayout({QStringLiteral("SefareshHa_Plastic"),
                        std::nullopt,
                        std::nullopt,
                        {},
                        QStringLiteral("dsrSefareshPlastic_3"),
                        dsrSefareshPlastic_3,
                        0});
    return true;
}();

} // namespace

} // namespace orders
