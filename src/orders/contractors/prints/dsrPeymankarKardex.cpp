/*
 * Describes an account card grouped by contractor and, within that, by material group, and opens
 * it over the caller's query. One table of amount lines drives both the detail band and the sums,
 * so the printed columns and the totals stay in step. The sums live in one object shared by three
 * format handlers: the group header clears it, the detail adds its row, and the group footer
 * prints the result. The totals depend on the bands being formatted in that order.
 */
#include "orders/contractors/prints/dsrPeymankarKardex.h"

#include "db/Decimal.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "orders/contractors/prints/dsrContractorReports.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Band.h"
#include "platform/reporting/LayoutBuilder.h"
#include "reports/ReportRegistry.h"
#include "reports/reportsetting.h"
#include "suppliers/prints/rptSupplierParts.h"

#include <memory>
#include <set>

using reporting::FieldFormat;

namespace contractors {

namespace {

// The columns from the right: description, unit, in, out, balance.
constexpr double Start = 300, Sharh = 4600, Vahed = 1400, Amount = 1800, Line = 320;

// One amount line of the detail: its caption and column, coming in or going out.
struct AmountLine {
    // The name only forms the item names with "lbl" and "txt", while the column is what gets read
    // from the row. The two can differ: "SumResidMahsool" prints and sums the column
    // "SumBargashtMavad".
    const char *name, *column;
    const char16_t *caption;
    bool in;
};
// The order here is the printing order, and the number of entries sets the height of the detail
// band. The flag at the end picks both the printed column and the total the amount is added to.
constexpr AmountLine kAmounts[] = {
    {"SumMojoodi", "SumMojoodi", u"موجودي اول دوره", true},
    {"SumHavalehMavad", "SumHavalehMavad", u"مجموع ارسال اماني", true},
    {"SumHavalehBaziaftMahsool", "MavadBaziaft", u"مجموع ارسال جهت بازيافت", true},
    {"SumHavalehBargashtMahsool", "MavadBargasht", u"مجموع برگشت از رسيد خريد", true},
    {"SumResidMahsool", "SumBargashtMavad", u"مجموع  رسيد مواد", false},
    {"SumMasrafMavad", "MasrafMavad", u"مجموع مصرف مواد طبق رسيد", false},
};

// The running totals of the group being printed; a row laid out again (on
// a new page) is counted once.
struct Totals {
    // The balance is not stored; the footer derives it as in minus out.
    Decimal in, out;
    std::set<int> counted;
};

// The three offsets build on one another: 300 + 4600 + 1400 puts the incoming column at 6300, the
// outgoing one at 8100 and the balance at 9900, ending at 11700 on paper 11907 wide.
double inX()
{
    return Start + Sharh + Vahed;
}
double outX()
{
    return inX() + Amount;
}
double balanceX()
{
    return outX() + Amount;
}

} // namespace

// The two dates are only printed in the contractor's header. They do not filter rows, so the query
// shown with this layout has to cover the same period itself.
reporting::Layout dsrPeymankarKardex(const reports::ReportContext &context, const QString &fromDate,
                                     const QString &toDate)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrPeymankarKardex"));
    b.customPaper(11907, 16839.9).margins(0);
    const double width = b.printWidth();

