/*
 * Lays out a contract summary on one form and registers it, with its query, as "Contract". The
 * detail band is built downwards: each block of pairs returns the y where the next may start, and
 * the band's height is set from the final y. Supplier, contract terms and bank account go through
 * the same block helper, while goods groups and the type boxes are placed by hand between them.
 * Values known only at print time, such as the clock and the ticked type, are filled in by format
 * handlers.
 */
#include "suppliers/prints/rptContract.h"

#include "framework/Date_Module.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"
#include "reports/ReportRegistry.h"
#include "suppliers/Contracts.h"
#include "suppliers/prints/rptSupplierParts.h"

namespace suppliers {

namespace {

// One caption and value pair. The name is a suffix: "Fax" makes the items lblFax and txtFax. It is
// kept apart from the column, so one column can be printed under two item names.
struct Item {
    const char *name;
    const char16_t *caption;
    const char *column;
};

// Row is the distance from one line to the next; items are drawn 40 lower in height to leave a
// gap. Caption is the width kept for the caption in each half line.
constexpr double Row = 420;
constexpr double Caption = 2900;

// A titled block of caption and value pairs, two to a line from the right
// (the layout runs right to left: x counts from the right edge).
double block(reporting::SectionBuilder &detail, double y, double width, const QString &name, const QString &title,
             std::initializer_list<Item> items)
{
    detail.label(QStringLiteral("lbl") + name, {0, y, width, Row}, title)
        .bold()
        .size(11)
        .background(QColor(230, 230, 230));
    // The title takes one row plus a gap of 60 before the first pair.
    y += Row + 60;
    const double half = width / 2;
    int i = 0;
    for (const Item &it : items) {
        const double start = (i % 2 == 0) ? 0 : half;
        const double rowY = y + (i / 2) * Row;
        detail
            .label(QStringLiteral("lbl") + QString::fromLatin1(it.name), {start, rowY, Caption, Row - 40},
                   QString::fromUtf16(it.caption))
            .bold()
            .leftToRight();
        // The value starts 100 after its caption and stops 100 before the end of its half, so
        // neighbouring pairs do not touch.
        detail.field(QStringLiteral("txt") + QString::fromLatin1(it.name),
                     {start + Caption + 100, rowY, half - Caption - 200, Row - 40}, QString::fromLatin1(it.column));
        ++i;
    }
    // Rounds up so that a lone last item still gets a whole line: 5 items take (5 + 1) / 2 = 3
    // lines, or 1260, and 120 separates the next block.
    return y + ((i + 1) / 2) * Row + 120;
}

} // namespace

reporting::Layout rptContract(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("rptContract"));
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Portrait).margins(600);
    const double width = b.printWidth();

    auto page = b.pageHeader(1500);
    page.label(QStringLiteral("lblTitle"), {(width - 7000) / 2, 100, 7000, 500},
               QStringLiteral("فرم خلاصه وضعيت قرارداد تامين كنندگان"))
        .center()
        .bold()
        .size(14);
    page.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 650, 7000, 400},
               print::companyName(context.database).value_or(QString()))
        .center()
        .bold();
    page.label(QStringLiteral("lblTime"), {0, 150, 1300, 350}, QStringLiteral(":ساعت تهيه")).leftToRight();
    page.label(QStringLiteral("txtTime"), {1400, 150, 1300, 350}, QString()).leftToRight();
    page.label(QStringLiteral("lblDate"), {0, 550, 1300, 350}, QStringLiteral(":تاريخ تهيه")).leftToRight();
    page.label(QStringLiteral("txtDate"), {1400, 550, 1300, 350}, QString()).leftToRight();
    page.line(QStringLiteral("Line1"), 0, 1400, width, 1400);
    // Formatting fills these two labels by name, so the page shows the time it was prepared and
    // not the time the layout was built.
    page.onFormat([](reporting::Band &band) {
        band.item(u"txtTime").text = os::Clock::now().toString(QStringLiteral("HH:mm"));
        band.item(u"txtDate").text = Date_Module::TodaySlash();
    });

    // A provisional height; the real one is set once the last block has been placed.
    auto detail = b.detail(9000);
    double y = 100;
    // The eight supplier items take four lines, so y goes from 100 to 100 + 480 + 1680 + 120 =
    // 2380.
    y = block(detail, y, width, QStringLiteral("Supplier"), QStringLiteral("مشخصات تامين كننده"),
              {{"PeymankarNo", u":كد تامين كننده", "PeymankarNo"},
               {"Sharh", u":نام تامين كننده", "Sharh"},
               {"Daftar", u":آدرس", "Daftar"},
               {"Telephone", u":تلفن", "Telephone"},
               {"Fax", u":فكس", "Fax"},
               {"ECode", u":كد اقتصادي", "ECode"},
               {"SabtNo", u":شماره ثبت", "SabtNo"},
               {"ModirName", u":مديرعامل", "ModirName"}});
    y = block(detail, y, width, QStringLiteral("Contract"), QStringLiteral("مشخصات قرارداد"),
              {{"sDate", u":تاريخ شروع قرارداد", "sDate"},
               {"eDate", u":تاريخ خاتمه", "eDate"},
               {"KasriPercent", u":درصد كسري", "KasriPercent"},
               {"AdsPercent", u":درصد تبليغات", "AdsPercent"},
               {"CountMamor", u":تعداد نماينده مامور در فروشگاه", "CountMamor"},
               {"DeliveryDays", u":حداكثر زمان تحويل كالا", "DeliveryDays"},
               {"NoMamorPercent", u":درصد تخفيف جايگزين نماينده", "NoMamorPercent"},
               {"DaysTasvieh", u":تعداد روز تسويه", "DaysTasvieh"},
               {"Margin", u":درصد حاشيه سود", "Margin"},
               {"HireAmount", u":حداقل مبلغ اجاره بها", "HireAmount"},
               {"DiscountPercent", u":درصد تخفيف", "DiscountPercent"},
               {"Brand", u":برند", "Brand"}});
    // Placed outside the blocks because the list of groups needs the full width and may grow.
    detail.label(QStringLiteral("lblGorooheKala"), {0, y, Caption, Row - 40}, QStringLiteral(":گروه هاي كالايي"))
        .bold()
        .leftToRight();
    detail
        .field(QStringLiteral("txtGorooheKala"), {Caption + 100, y, width - Caption - 100, Row - 40},
               QStringLiteral("GorooheKala"))
        .canGrow();
    y += Row;
    // The type: three boxes, the one of the contract's type ticked.
    detail.label(QStringLiteral("lblNoeGharardad"), {0, y, Caption, Row - 40}, QStringLiteral(":نوع قرارداد"))
        .bold()
        .leftToRight();
    // The order matters: a box's position here is the index the format handler compares with the
    // result of typeBox.
    const char16_t *const boxes[] = {u"قطعي", u"اماني", u"غرفه اي"};
    double x = Caption + 200;
    for (int i = 0; i < 3; ++i) {
        detail.box(QStringLiteral("boxType%1").arg(i), {x, y + 40, 300, 300});
        // An empty label lies over each box to receive the X; the boxes start 2200 apart, at 3100,
        // 5300 and 7500.
        detail.label(QStringLiteral("chkType%1").arg(i), {x, y, 300, Row - 40}, QString()).center().bold();
        detail.label(QStringLiteral("lblType%1").arg(i), {x + 400, y, 1300, Row - 40}, QString::fromUtf16(boxes[i]));
        x += 2200;
    }
    y += Row + 120;
    y = block(detail, y, width, QStringLiteral("Bank"), QStringLiteral("مشخصات حساب بانكي تامين كننده"),
              {{"AccountNo", u":شماره حساب بانكي", "AccountNo"},
               {"OwnerName", u":نام صاحب حساب", "OwnerName"},
               {"AccountNo2", u":شماره حساب بانكي", "AccountNo"},
               {"BankName", u":نام بانك", "BankName"},
               {"BranchName", u":شعبه", "BranchName"}});
    // Replaces the provisional 9000. With the present items y ends at 8320, so the band becomes
    // 8420 high.
    detail.height(y + 100);
    detail.onFormat([](reporting::Band &band) {
        // The type is worked out from both the id and the text of the current row. A result
        // outside 0 to 2 leaves all three boxes blank.
        const int ticked = contracts::typeBox(band.value(u"NoeGharardadid"), band.text(u"NoeGharardad"));
        // Every mark is written for each row, so an X from an earlier row is cleared.
        for (int i = 0; i < 3; ++i)
            band.item(QStringLiteral("chkType%1").arg(i)).text = i == ticked ? QStringLiteral("X") : QString();
    });

    auto footer = b.pageFooter(500);
    footer.line(QStringLiteral("Line2"), 0, 30, width, 30);
    footer.label(QStringLiteral("lblUser"), {0, 100, 1800, 350}, QStringLiteral(":گزارش گيرنده")).leftToRight();
    footer.label(QStringLiteral("txtUser"), {1900, 100, 4100, 350}, context.userName);
    return b.build();
}

namespace {

const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    // The SQL text is left empty and a function given instead, because the query is composed from
    // the database, which is passed in when the function is called.
    registry.addDocument(
        {QStringLiteral("Contract"), QString(), [](const db::Database &db) { return contracts::printSql(db); }});
    registry.addLayout(
        {QStringLiteral("Contract"), std::nullopt, std::nullopt, {}, QStringLiteral("rptContract"), rptContract, 0});
    return true;
}();

} // namespace

} // namespace suppliers
