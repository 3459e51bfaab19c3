/*
 * Lays out a goods evaluation in which a group per goods holds one row per source, with five
 * invoice figures and then five warehouse figures, and opens it for one invoice. The layout
 * function places headings in the group header and fields in the detail band at the same x
 * positions, so both must change together. Its two format handlers run only when bands are
 * formatted and share a counter that the group header sets before its rows read it.
 */
#include "invoices/prints/dsr_DCH_Arzyabi2.h"

#include "invoices/GoodsEvaluation.h"
#include "invoices/prints/dsrEvaluationParts.h"

#include "platform/reporting/Band.h"
#include "platform/reporting/LayoutBuilder.h"

#include <memory>

namespace invoices {

namespace {

using namespace evaluationprint;
using reporting::FieldFormat;

const QColor kNoParty(128, 128, 128);

constexpr double RadifWidth = 450, SourceWidth = 1900;

// Pairs a heading with the record column printed under it. Array order is print order, and both
// arrays need five entries because the layout loop and the width calculation count on ten figures.
struct Column {
    const char16_t *caption, *column;
};
// From the right: the invoices' figures, then the warehouse's.
const Column kInvoiceColumns[] = {{u"مجموع فاكتور", u"SUMFactor"},
                                  {u"آخرين فاكتور", u"LastGheymat"},
                                  {u"حداقل", u"MINGheymatF"},
                                  {u"ميانگين", u"AVGGheymatF"},
                                  {u"حداكثر", u"MAXGheymatF"}};
const Column kWarehouseColumns[] = {{u"مجموع رسيد", u"SUMMeghdareVaredeh"},
                                    {u"آخرين سند", u"LastGheymatAnbar"},
                                    {u"حداقل", u"MINGheymateVaredeh"},
                                    {u"ميانگين", u"AVGGheymateVaredeh"},
                                    {u"حداكثر", u"MAXGheymateVaredeh"}};

} // namespace

reporting::Layout dsr_DCH_Arzyabi2(const QString &userName)
{
    reporting::LayoutBuilder b(QStringLiteral("dsr_DCH_Arzyabi2"));
    setUpSheet(b);
    const double width = b.printWidth();
    // The ten figure columns share what the two fixed columns leave: a print width of 12350 gives
    // (12350 - 450 - 1900) / 10 = 1000 for each.
    const double figure = (width - RadifWidth - SourceWidth) / 10;
    pageHeader(b);

    // The height covers the goods line, a gap of 100 and two heading rows, which is where the
    // headings placed at top end.
    auto goods = b.group(QStringLiteral("KalaCode"), 3 * RowHeight + 100);
    auto &g = goods.header;
    goodsLine(g, QStringLiteral("واحد"));

    const double top = RowHeight + 100;
    const double blocks = RadifWidth + SourceWidth;
    g.label(QStringLiteral("lblRadif"), {0, top, RadifWidth, 2 * RowHeight}, QStringLiteral("رديف")).border().center();
    g.label(QStringLiteral("lblSource"), {RadifWidth, top, SourceWidth, 2 * RowHeight}, QStringLiteral("منبع تهيه"))
        .border()
        .center();
    g.label(QStringLiteral("lblKelvandar"), {blocks, top, 5 * figure, RowHeight}, QStringLiteral("قيمت هاي كلوندار"))
        .border()
        .bold()
        .center();
    g.label(QStringLiteral("lblAnbar"), {blocks + 5 * figure, top, 5 * figure, RowHeight},
            QStringLiteral("قيمت هاي تمام شده انبار"))
        .border()
        .bold()
        .center();

    auto detail = b.detail(RowHeight);
    detail.label(QStringLiteral("txtRadif"), {0, 0, RadifWidth, RowHeight}, QString()).border().center();
    detail
        .field(QStringLiteral("txtTarafeSanadDsc"), {RadifWidth, 0, SourceWidth, RowHeight},
               QStringLiteral("TarafeSanadDsc"))
        .border()
        .noWrap();
    double x = blocks;
    int n = 0;
    // x and n run on across both blocks, so the labels get the distinct names lblFigure0 to
    // lblFigure9 and the sixth column starts exactly under lblAnbar.
    for (const auto *columns : {kInvoiceColumns, kWarehouseColumns})
        for (int i = 0; i < 5; ++i, ++n, x += figure) {
            const Column &c = columns[i];
            g.label(QStringLiteral("lblFigure%1").arg(n), {x, top + RowHeight, figure, RowHeight},
                    QString::fromUtf16(c.caption))
                .border()
                .center()
                .size(7)
                .noWrap();
            detail
                .field(QStringLiteral("txt") + QString::fromUtf16(c.column), {x, 0, figure, RowHeight},
                       QString::fromUtf16(c.column))
                .border()
                .center()
                .noWrap()
                .format(FieldFormat::numberField());
        }

    // The row number restarts with each goods; the source without a party
    // stands on grey.
    auto groupStart = std::make_shared<int>(0);
    // Both handlers hold the shared pointer because they outlive this function. A goods starting
    // at row 7 stores 7, and its rows 7 and 8 print 1 and 2.
    g.onFormat([groupStart](reporting::Band &band) { *groupStart = band.row(); });
    detail.onFormat([groupStart](reporting::Band &band) {
        if (!band.hasRow())
            return;
        band.item(u"txtRadif").text = QString::number(band.row() - *groupStart + 1);
        const bool noParty = !Key::fromVariantOrZero(band.value(u"TarafeSanadSN")).isValid();
        // The background is written in both cases, so a row with a party does not depend on the
        // colour the item had before.
        band.item(u"txtTarafeSanadDsc").style.background = noParty ? kNoParty : QColor();
    });

    pageFooter(b, userName, true);
    return b.build();
}

reports::ReportWindow *showInvoiceEvaluation(const QVariant &invoice)
{
    // The key is passed as FactorSN, the input name the procedure declares, and the layout
    // function is handed over uncalled.
    return show({QStringLiteral("_SP_DarkhastCheck_Arzaibi_Factor"), QStringLiteral("FactorSN"),
                 evaluation::invoiceSubject, dsr_DCH_Arzyabi2, QStringLiteral("چاپ ارزيابي كالاهاي فاكتور"),
                 QStringLiteral("شماره فاكتور : ")},
                invoice);
}

} // namespace invoices
