// The data view's members.

#include "platform/rowkit/DataView.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"
#include "platform/rowkit/CloseGuard.h"
#include "platform/rowkit/ScreenKeys.h"
#include "platform/rowkit/CommandStyle.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataViewPrivate.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/RowWriter.h"
#include "platform/rowkit/TableCatalog.h"
#include "platform/rowkit/Viewer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDebug>
#include <QHeaderView>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace rowkit {

namespace {

// One handler shared by every data view in the program. It is a function-local static, so it is
// built on first use and stays empty until setPrintGridHandler fills it, which is why callers test
// it before the call.
CDataView::PrintGridHandler &printHandler()
{
    static CDataView::PrintGridHandler h;
    return h;
}

// Shared by all data views in the same way; while it is empty, ShowFilter does nothing.
CDataView::FilterHandler &filterHandler()
{
    static CDataView::FilterHandler h;
    return h;
}

// Also shared by all data views. FilterCtrl asks it once per view and keeps what it returns.
CDataView::FilterControlFactory &filterFactory()
{
    static CDataView::FilterControlFactory f;
    return f;
}

} // namespace

// ================================================================== CDataView

CDataView::CDataView(Connection *connection, QObject *parent) : QObject(parent), d(new Private(this, connection)) {}

// Done() runs first, while the view's members still exist, so the master, the details and the
// listeners of Terminated are told in time. The grid may already be gone with its host widget, so
// it is tested before it is touched.
CDataView::~CDataView()
{
    Done();
    if (d->grid) {
        // These callbacks capture this view. They are cleared before the delete so that a row
        // change, an edit or Escape raised while the grid is torn down does not call back into a
        // half-destroyed view.
        d->grid->rowChangeGuard = nullptr;
        d->grid->editGuard = nullptr;
        d->grid->persistentEditor = nullptr;
        d->grid->escapePressed = nullptr;
        delete d->grid.data();
    }
}

Connection *CDataView::connection() const
{
    return d->connection;
}
bool CDataView::IsDone() const
{
    return d->done;
}

// Ends the view's work without destroying it. It acts once: a screen may call it early and the
// destructor will call it again, but Terminated is emitted a single time.
void CDataView::Done()
{
    if (d->done)
        return;
    d->done = true;
    // The link is held on both sides, so both must be undone. This view leaves its master's list,
    // and its own details lose their master but live on as independent views.
    if (d->master)
        d->master->d->details.removeAll(QPointer<CDataView>(this));
    for (const QPointer<CDataView> &dv : std::as_const(d->details)) {
        if (dv)
            dv->d->master = nullptr;
    }
    d->details.clear();
    d->master = nullptr;
    d->model->clear();
    if (d->bar) {
        d->bar->setEnabled(false);
        d->updateBar();
    }
    // Emitted last, so a listener finds the view with no master, no details and an emptied model.
    // It can also come from the destructor, so a listener must not keep the pointer.
    emit Terminated();
}

