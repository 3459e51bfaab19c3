#pragma once
// The editable data view through which every screen shows and edits rows: a
// thin wrapper of the library's rowkit::CDataView (platform/rowkit/
// DataView.h, where the members, events, option bits and save path are
// described). It forwards every member unchanged and re-raises every event.
// Screens make it only through mdlTemplate::NewXDataView.
//
// The inner view is made by Initialize and dropped when it ends (Terminated);
// Done and the wrapper's destruction call the inner Done while it is held.

#include "platform/rowkit/DataView.h"

#include <QPointer>
#include <memory>

class CXViewer;

class CXDataView : public QObject {
    Q_OBJECT
public:
    // Leaves m_view null; the connection comes later, with Initialize.
    explicit CXDataView(QObject *parent = nullptr);
    // Ends the inner view before deleting it, so a screen may drop the wrapper without calling
    // Done first.
    ~CXDataView() override;

    // Binds a new inner view to the connection (called once, by the factory).
    void Initialize(rowkit::Connection *connection);
    void Done();
    // The library's own view; nullptr after it ended.
    rowkit::CDataView *DataView() const { return m_view; }

    // The detail of another view: hands that wrapper's inner view (not the
    // wrapper) to the inner Parent.
    void SetParent(CXDataView *master);
    // Lets a read-only list be the master. A bare nullptr fits both overloads and does not
    // compile; to detach the view, pass a null pointer of one of the two types.
    void SetParent(CXViewer *master);
    // Answers with the library's view, not with the wrapper that was given to SetParent, and with
    // nullptr once this view has ended.
    rowkit::CDataView *Parent() const { return m_view ? m_view->Parent() : nullptr; }

