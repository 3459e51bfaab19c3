#pragma once
// The editable data view: a grid, an optional detail panel, a command bar and
// a navigation bar over the rows of one table (or a view of it), drawn into
// hosts the screen provides. A screen builds it in this order: Init,
// TableName, AddJoin per joined lookup, settings (EditInGrid, procedure
// names, SQLOrderBy, SQLRows), AccessRight, Fields().Add per column, Parent,
// SqlWhere, Refresh; and calls Done when it closes.
//
// Query. The view selects its fields from TableName (or from ViewName, which
// is then given TableName as its alias, so conditions written with the table
// name keep working), LEFT JOINs one alias per lookup reference (see
// SelectBuilder.h for the naming rule), and appends: SqlWhere (program text)
// or SetWhere (text with '?' marks and bound values; anything a user typed or
// chose goes this way), the master link of a detail view, the saved filter
// (SetFilter), SQLOrderBy and SQLRows ("Top 15" = the first 15 rows).
// Rows load incrementally: the first screenful at once, the rest as the user
// scrolls or when the screen reads Rows/FieldValue/GetKeyRow/FilterRows.
//
// Events (signals, delivered synchronously in this order around a command):
//   CommandClick(command, cancel)   before the command; cancel stops it (a
//                                   cancelled save keeps the row in edit);
//                                   IgnoreDefaultAction skips the view's own
//                                   action (the print of command 8)
//   [Save only] GetDataValidation(values, messages), then the view's checks
//                                   of AllowNulls, MinValue and MaxValue
//   AfterSPExecute(kind, command)   after the row was written (Save, Delete)
//   AfterCommandClick(command)      after the command; State still shows the
//                                   state in which it ran (1 after saving a
//                                   new row, 2 after an edit, 3 after a
//                                   delete) and a new row's key is already
//                                   the one the database completed
//   FillDetailsWithData(record, fetched)
//                                   whenever a row becomes current: after a
//                                   load, a move, New (fetched false), and
//                                   after Save/Abort/Delete (with State 0)
//   BindDBComponent(component)      before the view fills a combo's list;
//                                   IgnoreDefaultAction leaves it to the screen
//   GetGridProperties()             after every load, before the current
//                                   row's FillDetailsWithData
//
// New: CommandClick(0) -> State 1, a new row with the fields' default values
// (a detail's link column takes the master's key) -> FillDetailsWithData
// (fetched false) -> AfterCommandClick(0).
// Edit: CommandClick(1) with State 0 -> State 2 -> AfterCommandClick(1).
// Delete: CommandClick(2) with State 0 -> State 3 -> DeleteQuestion (by
// default "آيا از حذف اين رديف اطمينان داريد؟"; an empty text asks nothing;
// "No" goes back to State 0 and ends the command) -> the row is deleted ->
// AfterSPExecute -> AfterCommandClick(2) -> State 0 -> FillDetailsWithData.
// DeleteRecord deletes without the question.
// Save: CommandClick(4) -> GetDataValidation -> checks -> one transaction:
// insert (new key completed from the key field's DefaultValue fraction by
// db::Keys, an empty key from NewKeyFraction, or by InsertSPName, whose
// output named like the key column gives the key), update (changed columns
// only, or UpdateSPName) -> the row is read again -> AfterSPExecute ->
// AfterCommandClick(4) -> State 0 -> FillDetailsWithData (fetched true). A
// failure shows the database's message and keeps the row in edit.
// IgnoreDefaultAction in CommandClick(4) means the screen wrote the row
// itself: the view ends the edit and reads the row again.
// What the user types into a control is taken into the row at once;
// controls are read only while a row is entered or edited (a made control
// with "<Disabled>", LockInsert/LockUpdate and read-only fields stay locked).
// Abort: CommandClick(5) -> the row is put back (a new row removed) ->
// AfterCommandClick(5) -> State 0 -> FillDetailsWithData.
// Refresh (command 3, from the button): CommandClick(3) -> load ->
// AfterCommandClick(3). Refresh() called by the screen raises no command
// events. Print (8): CommandClick(8) -> PrintGrid unless ignored ->
// AfterCommandClick(8).
//
// Procedures (InsertSPName, UpdateSPName, DeleteSPName) are called with the
// row's column values as named parameters (those the procedure declares); on
// insert the key parameter carries the key's fraction.
//
// Access: a command the effective mask (AccessRight AND the connection's
// AccessRight; 8 when AccessRight was never set) forbids is not drawn and
// is refused when called (AddNew/Edit/Delete/Save return false).
//
// Editing in the grid (EditInGrid): the grid ends with one empty entry line.
// Typing into it starts New, typing into a row starts Edit, moving to another
// row saves, Escape aborts.
//
// Master and detail: SetParent(master) makes this view list the rows whose
// link column equals the master's current key. The link column is the one
// this view's AddJoin ties to the master's table, else the master's key
// column with "ID" in place of "SN". A detail follows its master's current
// row (also while the master is being edited: a new master row shows no
// details) and is never refreshed by itself before its master loads.