// Joins the view to the screen's widgets. Each host may be null: without gridHost there is no grid
// and the view works on the model alone, and without both bar hosts there is no command bar.
// Settings made earlier, such as EditInGrid and the tooltips, were only stored and are handed to
// the grid here.
void CDataView::Init(QWidget *gridHost, QWidget *detailHost, QWidget *commandHost, QWidget *navigationHost, int options)
{
    d->options = options;
    d->gridHost = gridHost;
    d->detailHost = detailHost;
    d->commandHost = commandHost;
    d->navigationHost = navigationHost;
    if (gridHost) {
        // Adding the grid to the host's layout makes it a child of the host, so closing the screen
        // can delete it before the view. Code elsewhere therefore tests d->grid before each use.
        auto *g = new rowkit::Grid(gridHost);
        if (QLayout *l = gridHost->layout())
            l->addWidget(g);
        else {
            auto *v = new QVBoxLayout(gridHost);
            v->setContentsMargins(0, 0, 0, 0);
            v->addWidget(g);
        }
        // A view may be drawn into a host that already shows.
        g->show();
        d->grid = g;
        g->setModel(d->model);
        g->SetEditable(d->editInGrid ? edKeyboardMouse : edNone);
        g->SetCellTextInTooltip(d->tooltips);
        // The grid asks here before it leaves a row. SetCurrentRow makes the same rowChange check,
        // so moving by mouse or by code obeys one rule.
        g->rowChangeGuard = [this](int from, int to) { return d->rowChange(from, to); };
        // The column is ignored because editing begins for the whole row, not for one cell.
        g->editGuard = [this](int row, int) { return d->beginGridEdit(row); };
        g->persistentEditor = [this](int column) { return d->gridEditor(column); };
        g->prepareEditor = [this](QWidget *editor, int column) {
            const FieldBinding *b = d->bindingOfColumn(column);
            auto *e = qobject_cast<QLineEdit *>(editor);
            // A pick cell over a value it does not write takes no typing:
            // only its "..." fills the row.
            if (b && b->writeColumn.isEmpty() && !b->joinedList && !e)
                for (QLineEdit *box : editor->findChildren<QLineEdit *>())
                    box->setReadOnly(true);
        };
        // Escape takes the same path as the abort command, but only while a row is being added or
        // edited. In browse state it does nothing here.
        g->escapePressed = [this]() {
            if (d->state == stNew || d->state == stEdit)
                RunCommand(cmdAbort);
        };
        connect(g, &rowkit::Grid::RowColChange, this, [this](int row, int) {
            // Moves made while d->moving is set are ignored, as are those after Done().
            if (d->moving || d->done)
                return;
            // The signal carries a grid row and d->current is a model row, so it is converted
            // before comparing. Going from cell to cell within one row ends at the test below and
            // does not make the row current again.
            const int r = d->grid->modelRowOf(row);
            if (row < 0 || r == d->current)
                return;
            d->setCurrent(r, true);
        });
        d->applyGridColumns();
    }
    d->panel->setHost(detailHost);
    // Closing the screen asks about a row left unsaved.
    if (QWidget *host = gridHost ? gridHost : detailHost)
        CloseGuard::watch(this, host);
    if (commandHost || navigationHost) {
        // One of the two hosts is enough to make the bar. Its clicks go through RunCommand, as
        // Escape does.
        d->bar = new CommandBar(commandHost, navigationHost, options, this);
        d->bar->clicked = [this](int command) { RunCommand(command); };
        // Its keys work wherever the focus is in the screen.
        ScreenKeys::watch(this);
    }
    d->updateBar();
    d->applyColours();
}

int CDataView::Options() const
{
    return d->options;
}
QWidget *CDataView::picDetails() const
{
    return d->detailHost;
}

void CDataView::SetPicDetails(QWidget *detailHost)
{
    d->detailHost = detailHost;
    d->panel->setHost(detailHost);
}

rowkit::Grid *CDataView::Grid() const
{
    return d->grid;
}
RowModel *CDataView::model() const
{
    return d->model;
}

QString CDataView::TableName() const
{
    return d->table;
}

// Points the view at another table and drops what belonged to the old one: fields, joins,
// condition, filter and current row. Callers must therefore set the table first and add fields,
// joins and conditions afterwards. Order, row limit, select text and procedure names are not
// touched here. Giving the same name again changes nothing.
void CDataView::SetTableName(const QString &table)
{
    if (table == d->table)
        return;
    // A row being added or edited is abandoned without a question and without saving.
    if (d->state != stBrowse)
        d->state = stBrowse;
    d->fields.Clear();
    d->joins.clear();
    d->table = table.trimmed();
    d->where.clear();
    d->whereParams.clear();
    d->filter.clear();
    d->filterParams.clear();
    d->combosBound = false;
    d->refreshed = false;
    d->current = -1;
    d->model->setTrailingLine(false);
    d->model->setLayout({}, {}, {});
    d->invalidate();
}

QString CDataView::ViewName() const
{
    return d->viewName;
}

