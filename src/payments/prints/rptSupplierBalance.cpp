/*
 * Builds the printed supplier statement with a running balance and opens it in a report window.
 * While the bands are formatted, one shared object holds the balance: the report header clears it,
 * the detail rows move it by debit less credit, and the party's footer prints where it ended. A
 * second small layout, for the stock, is embedded under the whole result and runs on its own SQL.
 * The show function fills the context from the globals, builds the layout, hands over the rows and
 * only then shows the window.
 */
#include "payments/prints/rptSupplierBalance.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/NumberFormat.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "payments/SupplierBalanceRules.h"
#include "payments/SupplierStatement.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Band.h"
#include "platform/reporting/LayoutBuilder.h"
#include "platform/rowkit/Connection.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"
#include "suppliers/prints/rptSupplierParts.h"

#include <map>
#include <memory>

using reporting::FieldFormat;

namespace payments {

namespace {

const FieldFormat kAmount = FieldFormat::number(QStringLiteral("#,##0"));

// The balance running down the rows; a row laid out again on a new page
// keeps the balance it had.
struct Running {
    // The balance after the newest row met so far; it does not move when an earlier row is
    // formatted again.
    Decimal balance;
    std::map<int, Decimal> after; // row -> balance after it
};

// A balance in its two columns: above 0 under "مانده بدهكار", otherwise
// its size under "مانده بستانكار".
void showBalance(reporting::Band &band, QStringView debit, QStringView credit, const Decimal &balance)
{
    // Exactly 0 counts as credit. For example 500 prints as 500 under debit, and -300 as 300 under
    // credit; the other column is emptied each time.
    const bool isDebit = balance > Decimal();
    band.item(debit).text = isDebit ? NumberFormat::format(balance, kAmount.picture) : QString();
    band.item(credit).text = isDebit ? QString() : NumberFormat::format(balance.abs(), kAmount.picture);
}

} // namespace

// Compares the type text with the statement's own constants; a kind without a case here gets
// white.
QColor statementRowColor(const QString &type)
{
    if (type == statement::kCheque)
        return QColor(255, 255, 128);
    if (type == statement::kInvoice)
        return QColor(231, 241, 248);
    if (type == statement::kShortage)
        return QColor(192, 255, 192);
    return Qt::white;
}

reporting::Layout rptSubMjd()
{
    reporting::LayoutBuilder b(QStringLiteral("rptSubMjd"));
    // No margins, because this sheet is printed inside the parent's subMjd box. The table's 9000
    // below is also that box's width, so the two change together.
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(0);
    auto header = b.reportHeader(400);
    auto detail = b.detail(330);
    // The table helper lays its columns out from the left edge.
    suppliers::print::table(
        header, 0, detail, 9000,
        {{"lblSumBuyPriceMojoodi", "txtSumBuyPriceMojoodi", "SumBuyPriceMojoodi", u"سرجمع ريال موجودي", 0},
         {"lblSumMojoodi", "txtSumMojoodi", "SumMojoodi", u"سرجمع موجودي", 1500},
         {"lblCountProduct", "txtCountProduct", "CountProduct", u"تعداد كالاها", 1200},
         {"lblNoeGharardad", "txtNoeGharardad", "NoeGharardad", u"نوع قرارداد", 1800},
         {"lblsName", "txtsName", "sName", u"فروشگاه", 2600}});
    reporting::Layout layout = b.build();
    // The table helper is given no formats, so they are set afterwards on the built layout. The
    // names must match those in the table, since the lookup's result is used at once.
    for (const char *name : {"txtCountProduct", "txtSumMojoodi", "txtSumBuyPriceMojoodi"})
        layout.control(QString::fromLatin1(name))->format = FieldFormat::number(QStringLiteral("#,#"));
    return layout;
}

reporting::Layout RptSupplierBalance(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("RptSupplierBalance"));
    b.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(400);
    const double width = b.printWidth();

