/*
 * Carries rows from an Excel sheet into one price list through a modal dialog whose steps hand
 * their results on in members. openWorkbook() keeps the workbook in m_book, fetchSheet() reads one
 * sheet of it into m_sheetData, loadTemporary() passes that sheet and the column map to m_import,
 * and insertIntoList() has m_import write the rows to the list named by GharardadId. The opener
 * sets GharardadId and calls prepare() first, because the list's stored type decides which columns
 * the map offers. A step started too early shows a message or returns. Steps that read the
 * workbook or load rows run under underHourglass(), which turns a lack of memory into a message.
 */
#include "suppliers/screens/frmFetchGharardadFromExcel.h"

#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/office/WorkbookReader.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdiMain.h"
#include "suppliers/PriceLists.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <new>

using namespace suppliers;
using rowkit::Prompts::MsgBoxRight;
using rowkit::Prompts::MsgBoxRtlReading;

namespace {

// Row of the map grid that holds the user's choices; row 0 above it holds the captions. The row is
// absent when there are no target columns, so code outside a loop over the columns checks Rows()
// first.
constexpr int kPickRow = 1;

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QWidget *host(QWidget *parent)
{
    // A bare widget for a viewer to fill; the minimum height keeps the layouts from squeezing it
    // flat.
    auto *w = new QWidget(parent);
    w->setMinimumHeight(80);
    return w;
}

void showError(const QString &text)
{
    mdlTemplate::MsgBox(text, rowkit::Prompts::Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

const QString kNoMemory = QStringLiteral("حافظه براي خواندن اين فايل اكسل كافي نيست");

// Runs a step of the dialog under the hourglass; a step that runs out of
// memory is stopped with a message, and the dialog stays as it was.
template<class Step>
bool underHourglass(Step step)
{
    // Qt keeps override cursors on a stack, so each path out of here pops exactly the one pushed.
    // On a lack of memory the pop comes before the message, which then shows under the normal
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        step();
    } catch (const std::bad_alloc &) {
        QApplication::restoreOverrideCursor();
        showError(kNoMemory);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

// A viewer with its grid and navigation in `grid` and `navigation`.
CXViewer *viewer(QWidget *owner, QWidget *grid, QWidget *navigation)
{
    // The navigation host may be null, as it is for the list of bad barcodes, which has no
    // navigation bar.
    CXViewer *v = mdlTemplate::NewXViewer(gMainConnection, owner);
    v->Init(grid, navigation);
    return v;
}

} // namespace

Frm_FetchGharardadFromExcel::Frm_FetchGharardadFromExcel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_FetchGharardadFromExcel"));
    setWindowTitle(QStringLiteral("دريافت مصوبه از Excel"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    CmdShowDialog = button("CmdShowDialog", QStringLiteral("انتخاب فايل اكسل ..."), this);
    CVmdFetchData = button("CVmdFetchData", QStringLiteral("فراخواني اطلاعات مربوطه از Sheet منتخب"), this);
    CmdInsertData = button("CmdInsertData", QStringLiteral("درج اطلاعات در ساختار موقت"), this);
    CmdInsertDataBase = button("CmdInsertDataBase", QStringLiteral("درج اطلاعات در ساختار واقعي"), this);
    Pbar = new QProgressBar(this);
    Pbar->setObjectName(QStringLiteral("Pbar"));
    Pbar->setVisible(false);
    Grdstructure = new rowkit::Grid(this);
    Grdstructure->setObjectName(QStringLiteral("Grdstructure"));

    QWidget *sheetsGrid = host(this), *sheetsNav = host(this), *sheetGrid = host(this), *sheetNav = host(this);
    QWidget *tempGrid = host(this), *tempNav = host(this), *errorGrid = host(this);

    auto *top = new QHBoxLayout;
    auto *files = new QVBoxLayout;
    files->addWidget(CmdShowDialog);
    files->addWidget(sheetsGrid, 1);
    files->addWidget(sheetsNav);
    files->addWidget(CVmdFetchData);
    top->addLayout(files, 1);
    auto *sheet = new QVBoxLayout;
    sheet->addWidget(sheetGrid, 1);
    sheet->addWidget(sheetNav);
    top->addLayout(sheet, 3);

    auto *mapBox = new QGroupBox(QStringLiteral("تعريف ساختار"), this);
    auto *mapLayout = new QVBoxLayout(mapBox);
    mapLayout->addWidget(Grdstructure);
    Grdstructure->setMaximumHeight(90);

    auto *bottom = new QHBoxLayout;
    auto *temp = new QVBoxLayout;
    temp->addWidget(CmdInsertData);
    temp->addWidget(tempGrid, 1);
    temp->addWidget(tempNav);
    bottom->addLayout(temp, 3);
    auto *errors = new QVBoxLayout;
    errors->addWidget(CmdInsertDataBase);
    errors->addWidget(errorGrid, 1);
    bottom->addLayout(errors, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(mapBox);
    layout->addLayout(bottom, 2);
    layout->addWidget(Pbar);

    // The viewers come after their hosts have been created and laid out, since each is given its
    // hosts at once in Init().
    dvSheetList = viewer(this, sheetsGrid, sheetsNav);
    dvSheet = viewer(this, sheetGrid, sheetNav);
    dvTempRows = viewer(this, tempGrid, tempNav);
    dvBadBarcodes = viewer(this, errorGrid, nullptr);

    connect(CmdShowDialog, &QPushButton::clicked, this, &Frm_FetchGharardadFromExcel::chooseWorkbook);
    connect(CVmdFetchData, &QPushButton::clicked, this, &Frm_FetchGharardadFromExcel::fetchSheet);
    connect(CmdInsertData, &QPushButton::clicked, this, &Frm_FetchGharardadFromExcel::loadTemporary);
    connect(CmdInsertDataBase, &QPushButton::clicked, this, &Frm_FetchGharardadFromExcel::insertIntoList);
    ClsManiFest::ChangeCtlContainer(this, true);
    resize(1000, 700);
}

Frm_FetchGharardadFromExcel::~Frm_FetchGharardadFromExcel()
{
    // This body runs before the QWidget base destroys the child widgets, so the viewers are closed
    // while the hosts they were given still exist.
    for (CXViewer *v : {dvSheetList, dvSheet, dvTempRows, dvBadBarcodes})
        if (v)
            v->Done();
}

void Frm_FetchGharardadFromExcel::prepare()
{
    // The map follows the list as stored, not the type its screen showed.
    std::optional<Key> type;
    // A list that isn't found leaves the type unset, and layoutOf() then decides the layout from
    // an empty optional.
    if (const std::optional<pricelists::StoredList> stored =
            pricelists::storedList(gMainConnection->db(), QVariant::fromValue(GharardadId)))
        type = stored->type;
    m_layout = priceimport::layoutOf(type);
    buildMap();
}

void Frm_FetchGharardadFromExcel::buildMap()
{
    const QList<priceimport::Target> targets = priceimport::targets(m_layout);
    Grdstructure->SetFixedCols(0);
    Grdstructure->SetFixedRows(1);
    Grdstructure->SetCols(int(targets.size()));
    // With no targets the grid keeps its caption row alone; otherwise it has captions plus one
    // pick row.
    Grdstructure->SetRows(targets.isEmpty() ? 1 : 2);
    Grdstructure->SetEditable(rowkit::edKeyboardMouse);
    for (int c = 0; c < targets.size(); ++c) {
        // The key identifies the column for choose() and loadTemporary(), while the caption is
        // only what the user reads. Changing a caption therefore doesn't affect the mapping.
        Grdstructure->SetColKey(c, targets.at(c).key);
        Grdstructure->SetTextMatrix(0, c, targets.at(c).caption);
    }
}

void Frm_FetchGharardadFromExcel::choose(const QString &target, const QString &sheetColumn)
{
    // An unknown target is ignored without a message. Call this after fetchSheet(), which clears
    // the pick row.
    const int c = Grdstructure->ColIndex(target);
    if (c >= 0 && Grdstructure->Rows() > kPickRow)
        Grdstructure->SetTextMatrix(kPickRow, c, sheetColumn);
}

void Frm_FetchGharardadFromExcel::chooseWorkbook()
{
    const QString filter = QStringLiteral("Excel Format (*.xls;*.xlsx)|*.xls;*.xlsx");
    // Without a main window the plain file prompt is used instead. The two take differently
    // written filters: one splits caption and patterns with a bar, the other puts the patterns in
    // brackets.
    const QString path = mdiMain::instance()
        ? mdiMain::instance()->GetFileName_MM(filter, QStringLiteral(".xls"), true, QString())
        : rowkit::Prompts::openFileName(QString(), QStringLiteral("Excel (*.xls *.xlsx)"), QString(), this);
    // An empty path means no file was chosen, and the workbook already open stays in use.
    if (path.isEmpty())
        return;
    openWorkbook(path);
}

bool Frm_FetchGharardadFromExcel::openWorkbook(const QString &path)
{
    // The file is opened in a local object and moved to m_book only on success, so a file that
    // fails to open leaves the earlier workbook and its sheet usable.
    auto book = std::make_unique<office::Workbook>();
    bool opened = false;
    if (!underHourglass([&] { opened = book->open(path); }))
        return false;
    // Reached only if the step ran to its end; a lack of memory was already reported above, so the
    // user sees one message, not two.
    if (!opened) {
        showError(book->errorText());
        return false;
    }
    m_book = std::move(book);
    // The fetched sheet came from the previous workbook. Dropping it makes loadTemporary() ask for
    // a new fetch.
    m_sheetData.reset();
    // The column name set here is the one fetchSheet() reads back from the current row; the two
    // must match.
    db::RecordSet sheets(QStringList{QStringLiteral("Table_Name")});
    for (const QString &name : m_book->sheetNames())
        sheets.appendRow({name});
    dvSheetList->SetDataSource(sheets);
    dvSheet->SetDataSource(db::RecordSet());
    dvTempRows->SetDataSource(db::RecordSet());
    return true;
}

void Frm_FetchGharardadFromExcel::fetchSheet()
{
    const QString name = dvSheetList->CurrentRecord().value(u"Table_Name").toString();
    if (!m_book || name.isEmpty()) {
        showError(QStringLiteral("برگه اي از فايل اكسل انتخاب نشده است"));
        return;
    }
    // Both results are built in locals, so a failed read leaves the grid, the map and m_sheetData
    // unchanged.
    std::unique_ptr<office::Sheet> sheet;
    db::RecordSet rows;
    const bool read = underHourglass([&] {
        sheet = std::make_unique<office::Sheet>(m_book->sheet(name));
        // This return leaves only the lambda. The error text is tested again below, once the
        // hourglass is gone, and shown there.
        if (!m_book->errorText().isEmpty())
            return;
        rows = db::RecordSet(sheet->columns);
        for (const QList<office::Cell> &r : sheet->rows) {
            // Empty cells become null values rather than empty text; all other kinds are shown by
            // their text.
            QVariantList values;
            for (const office::Cell &c : r)
                values << (c.kind == office::Cell::Empty ? QVariant() : QVariant(c.text));
            rows.appendRow(values);
        }
    });
    if (!read)
        return;
    if (!m_book->errorText().isEmpty()) {
        showError(m_book->errorText());
        return;
    }
    dvSheet->SetDataSource(rows);
    m_sheetData = std::move(sheet);
    // The choices are one string split by bars, with the blank entry first so that a pick can be
    // undone. Sheet columns Code and Price give the blank entry, then "|Code|Price".
    const QString list = priceimport::blank() + u'|' + m_sheetData->columns.join(u'|');
    // Earlier picks are cleared along with the new choices, because they may name columns this
    // sheet doesn't have.
    for (int c = 0; c < Grdstructure->Cols(); ++c) {
        Grdstructure->SetColComboList(c, list);
        if (Grdstructure->Rows() > kPickRow)
            Grdstructure->SetTextMatrix(kPickRow, c, QString());
    }
}

void Frm_FetchGharardadFromExcel::progress(int done, int total)
{
    // A QProgressBar whose range is 0 to 0 shows a busy indicator, so an empty run gets a maximum
    // of 1.
    Pbar->setMaximum(std::max(1, total));
    Pbar->setValue(done);
    // The work runs on the GUI thread, so the bar repaints only when events are processed: at 0,
    // 500, 1000 and so on, but not at 750. User input is held back, so a click can't start another
    // step in the middle of this one.
    if (done % 500 == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Frm_FetchGharardadFromExcel::loadTemporary()
{
    if (m_layout == priceimport::Layout::None)
        return;
    if (!m_sheetData) {
        showError(QStringLiteral("ابتدا اطلاعات Sheet منتخب را فراخواني نماييد"));
        return;
    }
    // Maps each target key to the trimmed name of the sheet column picked for it. When there are
    // no targets the loop doesn't run, so the missing pick row is never read.
    priceimport::ColumnMap map;
    for (int c = 0; c < Grdstructure->Cols(); ++c)
        map.insert(Grdstructure->ColKey(c), Grdstructure->TextMatrix(kPickRow, c).trimmed());
    Pbar->setVisible(true);
    QString error;
    bool loaded = false;
    const bool ran = underHourglass([&] {
        loaded = m_import.load(gMainConnection->db(), *m_sheetData, m_layout, map, error,
                               [this](int done, int total) { progress(done, total); });
    });
    Pbar->setVisible(false);
    // A false "ran" has already shown the memory message; only a load that finished and was
    // refused is reported here, with its own error text.
    if (ran && !loaded)
        showError(error + u'\n' + QStringLiteral("هيچ رديفي در ساختار موقت درج نشد"));
    // Called after a failed load too: showTemporaryRows() asks m_import whether rows are loaded
    // and empties the grid if not. The barcode list is cleared because it belongs to an earlier
    // insert.
    showTemporaryRows();
    dvBadBarcodes->SetDataSource(db::RecordSet());
}

void Frm_FetchGharardadFromExcel::showTemporaryRows()
{
    const QList<priceimport::Target> targets = priceimport::targets(m_layout);
    if (!m_import.loaded()) {
        dvTempRows->SetDataSource(db::RecordSet());
        return;
    }
    QStringList columns;
    for (const priceimport::Target &t : targets)
        columns << t.key;
    // The target keys go into the SELECT as column names, so each key must be a real column of the
    // temporary table. RowNo sets the order of the rows.
    dvTempRows->SetDataSource(gMainConnection->db().query(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY RowNo").arg(columns.join(u", "), priceimport::Import::rowsTable())));
    // The captions are written after the query is bound, since the grid is searched for the
    // query's columns; a key it doesn't find is skipped.
    rowkit::Grid *grid = dvTempRows->Grid();
    for (const priceimport::Target &t : targets) {
        const int c = grid->ColIndex(t.key);
        if (c >= 0)
            grid->SetTextMatrix(0, c, t.caption);
    }
}

void Frm_FetchGharardadFromExcel::showUnmatched()
{
    db::RecordSet rows;
    try {
        rows = gMainConnection->db().query(
            QStringLiteral("SELECT BarCode FROM %1 ORDER BY BarCode").arg(priceimport::Import::unmatchedTable()));
    } catch (const db::DbError &) {
        rows = db::RecordSet(QStringList{QStringLiteral("BarCode")}); // nothing loaded yet
    }
    dvBadBarcodes->SetDataSource(rows);
    rowkit::Grid *grid = dvBadBarcodes->Grid();
    const int c = grid->ColIndex(QStringLiteral("BarCode"));
    if (c >= 0)
        grid->SetTextMatrix(0, c, QStringLiteral("ليست باركدهاي مشكل دار"));
}

void Frm_FetchGharardadFromExcel::insertIntoList()
{
    // The second button, No, is the default, so pressing Enter without reading doesn't start the
    // insert.
    if (mdlTemplate::MsgBox(QStringLiteral("آيا براي عمل درج مطمئن هستيد ؟"),
                            rowkit::Prompts::YesNo | rowkit::Prompts::Exclamation | rowkit::Prompts::DefaultButton2
                                | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("توجه"))
        != rowkit::Prompts::IdYes)
        return;
    // The question the entry screen asks of a row with a low margin, once
    // for the rows of the sheet that have one.
    const priceimport::Import::Review review = m_import.review(gMainConnection->db());
    // Skipped when no barcode has a low margin. Any answer but Yes ends the step before a row is
    // inserted.
    if (!review.belowWarning.isEmpty()
        && mdlTemplate::MsgBox(
               QStringLiteral("باركد %1:").arg(priceimport::listText(review.belowWarning)) + u'\n' + review.question,
               rowkit::Prompts::YesNo | rowkit::Prompts::DefaultButton2 | MsgBoxRight | MsgBoxRtlReading,
               QStringLiteral("هشدار"))
            != rowkit::Prompts::IdYes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Pbar->setVisible(true);
    // The rows come from m_import, not from the grid on screen. Both questions are settled before
    // this point, so the hourglass and the bar don't cover a waiting message.
    const priceimport::Import::Result r = m_import.insert(gMainConnection->db(), GharardadId, gIdentifier,
                                                          [this](int done, int total) { progress(done, total); });
    Pbar->setVisible(false);
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        showError(r.error + u'\n' + QStringLiteral("هيچ رديفي به قرارداد اضافه نشد"));
        return;
    }
    // The unmatched barcodes are read after a successful insert and shown before the closing
    // message, so the user has them in view when it appears.
    showUnmatched();
    mdlTemplate::MsgBox(QStringLiteral("عمليات درج با موفقيت به اتمام رسيد."), MsgBoxRight | MsgBoxRtlReading);
}