void CDataView::SetViewName(const QString &view)
{
    d->viewName = view.trimmed();
    d->invalidate();
}

FieldCollection &CDataView::Fields()
{
    return d->fields;
}

// Adds a join and returns the alias the right table got. The same table may be joined several
// times, so callers should name its columns by the returned alias and not by the table name.
QString CDataView::AddJoin(const QString &leftTable, int kind, const QString &rightTable, const QString &leftColumn,
                           const QString &rightColumn, const QString &extra)
{
    const QString name = bare(rightTable);
    auto taken = [this](const QString &a) {
        if (same(a, bare(d->table)))
            return true;
        for (const auto &j : d->joins) {
            if (same(j.alias, a))
                return true;
        }
        return false;
    };
    // The bare name is tried first, then numbers from 2. With aKala already joined, a second join
    // gets aKala2 and a third aKala3. The view's own table counts as taken too, so joining
    // tDarkhast to itself gives tDarkhast2.
    QString alias = name;
    for (int i = 2; taken(alias); ++i)
        alias = name + QString::number(i);
    d->joins << Private::JoinRequest{leftTable, kind, rightTable, leftColumn, rightColumn, extra, alias};
    d->invalidate();
    return alias;
}

QString CDataView::SqlWhere() const
{
    return d->where;
}

void CDataView::SetSqlWhere(const QString &condition)
{
    d->where = condition;
    // Values left from an earlier SetWhere would no longer match the placeholders of the new text,
    // so they go with it.
    d->whereParams.clear();
}

// Condition and values are replaced together so that they stay in step. Nothing is queried here
// and the plan is not invalidated; Sql() shows the condition being handed to the builder when the
// text is made.
void CDataView::SetWhere(const QString &condition, const QVariantList &params)
{
    d->where = condition;
    d->whereParams = params;
}

QVariantList CDataView::WhereParams() const
{
    return d->whereParams;
}

// Kept apart from the condition of SetWhere, so ClearFilter removes what the user filtered by and
// leaves the screen's own condition in force.
void CDataView::SetFilter(const QString &condition, const QVariantList &params)
{
    d->filter = condition;
    d->filterParams = params;
}

void CDataView::ClearFilter()
{
    d->filter.clear();
    d->filterParams.clear();
}

QString CDataView::FilterCondition() const
{
    return d->filter;
}
QString CDataView::SQLOrderBy() const
{
    return d->orderBy;
}
void CDataView::SetSQLOrderBy(const QString &orderBy)
{
    d->orderBy = orderBy;
}
QString CDataView::SQLRows() const
{
    return d->rows;
}
void CDataView::SetSQLRows(const QString &rows)
{
    d->rows = rows;
}
QString CDataView::SQLSelect() const
{
    return d->select;
}

void CDataView::SetSQLSelect(const QString &select)
{
    // Passing an empty list drops the values of an earlier SetSelect.
    SetSelect(select, {});
}

void CDataView::SetSelect(const QString &select, const QVariantList &params)
{
    d->select = select;
    d->selectParams = params;
    d->invalidate();
}

QString CDataView::Sql() const
{
    // While no text is recorded in lastSql, it is composed from the present condition, filter,
    // order and row limit. Once lastSql is filled it is returned as it stands, so a later SetWhere
    // does not show in it by itself.
    if (d->lastSql.isEmpty() && d->builder) {
        d->builder->setWhere(d->where, d->whereParams);
        d->builder->setFilter(d->filter, d->filterParams);
        d->builder->setOrderBy(d->orderBy);
        d->builder->setRows(d->rows);
        return d->builder->sql();
    }
    return d->lastSql;
}

QVariantList CDataView::SqlParams() const
{
    return d->lastParams;
}
bool CDataView::LoadPK() const
{
    return d->loadPK;
}

void CDataView::SetLoadPK(bool load)
{
    d->loadPK = load;
    d->invalidate();
}

bool CDataView::IsVirtual() const
{
    return d->isVirtual;
}
void CDataView::SetIsVirtual(bool on)
{
    d->isVirtual = on;
}

