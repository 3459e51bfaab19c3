#pragma once
// What every place that sends accounting documents shares: the preview's
// TEMP table PrintSanad on the main connection, filled from a selection of
// document lines, and the preparation of the finance report windows.

#include <QString>
#include <QVariantList>

class QWidget;

namespace db {
class Database;
}
namespace reports {
class ReportWindow;
}

namespace FinanceDocExportModule {

// Drops PrintSanad when it is there and creates it empty: SanadDesc (the
// document a line belongs to), Moin, tafzili, MarkazCode, SanadRowDesc,
// Bed, Bes, Amount.
void CreatePrintSanad(db::Database &db);

// Adds the rows of `select` (with its bound `values`): its eight columns in
// the table's order. `date` is not used. A failure shows the database's
// message in a right-to-left box and returns false; the table keeps what
// it held.
bool InsertPrintSanad(const QString &date, const QString &select, const QVariantList &values, db::Database &db);

// Prepares a finance report window: the labels fyear and rptcap take the
// fiscal-year caption and the report caption; a window outside the main
// window's document area is placed at 1, 40 pixels (15, 600 twips), one
// inside at 0, 0. A window prepared before (its document name already the
// caption, or its export tools there) is left as it is; otherwise it reads
// from `connection`, takes the main window's inner size, gets the tools
// "RTF", "Excel", "Text", "توقف", "بازگشت", the caption as document name,
// page-width zoom and margins of 144 twips. `unused` is not read.
void SetupFinanceReport(reports::ReportWindow &report, db::Database *connection, QWidget *mainWindow,
                        const QString &fiscalYear, const QString &caption, int unused = 0);

} // namespace FinanceDocExportModule