    // From here on the forwarders hold no state of their own: a getter asks the inner view anew
    // each time, so a change made directly on DataView() shows here too.
    QString InsertSPName() const { return inner()->InsertSPName(); }
    void SetInsertSPName(const QString &v) { inner()->SetInsertSPName(v); }
    QString UpdateSPName() const { return inner()->UpdateSPName(); }
    void SetUpdateSPName(const QString &v) { inner()->SetUpdateSPName(v); }
    QString DeleteSPName() const { return inner()->DeleteSPName(); }
    void SetDeleteSPName(const QString &v) { inner()->SetDeleteSPName(v); }
    QWidget *picDetails() const { return inner()->picDetails(); }
    void SetPicDetails(QWidget *w) { inner()->SetPicDetails(w); }
    void IgnoreDefaultAction() { inner()->IgnoreDefaultAction(); }
    QColor DetailsNormalColor() const { return inner()->DetailsNormalColor(); }
    void SetDetailsNormalColor(const QColor &c) { inner()->SetDetailsNormalColor(c); }
    QColor DetailsDeleteColor() const { return inner()->DetailsDeleteColor(); }
    void SetDetailsDeleteColor(const QColor &c) { inner()->SetDetailsDeleteColor(c); }
    QColor DetailsEditColor() const { return inner()->DetailsEditColor(); }
    void SetDetailsEditColor(const QColor &c) { inner()->SetDetailsEditColor(c); }
    QColor DetailsNewColor() const { return inner()->DetailsNewColor(); }
    void SetDetailsNewColor(const QColor &c) { inner()->SetDetailsNewColor(c); }
    int FetchInterval() const { return inner()->FetchInterval(); }
    void SetFetchInterval(int v) { inner()->SetFetchInterval(v); }
    bool Refreshed() const { return inner()->Refreshed(); }
    QString SqlWhere() const { return inner()->SqlWhere(); }
    void SetSqlWhere(const QString &v) { inner()->SetSqlWhere(v); }
    // The condition and its values travel apart, so a value need not be written into the SQL text
    // as it must be with SetSqlWhere.
    void SetWhere(const QString &condition, const QVariantList &params) { inner()->SetWhere(condition, params); }
    QVariantList WhereParams() const { return inner()->WhereParams(); }
    void SetFilter(const QString &condition, const QVariantList &params) { inner()->SetFilter(condition, params); }
    void ClearFilter() { inner()->ClearFilter(); }
    QString SQLOrderBy() const { return inner()->SQLOrderBy(); }
    void SetSQLOrderBy(const QString &v) { inner()->SetSQLOrderBy(v); }
    QString SQLRows() const { return inner()->SQLRows(); }
    void SetSQLRows(const QString &v) { inner()->SetSQLRows(v); }
    QString Sql() const { return inner()->Sql(); }
    QVariantList SqlParams() const { return inner()->SqlParams(); }
    rowkit::Grid *Grid() const { return inner()->Grid(); }
    rowkit::Grid *FlexGrid() const { return inner()->FlexGrid(); }
    // The reference belongs to whichever object inner() answers with at the moment of the call.
    // Fetch it again rather than keep it, since the inner view can end before the wrapper does.
    rowkit::FieldCollection &Fields() { return inner()->Fields(); }
    QString TableName() const { return inner()->TableName(); }
    void SetTableName(const QString &v) { inner()->SetTableName(v); }
    // The getter can answer without a value, but the setter takes a plain Key: through this
    // wrapper a fraction can be set or replaced, not taken away again.
    std::optional<Key> NewKeyFraction() const { return inner()->NewKeyFraction(); }
    void SetNewKeyFraction(Key fraction) { inner()->SetNewKeyFraction(fraction); }
    bool EditInGrid() const { return inner()->EditInGrid(); }
    void SetEditInGrid(bool v) { inner()->SetEditInGrid(v); }
    bool EditStarted() const { return inner()->EditStarted(); }
    // The command numbers are plain ints, passed on without a range check; the same type is used
    // by RunCommand and the CommandClick signal.
    bool CommandEnabled(int command) const { return inner()->CommandEnabled(command); }
    void SetCommandEnabled(int command, bool v) { inner()->SetCommandEnabled(command, v); }
    bool CommandVisible(int command) const { return inner()->CommandVisible(command); }
    void SetCommandVisible(int command, bool v) { inner()->SetCommandVisible(command, v); }
    int State() const { return inner()->State(); }
    int AccessRight() const { return inner()->AccessRight(); }
    void SetAccessRight(int v) { inner()->SetAccessRight(v); }
    QColor DetailBackGround() const { return inner()->DetailBackGround(); }
    void SetDetailBackGround(const QColor &c) { inner()->SetDetailBackGround(c); }
    QString SettingID() const { return inner()->SettingID(); }
    void SetSettingID(const QString &v) { inner()->SetSettingID(v); }
    // Read-only at this level: the wrapper offers no setter for it, unlike the question text in
    // SetDeleteQuestion.
    int DeleteYesNo() const { return inner()->DeleteYesNo(); }
    bool CellTextInTooltip() const { return inner()->CellTextInTooltip(); }
    void SetCellTextInTooltip(bool v) { inner()->SetCellTextInTooltip(v); }
    bool IsVirtual() const { return inner()->IsVirtual(); }
    void SetIsVirtual(bool v) { inner()->SetIsVirtual(v); }
    bool LoadPK() const { return inner()->LoadPK(); }
    void SetLoadPK(bool v) { inner()->SetLoadPK(v); }
    QString id() const { return inner()->id(); }
    QString CurrentKey() const { return inner()->CurrentKey(); }
    void SetCurrentKey(const QString &v) { inner()->SetCurrentKey(v); }
    void Init(QWidget *gridHost, QWidget *detailHost, QWidget *commandHost, QWidget *navigationHost, int options)
    {
        inner()->Init(gridHost, detailHost, commandHost, navigationHost, options);
    }
    // Both flags go to the library in the order given; a plain Refresh() sends false for both.
    void Refresh(bool flag1 = false, bool flag2 = false) { inner()->Refresh(flag1, flag2); }
    // Delete and DeleteRecord are two separate library calls, so one cannot be swapped for the
    // other here. The bool of these editing calls is the inner view's own answer, and a caller
    // that ignores it does not learn of a refusal.
    bool Delete() { return inner()->Delete(); }
    bool Edit() { return inner()->Edit(); }
    bool AddNew() { return inner()->AddNew(); }
    bool DeleteRecord() { return inner()->DeleteRecord(); }
    bool Save() { return inner()->Save(); }
    bool Abort() { return inner()->Abort(); }
    bool CanLostFocus() const { return inner()->CanLostFocus(); }
    void FetchCurRecord() { inner()->FetchCurRecord(); }
    // The answer is the text the library returns for the join; leaving out the last argument
    // passes an empty string.
    QString AddJoin(const QString &leftTable, int kind, const QString &rightTable, const QString &leftColumn,
                    const QString &rightColumn, const QString &extra = {})
    {
        return inner()->AddJoin(leftTable, kind, rightTable, leftColumn, rightColumn, extra);
    }
    // Typed as a bare QObject, so a caller that needs more than signals and properties has to cast
    // it and check the result.
    QObject *FilterCtrl() { return inner()->FilterCtrl(); }
    // Without a column the library receives an invalid QVariant, which is different from an empty
    // column name.
    int FilterRows(const QString &text, const QVariant &column = {}) { return inner()->FilterRows(text, column); }
    // The flag is accepted and not passed on.
    void PrintGrid(bool withParent = false)
    {
        // The PrintWithParent property further down is the setting that does reach the inner view.
        Q_UNUSED(withParent);
        inner()->PrintGrid();
    }
    QColor FilterBackColor() const { return inner()->FilterBackColor(); }
    void SetFilterBackColor(const QColor &c) { inner()->SetFilterBackColor(c); }
    bool Enabled() const { return inner()->Enabled(); }
    void SetEnabled(bool v) { inner()->SetEnabled(v); }
    QString FieldText(const QVariant &field, int row) const { return inner()->FieldText(field, row); }
    void SetFieldText(const QVariant &field, int row, const QString &text) { inner()->SetFieldText(field, row, text); }
    // Keeps the value as a QVariant, where FieldText gives a string. The row number is passed on
    // unchecked.
    QVariant FieldValue(const QVariant &field, int row) const { return inner()->FieldValue(field, row); }
    void SetFieldValue(const QVariant &field, int row, const QVariant &value)
    {
        inner()->SetFieldValue(field, row, value);
    }
    int DataRows() const { return inner()->DataRows(); }
    bool HasRows() const { return inner()->HasRows(); }
    QString SQLSelect() const { return inner()->SQLSelect(); }
    void SetSQLSelect(const QString &v) { inner()->SetSQLSelect(v); }
    void SetSelect(const QString &select, const QVariantList &params) { inner()->SetSelect(select, params); }
    bool BatchModifyStarted() const { return inner()->BatchModifyStarted(); }
    QString ViewName() const { return inner()->ViewName(); }
    void SetViewName(const QString &v) { inner()->SetViewName(v); }
    QObject *ReportCtrl() const { return inner()->ReportCtrl(); }
    // Takes a record set the caller already has, in contrast to SetSelect, which takes a query and
    // its parameters.
    void SetDataSource(const db::RecordSet &rows) { inner()->SetDataSource(rows); }
    // Gives no result, while BatchSave reports one; ask BatchModifyStarted afterwards if the
    // outcome matters.
    void BatchAbort() { inner()->BatchAbort(); }
    bool BatchSave() { return inner()->BatchSave(); }
    bool OnBatchRecord(int row) const { return inner()->OnBatchRecord(row); }
    bool InBatchSave() const { return inner()->InBatchSave(); }
    QString DeleteQuestion() const { return inner()->DeleteQuestion(); }
    void SetDeleteQuestion(const QString &v) { inner()->SetDeleteQuestion(v); }
    QColor BatchDeleteColor() const { return inner()->BatchDeleteColor(); }
    void SetBatchDeleteColor(const QColor &c) { inner()->SetBatchDeleteColor(c); }
    QColor BatchUpdateColor() const { return inner()->BatchUpdateColor(); }
    void SetBatchUpdateColor(const QColor &c) { inner()->SetBatchUpdateColor(c); }
    QColor BatchInsertColor() const { return inner()->BatchInsertColor(); }
    void SetBatchInsertColor(const QColor &c) { inner()->SetBatchInsertColor(c); }
    int BatchModify() const { return inner()->BatchModify(); }
    void SetBatchModify(int v) { inner()->SetBatchModify(v); }
    int GetKeyRow(const QVariant &key) const { return inner()->GetKeyRow(key); }
    void ShowFilter() { inner()->ShowFilter(); }
    bool PrintWithParent() const { return inner()->PrintWithParent(); }
    void SetPrintWithParent(bool v) { inner()->SetPrintWithParent(v); }
    int RowState(int row) const { return inner()->RowState(row); }
    QString BatchSaveQuestion() const { return inner()->BatchSaveQuestion(); }
    void SetBatchSaveQuestion(const QString &v) { inner()->SetBatchSaveQuestion(v); }
    QString BatchAbortQuestion() const { return inner()->BatchAbortQuestion(); }
    void SetBatchAbortQuestion(const QString &v) { inner()->SetBatchAbortQuestion(v); }