QString CDataView::KeyColumn() const
{
    if (!d->planned)
        d->invalidate();
    return d->keyColumn;
}

// Makes this view a detail of the given master; null makes it independent. The old master's list
// is left first, so calling it again with the same master does not enter the view twice. A view
// cannot be its own master.
void CDataView::SetParent(CDataView *master)
{
    if (master == this)
        return;
    if (d->master)
        d->master->d->details.removeAll(QPointer<CDataView>(this));
    d->master = master;
    if (master)
        master->d->details << QPointer<CDataView>(this);
    d->invalidate();
}

void CDataView::SetParent(CViewer *master)
{
    SetParent(master ? master->view() : nullptr);
}

CDataView *CDataView::Parent() const
{
    return d->master;
}
QString CDataView::LinkColumn() const
{
    return d->linkColumn;
}

// Stored apart from the column that LinkColumn() returns, so reading back need not give the text
// set here.
void CDataView::SetLinkColumn(const QString &column)
{
    d->linkColumnOverride = column.trimmed();
    d->invalidate();
}

QString CDataView::InsertSPName() const
{
    return d->insertSP;
}
// As with the update and delete names, the text is trimmed, so a name of blanks only counts as
// empty.
void CDataView::SetInsertSPName(const QString &name)
{
    d->insertSP = name.trimmed();
}
QString CDataView::UpdateSPName() const
{
    return d->updateSP;
}
void CDataView::SetUpdateSPName(const QString &name)
{
    d->updateSP = name.trimmed();
}
QString CDataView::DeleteSPName() const
{
    return d->deleteSP;
}
void CDataView::SetDeleteSPName(const QString &name)
{
    d->deleteSP = name.trimmed();
}
std::optional<Key> CDataView::NewKeyFraction() const
{
    return d->newKeyFraction;
}
void CDataView::SetNewKeyFraction(Key fraction)
{
    // Only the fraction of the key is kept; its whole part is dropped.
    d->newKeyFraction = fraction.fraction();
}
bool CDataView::EditInGrid() const
{
    return d->editInGrid;
}

// May be called before Init: the flag is stored and Init gives it to the grid. The entry line is
// updated as well because it depends on whether rows can be typed in the grid.
void CDataView::SetEditInGrid(bool on)
{
    d->editInGrid = on;
    if (d->grid)
        d->grid->SetEditable(on ? edKeyboardMouse : edNone);
    d->updateEntryLine();
}

QString CDataView::DeleteQuestion() const
{
    return d->deleteQuestion;
}
void CDataView::SetDeleteQuestion(const QString &question)
{
    d->deleteQuestion = question;
}
int CDataView::DeleteYesNo() const
{
    return d->deleteAnswer;
}
int CDataView::AccessRight() const
{
    // A negative value means that no mask was set on this view, and it is reported as view only.
    return d->access < 0 ? accView : d->access;
}

void CDataView::SetAccessRight(int mask)
{
    // Bits outside accAll are dropped. With the mask values Connection describes (15 for
    // everything), 24 would be kept as 8, view only. After this call the stored mask is no longer
    // negative, so the fallback in AccessRight() ends.
    d->access = mask & accAll;
    d->updateBar();
    d->updateEntryLine();
}

int CDataView::EffectiveAccess() const
{
    return d->effectiveAccess();
}
bool CDataView::CommandEnabled(int command) const
{
    // The map holds only commands that were set explicitly; a command not in it counts as enabled.
    // CommandVisible follows the same rule.
    return d->commandEnabled.value(command, true);
}

void CDataView::SetCommandEnabled(int command, bool enabled)
{
    d->commandEnabled.insert(command, enabled);
    d->updateBar();
    // The grid's entry line is another way to add a row, so it has to follow the New command, both
    // here and in SetCommandVisible.
    if (command == cmdNew)
        d->updateEntryLine();
}

bool CDataView::CommandVisible(int command) const
{
    return d->commandVisible.value(command, true);
}