#include "db/Key.h"
#include "db/RecordSet.h"
#include "platform/rowkit/Commands.h"
#include "platform/rowkit/Fields.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Record.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace rowkit {

class Connection;
class CViewer;
class RowModel;

class CDataView : public QObject {
    Q_OBJECT
public:
    explicit CDataView(Connection *connection, QObject *parent = nullptr);
    ~CDataView() override;

    Connection *connection() const;
    // Ends the view's work: the master link, the open query and the bars go;
    // later calls do nothing. Raises Terminated.
    void Done();
    bool IsDone() const;

    // ---- drawing ----
    // Draws the grid into `gridHost`, the detail panel into `detailHost`, the
    // command bar into `commandHost` and the navigation bar into
    // `navigationHost`; the last three may be null. Options: Commands.h.
    void Init(QWidget *gridHost, QWidget *detailHost, QWidget *commandHost, QWidget *navigationHost, int options);
    int Options() const;
    QWidget *picDetails() const;
    void SetPicDetails(QWidget *detailHost);
    rowkit::Grid *Grid() const;
    rowkit::Grid *FlexGrid() const { return Grid(); }
    RowModel *model() const;

    // ---- what the view reads ----
    QString TableName() const;
    // Setting another table clears the fields, the joins, the loaded rows and
    // the where text.
    void SetTableName(const QString &table);
    QString ViewName() const;
    void SetViewName(const QString &view);
    FieldCollection &Fields();
    // Adds a join; returns the alias of the joined table (its name, or the
    // name followed by 2, 3... when already used). Kinds: 1 LEFT, 2 RIGHT,
    // 3 INNER. `extra` (program text) is added to the join condition with AND.
    QString AddJoin(const QString &leftTable, int kind, const QString &rightTable, const QString &leftColumn,
                    const QString &rightColumn, const QString &extra = {});
    QString SqlWhere() const;
    void SetSqlWhere(const QString &condition);
    // The condition with '?' marks and its values.
    void SetWhere(const QString &condition, const QVariantList &params);
    QVariantList WhereParams() const;
    // The saved filter's condition, ANDed to the where text (bound values).
    void SetFilter(const QString &condition, const QVariantList &params);
    void ClearFilter();
    QString FilterCondition() const;
    QString SQLOrderBy() const;
    void SetSQLOrderBy(const QString &orderBy);
    QString SQLRows() const;
    void SetSQLRows(const QString &rows);
    // Extra select items ("A, B"), or a whole SELECT whose rows the view
    // reads in place of its table (the SELECT is then given TableName as
    // alias).
    QString SQLSelect() const;
    void SetSQLSelect(const QString &select);
    void SetSelect(const QString &select, const QVariantList &params);
    // The query the view runs (with '?' marks) and its values.
    QString Sql() const;
    QVariantList SqlParams() const;
    bool LoadPK() const;
    void SetLoadPK(bool load);
    bool IsVirtual() const;
    void SetIsVirtual(bool on);
    // The key column of TableName (its primary key, else the first field
    // ending in SN); empty when none.
    QString KeyColumn() const;