    auto page = b.pageHeader(1300);
    page.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 200, 7000, 400},
               suppliers::print::companyName(context.database).value_or(QStringLiteral("نام شركت")))
        .center()
        .bold()
        .size(12);
    page.label(QStringLiteral("lblPage"), {Start, 200, 900, 300}, QStringLiteral(":صفحه ")).bold();
    page.pageNumber(QStringLiteral("txtPageNo"), {Start + 900, 200, 700, 300});
    page.label(QStringLiteral("lblTitle"), {(width - 7000) / 2, 700, 7000, 450},
               QStringLiteral("كارت حساب مواد اماني نزد پيمانكار"))
        .center()
        .bold()
        .size(14);

    auto contractor = b.group(QStringLiteral("PeymankarSN"), 450);
    contractor.header.label(QStringLiteral("lblSharh"), {Start, 50, 1300, 350}, QStringLiteral("نام پيمانكار")).bold();
    contractor.header.field(QStringLiteral("txtSharh"), {Start + 1300, 50, 4000, 350}, QStringLiteral("Sharh"));
    contractor.header.label(QStringLiteral("lblFDate"), {Start + 5600, 50, 1000, 350}, QStringLiteral("از تاريخ"))
        .bold();
    contractor.header.label(QStringLiteral("txtFDate"), {Start + 6600, 50, 1400, 350}, fromDate).leftToRight();
    contractor.header.label(QStringLiteral("lblTDate"), {Start + 8100, 50, 1000, 350}, QStringLiteral("تا تاريخ"))
        .bold();
    contractor.header.label(QStringLiteral("txtTDate"), {Start + 9100, 50, 1400, 350}, toDate).leftToRight();

    // The header stacks three rows of height 350 at 50, 400 and 800, so its 1150 ends exactly
    // where the column heads end and the first amount line follows without a gap.
    auto group = b.group(QStringLiteral("MavadGorooheKalaID"), 1150, 450);
    auto &gh = group.header;
    // Code and name share the description column, 1800 + 2800 = 4600, so the unit starts at 4900,
    // in line with the rest.
    gh.labelRow(Start, 50, 350,
                {{QStringLiteral("lblGorooheKalaCode"), 1800, QStringLiteral("كد گروه كالا")},
                 {QStringLiteral("lblGKalaDsc"), Sharh - 1800, QStringLiteral("نام گروه كالا")},
                 {QStringLiteral("lblVahedKala"), Vahed, QStringLiteral("واحد كالا")}});
    gh.fieldRow(Start, 400, 350,
                {{QStringLiteral("txtGorooheKalaCode"), 1800, QStringLiteral("MavadGorooheKalaCode")},
                 {QStringLiteral("txtGKalaDsc"), Sharh - 1800, QStringLiteral("MavadGKalaDsc")},
                 {QStringLiteral("txtVahed"), Vahed, QStringLiteral("MavadVahed")}});
    gh.labelRow(Start, 800, 350,
                {{QStringLiteral("lblSharhHead"), Sharh + Vahed, QStringLiteral("شرح ")},
                 {QStringLiteral("lblVaredeh"), Amount, QStringLiteral("مقدار وارده")},
                 {QStringLiteral("lblSadereh"), Amount, QStringLiteral("مقدار صادره")},
                 {QStringLiteral("lblMojoodi"), Amount, QStringLiteral("موجودي")}});

    // Six lines of 320 make a band of 1920.
    auto detail = b.detail(Line * std::size(kAmounts));
    double y = 0;
    for (const AmountLine &a : kAmounts) {
        const QString name = QString::fromLatin1(a.name);
        detail.label(QStringLiteral("lbl") + name, {Start, y, Sharh + Vahed, Line}, QString::fromUtf16(a.caption))
            .border();
        // Each line gets a box in one of the two amount columns only; the balance column stays
        // empty until the group footer.
        detail
            .field(QStringLiteral("txt") + name, {a.in ? inX() : outX(), y, Amount, Line},
                   QString::fromLatin1(a.column))
            .border()
            .format(FieldFormat::numberField());
        y += Line;
    }

    auto &gf = group.footer;
    gf.label(QStringLiteral("lblJam"), {Start, 50, Sharh + Vahed, 350}, QStringLiteral("مجموع وارده صادره - موجودي"))
        .bold()
        .border();
    // These three stay empty in the layout, and the footer's handler finds them by name, so a
    // renamed item must be renamed there too.
    gf.label(QStringLiteral("txtVaredeh"), {inX(), 50, Amount, 350}, QString()).bold().border();
    gf.label(QStringLiteral("txtSadereh"), {outX(), 50, Amount, 350}, QString()).bold().border();
    gf.label(QStringLiteral("txtMandeh"), {balanceX(), 50, Amount, 350}, QString()).bold().border();

    // The handlers run after this function has returned, so they hold the totals by shared pointer
    // rather than by reference to a local.
    auto totals = std::make_shared<Totals>();
    // Clears the set of counted rows together with the sums, so each material group starts from
    // zero.
    gh.onFormat([totals](reporting::Band &) { *totals = Totals(); });
    detail.onFormat([totals](reporting::Band &band) {
        // The insert reports false for a row number already in the set: if row 7 is laid out a
        // second time, its amounts are not added again.
        if (!band.hasRow() || !totals->counted.insert(band.row()).second)
            return;
        for (const AmountLine &a : kAmounts) {
            // With 100 and 50 coming in and 30 and 20 going out, the totals become 150 and 50, and
            // the footer prints a balance of 100.
            const Decimal v = Decimal::fromVariantOrZero(band.value(QString::fromLatin1(a.column)));
            (a.in ? totals->in : totals->out) += v;
        }
    });
    gf.onFormat([totals](reporting::Band &band) {
        const auto put = [&band](QStringView item, const Decimal &v) {
            reporting::BandItem &i = band.item(item);
            // The text has to be set first, because the number formatting is applied to the item
            // that carries it.
            i.text = v.toString();
            reportsetting::FormatNumberText(i);
        };
        put(u"txtVaredeh", totals->in);
        put(u"txtSadereh", totals->out);
        put(u"txtMandeh", totals->in - totals->out);
    });

    auto footer = b.pageFooter(450);
    footer.label(QStringLiteral("lblUser"), {Start, 50, 1500, 300}, QStringLiteral(" :گزارش گيرنده")).bold();
    footer.label(QStringLiteral("txtUser"), {Start + 1500, 50, 3000, 300}, context.userName);
    footer.label(QStringLiteral("lblToday"), {width - 4300, 50, 2000, 300}, QStringLiteral(" :تاريخ تهيه گزارش"))
        .bold();
    footer.label(QStringLiteral("txtToday"), {width - 2300, 50, 1800, 300}, QString()).leftToRight();
    footer.onFormat([](reporting::Band &band) {
        band.item(u"txtToday").text = mdlTemplate::ShamsiDate(os::Clock::now().date(), 2);
    });
    return b.build();
}

// Passes the query and its parameters on unchanged; the layout is built here with the date texts
// already in it.
reports::ReportWindow *showPeymankarKardex(const QString &sql, const QVariantList &params, const QString &fromDate,
                                           const QString &toDate)
{
    return showContractorReport(dsrPeymankarKardex(contractorReportContext(), fromDate, toDate), sql, params);
}

} // namespace contractors