void CDataView::SetCommandVisible(int command, bool visible)
{
    d->commandVisible.insert(command, visible);
    d->updateBar();
    if (command == cmdNew)
        d->updateEntryLine();
}

int CDataView::State() const
{
    return d->state;
}
bool CDataView::EditStarted() const
{
    return d->state == stNew || d->state == stEdit;
}

// The name is remembered once, whatever its case, so it may be given before the column exists. If
// the column is already shown and the rows come from a raw query or a data source, its display
// changes at once.
void CDataView::SetColumnShowsName(const QString &column)
{
    if (!d->namedColumns.contains(column, Qt::CaseInsensitive))
        d->namedColumns << column;
    const int c = d->model->columnOf(column);
    if (c >= 0 && (d->rawQuery || d->dataSource))
        d->model->setDisplay(c, RowModel::ColumnDef::NumberedName);
}

// Shows a ready-made record set in place of the view's own query. The layout is set first and the
// rows after it, then the key column is found, and a row is made current last. An unfinished edit
// is dropped without a question.
void CDataView::SetDataSource(const db::RecordSet &rows)
{
    d->state = stBrowse;
    d->dataSource = true;
    QList<ValueKind> kinds;
    QList<RowModel::ColumnDef> defs;
    for (int c = 0; c < rows.columnCount(); ++c) {
        QMetaType type;
        // The type is taken from the first value that is not null. In a column holding null, null,
        // 12 the third row decides; if every value is null, the type stays invalid and valueKindOf
        // has only the name to go by.
        for (int r = 0; r < rows.rowCount() && !type.isValid(); ++r) {
            const QVariant v = rows.value(r, c);
            if (!v.isNull())
                type = v.metaType();
        }
        kinds << valueKindOf(rows.columns().at(c), type);
        RowModel::ColumnDef def;
        def.key = rows.columns().at(c);
        def.caption = def.key;
        def.slot = c;
        def.display = d->resultDisplay(def.key);
        defs << def;
    }
    d->model->setTrailingLine(false);
    d->model->setLayout(rows.columns(), kinds, defs);
    QList<QVariantList> data;
    data.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        data << rows.row(r);
    d->model->setRows(data);
    d->applied = false;
    // The fields' bindings point at columns of the former layout, so they cannot stay.
    d->bindings.clear();
    d->keySlot = -1;
    for (int c = 0; c < rows.columnCount(); ++c) {
        // The first column whose name ends in SN, in any case, becomes the key: with Tozih,
        // DarkhastSN, KalaSN it is slot 1. If there is none, keySlot stays -1, CurrentKey is empty
        // and GetKeyRow finds nothing.
        if (rows.columns().at(c).endsWith(QLatin1String("SN"), Qt::CaseInsensitive)) {
            d->keySlot = c;
            break;
        }
    }
    if (d->grid && d->grid->model() != d->model)
        d->grid->setModel(d->model);
    if (d->grid) {
        // Columns may still be hidden from the former layout, so all are shown again before the
        // screen is asked for its wishes.
        for (int c = 0; c < d->model->columnCount(); ++c)
            d->grid->setColumnHidden(c, false);
    }
    d->refreshed = true;
    // Emitted after the columns exist and before a row becomes current, so a listener can still
    // hide or arrange them.
    emit GetGridProperties();
    d->setCurrent(d->model->dataRows() > 0 ? 0 : -1, true);
}

int CDataView::DataRows() const
{
    // Rows are loaded in portions, so the model is taken to its end before counting. HasRows skips
    // this step and is the cheaper question when only emptiness matters.
    d->model->reachEnd();
    return d->model->dataRows();
}

bool CDataView::HasRows() const
{
    return d->model->dataRows() > 0;
}

int CDataView::CurrentRow() const
{
    return d->current;
}

