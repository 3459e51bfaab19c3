/*
 * Builds the shared bands of the evaluation forms and shows a form for one record, driven by a
 * Print that names the procedure, the layout function and the captions. show first gets the rows,
 * then the record's reference and period, then builds the layout, fills in the two texts that
 * depend on the record and hands everything to a report window. lblMarja and lblFoot1 are created
 * by the header and footer and found again by name in show, so those names must stay the same in
 * both. A failure at any step before the window is made gives nullptr.
 */
#include "invoices/prints/dsrEvaluationParts.h"

#include "invoices/GoodsEvaluation.h"
#include "invoices/prints/dsrFactorPrints.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

namespace invoices::evaluationprint {

using reporting::LayoutBuilder;

void setUpSheet(LayoutBuilder &builder)
{
    builder.paper(reporting::PageSetup::A5, reporting::Orientation::Landscape).margins(283.5).fontSize(8);
}

void pageHeader(LayoutBuilder &builder)
{
    const double width = builder.printWidth();
    // The band is 800 twips high; the reference line runs from 450 to 750.
    auto head = builder.pageHeader(2 * RowHeight + 200);
    head.label(QStringLiteral("lblTitle"), {(width - 6000) / 2, 0, 6000, 400},
               QStringLiteral("فرم ارزيابي كالا/مواد/خدمات خريداري شده"))
        .size(12)
        .bold()
        .center();
    head.label(QStringLiteral("lblMarja"), {0, 450, 4500, RowHeight}, QString()).bold();
    head.label(QStringLiteral("lblPage"), {width - 1400, 0, 800, RowHeight}, QStringLiteral(":صفحه"));
    head.pageNumber(QStringLiteral("txtPageNo"), {width - 600, 0, 600, RowHeight});
}

void goodsLine(reporting::SectionBuilder &g, const QString &unitCaption)
{
    // The three pairs end at 2000, 7700 and 9500, with 100 twips between them; a wider cell has to
    // take its room from a neighbour.
    g.label(QStringLiteral("lblKalaCode"), {0, 0, 700, RowHeight}, QStringLiteral("كد كالا")).bold();
    g.field(QStringLiteral("txtKalaCode"), {700, 0, 1300, RowHeight}, QStringLiteral("KalaCode"));
    g.label(QStringLiteral("lblKalaDsc"), {2100, 0, 800, RowHeight}, QStringLiteral("شرح كالا")).bold();
    g.field(QStringLiteral("txtKalaDsc"), {2900, 0, 4800, RowHeight}, QStringLiteral("KalaDsc")).noWrap();
    g.label(QStringLiteral("lblVahed"), {7800, 0, 500, RowHeight}, unitCaption).bold();
    g.field(QStringLiteral("txtVahed"), {8300, 0, 1200, RowHeight}, QStringLiteral("Vahed"));
}

void pageFooter(LayoutBuilder &builder, const QString &userName, bool costSourcesNote)
{
    const double width = builder.printWidth();
    // Comes to 1050, which makes the band 1700 high with two note lines and 2000 with three.
    const double notes = 2 * RowHeight + 450; // below the signatures' room
    auto foot = builder.pageFooter(notes + (costSourcesNote ? 3 : 2) * RowHeight + 50);
    const double quarter = width / 4;
    const QString signatures[] = {QStringLiteral("تهيه كننده"), QStringLiteral("مدير كلوندار"),
                                  QStringLiteral("مدير امور مالي"), QStringLiteral("رئيس حسابداري مديريت")};
    for (int i = 0; i < 4; ++i)
        foot.label(QStringLiteral("lblSign%1").arg(i + 1), {i * quarter, 0, quarter, RowHeight}, signatures[i])
            .bold()
            .center();
    // printedBy uses its own row height of 330, so from 700 it ends at 1030, just above the notes
    // at 1050.
    printedBy(foot, userName, width, RowHeight + 400);
    foot.label(QStringLiteral("lblOther"), {0, notes, width, RowHeight}, QStringLiteral(":ساير توضيحات   *"))
        .leftToRight();
    foot.label(QStringLiteral("lblFoot1"), {0, notes + RowHeight, width, RowHeight}, evaluation::footnoteText());
    if (costSourcesNote)
        foot.label(QStringLiteral("lblFoot2"), {0, notes + 2 * RowHeight, width, RowHeight},
                   QStringLiteral("قيمت هاي كلوندار از قيمت تمام شده فاكتور و قيمت هاي انبار از اسناد ريالي شده سيستم"
                                  " انبار توسط واحد مالي بدست آمده است   *"));
}

std::optional<db::RecordSet> rowsOf(const Print &print, const QVariant &key)
{
    // A key that does not convert is replaced by a default Key, so one isValid test covers both
    // cases. Nothing is reported here; the message below is for a refusal by the procedure.
    if (!gMainConnection || !Key::fromVariant(key).value_or(Key()).isValid())
        return std::nullopt;
    db::ProcedureResult r = gMainConnection->CallProcedure(print.procedure, {{print.parameter, key}});
    if (!r.ok) {
        mdlTemplate::MsgBox(r.error, rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("خطا"));
        return std::nullopt;
    }
    // Moved because rows is a member of r and would otherwise be copied.
    return std::move(r.rows);
}

reports::ReportWindow *show(const Print &print, const QVariant &key)
{
    std::optional<db::RecordSet> rows = rowsOf(print, key);
    if (!rows)
        return nullptr;
    // The procedure took the year from the same record.
    const auto subject = print.subject(gMainConnection->db(), *Key::fromVariant(key));
    // Both dereferences above rely on rowsOf: it returns rows only with a connection and a key
    // that converts. A record without a period shows nothing, since the footnote needs the year.
    if (!subject || !subject->period)
        return nullptr;
    reporting::Layout layout = print.layout(gUserName);
    // Replaces the empty caption from pageHeader; this and the footnote must be set before the
    // layout is moved into the window.
    layout.setText(QStringLiteral("lblMarja"), evaluation::referenceLine(print.referenceCaption, subject->reference));
    layout.setText(QStringLiteral("lblFoot1"), evaluation::footnote(*subject->period));
    auto *window = new reports::ReportWindow(std::move(layout));
    reportsetting::SetupReport(*window, 0);
    window->Tag = print.tag;
    window->maximised = true;
    // Given before Show, so the window opens with its rows.
    window->DataControl1.recordset = std::move(*rows);
    window->Show();
    return window;
}

} // namespace invoices::evaluationprint
