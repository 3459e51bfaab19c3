#pragma once
// What the two goods evaluation forms share: the A5 landscape sheet, the
// page header with the title, page number and reference line, the page
// footer with the signatures and the notes, and the showing of a form over
// the rows of its procedure.

#include "platform/reporting/LayoutBuilder.h"

#include "db/Key.h"
#include "db/RecordSet.h"
#include "invoices/GoodsEvaluation.h"

#include <QVariant>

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
// The first line of a goods group: "كد كالا", "شرح كالا" and the unit's
// caption with their fields.
void goodsLine(reporting::SectionBuilder &header, const QString &unitCaption);
// Who printed it and when, the four signatures, ":ساير توضيحات   *", the
// year's note `lblFoot1` (its period set when shown) and, when
// `costSourcesNote`, the note on where the prices come from.
void pageFooter(reporting::LayoutBuilder &builder, const QString &userName, bool costSourcesNote);

// An evaluation print: the procedure giving its rows and its one key
// parameter, what it is of, its form, the window's title and the caption
// of its reference line.
struct Print {
    QString procedure, parameter;
    std::optional<evaluation::Subject> (*subject)(db::Database &db, Key key);
    reporting::Layout (*layout)(const QString &userName);
    QString tag, referenceCaption;
};

// Runs the print's procedure for the key; a refusal is shown and gives
// nullopt.
std::optional<db::RecordSet> rowsOf(const Print &print, const QVariant &key);
// Shows the form over the procedure's rows, maximised, with its reference
// line and the footnote naming the year. Nothing without a key; nullptr
// when nothing is shown.
reports::ReportWindow *show(const Print &print, const QVariant &key);

} // namespace invoices::evaluationprint
