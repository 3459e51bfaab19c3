#pragma once
// What the printed cheque request and its companion prints share: the
// heading of a sheet (company, title, page, who printed it and when), the
// purpose box that falls back to the request's purpose text, captions that
// end a right-to-left sentence, and the report window of a print that the
// screen opens itself.

#include "db/Key.h"
#include "platform/reporting/LayoutBuilder.h"

namespace db {
class Database;
}
namespace reports {
class ReportWindow;
struct ReportContext;
} // namespace reports

namespace payments::chequeprint {

// Today "yyyy/mm/dd", " _ " and the time "HH:mm".
QString reportStamp();

// A sheet's heading across `width` from `y`: the company label `lblCompany`
// (the setting 'ReportCompName'), the title `lblTitle`, "صفحه :" with the
// page number, " :گزارش گيرنده" with the user's name and the report stamp.
// Returns the height it takes.
double heading(reporting::SectionBuilder &section, double width, double y, const QString &title,
               const reports::ReportContext &context);
// After the layout is built: the company label's text from the settings.
void readCompany(reporting::Layout &layout, const reports::ReportContext &context);

// Group header of a request: `txtFactorsGharardads` shows the invoices and
// contracts it pays; when that text is empty the box is hidden and
// `txtBabat` shows the purpose in its place.
void purposeOrBabat(reporting::Band &band);

// Captions that begin with ":" or "." (" :شماره ", ".اقدام فرمائيد") run
// left to right, so that the mark stands after the words.
void markedCaptionsLeftToRight(reporting::Layout &layout);

// Borders, lines and boxes drawn 15 twips wide: a hairline that falls
// between two pixels of the preview still shows black, as on paper.
void firmPens(reporting::Layout &layout);
// The builder's layout with firm pens.
reporting::Layout built(const reporting::LayoutBuilder &builder);

// The window of a print the screen opens itself: the layout over `sql`
// with the request's key on the main connection, checking for a printer
// before printing on paper. nullptr without a main connection.
reports::ReportWindow *showPrint(reporting::Layout layout, const QString &sql, Key request);

// The login's context for a layout made outside the report manager.
reports::ReportContext loginContext();

} // namespace payments::chequeprint
