/*
 * Lays out the sheet, header and footer of an evaluation form, fetches its rows through a database
 * procedure and opens it in a report window. A caller builds its layout with the three layout
 * functions, takes the rows from rowsOf and, when there is a result, hands both to show. The
 * header and footer create lblMarja and lblFoot1, and show fills them by the same names, so a
 * rename has to be made in both places.
 */
#include "invoices/dsrEvaluationParts.h"

#include "invoices/GoodsEvaluation.h"
#include "invoices/dsrFactorPrints.h"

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
    auto head = builder.pageHeader(2 * RowHeight + 200);
    // With rows of 300 twips the band is 800 high; lblMarja, from 450 to 750, ends inside it.
    head.label(QStringLiteral("lblTitle"), {(width - 6000) / 2, 0, 6000, 400},
               QStringLiteral("فرم ارزيابي كالا/مواد/خدمات خريداري شده"))
        .size(12)
        .bold()
        .center();
    head.label(QStringLiteral("lblMarja"), {0, 450, 4500, RowHeight}, QString()).bold();
    head.label(QStringLiteral("lblPage"), {width - 1400, 0, 800, RowHeight}, QStringLiteral(":صفحه"));
    head.pageNumber(QStringLiteral("txtPageNo"), {width - 600, 0, 600, RowHeight});
}

void pageFooter(LayoutBuilder &builder, const QString &userName, bool costSourcesNote)
{
    const double width = builder.printWidth();
    // Comes to 1050, so the band is 1700 high with two note lines and 2000 with three.
    const double notes = 2 * RowHeight + 450;   // below the signatures' room
    auto foot = builder.pageFooter(notes + (costSourcesNote ? 3 : 2) * RowHeight + 50);
    const double quarter = width / 4;
    const QString signatures[] = {QStringLiteral("تهيه كننده"), QStringLiteral("مدير كلوندار"),
                                  QStringLiteral("مدير امور مالي"), QStringLiteral("رئيس حسابداري مديريت")};
    for (int i = 0; i < 4; ++i)
        foot.label(QStringLiteral("lblSign%1").arg(i + 1), {i * quarter, 0, quarter, RowHeight}, signatures[i])
            .bold()
            .center();
    // Placed at 700, which leaves 400 twips free under the signature captions.
    printedBy(foot, userName, width, RowHeight + 400);
    foot.label(QStringLiteral("lblOther"), {0, notes, width, RowHeight}, QStringLiteral(":ساير توضيحات   *"))
        .leftToRight();
    foot.label(QStringLiteral("lblFoot1"), {0, notes + RowHeight, width, RowHeight}, evaluation::footnoteText());
    if (costSourcesNote)
        foot.label(QStringLiteral("lblFoot2"), {0, notes + 2 * RowHeight, width, RowHeight},
                   QStringLiteral("قيمت هاي كلوندار از قيمت تمام شده فاكتور و قيمت هاي انبار از اسناد ريالي شده سيستم"
                                  " انبار توسط واحد مالي بدست آمده است   *"));
}

std::optional<db::RecordSet> rowsOf(const QString &procedure, const QVariantMap &arguments)
{
    // Without a connection the result is nullopt with no message; a message appears only when the
    // procedure itself is refused.
    if (!gMainConnection)
        return std::nullopt;
    db::ProcedureResult r = gMainConnection->CallProcedure(procedure, arguments);
    if (!r.ok) {
        mdlTemplate::MsgBox(r.error, rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("خطا"));
        return std::nullopt;
    }
    // rows is a member of r, so without the move it would be copied.
    return std::move(r.rows);
}

reports::ReportWindow *show(reporting::Layout layout, db::RecordSet rows, const QString &tag, const QString &reference,
                            const QString &footnote)
{
    // The texts are set before the layout is moved into the window below.
    layout.setText(QStringLiteral("lblMarja"), reference);
    layout.setText(QStringLiteral("lblFoot1"), footnote);
    auto *window = new reports::ReportWindow(std::move(layout));
    reportsetting::SetupReport(*window, 0);
    window->Tag = tag;
    window->maximised = true;
    // The rows are handed over before Show, so the window has its data when it opens.
    window->DataControl1.recordset = std::move(rows);
    window->Show();
    return window;
}

} // namespace invoices::evaluationprint
