/*
 * Gives report windows their common toolbar and carries out its clicks: closing, stopping,
 * exporting, saving and reloading pages. SetupReport prepares a window through AddTools, and
 * ToolbarClick later picks the action by the tool's caption. The exports and SaveLayout share one
 * path, exportWith, which asks for a name through GetFileName, runs a writer over the window's
 * pages and reports the result. LoadLayout goes the other way and replaces the window's pages from
 * a file. Two separate helpers turn a band item's value or text into a formatted number.
 */
#include "reports/reportsetting.h"

#include "reports/ExportName.h"
#include "reports/FileSaved.h"
#include "reports/ReportWindow.h"

#include "platform/office/XlsxWriter.h"
#include "platform/reporting/DocumentText.h"
#include "platform/reporting/PagePainter.h"
#include "platform/reporting/ReportViewer.h"
#include "platform/rowkit/Prompts.h"

#include "db/NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QToolBar>
#include <algorithm>
#include <map>

namespace reportsetting {

namespace {

const QString ReportDocumentFilter = QStringLiteral("Report Document File (*.rdf)|*.rdf");

void showWriteError(const QString &path, const QString &error, QWidget *parent)
{
    rowkit::Prompts::messageBox(QStringLiteral("فايل ذخيره نشد") + u'\n' + path + u'\n' + error,
                                rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading, QStringLiteral("خطا"),
                                parent);
}

// "Text (*.txt)|*.txt|All (*.*)|*.*" -> "Text (*.txt);;All (*.*)"
QString qtFilter(const QString &windowsFilter)
{
    // A filter without "|" is passed on as it stands.
    if (!windowsFilter.contains(u'|'))
        return windowsFilter;
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    // Parts come in pairs of description and patterns; a last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ').trimmed();
        // A description with a bracket is taken to show its patterns already; otherwise they are
        // added, so "Logs|*.txt;*.log" becomes "Logs (*.txt *.log)".
        filters.append(description.contains(u'(') ? description : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

using Writer = bool (*)(const reporting::Document &, const QString &, QString *);

// Asks the file name and writes the pages there; a finished export tells
// where the file is under `title` (none when empty).
bool exportWith(reports::ReportWindow &report, const QString &title, const QString &filter, const QString &extension,
                Writer write)
{
    // An empty name ends the export as false with no message; a failed write also gives false, but
    // shows the error.
    const QString path = GetFileName(filter, extension, false);
    if (path.isEmpty())
        return false;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = write(report.Pages(), path, &error);
    // The cursor is restored before either message opens, so the user doesn't answer a box under
    // the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        showWriteError(path, error, &report);
    else if (!title.isEmpty())
        reports::TellFileSaved(path, title, &report);
    return ok;
}

} // namespace

// A window that stays outside the document area gets a fixed position. The size follows the area's
// visible part whenever an area exists, even when MDIChild is false; without one it is left alone.
// `mode` has no effect.
void SetupReport(reports::ReportWindow &report, int mode)
{
    QMdiArea *area = reports::ReportWindow::documentArea();
    if (!report.MDIChild || !area)
        report.move(1, 40); // 15 and 600 twips
    Q_UNUSED(mode);
    if (area)
        report.resize(area->viewport()->size());

    // ToolbarClick compares these exact captions, so a spelling changed only here leaves its tool
    // without an action.
    AddTools(report,
             {QStringLiteral("PDF"), QStringLiteral("RTF"), QStringLiteral("Excel"), QStringLiteral("Text"),
              QStringLiteral("توقف"), QStringLiteral("بازگشت")});
    report.documentName = QStringLiteral("سيستم كلوندار");
}

// Adds the tools in the order given and also sets the zoom back to page width, on every call. A
// window that wants another zoom must set it after its last call.
void AddTools(reports::ReportWindow &report, const QStringList &captions)
{
    for (const QString &caption : captions)
        report.addTool(caption);
    QFont font = report.Toolbar()->font();
    font.setPointSize(8);
    font.setBold(false);
    report.Toolbar()->setFont(font);
    report.Toolbar()->setVisible(true);
    report.Zoom = -1;
    report.Localize(QStringLiteral("فهرست"), 0);
    report.Localize(QStringLiteral("عرض صفحه"), 1);
    report.Localize(QStringLiteral("كل صفحه"), 2);
}

// A caption that matches no branch is ignored. "ذخيره" and "بازيابي" are not among SetupReport's
// tools, so a window offers them only by adding them itself.
void ToolbarClick(reports::ReportWindow &report, const QString &tool)
{
    if (tool == QStringLiteral("بازگشت")) {
        // Inside the document area the sub-window is what must close; closing only the report
        // would act on the widget it holds.
        if (QWidget *frame = report.frame())
            frame->close();
        else
            report.close();
    } else if (tool == QStringLiteral("PDF")) {
        ExportPDF(report);
    } else if (tool == QStringLiteral("RTF")) {
        ExportRTF(report);
    } else if (tool == QStringLiteral("Excel")) {
        ExportExcel(report);
    } else if (tool == QStringLiteral("Text")) {
        ExportText(report);
    } else if (tool == QStringLiteral("توقف")) {
        report.Stop();
    } else if (tool == QStringLiteral("ذخيره")) {
        SaveLayout(report);
    } else if (tool == QStringLiteral("بازيابي")) {
        LoadLayout(report);
    }
}

bool ExportPDF(reports::ReportWindow &report)
{
    return exportWith(report, QStringLiteral("PDF"), QStringLiteral("Portable Document Format  (*.pdf)|*.pdf"),
                      QStringLiteral(".pdf"), [](const reporting::Document &d, const QString &p, QString *e) {
                          return reporting::writePdf(d, p, e);
                      });
}

bool ExportRTF(reports::ReportWindow &report)
{
    return exportWith(
        report, QStringLiteral("RTF"), QStringLiteral("Rich Text Format (*.rtf)|*.rtf"), QStringLiteral(".rtf"),
        [](const reporting::Document &d, const QString &p, QString *e) { return reporting::writeRtf(d, p, e); });
}

bool ExportExcel(reports::ReportWindow &report)
{
    return exportWith(report, QStringLiteral("Excel"), QStringLiteral("Excel Format (*.xlsx)|*.xlsx"),
                      QStringLiteral(".xlsx"),
                      [](const reporting::Document &d, const QString &p, QString *e) { return WriteExcel(d, p, e); });
}

bool ExportText(reports::ReportWindow &report)
{
    return exportWith(
        report, QStringLiteral("Text"), QStringLiteral("Text Format (*.txt)|*.txt"), QStringLiteral(".txt"),
        [](const reporting::Document &d, const QString &p, QString *e) { return reporting::writeText(d, p, e); });
}

// The empty title means a successful save shows no message, unlike the exports.
bool SaveLayout(reports::ReportWindow &report)
{
    return exportWith(report, QString(), ReportDocumentFilter, QStringLiteral(".rdf"),
                      [](const reporting::Document &d, const QString &p, QString *e) { return d.save(p, e); });
}

bool LoadLayout(reports::ReportWindow &report)
{
    const QString path = GetFileName(ReportDocumentFilter, QStringLiteral(".rdf"), true);
    if (path.isEmpty())
        return false;
    reporting::Document document;
    QString error;
    // The file is read into a local document first, so a cancelled or failed load leaves the
    // window's pages and any running report as they were.
    if (!reporting::Document::load(path, document, &error)) {
        rowkit::Prompts::messageBox(QStringLiteral("فايل گزارش خوانده نشد") + u'\n' + path + u'\n' + error,
                                    rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                                    QStringLiteral("خطا"), &report);
        return false;
    }
    // The run is stopped before the pages are swapped, so it doesn't go on laying out beside the
    // loaded document.
    report.Stop();
    report.setPages(std::move(document));
    return true;
}

// Writes the pages, flattened to one table, as a single sheet named by the document's title.
// `error` may be null, in which case a failure shows only in the result.
bool WriteExcel(const reporting::Document &document, const QString &path, QString *error)
{
    const reporting::TextTable table = reporting::documentTable(document);
    office::XlsxWriter book(path);
    if (!book.isOpen() || !book.addSheet(document.title)) {
        if (error)
            *error = book.errorText();
        return false;
    }
    office::XlsxWriter::Style bold;
    bold.bold = true;
    office::XlsxWriter::Style wholeNumber;
    wholeNumber.numberFormat = QStringLiteral("#,##0");
    office::XlsxWriter::Style fractionNumber;
    fractionNumber.numberFormat = QStringLiteral("#,##0.0##");
    const int boldText = book.style(bold);
    const int whole = book.style(wholeNumber);
    const int fraction = book.style(fractionNumber);
    std::map<int, qsizetype> widths;
    for (const reporting::TextCell &cell : table.cells) {
        widths[cell.column] = qMax<qsizetype>(widths[cell.column], cell.text.size());
        // Only a cell marked numeric whose text parses is stored as a number; anything else stays
        // text, so nothing is dropped.
        const auto number = cell.numeric ? Decimal::parse(cell.text) : std::nullopt;
        if (number)
            book.writeNumber(cell.row, cell.column, number->toDouble(),
                             number->units() % Decimal::One ? fraction : whole);
        else
            book.writeText(cell.row, cell.column, cell.text, cell.bold ? boldText : -1);
    }
    // Widths follow the longest text plus 2, held between 6 and 60: 3 characters give 6, 10 give
    // 12 and 80 give 60.
    for (const auto &[column, chars] : widths)
        book.setColumnWidth(column, double(std::clamp<qsizetype>(chars + 2, 6, 60)));
    // Closing can fail too, so success is reported only after it.
    if (!book.close()) {
        if (error)
            *error = book.errorText();
        return false;
    }
    return true;
}

// Sets the text from the field's value, replacing what was there. A value that is no number keeps
// its plain text, or shows "0" when that is blank.
void FormatNumberField(reporting::BandItem &field)
{
    const auto value = Decimal::fromVariant(field.value);
    if (value) {
        field.text = NumberFormat::formatNumberField(*value);
        return;
    }
    const QString shown = reporting::plainText(field.value);
    field.text = shown.trimmed().isEmpty() ? QStringLiteral("0") : shown;
}

// Works from the text already in the field, not its value. Blank becomes "0", and text that
// doesn't parse as a number is left untouched, outer spaces included.
void FormatNumberText(reporting::BandItem &field)
{
    const QString text = field.text.trimmed();
    if (text.isEmpty()) {
        field.text = QStringLiteral("0");
        return;
    }
    if (const auto value = NumberFormat::parseUserNumber(text))
        field.text = NumberFormat::formatNumberField(*value);
}

// Saving proposes a name built from the front title; opening proposes none. An empty choice is
// returned empty, which callers take as cancelled.
QString GetFileName(const QString &filter, const QString &defaultExt, bool open)
{
    const QString qt = qtFilter(filter);
    QString chosen = open
        ? rowkit::Prompts::openFileName(QString(), qt)
        : rowkit::Prompts::saveFileName(QString(), qt, reports::ExportName(reports::FrontTitle(), defaultExt));
    // The extension is added only when the name has none, with or without its dot in `defaultExt`:
    // "sales" becomes "sales.xlsx", while "sales.v2" stays as typed.
    if (!chosen.isEmpty() && !defaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += defaultExt.startsWith(u'.') ? defaultExt : u'.' + defaultExt;
    return chosen;
}

} // namespace reportsetting
