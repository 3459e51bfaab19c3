/*
 * Runs a report screen from a design record: date range and buttons above, the result grid below.
 * The accept button checks the dates, asks composeQuery for the statement and gives it to the
 * viewer, which loads the rows; refreshing runs the same statement again. The viewer's
 * GetGridProperties signal brings control back to formatGrid, which applies captions, totals,
 * merging, widths and hidden columns in a fixed order. Printing and the Excel export work on the
 * grid as it then stands. The date controls and the viewer are ended once by unload, on closing or
 * on destruction, whichever comes first.
 */
#include "shell/QueryScreen.h"

#include "db/JalaliCalendar.h"
#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/ScreenPanes.h"
#include "framework/Globals.h"
#include "framework/frmShowHideCols.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "reports/rptPrintGrid.h"
#include "platform/rowkit/GridTotals.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/RowModel.h"
#include "reports/FileSaved.h"
#include "shell/GridToExcel.h"
#include "shell/ScreenWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ties the cursor to a scope, so early returns restore it too. Qt stacks override cursors, which
// is why each set needs exactly one restore.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit *dateBox(QWidget *parent, const QString &name)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}

// The edit boxes belong to the frame, the date controls to the screen passed as parent. With
// yearToToday, on day 12 of month 5 of 1403 the range runs from day 1 of month 1 of 1403 to that
// day; without it no value is set here.
QueryScreen::DateRange makeDateRange(QWidget *parent, const QString &caption, const QString &fromName,
                                     const QString &toName, bool yearToToday)
{
    QueryScreen::DateRange r;
    r.frame = new QGroupBox(caption, parent);
    r.from = dateBox(r.frame, fromName);
    r.to = dateBox(r.frame, toName);
    auto *dates = new QHBoxLayout(r.frame);
    dates->addWidget(new QLabel(QStringLiteral("از "), r.frame));
    dates->addWidget(r.from);
    dates->addWidget(new QLabel(QStringLiteral("تا "), r.frame));
    dates->addWidget(r.to);
    r.fromCtrl = new rowkit::DateCtrl(r.from, parent);
    r.toCtrl = new rowkit::DateCtrl(r.to, parent);
    if (yearToToday) {
        // From the first day of this Jalali year to today.
        const jalali::JDate today = jalali::fromQDate(os::Clock::today());
        r.fromCtrl->SetValue(jalali::compose8(today.year, 1, 1));
        r.toCtrl->SetValue(jalali::compose8(today));
    }
    return r;
}

} // namespace

void QueryScreen::refuse(const QString &text)
{
    using namespace rowkit::Prompts;
    mdlTemplate::MsgBox(text, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

// The base class is initialised before m_design, so design.helpPage is read before the design is
// moved from.
QueryScreen::QueryScreen(QueryScreenDesign design, QWidget *parent)
    : ViewScreen(parent, design.helpPage), m_design(std::move(design))
{
    screenwindow::setUp(this, m_design.formName, m_design.caption);
    resize(1000, 600);

    m_dates = makeDateRange(this, m_design.dateCaption, QStringLiteral("txtFDate"), QStringLiteral("txtTDate"), true);
    fraDate = m_dates.frame;
    fraDate->setObjectName(QStringLiteral("fraDate"));
    txtFDate = m_dates.from;
    txtTDate = m_dates.to;
    FDateCtrl = m_dates.fromCtrl;
    TDateCtrl = m_dates.toCtrl;

    // The filters scroll across when they are wider than the screen: the
    // date range first in sight, the buttons below them always.
    auto *filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("picFilters"));
    m_filters = new QHBoxLayout(filters);
    m_filters->setContentsMargins(0, 0, 0, 0);
    m_filters->addWidget(fraDate);
    // The range is built even when the design does not use it and is merely hidden, so FromDate,
    // ToDate and unload find their controls in either case.
    fraDate->setVisible(m_design.dateRange);

    cmdOk = button(this, QStringLiteral("cmdOk"), QStringLiteral("تاييد"));
    cmdRefresh = button(this, QStringLiteral("cmdRefresh"), QStringLiteral("بازخواني"));
    CmdPrint = button(this, QStringLiteral("CmdPrint"), QStringLiteral("چاپ گزارش"));
    cmdExcel = button(this, QStringLiteral("cmdExcel"), QStringLiteral("EXCEL"));
    cmdShowHideCols = button(this, QStringLiteral("cmdShowHideCols"), QStringLiteral("نمايش ستونها"));
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("خروج"));
    CmdPrint->setVisible(m_design.printOffered);
    // A report of its own print prints whenever asked; the list's print
    // waits for a list.
    CmdPrint->setEnabled(m_design.prints);
    picMrpGrid = new QWidget(this);
    picMrpGrid->setObjectName(QStringLiteral("picMrpGrid"));
    picN = new QWidget(this);
    picN->setObjectName(QStringLiteral("picN"));

    auto *buttons = m_buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdOk, cmdRefresh, CmdPrint, cmdExcel, cmdShowHideCols})
        buttons->addWidget(b);
    // The check box is made only for a design that names total columns; formatGrid tests the
    // pointer before using it.
    if (!m_design.totalColumns.isEmpty()) {
        chkSum = new QCheckBox(QStringLiteral("  مجموع "), this);
        chkSum->setObjectName(QStringLiteral("chkSum"));
        buttons->addWidget(chkSum);
    }
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(screenpanes::scrolling(filters, Qt::Horizontal, this));
    layout->addLayout(buttons);
    layout->addWidget(picMrpGrid, 1);
    layout->addWidget(picN);

    // The list stays empty until "تاييد".
    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    Viewer->Init(picMrpGrid, picN);
    for (const QString &column : std::as_const(m_design.nameColumns))
        Viewer->SetColumnShowsName(column);
    // Connected before a query can be run, so the first load is formatted as well.
    connect(Viewer, &CXViewer::GetGridProperties, this, &QueryScreen::formatGrid);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, &QueryScreen::cmdRefresh_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &QueryScreen::CmdPrint_Click);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdShowHideCols, &QPushButton::clicked, this, &QueryScreen::cmdShowHideCols_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    SetClosesOnEscape(m_design.closesOnEscape);
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