// Moves to a model row, counted from 0. The call is ignored outside browse state, for the row
// already current and for a row that does not exist; it can also be refused by rowChange. Callers
// that need to be sure should read CurrentRow() afterwards.
void CDataView::SetCurrentRow(int modelRow)
{
    if (d->state != stBrowse || modelRow == d->current)
        return;
    // A row further down may not be loaded yet, so portions are fetched until it is there or
    // nothing is left.
    while (modelRow >= d->model->dataRows() && d->model->canFetchMore())
        d->model->fetchMore();
    if (modelRow < 0 || modelRow >= d->model->rowCount())
        return;
    if (!d->rowChange(d->current, modelRow))
        return;
    d->setCurrent(modelRow, true);
}

QString CDataView::CurrentKey() const
{
    // Empty both when there is no key column and when the current row is not a stored one, such as
    // a row still being added.
    if (d->keySlot < 0 || !d->storedRow(d->current))
        return {};
    return valueText(d->model->value(d->current, d->keySlot));
}

void CDataView::SetCurrentKey(const QString &key)
{
    const int row = GetKeyRow(key);
    // GetKeyRow counts the fixed rows. Without a grid it assumes one, so 1 is taken off again:
    // model row 4 comes back as 5 and becomes 4. A key that is not found leaves the current row as
    // it is.
    if (row >= 0)
        SetCurrentRow(d->grid ? d->grid->modelRowOf(row) : row - 1);
}

Record CDataView::CurrentRecord() const
{
    return d->recordOf(d->current);
}

// Returns the grid row of the key, or -1. With one fixed row, a match in model row 0 gives 1. Rows
// are searched from the top and further portions are loaded only while the key has not been found.
int CDataView::GetKeyRow(const QVariant &key) const
{
    if (d->keySlot < 0)
        return -1;
    const int fixed = d->grid ? d->grid->FixedRows() : 1;
    for (int r = 0;; ++r) {
        if (r >= d->model->dataRows()) {
            if (!d->model->canFetchMore())
                return -1;
            d->model->fetchMore();
            // A fetch may bring no rows even though the model said more could come; without this
            // test the next line would read past the end.
            if (r >= d->model->dataRows())
                return -1;
        }
        if (sameValue(d->model->value(r, d->keySlot), key))
            return r + fixed;
    }
}

// Hides the rows that do not contain the text and returns how many do. It works on loaded rows and
// leaves the query alone; empty text shows every row again. Without a grid it only counts.
int CDataView::FilterRows(const QString &text, const QVariant &column)
{
    // Rows loaded after the loop would never be compared and would appear unfiltered, so all are
    // fetched first.
    d->model->fetchAll();
    const QString t = text.trimmed();
    int shown = 0;
    QList<int> columns;
    if (column.isValid() && !column.isNull()) {
        if (column.metaType().id() == QMetaType::QString) {
            if (Field *f = d->fields.Item(column.toString())) {
                // The text the user sees is searched: with value column 2 and display column 3,
                // column 3 is used. The value column serves when there is no separate display.
                if (const FieldBinding *b = d->bindingOf(f))
                    columns << (b->displayColumn >= 0 ? b->displayColumn : b->valueColumn);
            } else {
                const int c = d->model->columnOf(column.toString());
                if (c >= 0)
                    columns << c;
            }
        } else if (d->grid) {
            // A number is a grid column and is translated to the model's. Without a grid it is
            // ignored.
            columns << d->grid->modelColOf(column.toInt());
        }
    }
    // No column given, or one that could not be resolved, means searching every column that is not
    // hidden.
    if (columns.isEmpty()) {
        for (int c = 0; c < d->model->columnCount(); ++c) {
            if (!d->grid || !d->grid->isColumnHidden(c))
                columns << c;
        }
    }
    for (int r = 0; r < d->model->dataRows(); ++r) {
        // Empty text counts as a match from the start, so the column loop ends at once.
        bool match = t.isEmpty();
        for (int c : columns) {
            if (match)
                break;
            match = d->model->displayText(r, c).contains(t, Qt::CaseInsensitive);
        }
        if (d->grid)
            d->grid->setRowHidden(r, !match);
        if (match)
            ++shown;
    }
    return shown;
}