    auto page = b.pageHeader(1300);
    // Without a company name the line stays blank.
    page.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 100, 7000, 400},
               suppliers::print::companyName(context.database).value_or(QString()))
        .center()
        .bold()
        .size(12);
    page.label(QStringLiteral("lblTitle"), {(width - 7000) / 2, 600, 7000, 450},
               QStringLiteral("گزارش صورت وضعيت تامين كنندگان"))
        .center()
        .bold()
        .size(14);
    page.label(QStringLiteral("lblDate"), {width - 3200, 200, 1600, 300}, QStringLiteral(" : تاريـخ گزارش")).bold();
    page.label(QStringLiteral("txtDate"), {width - 1600, 200, 1500, 300}, QString()).leftToRight();
    page.label(QStringLiteral("lblTime"), {width - 3200, 550, 1600, 300}, QStringLiteral(": ساعت ")).bold();
    page.label(QStringLiteral("txtTime"), {width - 1600, 550, 1500, 300}, QString()).leftToRight();
    // The date and time labels are created empty and filled as a page is formatted, so they tell
    // when it was laid out, not when the layout was built.
    page.onFormat([](reporting::Band &band) {
        band.item(u"txtDate").text = Date_Module::TodaySlash();
        band.item(u"txtTime").text = os::Clock::now().toString(QStringLiteral("HH:mm"));
    });

    // The handlers are stored in the layout and run after this function has returned, so each
    // holds its own pointer to the one Running.
    auto running = std::make_shared<Running>();
    // The map must be cleared along with the balance: row numbers left in it would bring back the
    // balances of an earlier run.
    b.reportHeader().onFormat([running](reporting::Band &) { *running = Running(); });

    // The whole result, then each party.
    auto whole = b.group(QString(), 0, 1500);
    auto party = b.group(QStringLiteral("TarafeSanadId"), 900, 450);
    party.header.label(QStringLiteral("lblPeymankar"), {0, 50, 1400, 350}, QStringLiteral(" :تامين كننده ")).bold();
    party.header.field(QStringLiteral("txtPeymankar"), {1400, 50, 6000, 350}, QStringLiteral("Peymankar")).bold();

    auto detail = b.detail();
    // The table helper lays its columns out from the left edge.
    suppliers::print::table(party.header, 500, detail, width,
                            {{"lblDateTasvieh", "txtDateTasvieh", "DateTasvieh", u"ت تسويه", 1300},
                             {"lblMandehBes", "txtMandehBes", "MandehBes", u"مانده بستانكار", 1800},
                             {"lblMandehBed", "txtMandehBed", "MandehBed", u"مانده بدهكار", 1800},
                             {"lblBes", "txtBes", "bes", u"بستانكار", 1800},
                             {"lblBed", "txtBed", "bed", u"بدهكار", 1800},
                             {"lblFactorDate", "txtFactorDate", "FactorDate", u"تاريخ سند", 1300},
                             {"lblFactorNo", "txtFactorNo", "FactorNo", u"شماره سند", 1400},
                             {"lblKelvandar", "txtKelvandar", "Kelvandar", u" فروشگاه/توضيحات", 0},
                             {"lblType", "txtType", "Type", u"نوع سند", 2000}});
    for (const char *name : {"txtBed", "txtBes"})
        detail.section().control(QString::fromLatin1(name))->format = kAmount;
    detail.onFormat([running](reporting::Band &band) {
        if (!band.hasRow())
            return;
        // Only the first visit to a row may move the balance. Without this lookup a row with debit
        // 500 formatted twice would add 1000.
        const auto seen = running->after.find(band.row());
        Decimal balance;
        if (seen != running->after.end()) {
            balance = seen->second;
        } else {
            const QVariant bed = band.value(u"bed"), bes = band.value(u"bes");
            // A row with either amount null leaves the balance as it was, even if the other is
            // filled. Otherwise debit raises it and credit lowers it: debit 500, then credit 800,
            // gives 500 and then -300.
            if (!bed.isNull() && !bes.isNull())
                running->balance += Decimal::fromVariantOrZero(bed) - Decimal::fromVariantOrZero(bes);
            balance = running->balance;
            running->after[band.row()] = balance;
        }
        // Overwrites whatever the result's MandehBed and MandehBes columns put in these two
        // fields.
        showBalance(band, u"txtMandehBed", u"txtMandehBes", balance);
        const QColor color = statementRowColor(band.text(u"Type"));
        for (reporting::BandItem &item : band.items())
            item.style.background = color;
    });

    // Under the party: the sums and the final balance.
    const double amountsX = width - 1300 - 4 * 1800;
    // amountsX mirrors the table above, which is laid out from the opposite edge. The settlement
    // date takes 1300 and the four amounts 1800 each, so the debit sum starts at width - 8500 and
    // the credit balance, at amountsX + 5400, at width - 3100. A changed column width must be
    // repeated here.
    auto &total = party.footer;
    total.label(QStringLiteral("lblJam"), {amountsX - 1400, 50, 1400, 350}, QStringLiteral(" :مجموع")).bold();
    total.field(QStringLiteral("txtSumBed"), {amountsX, 50, 1800, 350}, QStringLiteral("bed"))
        .sum()
        .format(kAmount)
        .bold()
        .border();
    total.field(QStringLiteral("txtSumBes"), {amountsX + 1800, 50, 1800, 350}, QStringLiteral("bes"))
        .sum()
        .format(kAmount)
        .bold()
        .border();
    total.label(QStringLiteral("txtSumMandehBed"), {amountsX + 3600, 50, 1800, 350}, QString()).bold().border();
    total.label(QStringLiteral("txtSumMandehBes"), {amountsX + 5400, 50, 1800, 350}, QString()).bold().border();
    // The footer is formatted after the party's rows, so the balance already includes its last
    // row. It cannot be a summed field, because the result has no column that adds up to it.
    total.onFormat([running](reporting::Band &band) {
        showBalance(band, u"txtSumMandehBed", u"txtSumMandehBes", running->balance);
    });

    // Under everything: the stock of the party's suppliers in the stores.
    const QString stockSql = context.database ? balances::partyStockSql(*context.database) : QString();
    // The box ends at 200 + 1200 = 1400, inside the group's 1500 footer. TarafeSanadId links the
    // stock to the party, so the SQL has to offer that column too.
    whole.footer.subReport(QStringLiteral("subMjd"), {0, 200, 9000, 1200}, rptSubMjd, stockSql,
                           {QStringLiteral("TarafeSanadId")});

    auto footer = b.pageFooter(450);
    footer.label(QStringLiteral("lblPage"), {0, 50, 900, 300}, QStringLiteral(":صفحه ")).bold();
    footer.pageNumber(QStringLiteral("txtPageNo"), {900, 50, 700, 300});
    footer.label(QStringLiteral("lblUser"), {width - 4500, 50, 1500, 300}, QStringLiteral(" :گزارش گيرنده")).bold();
    footer.label(QStringLiteral("txtUser"), {width - 3000, 50, 3000, 300}, context.userName);
    return b.build();
}

reports::ReportWindow *showSupplierBalance(db::RecordSet rows, bool withStock)
{
    if (!gMainConnection)
        return nullptr;
    reports::ReportContext context;
    context.database = &gMainConnection->db();
    context.unit = gKelvandarSN;
    context.userName = gUserName;
    auto *window = new reports::ReportWindow(RptSupplierBalance(context));
    reportsetting::SetupReport(*window, 0);
    // The name must stay the one RptSupplierBalance gives the sub report. The stock part is built
    // in either case and only hidden here, before the window is shown.
    window->layout().setVisible(u"subMjd", withStock);
    window->Tag = QStringLiteral("گزارش صورت وضعيت تامين كنندگان");
    window->DataControl1.connection = &gMainConnection->db();
    // The rows are moved into the window, so `rows` must not be read after this.
    window->DataControl1.recordset = std::move(rows);
    window->Show();
    return window;
}

} // namespace payments
