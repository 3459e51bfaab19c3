/*
 * Builds and opens the four printed material need lists from one column table. The mode picks the
 * columns, name, title and paper; needListLayout walks the columns once to place headings and
 * detail fields together, then adds the group line, the row formatting and the total. The layout
 * holds no query: showNeedList hands the caller's SQL and parameters to the report window. The
 * goods lists blank repeated values by comparing each record with the one before, so the query
 * must deliver the rows of a goods, and of a version within it, next to each other.
 */
#include "structures/prints/dsrRKalaSakhtarNiaz.h"

#include "db/Preferences.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"
#include "platform/rowkit/Connection.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

#include <memory>

namespace structures {

namespace {

using allocation::MaterialMode;
using reporting::Band;

struct Column {
    const char16_t *over; // the caption above a run of columns; nullptr: none
    // Must start with a three-letter prefix: the heading's name is made by replacing it with
    // "lbl", so txtKalaCode gives lblKalaCode.
    const char *name;     // the field's control
    const char16_t *caption;
    const char *column;
    // At most one column of a list may be 0, since each such column takes the whole remainder and
    // two would run off the page.
    double width; // twips; 0: what the others leave
};

constexpr double HeadingsAt = 1000, HeadingHeight = 380, RowHeight = 300;

bool goodsList(MaterialMode mode)
{
    return mode == MaterialMode::GoodsPerMonth || mode == MaterialMode::GoodsSummed;
}

bool perMonth(MaterialMode mode)
{
    return mode == MaterialMode::GoodsPerMonth || mode == MaterialMode::MaterialPerMonth;
}

// The list order is the printed order from left to right. Only neighbours with the same upper
// caption share a box, so the two stock columns of the goods lists, standing apart, get one each.
QList<Column> columnsOf(MaterialMode mode)
{
    const Column year{nullptr, "txtPPYear", u"سال", "PPYear", 700};
    const Column month{nullptr, "txtMah", u"ماه", "Mah", 500};
    const Column need{u"نياز مواد", "txtNiazMavad", u"نياز مواد-كيلوگرم", "NiazMavad", 1500};
    QList<Column> c{year};
    if (perMonth(mode))
        c << month;
    if (goodsList(mode)) {
        c << Column{u"كالاي درب / بطري", "txtKalaCode", u"كد كالا", "KalaCode", 1200}
          << Column{u"كالاي درب / بطري", "txtKalaName", u"شرح كالا", "KalaName", 0}
          << Column{u"كالاي درب / بطري", "txtVazn", u"g-وزن", "Vazn", 900}
          << Column{u"برنامه", "txtNiaz", u"درب/بطري", "Niaz", 1300}
          << Column{u"انبار", "txtMojoodi", u"موجودي", "Mojoodi", 1300}
          << Column{u"ساختار", "txtKalaCodeDet", u"كد كالا", "KalaCodeDet", 1200}
          << Column{u"ساختار", "txtKalaNameDet", u"كالاي تشكيل دهنده", "KalaNameDet", 2600}
          << Column{u"ساختار", "txtMeghdar", u"% مقدار ", "Meghdar", 900} << need
          << Column{u"انبار", "txtMojoodiMavad", u"موجودي", "MojoodiMavad", 1300};
    } else {
        const char16_t *over = mode == MaterialMode::MaterialPerMonth ? u"مواد اوليه درب / بطري" : u"ساختار";
        c << Column{over, "txtKalaCodeDet", u"كد كالا", "KalaCodeDet", 1500}
          << Column{over, "txtKalaNameDet", u"كالاي تشكيل دهنده", "KalaNameDet", 0} << need;
    }
    return c;
}

// The last mode leaves the switch and returns below it, so every path returns a name. Without a
// default label, compilers can warn when a new mode is added and not handled here.
QString nameOf(MaterialMode mode)
{
    switch (mode) {
    case MaterialMode::GoodsPerMonth: return QStringLiteral("dsrRKalaSakhtarNiaz");
    case MaterialMode::GoodsSummed: return QStringLiteral("dsrRKalaSakhtarNiazSarjam");
    case MaterialMode::MaterialPerMonth: return QStringLiteral("dsrRKalaSakhtarNiazMavad");
    case MaterialMode::MaterialSummed: break;
    }
    return QStringLiteral("dsrRKalaSakhtarNiazSarjamMavad");
}

QString titleOf(MaterialMode mode)
{
    switch (mode) {
    case MaterialMode::GoodsPerMonth: return QStringLiteral("ليست نياز مواد تشكيل دهنده درب / بطري");
    case MaterialMode::GoodsSummed: return QStringLiteral("ليست نياز مواد تشكيل دهنده درب / بطري-سرجمع");
    case MaterialMode::MaterialPerMonth: return QStringLiteral("ليست نياز مواد درب / بطري- تفكيك ماه");
    case MaterialMode::MaterialSummed: break;
    }
    return QStringLiteral("ليست نياز مواد درب / بطري-سرجمع");
}

// The goods lists: a goods' code and name print on its first line under a
// line; its weight once per structure version, under a line. A missing key
// counts as -1. The first record of a run starts afresh.
void formatGoodsLine(Band &band, const std::shared_ptr<QStringList> &last)
{
    if (!band.hasRow())
        return;
    // Must come before the clearing below: on a repeated line the code's text is emptied, and the
    // contents list would get a blank.
    band.addToContents(band.text(u"KalaCode"));
    const auto keyOf = [&band](QStringView column) {
        const QVariant v = band.value(column);
        return v.isNull() ? QStringLiteral("-1") : reporting::plainText(v);
    };
    const QStringList keys{keyOf(u"KalaSN"), keyOf(u"SakhtarSN"), keyOf(u"SakhtarHaSN")};
    // The remembered keys outlive one pass through the records. Without this, a second pass over a
    // list with a single goods would find its keys still there and print no code or name at all.
    if (band.row() == 0)
        last->clear();
    // Goods and version as 10/5, 10/5, 10/6, 11/7: the first line prints everything, the second
    // neither code, name nor weight, the third only the weight under its short line, the fourth
    // everything again.
    const bool newGoods = last->isEmpty() || last->at(0) != keys.at(0);
    const bool newVersion = last->isEmpty() || last->at(1) != keys.at(1);
    *last = keys;
    band.item(u"lnKala").visible = newGoods;
    // A new goods prints its weight even when the version key is unchanged, as when neither goods
    // has a version and both count as -1.
    band.item(u"lnVazn").visible = newGoods || newVersion;
    if (!newGoods) {
        band.item(u"txtKalaCode").text.clear();
        band.item(u"txtKalaName").text.clear();
        if (!newVersion)
            band.item(u"txtVazn").text.clear();
    }
}

} // namespace

reporting::Layout needListLayout(MaterialMode mode, db::Database *database, const QString &userName)
{
    reporting::LayoutBuilder b(nameOf(mode));
    b.paper(reporting::PageSetup::A4,
            goodsList(mode) ? reporting::Orientation::Landscape : reporting::Orientation::Portrait)
        .margins(400);
    // Read only after paper, orientation and margins are set, because the positions below are
    // measured from it.
    const double width = b.printWidth();

    // Page header: the firm, the title, when and for whom it was made, the
    // page, and the column headings (so an empty list still shows them).
    auto page = b.pageHeader(HeadingsAt + 2 * HeadingHeight + 50);
    page.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 0, 7000, 400}, QStringLiteral("نام شركت"))
        .center()
        .bold()
        .size(12);
    page.label(QStringLiteral("lblTitle"), {(width - 8000) / 2, 450, 8000, 450}, titleOf(mode))
        .center()
        .bold()
        .size(13);
    const double left = width - 3200;
    page.label(QStringLiteral("lblDate"), {left, 0, 1200, 300}, QStringLiteral("تاريخ تهيه ")).bold();
    page.label(QStringLiteral("txtDate"), {left + 1200, 0, 2000, 300}, QString());
    page.label(QStringLiteral("lblTime"), {left, 320, 1200, 300}, QStringLiteral("ساعت تهيه ")).bold();
    page.label(QStringLiteral("txtTime"), {left + 1200, 320, 2000, 300}, QString());
    page.label(QStringLiteral("lblPage"), {left, 640, 1200, 300}, QStringLiteral(":صفحه ")).bold();
    page.pageNumber(QStringLiteral("txtPageNo"), {left + 1200, 640, 2000, 300});
    page.label(QStringLiteral("lblUser"), {0, 0, 1300, 300}, QStringLiteral("گزارش گيرنده")).bold();
    page.label(QStringLiteral("txtUser"), {1300, 0, 3000, 300}, userName);
    // Date and time are filled when the header is formatted, so they tell when the list was
    // produced, not when its layout was built.
    page.onFormat([](Band &band) {
        band.item(u"txtDate").text = Date_Module::TodaySlash();
        band.item(u"txtTime").text = os::Clock::now().toString(QStringLiteral("HH:mm"));
    });

    const QList<Column> columns = columnsOf(mode);
    // The widths given add up to 13400 twips for goods per month and 12900 summed, 4200 and 3700
    // for the materials; the column with width 0 gets what is left of the print width.
    double fixed = 0;
    for (const Column &c : columns)
        fixed += c.width;
    auto detail = b.detail(RowHeight);
    double x = 0;
    // Points into columns, which is const and outlives the loop, so the pointer stays valid from
    // one column to the next.
    const Column *runStart = nullptr;
    double runX = 0, runWidth = 0;
    int runs = 0;
    // Draws the box above a finished run, as wide as its columns together. A run without an upper
    // caption draws nothing and uses up no number.
    const auto closeRun = [&] {
        if (runStart && runStart->over)
            page.label(QStringLiteral("lblOver%1").arg(++runs), {runX, HeadingsAt, runWidth, HeadingHeight},
                       QString::fromUtf16(runStart->over))
                .border()
                .center()
                .bold();
    };
    for (const Column &c : columns) {
        const double w = c.width > 0 ? c.width : width - fixed;
        // A column without an upper caption is a run of its own. The captions are compared as
        // text, since equal literals need not share an address.
        if (!runStart || !c.over || !runStart->over || QStringView(c.over) != QStringView(runStart->over)) {
            closeRun();
            runStart = &c;
            runX = x;
            runWidth = 0;
        }
        runWidth += w;
        // Under an upper caption the heading starts at 1380 and is 380 high; without one it starts
        // at 1000 and is 760 high, so both end at 1760.
        const double top = c.over ? HeadingsAt + HeadingHeight : HeadingsAt;
        page.label(QStringLiteral("lbl") + QString::fromLatin1(c.name).mid(3),
                   {x, top, w, HeadingsAt + 2 * HeadingHeight - top}, QString::fromUtf16(c.caption))
            .border()
            .center()
            .bold()
            .background(QColor(230, 230, 230));
        auto field = detail.field(QString::fromLatin1(c.name), {x, 0, w, RowHeight}, QString::fromLatin1(c.column));
        if (QByteArrayView(c.column) == "Niaz" || QByteArrayView(c.column) == "NiazMavad")
            field.format(reporting::FieldFormat::numberField());
        x += w;
    }
    // The loop closes a run only when the next begins, so the last one is still open here.
    closeRun();

    // Each goods (material) ends with a line.
    auto group = b.group(QString::fromLatin1(goodsList(mode) ? "KalaSN" : "AvaliehKalaID"), 0, 20);
    group.footer.line(QStringLiteral("lnGroup"), 0, 10, width, 10);

    if (goodsList(mode)) {
        // Adds up the widths left of the goods code, which is 1200 with the month column and 700
        // without it, so the line starts at the code in both lists.
        double codeX = 0, vaznX = 0;
        for (const Column &c : columns) {
            const double w = c.width > 0 ? c.width : width - fixed;
            if (QByteArrayView(c.column) == "KalaCode")
                break;
            codeX += w;
        }
        const reporting::Section &d = detail.section();
        // The rectangles are copied out before the two lines are added to the same section, so
        // they do not depend on the control pointers afterwards.
        const QRectF name = d.control(u"txtKalaName")->rect, vazn = d.control(u"txtVazn")->rect;
        vaznX = vazn.x();
        detail.line(QStringLiteral("lnKala"), codeX, 0, name.right(), 0);
        detail.line(QStringLiteral("lnVazn"), vaznX, 0, vazn.right(), 0);
        // Shared by pointer, so that copies of the handler go on with the same remembered keys;
        // each layout built gets its own.
        auto last = std::make_shared<QStringList>();
        detail.onFormat([last](Band &band) { formatGoodsLine(band, last); });
    } else {
        detail.onFormat([](Band &band) {
            if (band.hasRow())
                band.addToContents(band.text(u"KalaCodeDet"));
        });
    }

    // The total of the material need over the whole list.
    auto total = b.reportFooter(400);
    // Taken from the placed field, so the total stands under its column in every mode; both
    // branches of columnsOf include that column.
    const QRectF need = detail.section().control(u"txtNiazMavad")->rect;
    total.label(QStringLiteral("lblSum"), {need.x() - 1500, 50, 1500, 300}, QStringLiteral("مجموع")).bold().center();
    total.field(QStringLiteral("txtSumNiazMavad"), {need.x(), 50, need.width(), 300}, QStringLiteral("NiazMavad"))
        .sum()
        .format(reporting::FieldFormat::numberField())
        .border()
        .bold();
    // An empty list prints no total.
    total.onFormat([](Band &band) { band.visible = band.hasRow(); });

    reporting::Layout layout = b.build();
    // Both a missing database and a missing setting leave the label's own text in place.
    if (database)
        if (const auto company = db::preferences::labelText(*database, QStringLiteral("ReportCompName")))
            layout.setText(u"lblCompany", *company);
    return layout;
}

reports::ReportWindow *showNeedList(MaterialMode mode, const db::ReportQuery &query, bool total, QWidget *parent)
{
    // Without a main connection nothing opens, and the caller must be ready for a null window.
    if (!gMainConnection)
        return nullptr;
    auto *window = new reports::ReportWindow(needListLayout(mode, &gMainConnection->db(), gUserName), parent);
    // needListLayout builds the total in any case; the caller's choice is applied to the window's
    // own layout.
    window->layout().reportFooter.visible = total;
    reportsetting::SetupReport(*window, 0);
    window->DataControl1.connection = &gMainConnection->db();
    window->DataControl1.source = query.sql();
    // The values must stay in step with the placeholders of the SQL, so both come from the same
    // query object, and both are set before the window is shown.
    window->DataControl1.parameters = query.params();
    window->Show();
    return window;
}

} // namespace structures