QString CDataView::FieldText(const QVariant &field, int gridRow) const
{
    // Callers count the grid's fixed rows: with one of them, grid row 1 is model row 0. Without a
    // grid one is still assumed, so the same numbers work in both cases.
    const int row = gridRow - (d->grid ? d->grid->FixedRows() : 1);
    while (row >= d->model->dataRows() && d->model->canFetchMore())
        d->model->fetchMore();
    // A field of the view is tried first, then a plain column of the result. If neither is known,
    // the text is empty.
    if (Field *f = d->fieldOf(field))
        return d->fieldText(f, row);
    const int slot = d->slotOf(field);
    return slot >= 0 ? valueText(d->model->value(row, slot)) : QString();
}

void CDataView::SetFieldText(const QVariant &field, int gridRow, const QString &text)
{
    Field *f = d->fieldOf(field);
    const int row = gridRow - (d->grid ? d->grid->FixedRows() : 1);
    // Writing is allowed only through a field and only in the current row while it is being added
    // or edited. Anything else leaves a warning in the log and changes nothing, so the caller gets
    // no error back.
    if (!f || row != d->current || !EditStarted()) {
        qWarning() << "rowkit: SetFieldText outside the row being edited";
        return;
    }
    f->SetText(text);
}

QVariant CDataView::FieldValue(const QVariant &field, int gridRow) const
{
    const int row = gridRow - (d->grid ? d->grid->FixedRows() : 1);
    while (row >= d->model->dataRows() && d->model->canFetchMore())
        d->model->fetchMore();
    if (Field *f = d->fieldOf(field))
        return d->fieldValue(f, row);
    const int slot = d->slotOf(field);
    return slot >= 0 ? d->model->value(row, slot) : QVariant();
}

void CDataView::SetFieldValue(const QVariant &field, int gridRow, const QVariant &value)
{
    Field *f = d->fieldOf(field);
    const int row = gridRow - (d->grid ? d->grid->FixedRows() : 1);
    // The same rule as in SetFieldText, with the value passed on as it is instead of as text.
    if (!f || row != d->current || !EditStarted()) {
        qWarning() << "rowkit: SetFieldValue outside the row being edited";
        return;
    }
    d->setFieldValue(f, row, value, true);
}

void CDataView::IgnoreDefaultAction()
{
    d->ignoreDefault = true;
}

void CDataView::PrintGrid(bool withParent)
{
    Q_UNUSED(withParent);
    // An installed handler does the whole job. Without one the user is told that printing the list
    // is not ready yet.
    if (printHandler()) {
        printHandler()(*this);
        return;
    }
    Prompts::messageBox(QStringLiteral("چاپ فهرست هنوز آماده نشده است"),
                        Prompts::Information | Prompts::MsgBoxRtlReading, QString(),
                        d->gridHost ? d->gridHost->window() : nullptr);
}

bool CDataView::PrintWithParent() const
{
    return d->printWithParent;
}
void CDataView::SetPrintWithParent(bool on)
{
    d->printWithParent = on;
}
void CDataView::setPrintGridHandler(PrintGridHandler handler)
{
    printHandler() = std::move(handler);
}

void CDataView::ShowFilter()
{
    if (filterHandler())
        filterHandler()(*this);
}

void CDataView::setFilterHandler(FilterHandler handler)
{
    filterHandler() = std::move(handler);
}

QObject *CDataView::FilterCtrl()
{
    // Made on first request and then kept. If no factory is installed the result is null and
    // nothing is remembered, so a later call succeeds once there is one.
    if (!d->filterCtrl && filterFactory())
        d->filterCtrl = filterFactory()(*this);
    return d->filterCtrl;
}

void CDataView::setFilterControlFactory(FilterControlFactory factory)
{
    filterFactory() = std::move(factory);
}

