/*
 * Prints the note for goods sent directly from one contractor to another, and registers its query
 * and layout with the report registry during static initialisation. The query returns one row per
 * goods line and repeats the document's own data on each. The layout shows that repeated data once
 * in the group header and the rest in numbered detail rows. After building, it fills in the firm's
 * name and adjusts the captions with colons.
 */
#include "orders/contractors/prints/dsrErsalDaryaft.h"

#include "orders/contractors/ContractorDocuments.h"
#include "platform/reporting/Band.h"
#include "platform/reporting/LayoutBuilder.h"
#include "reports/ReportRegistry.h"
#include "requests/prints/dsrDarkhastParts.h"

using reporting::FieldFormat;
namespace darkhastprint = requests::darkhastprint;

namespace contractors {

namespace {

// Column widths of the lines table, from the right.
constexpr double Radif = 700, KalaCode = 1500, Vahed = 1200, Kholoos = 1500, Meghdar = 1500;
constexpr double RowHeight = 360;

// Band rows count from 0, so the first line prints 1. txtRadif is bound to no data column, which
// is why its text is set here.
void formatLine(reporting::Band &band)
{
    if (band.hasRow())
        band.item(u"txtRadif").text = QString::number(band.row() + 1);
}

} // namespace

// Sender and receiver are two joins on tPeymankar. All joins are inner, so a document without
// goods lines gives no rows at all, and a line whose goods or unit isn't found drops out. The
// notice dates refer to d.ErsalDaryaftSN, so the document's key is bound just once. Ordering by
// the line key keeps the printed numbering stable.
QString documentPrintSql(const db::Database &db)
{
    // Both date expressions go in through one arg call, which replaces %1 and %2 in a single pass,
    // so a percent sign inside the first can't be taken for a marker.
    return QStringLiteral(
               "SELECT d.ErsalDaryaftSN, d.Shomareh, fnc_ShowDate(d.Date) AS Date, e.Sharh AS ErsalKonandeh,"
               " r.Sharh AS DaryaftKonandeh, d.ShomarehSanad, k.KalaCode, k.Dsc AS Kala, v.Dsc AS Vahed, h.Meghdar,"
               " h.Kholoos, %1 AS ErsalDate, %2 AS DaryaftDate"
               " FROM tErsalDaryaft d INNER JOIN tErsalDaryaftHa h ON d.ErsalDaryaftSN = h.ErsalDaryaftID"
               " INNER JOIN tPeymankar e ON d.ErsalID = e.PeymankarSN"
               " INNER JOIN tPeymankar r ON d.DaryaftID = r.PeymankarSN"
               " INNER JOIN vw_aKala k ON h.KalaID = k.KalaSN"
               " INNER JOIN vw_aVahedeSanjesh v ON k.VahedeSanjeshID = v.VahedeSanjeshSN"
               " WHERE d.ErsalDaryaftSN = ? ORDER BY h.ErsalDaryaftHaSN")
        .arg(noticeDatesSql(db, QStringLiteral("d.ErsalDaryaftSN"), Sending),
             noticeDatesSql(db, QStringLiteral("d.ErsalDaryaftSN"), Receipt));
}

reporting::Layout dsrErsalDaryaft(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrErsalDaryaft"));
    b.paper(reporting::PageSetup::A4).margins(400);
    const double width = b.printWidth();
    // The description takes what the fixed columns leave. These add up to 6400, so a print width
    // of 11000 would give it 4600.
    const double Kala = width - Radif - KalaCode - Vahed - Kholoos - Meghdar;

    auto page = b.pageHeader(1000);
    page.label(QStringLiteral("lblCompany"), {(width - 6000) / 2, 0, 6000, 450}, QStringLiteral("نام شركت"))
        .font(QStringLiteral("Titr"))
        .size(13)
        .center();
    page.label(QStringLiteral("lblPage"), {0, 0, 700, 350}, QStringLiteral(":صفحه "));
    page.pageNumber(QStringLiteral("txtPageNo"), {700, 0, 600, 350});
    page.label(QStringLiteral("lblTitle"), {(width - 6000) / 2, 500, 6000, 450},
               QStringLiteral("ارسال دريافت مستقيم كالا"))
        .font(QStringLiteral("Titr"))
        .size(14)
        .bold()
        .center();

    // The header's 1900 just holds the column headings at its foot, which end at 1550 + 350.
    // Moving them down means raising this height.
    auto document = b.group(QStringLiteral("ErsalDaryaftSN"), 1900, 1300);
    auto &h = document.header;
    const double half = width / 2;
    h.label(QStringLiteral("lblShomareh"), {0, 0, 1200, 350}, QStringLiteral(":شماره")).bold();
    h.field(QStringLiteral("txtShomareh"), {1200, 0, 2000, 350}, QStringLiteral("Shomareh"));
    h.label(QStringLiteral("lblDate"), {half, 0, 1200, 350}, QStringLiteral(":تاريخ ")).bold();
    h.field(QStringLiteral("txtDate"), {half + 1200, 0, 2000, 350}, QStringLiteral("Date"));
    h.label(QStringLiteral("lblErsal"), {0, 400, 1500, 350}, QStringLiteral(":ارسال كننده ")).bold();
    h.field(QStringLiteral("txtErsalKonandeh"), {1500, 400, half - 1500, 350}, QStringLiteral("ErsalKonandeh"));
    h.label(QStringLiteral("lblDaryaft"), {half, 400, 1500, 350}, QStringLiteral(" : تحويل گيرنده ")).bold();
    h.field(QStringLiteral("txtDaryaftKonandeh"), {half + 1500, 400, half - 1500, 350},
            QStringLiteral("DaryaftKonandeh"));
    h.label(QStringLiteral("lblErsalDate"), {0, 800, 1800, 350}, QStringLiteral(":تاريخ ارسال كالا")).bold();
    // May grow, since several notices can give several dates.
    h.field(QStringLiteral("txtErsalDate"), {1800, 800, half - 1800, 350}, QStringLiteral("ErsalDate")).canGrow();
    h.label(QStringLiteral("lblShomarehSanad"), {half, 800, 1500, 350}, QStringLiteral(": شماره رسيد  ")).bold();
    h.field(QStringLiteral("txtShomarehSanad"), {half + 1500, 800, half - 1500, 350}, QStringLiteral("ShomarehSanad"));
    h.label(QStringLiteral("lblDaryaftDate"), {0, 1150, 1800, 350}, QStringLiteral(":تاريخ دريافت ")).bold();
    h.field(QStringLiteral("txtDaryaftDate"), {1800, 1150, width - 1800, 350}, QStringLiteral("DaryaftDate")).canGrow();
    // Headings and detail fields share their widths and their order; change both lists together,
    // or the headings no longer stand over their values.
    h.labelRow(0, 1550, 350,
               {{QStringLiteral("lblRadif"), Radif, QStringLiteral("رديف")},
                {QStringLiteral("lblKalaCode"), KalaCode, QStringLiteral("كد كالا")},
                {QStringLiteral("lblKala"), Kala, QStringLiteral("شرح كالا")},
                {QStringLiteral("lblVahed"), Vahed, QStringLiteral("واحد")},
                {QStringLiteral("lblKholoos"), Kholoos, QStringLiteral("وزن / خلوص")},
                {QStringLiteral("lblMeghdar"), Meghdar, QStringLiteral("مقدار")}});

    auto detail = b.detail(RowHeight);
    detail.fieldRow(0, 0, RowHeight,
                    {{QStringLiteral("txtRadif"), Radif, QString()},
                     {QStringLiteral("txtKalaCode"), KalaCode, QStringLiteral("KalaCode")},
                     {QStringLiteral("txtKala"), Kala, QStringLiteral("Kala")},
                     {QStringLiteral("txtVahed"), Vahed, QStringLiteral("Vahed")},
                     {QStringLiteral("txtKholoos"), Kholoos, QStringLiteral("Kholoos")},
                     {QStringLiteral("txtMeghdar"), Meghdar, QStringLiteral("Meghdar")}});
    reporting::Section &d = detail.section();
    darkhastprint::countLines(*d.control(u"txtRadif"));
    d.control(u"txtMeghdar")->format = FieldFormat::numberField();
    d.control(u"txtKholoos")->format = FieldFormat::numberField();
    detail.onFormat(formatLine);

    auto &f = document.footer;
    const double quarter = width / 4;
    f.label(QStringLiteral("lblHesabdari"), {0, 400, quarter, 400}, QStringLiteral(":حسابداري انبار ")).bold().center();
    f.label(QStringLiteral("lblModir"), {quarter, 400, quarter, 400}, QStringLiteral(": مدير كلوندار "))
        .bold()
        .center();
    f.label(QStringLiteral("lblMasool"), {2 * quarter, 400, quarter, 400}, QStringLiteral(":مسئول واحد"))
        .bold()
        .center();
    // The name is fixed when the layout is built, from the login in the context.
    f.label(QStringLiteral("lblTahiyeh"), {3 * quarter, 400, quarter, 400},
            QStringLiteral("تهيه كننده ") + context.userName)
        .bold()
        .center();

    // The steps after build work on the finished layout. The caption given to lblCompany above
    // gives way to the ReportCompName preference.
    reporting::Layout layout = b.build();
    darkhastprint::readPreferenceLabel(layout, context.database, u"lblCompany", QStringLiteral("ReportCompName"));
    darkhastprint::colonCaptionsLeftToRight(layout);
    return layout;
}

namespace {

// Only names and function pointers are stored at this point; the SQL and the layout are made
// later, when a database and a context are passed in. Both entries use the key ErsalDaryaftHa,
// which pairs the query with its layout.
const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    registry.addDocument({QStringLiteral("ErsalDaryaftHa"), QString(), documentPrintSql});
    registry.addLayout({QStringLiteral("ErsalDaryaftHa"),
                        std::nullopt,
                        std::nullopt,
                        {},
                        QStringLiteral("dsrErsalDaryaft"),
                        dsrErsalDaryaft,
                        0});
    return true;
}();

} // namespace

} // namespace contractors