// The new controls are remembered so that unload ends them with the main range. The frame is not
// placed in a layout here; that is left to the caller.
QueryScreen::DateRange QueryScreen::addDateRange(const QString &caption, const QString &fromName, const QString &toName,
                                                 bool yearToToday)
{
    const DateRange r = makeDateRange(this, caption, fromName, toName, yearToToday);
    m_moreDates << r.fromCtrl << r.toCtrl;
    return r;
}

// Stops at the first unreadable date, "from" before "to", so the user gets one message at a time.
bool QueryScreen::datesReadable(const DateRange &range, const QString &what)
{
    // A date typed wrong is said so, not taken for a missing one.
    for (const auto &[ctrl, label] :
         {std::pair{range.fromCtrl, QStringLiteral("از ")}, std::pair{range.toCtrl, QStringLiteral("تا ")}}) {
        if (!ctrl->IsValid()) {
            refuse(QStringLiteral("%1%2 «%3» معتبر نيست").arg(label, what, ctrl->Text().trimmed()));
            return false;
        }
    }
    return true;
}

// The new button goes directly after cmdOk, so a later command stands before an earlier one:
// adding A and then B gives cmdOk, B, A.
void QueryScreen::addCommand(QPushButton *command)
{
    command->setParent(this);
    m_buttons->insertWidget(m_buttons->indexOf(cmdOk) + 1, command);
}

QueryScreen::~QueryScreen()
{
    unload();
}

QString QueryScreen::FromDate() const
{
    return FDateCtrl->Value();
}

QString QueryScreen::ToDate() const
{
    return TDateCtrl->Value();
}

QString QueryScreen::chooserName() const
{
    return m_design.chooserName.isEmpty() ? m_design.formName : m_design.chooserName;
}

// The viewer is touched only after the dates and composeQuery have both agreed, so a refusal
// leaves the previous statement and list in place. The wait cursor starts after these checks and
// does not cover their messages.
bool QueryScreen::cmdOk_Click()
{
    if (m_design.dateRange && !datesGiven())
        return false;
    const std::optional<db::ReportQuery> query = composeQuery();
    if (!query)
        return false;
    WaitCursor wait;
    Viewer->SetSelect(query->sql(), query->params());
    Viewer->Refresh();
    // The rows have been replaced, so whatever follows the current row is brought up to date even
    // if the grid reported no move.
    currentRowChanged();
    return true;
}

// Unreadable dates are refused even where datesNeeded says that the range may be left empty; only
// the tests for missing dates are skipped then.
bool QueryScreen::datesGiven()
{
    if (!datesReadable(m_dates, QStringLiteral("تاريخ")))
        return false;
    if (!datesNeeded())
        return true;
    if (FromDate().trimmed().isEmpty()) {
        refuse(QStringLiteral("از تاريخ مشخص نشده است\n"));
        return false;
    }
    if (ToDate().trimmed().isEmpty()) {
        refuse(QStringLiteral("تا تاريخ مشخص نشده است\n"));
        return false;
    }
    return true;
}

void QueryScreen::cmdRefresh_Click()
{
    // Before the first accepted query there is no statement to run again.
    if (Viewer->SQLSelect().isEmpty())
        return;
    {
        // The inner block ends the wait cursor before currentRowChanged runs. If refreshSources
        // declines, the list is not reloaded.
        WaitCursor wait;
        if (!refreshSources())
            return;
        Viewer->Refresh();
    }
    currentRowChanged();
}

