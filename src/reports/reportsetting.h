#pragma once
// What every report window shares: its set-up, its toolbar's answers, the
// exports of its pages, the page file, and the number rule of report fields.
//
// Exports write PDF, RTF (the pages' text as right-to-left paragraphs),
// Excel (.xlsx: the pages' texts in rows and columns) and text (UTF-8). A
// cancelled file dialog writes nothing; a file that cannot be written is
// reported to the user.

#include "platform/reporting/Band.h"
#include "platform/reporting/Document.h"

#include <QString>
#include <QStringList>

namespace reports {
class ReportWindow;
}

namespace reportsetting {

// Mode 0: binds the report to the main connection; mode 1: a list whose
// paper the user chooses in the print dialog (asked nothing beforehand).
// Every mode: places and sizes the window and adds the tools "PDF", "RTF",
// "Excel", "Text", "توقف", "بازگشت".
void SetupReport(reports::ReportWindow &report, int mode);
// Adds the tools of those captions, in 8-point type not bold, shows the
// toolbar, zooms to the page's width and localises the zoom list.
void AddTools(reports::ReportWindow &report, const QStringList &captions);

// By the tool's caption: "بازگشت" closes the window, "توقف" stops the
// report, "PDF", "RTF", "Excel", "Text" export, "ذخيره" and "بازيابي" save
// and load the page file. Other captions are left to the window.
void ToolbarClick(reports::ReportWindow &report, const QString &tool);

// Each asks a file name and writes the report's pages; false when nothing
// was written (cancelled, or an error that was shown).
bool ExportPDF(reports::ReportWindow &report);
bool ExportRTF(reports::ReportWindow &report);
bool ExportExcel(reports::ReportWindow &report);
bool ExportText(reports::ReportWindow &report);
bool SaveLayout(reports::ReportWindow &report);
bool LoadLayout(reports::ReportWindow &report);

// The pages as an .xlsx workbook: one right-to-left sheet, a row per printed
// line, numbers as numbers.
bool WriteExcel(const reporting::Document &document, const QString &path, QString *error = nullptr);

// The field's data value as the report prints numbers: whole numbers
// "#,#", fractions between -1 and 1 "0.###", other fractions "#,#.###";
// no value or zero gives "0". A value that is no number prints as it is.
void FormatNumberField(reporting::BandItem &field);
// The same rule applied to the number the field's text holds.
void FormatNumberText(reporting::BandItem &field);

// The file dialog of the exports: `filter` in the Windows form
// ("Excel Format (*.xls)|*.xls"); the default extension is added to a name
// given without one. Empty when cancelled.
QString GetFileName(const QString &filter, const QString &defaultExt, bool open);

} // namespace reportsetting