    // Conveniences over the inner view.
    rowkit::Record CurrentRecord() const { return inner()->CurrentRecord(); }
    int CurrentRow() const { return inner()->CurrentRow(); }
    QString KeyColumn() const { return inner()->KeyColumn(); }
    bool RunCommand(int command) { return inner()->RunCommand(command); }

signals:
    // The signals repeat the inner view's signatures exactly, because Initialize connects signal
    // to signal; a changed parameter here breaks the matching connect.
    void BindDBComponent(QWidget *component);
    void FillDetailsWithData(const rowkit::Record &record, bool fetched);
    // The messages come by reference so that a slot can add to them. The slot has to run during
    // the emit, so connect it directly and not queued.
    void GetDataValidation(const rowkit::Record &values, rowkit::ValidationMessages &messages);
    // A slot answers by writing to cancel, which works because the reference passes through both
    // signals to the inner view's own variable. With several slots, the last one to write decides.
    void CommandClick(int command, bool &cancel);
    void AfterCommandClick(int command);
    void GetGridProperties();
    void AfterSPExecute(int kind, const rowkit::WriteCommand &command);

private:
    // The inner object; after it ended, a finished stand-in (EndedInner.h).
    rowkit::CDataView *inner() const;
    // Turns null by itself if the view is destroyed from outside, so the checks on m_view hold
    // then too. It does not own in the C++ sense: the view has no QObject parent, and the
    // destructor or the Terminated handler deletes it.
    QPointer<rowkit::CDataView> m_view;
    mutable std::unique_ptr<rowkit::CDataView> m_ended;
};