bool QueryScreen::cmdExcel_Click()
{
    using namespace rowkit::Prompts;
    const QString file = GridToExcel::AskFileName(this);
    if (file.isEmpty())
        return false;
    bool saved = false;
    {
        // The block restores the normal cursor before either message below appears.
        WaitCursor wait;
        saved = Viewer->Grid()->SaveGrid(file);
    }
    if (saved)
        reports::TellFileSaved(file, QStringLiteral("EXCEL"), this);
    else
        refuse(QStringLiteral("فايل ذخيره نشد") + u'\n' + file);
    return saved;
}

void QueryScreen::cmdShowHideCols_Click()
{
    frmShowHideCols::Choose(Viewer->Grid(), chooserName(), this);
}

// Runs on each GetGridProperties signal, so a step must also undo what an earlier layout left
// behind. The order matters: where two steps set the same property, the later one stands. Columns
// are looked up by key, and those absent from the current result are skipped.
void QueryScreen::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    if (!m_design.columnCaptions.isEmpty())
        g->SetFormatString(m_design.columnCaptions.join(u'|'));
    if (chkSum) {
        // An unticked box leaves this list empty, and SetSumRow is still called so that the empty
        // list replaces the columns given while it was ticked.
        QList<int> cols;
        if (chkSum->isChecked())
            for (const QString &key : m_design.totalColumns)
                if (const int c = g->ColIndex(key); c >= 0)
                    cols << c;
        g->SetSumRow(cols,
                     {QStringLiteral("مجموع"), QStringLiteral("#,###"), QColor(Qt::blue), QColor(Qt::white), true, {}});
    }
    for (auto f = m_design.columnFormats.cbegin(); f != m_design.columnFormats.cend(); ++f)
        if (const int c = g->ColIndex(f.key()); c >= 0)
            g->SetColFormat(c, f.value());
    if (!m_design.sumColumns.isEmpty())
        showSums(g);
    // The second condition lets a layout without merged columns in when the grid is still merging
    // from the layout before, to switch it off.
    if (!m_design.mergedColumns.isEmpty() || g->MergeCells() != rowkit::mcNever) {
        // A report whose columns follow its options may merge in one layout only.
        g->SetMergeCells(m_design.mergedColumns.isEmpty() ? rowkit::mcNever : rowkit::mcRestrictAll);
        g->SetMergeCompare(2);
        // Goes over all columns, not just the merged ones, so flags left from an earlier layout
        // are cleared.
        for (int c = 0; c < g->Cols(); ++c)
            g->SetMergeCol(c, m_design.mergedColumns.contains(g->ColKey(c), Qt::CaseInsensitive));
    }
    if (m_design.gridSettings) {
        g->SetAllowSelection(false);
        g->SetAllowUserFreezing(3);
        g->SetAllowUserResizing(3);
        g->SetExplorerBar(rowkit::ebSortShowMove);
        g->SetSelectionMode(rowkit::smByRow);
        g->SetBackColorFrozen(QColor(255, 224, 192));
        g->SetFocusRect(1);
        if (!m_design.keepViewerFont)
            g->setFont(QFont(QStringLiteral("Tahoma"), 9));
        g->AutoSize(0, -1);
    }
    // Widths the report gives stand over the sizing to the contents.
    formatGridMore(g);
    // Group totals keep their place above their rows: no sorting then.
    if (!m_design.sumColumns.isEmpty() && !m_groupColumn.isEmpty())
        g->SetExplorerBar(g->ExplorerBar() & rowkit::ebMove);
    for (auto w = m_design.columnWidths.cbegin(); w != m_design.columnWidths.cend(); ++w)
        if (const int c = g->ColIndex(w.key()); c >= 0)
            g->SetColWidth(c, w.value());
    if (m_design.wordWrap)
        g->SetWordWrap(true);
    if (m_design.headerHeight > 0)
        g->SetRowHeight(0, m_design.headerHeight);
    // Loaded after the design's widths, so that a setting the user has saved stands over them. It
    // is filed under chooserName, the same name cmdShowHideCols_Click passes.
    frmShowHideCols::LoadColsSetting(g, chooserName());
    // Key columns stay hidden whatever the user's choice says.
    for (const QString &key : m_design.hiddenColumns)
        if (const int c = g->ColIndex(key); c >= 0)
            g->SetColHidden(c, true);
    // This method runs again with later loads; UniqueConnection prevents one row change from
    // calling the slot several times. It works only with a member function, not with a lambda.
    connect(g, &rowkit::Grid::RowColChange, this, &QueryScreen::currentRowChanged, Qt::UniqueConnection);
    // Only the list's print depends on rows; a report with its own print keeps the state set in
    // the constructor.
    if (!m_design.prints)
        CmdPrint->setEnabled(Viewer->HasRows());
}

