/*
 * Supplies a one-supplier information card to the report manager: a query taking the supplier's
 * key, and a layout that prints the row it returns. At program start both are registered under the
 * same name, "PeymankarInfo", which ties them together. The layout places caption and field pairs
 * from a table, so each column named there must also be returned by the query. Date and time are
 * filled in while the footer is formatted.
 */
#include "suppliers/prints/dsrPeymankarInfo.h"

#include "framework/Date_Module.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"
#include "reports/ReportRegistry.h"

using reporting::Align::Trailing;

namespace suppliers {

QString peymankarInfoSql()
{
    // In standard SQL, joining text with NULL gives NULL, so each name part falls back to ''
    // first. TRIM then drops the space left when one part is absent: a missing first name with
    // family "X" gives "X", not " X".
    return QStringLiteral(
        "SELECT PeymankarSN, TarafeSanadID, TarafeSanadText, PeymankarNo, Sharh,"
        " TRIM(COALESCE(MasoolName, '') || ' ' || COALESCE(MasoolFamily, '')) AS Masool,"
        " COALESCE(Telephone, '') AS Telephone, COALESCE(Fax, '') AS Fax, COALESCE(Mobile, '') AS Mobile,"
        " TRIM(COALESCE(Daftar, '')) AS AddressDaftar, TRIM(COALESCE(Karkhaneh, '')) AS AddressKarkhaneh"
        " FROM vw_Peymankar_Info WHERE PeymankarSN = ?");
}

reporting::Layout dsrPeymankarInfo(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrPeymankarInfo"));
    b.paper(reporting::PageSetup::A5, reporting::Orientation::Portrait).margins(100);
    const double width = b.printWidth();

    auto page = b.pageHeader(700);
    page.label(QStringLiteral("lblTitle"), {(width - 5000) / 2, 100, 5000, 450}, QStringLiteral("مشخصات تامين كننده"))
        .center()
        .bold()
        .size(13);
    page.label(QStringLiteral("lblPage"), {0, 150, 700, 350}, QStringLiteral(":صفحه")).align(Trailing).leftToRight();
    page.pageNumber(QStringLiteral("txtPageNo"), {750, 150, 700, 350});

    // One entry per printed line, in print order: label name, field name, query column, caption. A
    // new line needs only an entry here, provided its column is in the query.
    const struct {
        const char *label, *field, *column;
        const char16_t *caption;
    } rows[] = {
        {"lblSharh", "txtSharh", "Sharh", u"نام تامين كننده"},
        {"lblPeymankarNo", "txtPeymankarNo", "PeymankarNo", u"شماره"},
        {"lblTarafeSanad", "txtTarafeSanad", "TarafeSanadText", u"طرف حساب مالي"},
        {"lblMasool", "txtMasool", "Masool", u"مسئول"},
        {"lblTelephone", "txtTelephone", "Telephone", u"تلفن"},
        {"lblFax", "txtFax", "Fax", u"فاكس"},
        {"lblMobile", "txtMobile", "Mobile", u"تلفن همراه"},
        {"lblDaftar", "txtAddressDaftar", "AddressDaftar", u"آدرس دفتر مركزي"},
        {"lblKarkhaneh", "txtAddressKarkhaneh", "AddressKarkhaneh", u"آدرس كارخانه"},
    };
    constexpr double Row = 450, Caption = 1900;
    // Height follows the table: nine entries give 9 * 450 + 200 = 4250, which leaves 100 above the
    // first line and 100 below the last.
    auto detail = b.detail(Row * std::size(rows) + 200);
    double y = 100;
    for (const auto &r : rows) {
        detail.label(QString::fromLatin1(r.label), {0, y, Caption, Row - 50}, QString::fromUtf16(r.caption) + u':')
            .bold();
        // The field starts 100 after the caption and runs to the edge of the print width. It may
        // grow, since an address can need more than the 400 units given here.
        detail
            .field(QString::fromLatin1(r.field), {Caption + 100, y, width - Caption - 100, Row - 50},
                   QString::fromLatin1(r.column))
            .canGrow();
        y += Row;
    }

    auto footer = b.pageFooter(450);
    footer.line(QStringLiteral("Line1"), 0, 30, width, 30);
    // Date and time start empty; the handler below finds them by these names, so both places must
    // change together.
    footer.label(QStringLiteral("txtDate"), {0, 80, 1300, 350}, QString()).leftToRight();
    footer.label(QStringLiteral("txtTime"), {1400, 80, 900, 350}, QString()).leftToRight();
    footer.label(QStringLiteral("txtUser"), {width - 3500, 80, 3500, 350}, context.userName).align(Trailing);
    footer.onFormat([](reporting::Band &band) {
        band.item(u"txtDate").text = Date_Module::TodaySlash();
        band.item(u"txtTime").text = os::Clock::now().toString(QStringLiteral("HH:mm"));
    });
    return b.build();
}

namespace {

// Initialising this constant runs the registration as a side effect; the value itself is not read.
// It runs during static initialisation, so it should not rely on static objects of other source
// files.
const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    registry.addDocument({QStringLiteral("PeymankarInfo"), peymankarInfoSql()});
    registry.addLayout({QStringLiteral("PeymankarInfo"),
                        std::nullopt,
                        std::nullopt,
                        {},
                        QStringLiteral("dsrPeymankarInfo"),
                        dsrPeymankarInfo,
                        0});
    return true;
}();

} // namespace

} // namespace suppliers
