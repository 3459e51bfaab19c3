/*
 * Builds the printed evaluation of the goods in a cheque request and opens it in a report window.
 * showRequestEvaluation runs the stored procedure, looks up the request's subject, and hands rows,
 * layout, reference line and footnote to show. The layout is grouped by goods code: the group
 * header names the goods and carries the column captions, the detail band spreads one row over
 * three printed lines, and the footer shows the totals. kColumns and kKinds together give the
 * captions and the names of the bound columns.
 */
#include "payments/dsr_DCH_Arzyabi3.h"

#include "invoices/GoodsEvaluation.h"
#include "invoices/dsrEvaluationParts.h"

#include "framework/Globals.h"
#include "platform/reporting/LayoutBuilder.h"
#include "platform/rowkit/Connection.h"
#include "reports/ReportWindow.h"

namespace payments {

namespace {

using namespace invoices::evaluationprint;
using reporting::FieldFormat;

// A width of 0 takes what is left of the line, so it suits just the last entry. The suffix is the
// tail of a bound column's name, and number switches on the number format.
struct Column {
    const char16_t *caption, *suffix;
    double width;
    bool number;
};
// From the right, after the row's caption.
const Column kColumns[] = {{u"تاريخ فاكتور", u"FactorDate", 1200, false},
                           {u"شماره فاكتور", u"FactorNo", 1300, false},
                           {u"مقدار خريد", u"Tedad", 1200, true},
                           {u"مبلغ كل", u"MablaghKol", 1700, true},
                           {u"مبلغ واحد", u"Gheymat", 1500, true},
                           {u"منبع تهيه", u"TarafeSanadDsc", 0, false}};   // the rest of the line

// The prefix is joined to each suffix of kColumns, so a row must carry a column for each pairing,
// such as LastFactorNo, maxFactorNo and minFactorNo.
struct Kind {
    const char16_t *caption, *prefix;
};
const Kind kKinds[] = {{u"خريد اخير", u"Last"}, {u"بالاترين نرخ", u"max"}, {u"پايين ترين نرخ", u"min"}};

constexpr double CaptionWidth = 1300;

} // namespace

reporting::Layout dsr_DCH_Arzyabi3(const QString &userName)
{
    reporting::LayoutBuilder b(QStringLiteral("dsr_DCH_Arzyabi3"));
    setUpSheet(b);
    const double width = b.printWidth();
    pageHeader(b);

    auto goods = b.group(QStringLiteral("KalaCode"), 2 * RowHeight + 100, RowHeight + 150);
    auto &g = goods.header;
    g.label(QStringLiteral("lblKalaCode"), {0, 0, 700, RowHeight}, QStringLiteral("كد كالا")).bold();
    g.field(QStringLiteral("txtKalaCode"), {700, 0, 1300, RowHeight}, QStringLiteral("KalaCode"));
    g.label(QStringLiteral("lblKalaDsc"), {2100, 0, 800, RowHeight}, QStringLiteral("شرح كالا")).bold();
    g.field(QStringLiteral("txtKalaDsc"), {2900, 0, 4800, RowHeight}, QStringLiteral("KalaDsc")).noWrap();
    g.label(QStringLiteral("lblVahed"), {7800, 0, 500, RowHeight}, QStringLiteral("واحد ")).bold();
    g.field(QStringLiteral("txtVahed"), {8300, 0, 1200, RowHeight}, QStringLiteral("Vahed"));

    // The captions start 100 below the goods line and end at 2 * RowHeight + 100, which is the
    // header height asked for above; moving them means changing that height too.
    const double top = RowHeight + 100;
    g.label(QStringLiteral("lblVaziyat"), {0, top, CaptionWidth, RowHeight}, QStringLiteral("وضعيت")).border().center();
    // One line for each entry of kKinds, all three filled from the same row.
    auto detail = b.detail(3 * RowHeight);
    for (int k = 0; k < 3; ++k)
        detail.label(QStringLiteral("lblKind%1").arg(k), {0, k * RowHeight, CaptionWidth, RowHeight},
                     QString::fromUtf16(kKinds[k].caption))
            .border()
            .bold()
            .center();
    double x = CaptionWidth;
    for (const Column &c : kColumns) {
        // With the widths above, x has reached 1300 + 6900 = 8200 at the last column, which then
        // gets width - 8200.
        const double w = c.width > 0 ? c.width : width - x;
        const QString suffix = QString::fromUtf16(c.suffix);
        g.label(QStringLiteral("lbl") + suffix, {x, top, w, RowHeight}, QString::fromUtf16(c.caption)).border().center();
        for (int k = 0; k < 3; ++k) {
            // The joined name is both the bound column and, behind "txt", the control's name, so
            // it stays unique across the grid.
            const QString column = QString::fromUtf16(kKinds[k].prefix) + suffix;
            auto cell = detail.field(QStringLiteral("txt") + column, {x, k * RowHeight, w, RowHeight}, column)
                            .border()
                            .noWrap();
            if (c.number)
                cell.center().format(FieldFormat::numberField());
            else
                cell.center();
        }
        x += w;
    }

    // The year's totals of the goods.
    auto &f = goods.footer;
    const struct {
        const char16_t *caption, *column;
    } totals[] = {{u"مجموع خريد", u"SumFactor"}, {u"مجموع قيمت كل", u"SumMablaghKol"}, {u"ميانگين قيمت واحد", u"AvgGheymat"}};
    const double third = width / 3;
    for (int i = 0; i < 3; ++i) {
        const QString column = QString::fromUtf16(totals[i].column);
        f.label(QStringLiteral("lbl") + column, {i * third, 50, 1500, RowHeight}, QString::fromUtf16(totals[i].caption))
            .bold();
        // Box and caption share a third of the width: the box starts 1500 in and stops 200 short
        // of the next third, which keeps the totals apart.
        f.field(QStringLiteral("txt") + column, {i * third + 1500, 50, third - 1700, RowHeight}, column)
            .border()
            .center()
            .format(FieldFormat::numberField());
    }

    pageFooter(b, userName, false);
    return b.build();
}

reports::ReportWindow *showRequestEvaluation(const QVariant &request)
{
    // The parsed key serves the subject lookup and the reference line, while the procedure gets
    // the request value as it came.
    const std::optional<Key> key = Key::fromVariant(request);
    if (!key || !key->isValid() || !gMainConnection)
        return nullptr;
    std::optional<db::RecordSet> rows =
        rowsOf(QStringLiteral("_SP_DarkhastCheck_Arzaibi2"), {{QStringLiteral("DarkhastCheckSN"), request}});
    if (!rows)
        return nullptr;
    // The footnote is made from the subject's period, so a request without one opens no window,
    // even though its rows were read.
    const auto subject = invoices::evaluation::requestSubject(gMainConnection->db(), *key);
    if (!subject || !subject->period)
        return nullptr;
    return show(dsr_DCH_Arzyabi3(gUserName), std::move(*rows), QStringLiteral("چاپ ارزيابي كالاهاي درخواست چك"),
                invoices::evaluation::referenceLine(QStringLiteral("سريال درخواست چك : "), key->toString()),
                invoices::evaluation::footnote(*subject->period));
}

} // namespace payments