// Without a group column there is one total row for the whole list; with one, totals are inserted
// among the rows instead.
void QueryScreen::showSums(rowkit::Grid *g)
{
    QList<int> cols, countedBy;
    for (const QString &key : m_design.sumColumns)
        if (const int c = g->ColIndex(key); c >= 0) {
            cols << c;
            const QString counting = m_design.countedBy.value(key);
            // Kept parallel to cols, one entry for each summed column; -1 marks a column for which
            // the design names no counting column.
            countedBy << (counting.isEmpty() ? -1 : g->ColIndex(counting));
        }
    if (m_groupColumn.isEmpty()) {
        g->SetSumRow(
            cols,
            {QStringLiteral("مجموع"), QStringLiteral("#,###"), QColor(Qt::blue), QColor(Qt::white), true, countedBy});
        return;
    }
    // Takes away a total row left from an ungrouped layout, since the group totals replace it.
    g->SetSumRow({}, {});
    insertGroupTotals(g, cols, countedBy);
}

// Puts a total row above each group. Three numberings meet here: the grid's columns, the model's
// columns (modelColOf) and the slots in which a data row stores its values. Both column lists must
// have the same order and length.
void QueryScreen::insertGroupTotals(rowkit::Grid *g, const QList<int> &sumCols, const QList<int> &countedBy)
{
    auto *model = qobject_cast<rowkit::RowModel *>(g->model());
    const int groupCol = g->ColIndex(m_groupColumn);
    if (!model || groupCol < 0)
        return;
    // The model may hold only part of the rows so far; the sums and row counts need all of them
    // before any total is inserted.
    model->fetchAll();
    QList<int> modelCols, modelCounted;
    for (int c : sumCols)
        modelCols << g->modelColOf(c);
    for (int c : countedBy)
        modelCounted << (c >= 0 ? g->modelColOf(c) : -1);
    const QList<rowkit::GroupTotal> groups =
        rowkit::groupTotals(*model, g->modelColOf(groupCol), modelCols, rowkit::RowModel::ValueRole, modelCounted);
    const int slotCount = int(model->slotKeys().size());
    const auto &defs = model->columnDefs();
    // From the last group up, so the earlier groups' rows stay where they are.
    for (auto t = groups.crbegin(); t != groups.crend(); ++t) {
        // One value for each slot of the model; columns that are neither the group nor a sum stay
        // empty in the total row.
        QVariantList values(slotCount);
        values[defs.at(g->modelColOf(groupCol)).slot] = t->group;
        for (int i = 0; i < modelCols.size(); ++i)
            values[defs.at(modelCols.at(i)).slot] = QVariant::fromValue(t->sums.at(i));
        model->insertDataRow(t->firstRow, values);
    }
    // The totals are now in place, so the colouring counts each group's rows plus its total row.
    // With one fixed row and groups of 3 and 2 rows, the totals stand in rows 1 and 1 + 3 + 1 = 5.
    int row = g->FixedRows();
    for (const rowkit::GroupTotal &t : groups) {
        const int last = g->Cols() - 1;
        g->SetCell(rowkit::cpBackColor, row, 0, row, last, QColor(Qt::yellow));
        g->SetCell(rowkit::cpForeColor, row, 0, row, last, QColor(Qt::white));
        g->SetCell(rowkit::cpFontBold, row, 0, row, last, true);
        row += t.rowCount + 1;
    }
}

// Enter moves to the next control as Tab does and is not passed on; other keys go to the base
// class, so its own key handling still works.
void QueryScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    ViewScreen::keyPressEvent(event);
}

// Called from both closeEvent and the destructor. The flag is set before the Done calls, so a
// second or nested call returns at once and no control is ended twice.
void QueryScreen::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (FDateCtrl)
        FDateCtrl->Done();
    if (TDateCtrl)
        TDateCtrl->Done();
    for (rowkit::DateCtrl *ctrl : std::as_const(m_moreDates))
        ctrl->Done();
    if (Viewer)
        Viewer->Done();
}

void QueryScreen::closeEvent(QCloseEvent *event)
{
    unload();
    ViewScreen::closeEvent(event);
}

void QueryScreen::CmdPrint_Click()
{
    PrintViewerGrid();
}

// Returns nullptr without a message when there is no viewer or the list has no rows, so a caller
// must test the result. The grid and the title are handed over before Show, and the report
// returned is already on display.
reports::rptPrintGrid *QueryScreen::PrintViewerGrid()
{
    rowkit::Grid *g = Viewer ? Viewer->Grid() : nullptr;
    if (!g || !Viewer->HasRows())
        return nullptr;
    auto *print = new reports::rptPrintGrid;
    print->SetGrid(*g);
    print->Tag = windowTitle();
    print->Show();
    return print;
}
