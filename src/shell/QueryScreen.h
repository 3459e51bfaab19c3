#pragma once
// The report screens' common design: a filter panel with a date range,
// "تاييد" composing the report's query from the filters and handing it to a
// read-only viewer, "بازخواني" running the last query again, "EXCEL",
// "نمايش ستونها" (the user's visible columns kept under the screen's chooser
// name), "خروج", and "چاپ گزارش" where the report prints. Enter moves to the
// next control; F1 opens the screen's help page.
//
// A report is a configuration: its design (captions, hidden key columns,
// the columns of the optional total row, the chooser name, help page) and
// its query for the filters now (composeQuery). The filters it adds go on
// filterPanel(); QueryFilters.h has the list boxes and range boxes they use.

#include "db/ReportQuery.h"
#include "shell/ViewScreen.h"

#include <QHash>
#include <QStringList>
#include <optional>

class CXViewer;
namespace reports {
class rptPrintGrid;
}
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
namespace rowkit {
class DateCtrl;
class Grid;
} // namespace rowkit

struct QueryScreenDesign {
    QString formName; // the screen's object name
    QString caption;  // the window caption
    QString helpPage; // "Html\\<page>.htm"; empty: none
    QString dateCaption = QStringLiteral("تاريخ");
    bool dateRange = true;                 // false: a report chosen by other filters shows no date range
    QStringList columnCaptions;            // one per grid column, the fixed first column's first
    QStringList hiddenColumns;             // column keys hidden after each load
    QString chooserName;                   // empty: the form name
    bool printOffered = true;              // "چاپ گزارش" shown
    bool prints = false;                   // the report prints itself (CmdPrint_Click, always enabled); else
                                           // "چاپ گزارش" prints the list shown, enabled while it has rows
    bool gridSettings = true;              // the usual grid settings after each load
    bool keepViewerFont = false;           // the grid keeps the viewer's font
    QStringList totalColumns;              // non-empty: the total box "  مجموع " sums them
    QStringList sumColumns;                // always summed above the rows (white bold on blue)
    QHash<QString, QString> countedBy;     // a summed column → the column whose 0 leaves a row out of its sums
    QHash<QString, QString> columnFormats; // number picture per column key ("#,###")
    QStringList nameColumns;               // columns of "<number>_<name>" texts, shown by the name
    QStringList mergedColumns;             // equal neighbouring cells merged (restricted, compared as text)
    bool closesOnEscape = false;           // Esc closes the screen
    QHash<QString, int> columnWidths;      // twips per column key, set after the grid's own sizing
    int headerHeight = 0;                  // twips of the caption row; 0: the grid's own
    bool wordWrap = false;                 // cells wrap their text
};

class QueryScreen : public ViewScreen {
    Q_OBJECT
public:
    // A date range: its frame, its two boxes and their date controls.
    struct DateRange {
        QGroupBox *frame = nullptr;
        QLineEdit *from = nullptr, *to = nullptr;
        rowkit::DateCtrl *fromCtrl = nullptr, *toCtrl = nullptr;
    };

    ~QueryScreen() override;

    // "تاييد": false when refused (a date missing or invalid, or the
    // report's own refusal) and the previous list stays.
    bool cmdOk_Click();
    void cmdRefresh_Click();
    // Asks for a file and saves the grid there; false when nothing was saved.
    bool cmdExcel_Click();
    void cmdShowHideCols_Click();
    // By default the list as it is shown, through the grid print.
    virtual void CmdPrint_Click();
    // The grid's print window (titled with the screen's caption), shown;
    // nullptr when the grid is empty.
    reports::rptPrintGrid *PrintViewerGrid();

    // Eight-digit Jalali dates of the range boxes ("" when empty).
    QString FromDate() const;
    QString ToDate() const;
    // The name the column choice is kept under.
    virtual QString chooserName() const;
    const QueryScreenDesign &design() const { return m_design; }

    QGroupBox *fraDate;
    QLineEdit *txtFDate, *txtTDate;
    rowkit::DateCtrl *FDateCtrl = nullptr, *TDateCtrl = nullptr;
    QCheckBox *chkSum = nullptr; // only with total columns
    QPushButton *cmdOk, *cmdRefresh, *CmdPrint, *cmdExcel, *cmdShowHideCols, *cmdExit;
    QWidget *picMrpGrid, *picN;
    CXViewer *Viewer = nullptr;

protected:
    QueryScreen(QueryScreenDesign design, QWidget *parent = nullptr);

    // The report's query for the filters now, the date range included;
    // nullopt refuses "تاييد" (the screen has told the user why).
    virtual std::optional<db::ReportQuery> composeQuery() = 0;
    // Before "بازخواني" runs the last query again: a report whose query
    // reads a table the report fills itself fills it again here, so that the
    // list shows the data as they are now. False keeps the list as it is
    // (the report has told the user why).
    virtual bool refreshSources() { return true; }
    // Whether "تاييد" needs both dates of the range now (dates typed wrong
    // are refused either way): by default yes; a report whose range may stay
    // empty, or that reads it under one option only, says so.
    virtual bool datesNeeded() const { return true; }
    // The report's own grid work after each load (colours, number formats,
    // widths, merges), after the usual grid settings and before the column
    // choice is applied: widths it sets stand, the frame's sizing to the
    // contents comes first.
    virtual void formatGridMore(rowkit::Grid *grid) { Q_UNUSED(grid); }

    // A further date range of the report, made like the frame's own: its
    // frame holding "از " from and "تا " to, the boxes named `fromName` and
    // `toName`, set from the first day of this Jalali year to today when
    // `yearToToday`, otherwise empty. The frame ends its date controls on
    // close.
    DateRange addDateRange(const QString &caption, const QString &fromName, const QString &toName, bool yearToToday);
    // False after telling the user that a box of the range holds text that is
    // no date (`what` names the range in the message, "تاريخ" for the frame's).
    bool datesReadable(const DateRange &range, const QString &what);
    // The frame's error message: `text` titled "خطا".
    static void refuse(const QString &text);

    // Where the report's filters go, after the date range.
    QHBoxLayout *filterPanel() const { return m_filters; }
    // Changes the captions (a report whose columns follow its options).
    void setColumnCaptions(const QStringList &captions) { m_design.columnCaptions = captions; }
    // Changes the hidden and the merged columns in the same way.
    void setHiddenColumns(const QStringList &keys) { m_design.hiddenColumns = keys; }
    void setMergedColumns(const QStringList &keys) { m_design.mergedColumns = keys; }
    void setColumnWidths(const QHash<QString, int> &widths) { m_design.columnWidths = widths; }
    // Totals of the sum columns per group in place of the grand totals: a
    // row above each run of rows with equal `groupColumn` values (the query
    // puts a group's rows together), in white bold on yellow. Empty: the
    // grand totals again. Takes effect at the next load.
    void setGroupTotals(const QString &groupColumn) { m_groupColumn = groupColumn; }
    // A command of the report's own on the button bar, after "تاييد".
    void addCommand(QPushButton *command);
    // After each load and whenever the grid's current row changes: the
    // report's row commands follow the current row.
    virtual void currentRowChanged() {}

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool datesGiven();
    DateRange m_dates;
    QList<rowkit::DateCtrl *> m_moreDates;
    void formatGrid();
    void showSums(rowkit::Grid *grid);
    void insertGroupTotals(rowkit::Grid *grid, const QList<int> &sumCols, const QList<int> &countedBy);
    void unload();

    QueryScreenDesign m_design;
    QHBoxLayout *m_filters = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QString m_groupColumn;
    bool m_unloaded = false;
};
