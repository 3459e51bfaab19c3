/*
 * Fills the table behind the document print-out and prepares finance report windows.
 * CreatePrintSanad has to run before InsertPrintSanad and on the same connection, since a TEMP
 * table is seen only by the connection that made it. Inserts add to what is there, so several
 * selections can build one print-out. The window preparation touches neither.
 */
#include "reports/FinanceDocExportModule.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "platform/rowkit/Prompts.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

#include <QMdiArea>

namespace FinanceDocExportModule {

void CreatePrintSanad(db::Database &db)
{
    // Named so that it lives to the end of the function and spans both statements.
    const db::Database::ProgramWrite program(db);
    db.exec(QStringLiteral("DROP TABLE IF EXISTS PrintSanad"));
    db.exec(
        QStringLiteral("CREATE TEMP TABLE PrintSanad (SanadDesc VARCHAR(500), Moin VARCHAR(100), tafzili VARCHAR(100),"
                       " MarkazCode VARCHAR(100), SanadRowDesc VARCHAR(500), Bed NUMERIC(19,4), Bes NUMERIC(19,4),"
                       " Amount NUMERIC(19,4))"));
}

bool InsertPrintSanad(const QString &date, const QString &select, const QVariantList &values, db::Database &db)
{
    Q_UNUSED(date);
    const db::Database::ProgramWrite program(db);
    try {
        // The selection becomes part of the statement and its columns match by position, not by
        // name; `values` fill its placeholders.
        db.exec(QStringLiteral(
                    "INSERT INTO PrintSanad (SanadDesc, Moin, tafzili, MarkazCode, SanadRowDesc, Bed, Bes, Amount) ")
                    + select,
                values);
        return true;
    } catch (const db::DbError &e) {
        rowkit::Prompts::messageBox(e.message(),
                                    rowkit::Prompts::Information | rowkit::Prompts::MsgBoxRight
                                        | rowkit::Prompts::MsgBoxRtlReading);
        return false;
    }
}

void SetupFinanceReport(reports::ReportWindow &report, db::Database *connection, QWidget *mainWindow,
                        const QString &fiscalYear, const QString &caption, int unused)
{
    Q_UNUSED(unused);
    // Labels and position are set ahead of the early return, so a window prepared before still
    // gets them anew.
    report.layout().setText(QStringLiteral("fyear"), fiscalYear);
    report.layout().setText(QStringLiteral("rptcap"), caption);
    QMdiArea *area = reports::ReportWindow::documentArea();
    if (!report.MDIChild || !area)
        report.move(1, 40);
    else
        report.move(0, 0);
    // An empty document name never counts as a match; for windows prepared with an empty caption
    // the RTF tool is the mark.
    if ((!report.documentName.isEmpty() && report.documentName == caption) || report.tool(QStringLiteral("RTF")))
        return;
    report.DataControl1.connection = connection;
    // With neither a document area nor a main window the report keeps its size.
    if (area)
        report.resize(area->viewport()->size());
    else if (mainWindow)
        report.resize(mainWindow->contentsRect().size());
    reportsetting::AddTools(report,
                            {QStringLiteral("RTF"), QStringLiteral("Excel"), QStringLiteral("Text"),
                             QStringLiteral("توقف"), QStringLiteral("بازگشت")});
    report.documentName = caption;
    report.Printer().setMargins(144);
}

} // namespace FinanceDocExportModule
