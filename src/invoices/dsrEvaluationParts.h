#pragma once
// What the two goods evaluation forms share: the A5 landscape sheet, the
// page header with the title, page number and reference line, the page
// footer with the signatures and the notes, and the showing of a form over
// the rows of its procedure.

#include "platform/reporting/LayoutBuilder.h"

#include "db/Key.h"
#include "db/RecordSet.h"

#include <QVariantMap>

namespace reports {
class ReportWindow;
}

namespace invoices::evaluationprint {

inline constexpr double RowHeight = 300;

// Paper 11 (A5) landscape, margins of 283.5 twips, 8-point type.
void setUpSheet(reporting::LayoutBuilder &builder);
// The title "فرم ارزيابي كالا/مواد/خدمات خريداري شده", the page number and
// the reference line `lblMarja` (set when the form is shown).
void pageHeader(reporting::LayoutBuilder &builder);
// Who printed it and when, the four signatures, ":ساير توضيحات   *", the
// year's note `lblFoot1` (its period set when shown) and, when
// `costSourcesNote`, the note on where the prices come from.
void pageFooter(reporting::LayoutBuilder &builder, const QString &userName, bool costSourcesNote);

// Runs the procedure with `arguments`; a refusal is shown and gives
// nullopt.
std::optional<db::RecordSet> rowsOf(const QString &procedure, const QVariantMap &arguments);
// Shows the form over the rows, maximised, with its window title, reference
// line and footnote.
reports::ReportWindow *show(reporting::Layout layout, db::RecordSet rows, const QString &tag,
                            const QString &reference, const QString &footnote);

} // namespace invoices::evaluationprint