// The name the view is known by in settings. An explicit SettingID wins; otherwise it is the
// window's object name, or its class name, with the table: window Darkhast and table tDarkhast
// give Darkhast.tDarkhast. Without a grid host it starts with DataView. Two views of one table in
// the same window get the same name, so they need SettingIDs to be told apart.
QString CDataView::id() const
{
    if (!d->settingId.isEmpty())
        return d->settingId;
    QString owner = QStringLiteral("DataView");
    if (d->gridHost) {
        const QWidget *w = d->gridHost->window();
        owner = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }
    return owner + u'.' + d->table;
}

QString CDataView::SettingID() const
{
    return d->settingId;
}
void CDataView::SetSettingID(const QString &id)
{
    d->settingId = id;
}
int CDataView::FetchInterval() const
{
    return d->fetchInterval;
}
void CDataView::SetFetchInterval(int rows)
{
    // A negative number is stored as 0.
    d->fetchInterval = std::max(0, rows);
}
bool CDataView::CellTextInTooltip() const
{
    return d->tooltips;
}

void CDataView::SetCellTextInTooltip(bool on)
{
    d->tooltips = on;
    if (d->grid)
        d->grid->SetCellTextInTooltip(on);
}

bool CDataView::Enabled() const
{
    return d->enabled;
}

void CDataView::SetEnabled(bool enabled)
{
    d->enabled = enabled;
    if (d->grid)
        d->grid->setEnabled(enabled);
    if (d->detailHost)
        d->detailHost->setEnabled(enabled);
    if (d->bar)
        d->bar->setEnabled(enabled);
    // Runs after the parts are switched so that the buttons are worked out with the new flag.
    d->updateBar();
}

QColor CDataView::DetailsNormalColor() const
{
    return d->normalColor;
}
void CDataView::SetDetailsNormalColor(const QColor &c)
{
    d->normalColor = c;
    // The normal and background colours are applied at once. The delete, edit and new colours are
    // only stored by their setters.
    d->applyColours();
}
QColor CDataView::DetailsDeleteColor() const
{
    return d->deleteColor;
}
void CDataView::SetDetailsDeleteColor(const QColor &c)
{
    d->deleteColor = c;
}
QColor CDataView::DetailsEditColor() const
{
    return d->editColor;
}
void CDataView::SetDetailsEditColor(const QColor &c)
{
    d->editColor = c;
}
QColor CDataView::DetailsNewColor() const
{
    return d->newColor;
}
void CDataView::SetDetailsNewColor(const QColor &c)
{
    d->newColor = c;
}
QColor CDataView::DetailBackGround() const
{
    return d->background;
}
void CDataView::SetDetailBackGround(const QColor &c)
{
    d->background = c;
    d->applyColours();
}
QColor CDataView::FilterBackColor() const
{
    return d->filterColor;
}
void CDataView::SetFilterBackColor(const QColor &c)
{
    d->filterColor = c;
}
int CDataView::BatchModify() const
{
    return d->batchModify;
}
void CDataView::SetBatchModify(int mode)
{
    // Only stored, like the batch questions and colours below: setting them redraws nothing and
    // does not touch a row being edited.
    d->batchModify = mode;
}
QString CDataView::BatchSaveQuestion() const
{
    return d->batchSaveQuestion;
}
void CDataView::SetBatchSaveQuestion(const QString &q)
{
    d->batchSaveQuestion = q;
}
QString CDataView::BatchAbortQuestion() const
{
    return d->batchAbortQuestion;
}
void CDataView::SetBatchAbortQuestion(const QString &q)
{
    d->batchAbortQuestion = q;
}
QColor CDataView::BatchDeleteColor() const
{
    return d->batchDeleteColor;
}
void CDataView::SetBatchDeleteColor(const QColor &c)
{
    d->batchDeleteColor = c;
}
QColor CDataView::BatchUpdateColor() const
{
    return d->batchUpdateColor;
}
void CDataView::SetBatchUpdateColor(const QColor &c)
{
    d->batchUpdateColor = c;
}
QColor CDataView::BatchInsertColor() const
{
    return d->batchInsertColor;
}
void CDataView::SetBatchInsertColor(const QColor &c)
{
    d->batchInsertColor = c;
}

} // namespace rowkit