    // ---- master and detail ----
    void SetParent(CDataView *master);
    void SetParent(CViewer *master);
    CDataView *Parent() const;
    QString LinkColumn() const;
    void SetLinkColumn(const QString &column); // overrides the rule above

    // ---- writing ----
    QString InsertSPName() const;
    void SetInsertSPName(const QString &name);
    QString UpdateSPName() const;
    void SetUpdateSPName(const QString &name);
    QString DeleteSPName() const;
    void SetDeleteSPName(const QString &name);
    // A table whose key has no default (no key is proposed to the user): a
    // new row whose key is left empty takes the next key of this fraction.
    // Unset, an empty key is written as it is.
    std::optional<Key> NewKeyFraction() const;
    void SetNewKeyFraction(Key fraction);
    bool EditInGrid() const;
    void SetEditInGrid(bool on);
    QString DeleteQuestion() const;
    void SetDeleteQuestion(const QString &question);
    int DeleteYesNo() const; // the answer to the last delete question (6 Yes, 7 No)

    // ---- access and commands ----
    int AccessRight() const;
    void SetAccessRight(int mask);
    int EffectiveAccess() const;
    bool CommandEnabled(int command) const;
    void SetCommandEnabled(int command, bool enabled);
    bool CommandVisible(int command) const;
    void SetCommandVisible(int command, bool visible);
    // Whether the view would run the command now (mask, state, current row).
    bool CommandAllowed(int command) const;
    int State() const;
    bool EditStarted() const;
    // Runs a command as its button does, with its events.
    bool RunCommand(int command);

    // ---- rows ----
    // Loads the rows with the current settings; the flags are accepted and
    // not used.
    void Refresh(bool flag1 = false, bool flag2 = false);
    bool Refreshed() const;
    bool AddNew();
    bool Edit();
    bool Delete();
    bool DeleteRecord();
    bool Save();
    bool Abort();
    // False while a row is being entered or edited.
    bool CanLostFocus() const;
    // Whether this view or one of its details holds a row being entered or
    // edited.
    bool HasUnsavedEdits() const;
    // Asks the user what becomes of such rows: "Yes" saves them, "No"
    // discards them, "Cancel" keeps them; true when none is left.
    bool SettleEdits();
    // Reads the current row again from the database into grid and panel.
    void FetchCurRecord();
    // Shows the rows of a record set instead of the view's own query (read
    // only; the view keeps its own copy).
    void SetDataSource(const db::RecordSet &rows);
    // A column of a list whose columns come from its result (a query, a
    // record set) that holds "<number>_<name>" texts: it shows the names,
    // as a field does with Field::SetShowsName. Kept for every later load.
    void SetColumnShowsName(const QString &column);
    // Every row of the list: a long list is read (or counted) to its end.
    int DataRows() const;
    // Whether the list has a row, from the rows already loaded: the first
    // batch holds one whenever the list has any, so nothing more is read.
    bool HasRows() const;
    int CurrentRow() const;           // model row; -1 when none
    void SetCurrentRow(int modelRow); // moves as the navigation does
    QString CurrentKey() const;
    void SetCurrentKey(const QString &key);
    Record CurrentRecord() const;
    // The grid row holding that key; -1 when none.
    int GetKeyRow(const QVariant &key) const;
    // Shows only the rows whose text contains `text` (in `column`, a field
    // name or grid column index, or in any column); "" shows all. Returns the
    // number of rows shown.
    int FilterRows(const QString &text, const QVariant &column = {});
    // Shown text and stored value of a field in a grid row.
    QString FieldText(const QVariant &field, int gridRow) const;
    void SetFieldText(const QVariant &field, int gridRow, const QString &text);
    QVariant FieldValue(const QVariant &field, int gridRow) const;
    void SetFieldValue(const QVariant &field, int gridRow, const QVariant &value);

