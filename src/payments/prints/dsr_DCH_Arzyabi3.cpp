/*
 * Lays out the goods evaluation of a cheque request and supplies the print description that opens
 * it. A table of columns is crossed with a table of purchase kinds to make the detail cells, so
 * one result row prints as three lines under its goods. The description carries the layout
 * function itself, and the show function only passes it on with the request's key.
 */
#include "payments/prints/dsr_DCH_Arzyabi3.h"

#include "invoices/GoodsEvaluation.h"
#include "invoices/prints/dsrEvaluationParts.h"

#include "platform/reporting/LayoutBuilder.h"

namespace payments {

namespace {

using namespace invoices::evaluationprint;
using reporting::FieldFormat;

// `suffix` is the tail of a result column's name, completed by a Kind's prefix; `number` picks the
// number format.
struct Column {
    const char16_t *caption, *suffix;
    double width;
    bool number;
};
// From the right, after the row's caption.
const Column kColumns[] = {
    {u"تاريخ فاكتور", u"FactorDate", 1200, false}, {u"شماره فاكتور", u"FactorNo", 1300, false},
    {u"مقدار خريد", u"Tedad", 1200, true},         {u"مبلغ كل", u"MablaghKol", 1700, true},
    {u"مبلغ واحد", u"Gheymat", 1500, true},        {u"منبع تهيه", u"TarafeSanadDsc", 0, false}}; // the rest of the line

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
    goodsLine(g, QStringLiteral("واحد "));

    // The captions start below the goods line and a gap of 100 and end exactly at the band's
    // bottom, 2 * RowHeight + 100, so they touch the first detail line.
    const double top = RowHeight + 100;
    g.label(QStringLiteral("lblVaziyat"), {0, top, CaptionWidth, RowHeight}, QStringLiteral("وضعيت")).border().center();
    auto detail = b.detail(3 * RowHeight);
    for (int k = 0; k < 3; ++k)
        detail
            .label(QStringLiteral("lblKind%1").arg(k), {0, k * RowHeight, CaptionWidth, RowHeight},
                   QString::fromUtf16(kKinds[k].caption))
            .border()
            .bold()
            .center();
    double x = CaptionWidth;
    for (const Column &c : kColumns) {
        // Width 0 takes what is left, so such a column must come last: the fixed ones end at 1300
        // + 6900 = 8200, leaving width - 8200.
        const double w = c.width > 0 ? c.width : width - x;
        const QString suffix = QString::fromUtf16(c.suffix);
        g.label(QStringLiteral("lbl") + suffix, {x, top, w, RowHeight}, QString::fromUtf16(c.caption))
            .border()
            .center();
        for (int k = 0; k < 3; ++k) {
            // Last and FactorNo give LastFactorNo, shown in txtLastFactorNo; the result must carry
            // all 3 * 6 = 18 such columns.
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
    } totals[] = {
        {u"مجموع خريد", u"SumFactor"}, {u"مجموع قيمت كل", u"SumMablaghKol"}, {u"ميانگين قيمت واحد", u"AvgGheymat"}};
    const double third = width / 3;
    for (int i = 0; i < 3; ++i) {
        const QString column = QString::fromUtf16(totals[i].column);
        f.label(QStringLiteral("lbl") + column, {i * third, 50, 1500, RowHeight}, QString::fromUtf16(totals[i].caption))
            .bold();
        // Bound without a sum, so the result must bring the year's totals ready on its rows. The
        // field ends 200 short of the next third.
        f.field(QStringLiteral("txt") + column, {i * third + 1500, 50, third - 1700, RowHeight}, column)
            .border()
            .center()
            .format(FieldFormat::numberField());
    }

    pageFooter(b, userName, false);
    return b.build();
}

const invoices::evaluationprint::Print &requestEvaluation()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Print print{QStringLiteral("_SP_DarkhastCheck_Arzaibi2"),
                             QStringLiteral("DarkhastCheckSN"),
                             invoices::evaluation::requestSubject,
                             dsr_DCH_Arzyabi3,
                             QStringLiteral("چاپ ارزيابي كالاهاي درخواست چك"),
                             QStringLiteral("سريال درخواست چك : ")};
    return print;
}

reports::ReportWindow *showRequestEvaluation(const QVariant &request)
{
    return show(requestEvaluation(), request);
}

} // namespace payments
