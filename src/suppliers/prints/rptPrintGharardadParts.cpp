/*
 * Builds the landscape A4 layout shared by the printed price lists. layout() is the entry: it adds
 * the page header, a group header with the column titles, a detail row made from the form's column
 * list, and the page footer. What depends on the data is settled later by onFormat handlers, which
 * find their items by name, so the names used while building and in the handlers must agree. The
 * title handler records where a group starts and the detail handler numbers its rows from there.
 */
#include "suppliers/prints/rptPrintGharardadParts.h"

#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"
#include "reports/ReportRegistry.h"

#include "db/Database.h"
#include "db/NumberFormat.h"

#include <memory>

using reporting::FieldFormat;
using reporting::Align::Trailing;

namespace suppliers::pricelistprint {

namespace {

constexpr double Line = 330;
// Compared with the trimmed LimitDesc text, so the spelling here, down to the form of the letter
// yeh, has to match the stored one.
const QString National = QStringLiteral("مصوبه ملي");

FieldFormat picture(const char *text)
{
    return FieldFormat::number(QString::fromLatin1(text));
}

std::optional<Decimal> decimal(const reporting::Band &band, const char16_t *column)
{
    return Decimal::fromVariant(band.value(column));
}

// Gathers the figures for profit(). A column that gives no number becomes a default Decimal, so
// the calculation never meets a gap. The initialisation is positional: the order here must follow
// the members of RowValues.
RowValues rowValues(const reporting::Band &band)
{
    auto v = [&band](const char16_t *column) { return decimal(band, column).value_or(Decimal()); };
    return {v(u"PricePercent"), v(u"AdsPercent"),          v(u"KasrPercent"), v(u"VatPercent"),
            v(u"Saleprice"),    v(u"SaleDiscountPercent"), v(u"FinalPrice")};
}

// A missing value gives an empty cell, which keeps it apart from a real 0.0.
QString percentText(const std::optional<Decimal> &value)
{
    return value ? NumberFormat::format(*value, u"#,##0.0") : QString();
}

// A caption and its value side by side, the caption on the reading side.
void captioned(reporting::SectionBuilder &band, double x, double y, const char *label, const QString &caption,
               const char *field, const char *column, double valueWidth = 2200)
{
    // The caption takes 1700 units and the value starts 50 after it, so a pair covers 1750 +
    // valueWidth, 3950 by default. The caption strings carry their colon in front; left-to-right
    // direction puts it at the left end, where the Persian text stops.
    band.label(QString::fromLatin1(label), {x, y, 1700, Line}, caption).bold().align(Trailing).leftToRight();
    band.field(QString::fromLatin1(field), {x + 1750, y, valueWidth, Line}, QString::fromLatin1(column)).noWrap();
}

// One printed column, title and cell together. An empty `column` means that no data column is
// bound and a handler fills the cell. The title is decoded as UTF-8 but the names as Latin-1, so
// Persian text belongs in `title` alone.
struct Column {
    const char *title, *titleName, *cell, *column;
    double width;
    const char *format; // nullptr: as the value comes
};

QList<Column> columnsOf(Form form)
{
    // The order is left to right on the page, because layout() places the columns from x = 0
    // upwards. The widths add up to 15150 for the local and approvals forms and to 15950 for the
    // list form, whose eleventh column is 200 wider and which has one more of 600. They are not
    // scaled to the page, so widening or adding a column has to be weighed against the print
    // width.
    QList<Column> c = {
        {"رديف", "lblRadif", "txtRadif", "", 450, nullptr},
        {"باركد كالا", "lblKalaCode", "txtKalaCode", "KalaCode", 1100, nullptr},
        {"شرح كالا", "lblKala", "txtKala", "Kala", 2300, nullptr},
        {"واحد سنجش", "lblVahed", "txtVahed", "VahedeSanjesh", 650, nullptr},
        {"في خريد", "fldPrice", "txtPrice", "Price", 850, "#,##0"},
        {"تخفيف", "lblDiscount", "txtDiscount", "Discount", 750, "#,##0"},
        {"درصد تخفيف", "lblDiscountPercent", "txtDiscountPercent", "DiscountPercent", 650, "#,##0.0"},
        {"ماليات", "lblVat", "txtVat", "Vat", 750, "#,##0"},
        {"درصد ماليات", "lblVatPercent", "txtVatPercent", "VatPercent", 650, "#,##0.0"},
        {"درصد تبليغات", "fldAds", "txtAdsPercent", "AdsPercent", 750, "#,##0.0"},
        form == Form::List
            ? Column{"خريد قبل از ماليات", "lblPriceBeforeVat", "txtPriceBeforeVat", "PriceBeforeVat", 850, "#,##0"}
            : Column{"درصد كسري", "lblKosoorat", "txtKosoorat", "KasrPercent", 650, "#,##0.0"},
        {"خريد قبلي", "lblLastPrice", "txtLastPrice", "LastPrice", 850, "#,##0"},
        {"في خريد نهايي", "lblFinalPrice", "txtFinalPrice", "FinalPrice", 850, "#.#"},
        {"درصد سود", "lblSood", "txtSood", "", 600, nullptr},
        {"قيمت مصرف كننده", "lblSaleprice", "txtSaleprice", "Saleprice", 850, "#,##0"},
        {"درصد تخفيف مصرف كننده", "lblSaleDiscountPercent", "txtSaleDiscountPercent", "SaleDiscountPercent", 750,
         "#,##0.0"},
        {"في فروش قبلي", "lblLastSalePrice", "txtLastSalePrice", "LastSalePrice", 850, "#,##0"},
        {"في نهايي مصرف كننده", "lblFinalSalePrice", "txtFinalSalePrice", "FinalSalePrice", 850, "#,##0"},
    };
    if (form == Form::List)
        c.append({"درصد سود قبل", "lblLastSood", "txtLastSood", "", 600, nullptr});
    return c;
}

void pageHeader(reporting::LayoutBuilder &b, Form form, const reports::ReportContext &context)
{
    const double width = b.printWidth();
    auto page = b.pageHeader(form == Form::Approvals ? 1415 : 2000);
    page.label(QStringLiteral("lblCompany"), {(width - 8000) / 2, 0, 8000, 400}, context.companyName)
        .center()
        .bold()
        .size(12);
    page.label(QStringLiteral("lblTitle"), {(width - 6000) / 2, 380, 6000, 450},
               form == Form::Approvals ? QStringLiteral("گزارش مصوبه كالاها") : QStringLiteral("فرم قرارداد"))
        .center()
        .bold()
        .size(14);

    // Rows step by 330 + 40 = 370. The approvals form has two caption rows, starting at 650 and
    // 1020 and ending at 1350 within its 1415. The others have a third at 900 + 2 * 370 = 1640,
    // ending at 1970 within 2000. Moving a row means checking the band height above.
    const double top = form == Form::Approvals ? 650 : 900, second = top + Line + 40;
    const double step = width / 4;
    captioned(page, 0, top, "lblTarfeGharardad", QStringLiteral(":طرف قرارداد"), "txtTarfeGharardad", "TarfeGharardad");
    captioned(page, step, top, "lblAzDate", QStringLiteral(":تاريخ شروع"), "txtAzDate", "azDate");
    captioned(page, 2 * step, top, "lblTaDate", QStringLiteral(":تاريخ خاتمه"), "txtTaDate", "TaDate");
    captioned(page, 3 * step, top, "lblGharardadNo", QStringLiteral(":شماره قرارداد"), "txtGharardadNo", "GharardadNo");
    captioned(page, 0, second, "lblNoeGharardad", QStringLiteral(":نوع قرارداد"), "txtNoeGharardad", "NoeGharardad");
    captioned(page, step, second, "lblVaziyat", QStringLiteral(":وضعيت قرارداد"), "txtVaziyat", "Vaziyat");
    captioned(page, 2 * step, second, "lblVersion", QStringLiteral(":نسخه"), "txtVersion", "version");
    captioned(page, 3 * step, second, "lblDaysTasvieh", QStringLiteral(":تعداد روزهاي تسويه"), "txtDaysTasvieh",
              "DaysTasvieh");

    const double third = second + Line + 40;
    if (form == Form::List) {
        page.label(QStringLiteral("lblKelvandar"), {0, third, 1700, Line}, QStringLiteral(":مربوط به فروشگاه"))
            .bold()
            .align(Trailing)
            .leftToRight();
        page.label(QStringLiteral("txtKelvandar"), {1750, third, width - 1750, Line}, QString()).canGrow();
        // The handler keeps this raw pointer and queries through it when a header is formatted,
        // after layout() has returned, so the database must outlive the layout.
        db::Database *database = context.database;
        page.onFormat([database](reporting::Band &band) {
            if (!band.hasRow())
                return;
            // A national approval is not printed with stores: caption and names both disappear and
            // the query is skipped.
            const bool national = band.text(u"LimitDesc").trimmed() == National;
            band.item(u"lblKelvandar").visible = !national;
            reporting::BandItem &stores = band.item(u"txtKelvandar");
            stores.visible = !national;
            // Cleared before the early return, so that a header without a query cannot keep the
            // names of the one before it.
            stores.text.clear();
            if (national || !database)
                return;
            // Runs whenever the header is formatted, with the key of the row current at that
            // moment.
            const db::RecordSet rs =
                database->query(QStringLiteral("SELECT T.Sharh FROM tGharardadKelvandar GT"
                                               " INNER JOIN tKelvandar T ON T.KelvandarSN = GT.KelvandarID"
                                               " WHERE GT.GharardadID = ? ORDER BY T.KelvandarSN"),
                                {band.value(u"GharardadSn")});
            QStringList names;
            for (int r = 0; r < rs.rowCount(); ++r)
                names << rs.text(r, u"Sharh");
            stores.text = storesText(names);
        });
    } else if (form == Form::Local) {
        // Unlike the stores of the list form, this name does not depend on the rows, so it is read
        // once while the layout is built. Without a database or a matching store the line stays
        // blank.
        QString store;
        if (context.database) {
            const db::RecordSet rs = context.database->query(
                QStringLiteral("SELECT sName FROM Pos.Store WHERE Identifier = ?"), {QVariant::fromValue(gIdentifier)});
            if (!rs.isEmpty())
                store = rs.text(0, u"sName");
        }
        page.label(QStringLiteral("txtStore"), {0, third, width, Line}, store).bold();
    } else {
        // The report's own header line: today, the time, the page and the
        // list type once more.
        page.label(QStringLiteral("lblDate"), {width - 2400, 0, 700, Line}, QStringLiteral(":تاريخ"))
            .align(Trailing)
            .leftToRight();
        page.label(QStringLiteral("txtDate"), {width - 1650, 0, 1650, Line}, QString()).leftToRight();
        page.label(QStringLiteral("lblTime"), {width - 2400, 350, 700, Line}, QStringLiteral(":ساعت"))
            .align(Trailing)
            .leftToRight();
        page.label(QStringLiteral("txtTime"), {width - 1650, 350, 1650, Line}, QString()).leftToRight();
        page.label(QStringLiteral("lblPage"), {0, 0, 700, Line}, QStringLiteral(":صفحه")).align(Trailing).leftToRight();
        page.pageNumber(QStringLiteral("txtPageNo"), {750, 0, 900, Line});
        captioned(page, 0, 350, "lblNoeGharardad2", QStringLiteral(":نوع قرارداد"), "txtNoeGharardad2", "NoeGharardad");
        // The clock is read each time the header is formatted, so pages formatted in different
        // minutes can show different times.
        page.onFormat([](reporting::Band &band) {
            band.item(u"txtDate").text = Date_Module::TodaySlash();
            band.item(u"txtTime").text = os::Clock::now().toString(QStringLiteral("HH:mm"));
        });
    }
}

void pageFooter(reporting::LayoutBuilder &b, Form form, const reports::ReportContext &context)
{
    const double width = b.printWidth();
    auto footer = b.pageFooter(1300);
    const bool local = form == Form::Local;
    // A local list is signed by the sales officer and the province manager, the other forms by the
    // commercial deputy and the managing director.
    const QString first = local ? QStringLiteral("مسئول فروش") : QStringLiteral("معاونت بازرگاني");
    const QString second = local ? QStringLiteral("مدير استان") : QStringLiteral("مديريت عامل");
    // The boxes are placed from the right edge, 3600 wide at a pitch of 4000, which leaves 400
    // free beside each. The labels repeat the same x and width to stay centred in them.
    footer.box(QStringLiteral("boxSign1"), {width - 4000, 100, 3600, 1100});
    footer.label(QStringLiteral("lblSign1"), {width - 4000, 150, 3600, Line}, first).center().bold();
    footer.box(QStringLiteral("boxSign2"), {width - 8000, 100, 3600, 1100});
    footer.label(QStringLiteral("lblSign2"), {width - 8000, 150, 3600, Line}, second).center().bold();
    // The approvals report names the user who runs it, taken from the context. The other forms
    // name the preparer and the approver from the data columns iUser and uUser.
    if (form == Form::Approvals) {
        footer.label(QStringLiteral("lblUser"), {0, 150, 1700, Line}, QStringLiteral(":گزارش گيرنده"))
            .bold()
            .align(Trailing)
            .leftToRight();
        footer.label(QStringLiteral("txtUser"), {1750, 150, 3000, Line}, context.userName).noWrap();
        return;
    }
    captioned(footer, 0, 150, "lbliUser", QStringLiteral(":تنظيم كننده"), "txtiUser", "iUser", 3000);
    captioned(footer, 0, 550, "lbluUser", QStringLiteral(":تاييد كننده"), "txtuUser", "uUser", 3000);
}

} // namespace

reporting::Layout layout(Form form, const reports::ReportContext &context)
{
    // Indexed by the numeric value of the form, so the names must stand in the order of the Form
    // enumerators.
    const char *names[] = {"rptPrintGharardad", "rptPrintGharardadLocal", "rptPrintGharardad2"};
    reporting::LayoutBuilder b(QString::fromLatin1(names[int(form)]));
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(300).fontSize(7);
    pageHeader(b, form, context);

    const QList<Column> columns = columnsOf(form);
    // The list and local forms print one list; the report one group per supplier.
    // The report names each group's supplier above its titles (the page
    // header shows the first row's only).
    const double titlesTop = form == Form::Approvals ? Line + 60 : 0;
    // The titles need 900. In the approvals report the supplier line above them adds 330 + 60 =
    // 390, which makes the header 1290 high.
    auto group = b.group(form == Form::Approvals ? QStringLiteral("TarfeGharardad") : QStringLiteral("GharardadSn"),
                         titlesTop + 900)
                     .repeatHeader();
    auto &titles = group.header;
    if (form == Form::Approvals)
        captioned(titles, 0, 0, "lblGroupSupplier", QStringLiteral(":طرف قرارداد"), "txtGroupSupplier",
                  "TarfeGharardad", 6000);
    auto detail = b.detail(Line);
    double x = 0;
    // Title and cell take the same x and width, which keeps them in line: the row number covers 0
    // to 450, the barcode 450 to 1550, and the description starts at 1550.
    for (const Column &c : columns) {
        titles.label(QString::fromLatin1(c.titleName), {x, titlesTop, c.width, 900}, QString::fromUtf8(c.title))
            .border()
            .center()
            .bold()
            .background(QColor(230, 230, 230));
        // The cells without a data column are txtRadif, txtSood and, in the list form,
        // txtLastSood. They become empty labels that the detail handler writes.
        auto cell = *c.column
            ? detail.field(QString::fromLatin1(c.cell), {x, 0, c.width, Line}, QString::fromLatin1(c.column))
            : detail.label(QString::fromLatin1(c.cell), {x, 0, c.width, Line}, QString());
        cell.border().center();
        if (c.format)
            cell.format(picture(c.format)).leftToRight();
        // The description is the one cell allowed to grow with its text. It is picked by name, so
        // renaming it in columnsOf() has to be repeated here.
        if (QByteArrayView(c.cell) == "txtKala")
            cell.canGrow().align(Trailing);
        x += c.width;
    }
    // Relies on every form's column set having txtPrice, since the result is dereferenced at once.
    // The percent field takes exactly its rectangle and starts hidden; the detail handler then
    // shows one of the two in each row.
    const reporting::Control price = *detail.section().control(u"txtPrice");
    detail
        .field(QStringLiteral("txtPricePercent"), {price.rect.x(), 0, price.rect.width(), Line},
               QStringLiteral("PricePercent"))
        .border()
        .center()
        .format(picture("#,#.#"))
        .hidden();
    // The mark is a 240 square centred over the advertising cell. That column starts at 8150 and
    // is 750 wide, so the mark starts at 8150 + 375 - 120 = 8405.
    if (form == Form::List) {
        const reporting::Control ads = *detail.section().control(u"txtAdsPercent");
        detail
            .label(QStringLiteral("chkvDisPercent"), {ads.rect.x() + ads.rect.width() / 2 - 120, 40, 240, 240},
                   QString())
            .border()
            .center()
            .hidden();
    }

    // The row number counts the rows of each group; the group's type
    // decides the price column's title and, in the list form, whether the
    // advertising column prints the percent or the duty-discount mark.
    auto groupStart = std::make_shared<int>(0);
    // Shared pointers, because the handlers run after layout() has returned and two of them need
    // the same start row.
    auto groupKey = std::make_shared<QString>();
    titles.onFormat([form, groupStart, groupKey](reporting::Band &band) {
        if (!band.hasRow())
            return;
        const QString key = band.text(form == Form::Approvals ? u"TarfeGharardad" : u"GharardadSn");
        // The header repeats within a group, so the start moves only when the key changes: in a
        // group starting at row 12, row 14 is numbered 14 - 12 + 1 = 3, also after a repeated
        // header. The second test resets the start when rows are formatted again from an earlier
        // position under the same key.
        if (key != *groupKey || band.row() < *groupStart) {
            *groupKey = key;
            *groupStart = band.row();
        }
        // The same test as in the detail handler, so that the title and the cells below it agree
        // on price or percent.
        const bool percent = percentLayout(form, band.text(u"NoeGharardad"));
        band.item(u"fldPrice").text = percent ? QStringLiteral("درصد مشاركت") : QStringLiteral("في خريد");
        if (form == Form::List)
            band.item(u"fldAds").text = percent ? QStringLiteral("درصد تبليغات") : QStringLiteral("تخفيف مقابل ماليات");
    });
    detail.onFormat([form, groupStart](reporting::Band &band) {
        band.item(u"txtRadif").text = QString::number(band.row() - *groupStart + 1);
        if (!band.hasRow())
            return;
        const bool percent = percentLayout(form, band.text(u"NoeGharardad"));
        band.item(u"txtPrice").visible = !percent;
        band.item(u"txtPricePercent").visible = percent;
        band.item(u"txtSood").text = percentText(profit(form, percent, rowValues(band)));
        if (form != Form::List)
            return;
        // Consignment and booth lists print their advertising percent; the
        // others mark the rows whose discount stands against the duty.
        if (!percent)
            band.item(u"txtAdsPercent").text.clear();
        reporting::BandItem &mark = band.item(u"chkvDisPercent");
        mark.visible = !percent;
        // Any value other than 1, null included, leaves the box empty.
        mark.text = band.value(u"vDisPercent").toInt() == 1 ? QStringLiteral("X") : QString();
        // The previous prices are passed as optionals, not defaulted as in rowValues(), so
        // lastProfit() can tell a missing price from zero.
        band.item(u"txtLastSood").text =
            percentText(lastProfit(decimal(band, u"LastSalePrice"), decimal(band, u"LastPrice")));
    });

    pageFooter(b, form, context);
    return b.build();
}

} // namespace suppliers::pricelistprint