    // ---- event helpers ----
    void IgnoreDefaultAction();

    // ---- print and filter ----
    // Prints the grid through the installed handler; the flag is accepted
    // and not used. Without a handler the user is told printing is not
    // available yet.
    void PrintGrid(bool withParent = false);
    bool PrintWithParent() const;
    void SetPrintWithParent(bool on);
    using PrintGridHandler = std::function<void(CDataView &view)>;
    static void setPrintGridHandler(PrintGridHandler handler);
    // The saved-filter form: ShowFilter (and the Filter button) hands the
    // view to the installed handler.
    void ShowFilter();
    using FilterHandler = std::function<void(CDataView &view)>;
    static void setFilterHandler(FilterHandler handler);
    // The filter controller of the view, made by the installed factory on
    // first use; nullptr when none is installed.
    QObject *FilterCtrl();
    using FilterControlFactory = std::function<QObject *(CDataView &view)>;
    static void setFilterControlFactory(FilterControlFactory factory);
    QObject *ReportCtrl() const { return nullptr; }

    // ---- identity and look ----
    // Saved filters are kept under it: SettingID when set, else the object
    // name (or class name) of the screen holding the grid, a dot and TableName.
    QString id() const;
    QString SettingID() const;
    void SetSettingID(const QString &id);
    int FetchInterval() const; // rows per incremental load (0: a screenful)
    void SetFetchInterval(int rows);
    bool CellTextInTooltip() const;
    void SetCellTextInTooltip(bool on);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    QColor DetailsNormalColor() const;
    void SetDetailsNormalColor(const QColor &c);
    QColor DetailsDeleteColor() const;
    void SetDetailsDeleteColor(const QColor &c);
    QColor DetailsEditColor() const;
    void SetDetailsEditColor(const QColor &c);
    QColor DetailsNewColor() const;
    void SetDetailsNewColor(const QColor &c);
    QColor DetailBackGround() const;
    void SetDetailBackGround(const QColor &c);
    QColor FilterBackColor() const;
    void SetFilterBackColor(const QColor &c);

    // ---- batch editing (kept thin: no screen uses it) ----
    int BatchModify() const;
    void SetBatchModify(int mode);
    bool BatchModifyStarted() const { return false; }
    bool InBatchSave() const { return false; }
    bool OnBatchRecord(int row) const
    {
        Q_UNUSED(row);
        return false;
    }
    int RowState(int row) const
    {
        Q_UNUSED(row);
        return 0;
    }
    void BatchAbort() {}
    bool BatchSave() { return true; }
    QString BatchSaveQuestion() const;
    void SetBatchSaveQuestion(const QString &q);
    QString BatchAbortQuestion() const;
    void SetBatchAbortQuestion(const QString &q);
    QColor BatchDeleteColor() const;
    void SetBatchDeleteColor(const QColor &c);
    QColor BatchUpdateColor() const;
    void SetBatchUpdateColor(const QColor &c);
    QColor BatchInsertColor() const;
    void SetBatchInsertColor(const QColor &c);

    // ---- for the library's own parts (fields, viewer) ----
    struct Private;
    Private *d_func() const { return d.get(); }

signals:
    void BindDBComponent(QWidget *component);
    void FillDetailsWithData(const rowkit::Record &record, bool fetched);
    void GetDataValidation(const rowkit::Record &values, rowkit::ValidationMessages &messages);
    void CommandClick(int command, bool &cancel);
    void AfterCommandClick(int command);
    void GetGridProperties();
    void AfterSPExecute(int kind, const rowkit::WriteCommand &command);
    void Terminated();

private:
    bool simpleCommand(int command, const std::function<void()> &action);
    std::unique_ptr<Private> d;
};

} // namespace rowkit
