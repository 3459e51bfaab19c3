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

class CXViewer;

class CXDataView : public QObject {
    Q_OBJECT
public:
    explicit CXDataView(QObject *parent = nullptr);
    ~CXDataView() override;

    // Binds a new inner view to the connection (called once, by the factory).
    void Initialize(rowkit::Connection *connection);
    void Done();
    // The library's own view; nullptr after it ended.
    rowkit::CDataView *DataView() const { return m_view; }

    // The detail of another view: hands that wrapper's inner view (not the
    // wrapper) to the inner Parent.
    void SetParent(CXDataView *master);
    void SetParent(CXViewer *master);
    rowkit::CDataView *Parent() const { return m_view ? m_view->Parent() : nullptr; }

    QString InsertSPName() const { return m_view->InsertSPName(); }
    void SetInsertSPName(const QString &v) { m_view->SetInsertSPName(v); }
    QString UpdateSPName() const { return m_view->UpdateSPName(); }
    void SetUpdateSPName(const QString &v) { m_view->SetUpdateSPName(v); }
    QString DeleteSPName() const { return m_view->DeleteSPName(); }
    void SetDeleteSPName(const QString &v) { m_view->SetDeleteSPName(v); }
    QWidget *picDetails() const { return m_view->picDetails(); }
    void SetPicDetails(QWidget *w) { m_view->SetPicDetails(w); }
    void IgnoreDefaultAction() { m_view->IgnoreDefaultAction(); }
    QColor DetailsNormalColor() const { return m_view->DetailsNormalColor(); }
    void SetDetailsNormalColor(const QColor &c) { m_view->SetDetailsNormalColor(c); }
    QColor DetailsDeleteColor() const { return m_view->DetailsDeleteColor(); }
    void SetDetailsDeleteColor(const QColor &c) { m_view->SetDetailsDeleteColor(c); }
    QColor DetailsEditColor() const { return m_view->DetailsEditColor(); }
    void SetDetailsEditColor(const QColor &c) { m_view->SetDetailsEditColor(c); }
    QColor DetailsNewColor() const { return m_view->DetailsNewColor(); }
    void SetDetailsNewColor(const QColor &c) { m_view->SetDetailsNewColor(c); }
    int FetchInterval() const { return m_view->FetchInterval(); }
    void SetFetchInterval(int v) { m_view->SetFetchInterval(v); }
    bool Refreshed() const { return m_view->Refreshed(); }
    QString SqlWhere() const { return m_view->SqlWhere(); }
    void SetSqlWhere(const QString &v) { m_view->SetSqlWhere(v); }
    void SetWhere(const QString &condition, const QVariantList &params) { m_view->SetWhere(condition, params); }
    QVariantList WhereParams() const { return m_view->WhereParams(); }
    void SetFilter(const QString &condition, const QVariantList &params) { m_view->SetFilter(condition, params); }
    void ClearFilter() { m_view->ClearFilter(); }
    QString SQLOrderBy() const { return m_view->SQLOrderBy(); }
    void SetSQLOrderBy(const QString &v) { m_view->SetSQLOrderBy(v); }
    QString SQLRows() const { return m_view->SQLRows(); }
    void SetSQLRows(const QString &v) { m_view->SetSQLRows(v); }
    QString Sql() const { return m_view->Sql(); }
    QVariantList SqlParams() const { return m_view->SqlParams(); }
    rowkit::Grid *Grid() const { return m_view->Grid(); }
    rowkit::Grid *FlexGrid() const { return m_view->FlexGrid(); }
    rowkit::FieldCollection &Fields() { return m_view->Fields(); }
    QString TableName() const { return m_view->TableName(); }
    void SetTableName(const QString &v) { m_view->SetTableName(v); }
    std::optional<Key> NewKeyFraction() const { return m_view->NewKeyFraction(); }
    void SetNewKeyFraction(Key fraction) { m_view->SetNewKeyFraction(fraction); }
    bool EditInGrid() const { return m_view->EditInGrid(); }
    void SetEditInGrid(bool v) { m_view->SetEditInGrid(v); }
    bool EditStarted() const { return m_view->EditStarted(); }
    bool CommandEnabled(int command) const { return m_view->CommandEnabled(command); }
    void SetCommandEnabled(int command, bool v) { m_view->SetCommandEnabled(command, v); }
    bool CommandVisible(int command) const { return m_view->CommandVisible(command); }
    void SetCommandVisible(int command, bool v) { m_view->SetCommandVisible(command, v); }
    int State() const { return m_view->State(); }
    int AccessRight() const { return m_view->AccessRight(); }
    void SetAccessRight(int v) { m_view->SetAccessRight(v); }
    QColor DetailBackGround() const { return m_view->DetailBackGround(); }
    void SetDetailBackGround(const QColor &c) { m_view->SetDetailBackGround(c); }
    QString SettingID() const { return m_view->SettingID(); }
    void SetSettingID(const QString &v) { m_view->SetSettingID(v); }
    int DeleteYesNo() const { return m_view->DeleteYesNo(); }
    bool CellTextInTooltip() const { return m_view->CellTextInTooltip(); }
    void SetCellTextInTooltip(bool v) { m_view->SetCellTextInTooltip(v); }
    bool IsVirtual() const { return m_view->IsVirtual(); }
    void SetIsVirtual(bool v) { m_view->SetIsVirtual(v); }
    bool LoadPK() const { return m_view->LoadPK(); }
    void SetLoadPK(bool v) { m_view->SetLoadPK(v); }
    QString id() const { return m_view->id(); }
    QString CurrentKey() const { return m_view->CurrentKey(); }
    void SetCurrentKey(const QString &v) { m_view->SetCurrentKey(v); }
    void Init(QWidget *gridHost, QWidget *detailHost, QWidget *commandHost, QWidget *navigationHost, int options)
    {
        m_view->Init(gridHost, detailHost, commandHost, navigationHost, options);
    }
    void Refresh(bool flag1 = false, bool flag2 = false) { m_view->Refresh(flag1, flag2); }
    bool Delete() { return m_view->Delete(); }
    bool Edit() { return m_view->Edit(); }
    bool AddNew() { return m_view->AddNew(); }
    bool DeleteRecord() { return m_view->DeleteRecord(); }
    bool Save() { return m_view->Save(); }
    bool Abort() { return m_view->Abort(); }
    bool CanLostFocus() const { return m_view->CanLostFocus(); }
    void FetchCurRecord() { m_view->FetchCurRecord(); }
    QString AddJoin(const QString &leftTable, int kind, const QString &rightTable, const QString &leftColumn,
                    const QString &rightColumn, const QString &extra = {})
    {
        return m_view->AddJoin(leftTable, kind, rightTable, leftColumn, rightColumn, extra);
    }
    QObject *FilterCtrl() { return m_view->FilterCtrl(); }
    int FilterRows(const QString &text, const QVariant &column = {}) { return m_view->FilterRows(text, column); }
    // The flag is accepted and not passed on.
    void PrintGrid(bool withParent = false) { Q_UNUSED(withParent); m_view->PrintGrid(); }
    QColor FilterBackColor() const { return m_view->FilterBackColor(); }
    void SetFilterBackColor(const QColor &c) { m_view->SetFilterBackColor(c); }
    bool Enabled() const { return m_view->Enabled(); }
    void SetEnabled(bool v) { m_view->SetEnabled(v); }
    QString FieldText(const QVariant &field, int row) const { return m_view->FieldText(field, row); }
    void SetFieldText(const QVariant &field, int row, const QString &text) { m_view->SetFieldText(field, row, text); }
    QVariant FieldValue(const QVariant &field, int row) const { return m_view->FieldValue(field, row); }
    void SetFieldValue(const QVariant &field, int row, const QVariant &value) { m_view->SetFieldValue(field, row, value); }
    int DataRows() const { return m_view->DataRows(); }
    QString SQLSelect() const { return m_view->SQLSelect(); }
    void SetSQLSelect(const QString &v) { m_view->SetSQLSelect(v); }
    void SetSelect(const QString &select, const QVariantList &params) { m_view->SetSelect(select, params); }
    bool BatchModifyStarted() const { return m_view->BatchModifyStarted(); }
    QString ViewName() const { return m_view->ViewName(); }
    void SetViewName(const QString &v) { m_view->SetViewName(v); }
    QObject *ReportCtrl() const { return m_view->ReportCtrl(); }
    void SetDataSource(const db::RecordSet &rows) { m_view->SetDataSource(rows); }
    void BatchAbort() { m_view->BatchAbort(); }
    bool BatchSave() { return m_view->BatchSave(); }
    bool OnBatchRecord(int row) const { return m_view->OnBatchRecord(row); }
    bool InBatchSave() const { return m_view->InBatchSave(); }
    QString DeleteQuestion() const { return m_view->DeleteQuestion(); }
    void SetDeleteQuestion(const QString &v) { m_view->SetDeleteQuestion(v); }
    QColor BatchDeleteColor() const { return m_view->BatchDeleteColor(); }
    void SetBatchDeleteColor(const QColor &c) { m_view->SetBatchDeleteColor(c); }
    QColor BatchUpdateColor() const { return m_view->BatchUpdateColor(); }
    void SetBatchUpdateColor(const QColor &c) { m_view->SetBatchUpdateColor(c); }
    QColor BatchInsertColor() const { return m_view->BatchInsertColor(); }
    void SetBatchInsertColor(const QColor &c) { m_view->SetBatchInsertColor(c); }
    int BatchModify() const { return m_view->BatchModify(); }
    void SetBatchModify(int v) { m_view->SetBatchModify(v); }
    int GetKeyRow(const QVariant &key) const { return m_view->GetKeyRow(key); }
    void ShowFilter() { m_view->ShowFilter(); }
    bool PrintWithParent() const { return m_view->PrintWithParent(); }
    void SetPrintWithParent(bool v) { m_view->SetPrintWithParent(v); }
    int RowState(int row) const { return m_view->RowState(row); }
    QString BatchSaveQuestion() const { return m_view->BatchSaveQuestion(); }
    void SetBatchSaveQuestion(const QString &v) { m_view->SetBatchSaveQuestion(v); }
    QString BatchAbortQuestion() const { return m_view->BatchAbortQuestion(); }
    void SetBatchAbortQuestion(const QString &v) { m_view->SetBatchAbortQuestion(v); }

    // Conveniences over the inner view.
    rowkit::Record CurrentRecord() const { return m_view->CurrentRecord(); }
    int CurrentRow() const { return m_view->CurrentRow(); }
    QString KeyColumn() const { return m_view->KeyColumn(); }
    bool RunCommand(int command) { return m_view->RunCommand(command); }

signals:
    void BindDBComponent(QWidget *component);
    void FillDetailsWithData(const rowkit::Record &record, bool fetched);
    void GetDataValidation(const rowkit::Record &values, rowkit::ValidationMessages &messages);
    void CommandClick(int command, bool &cancel);
    void AfterCommandClick(int command);
    void GetGridProperties();
    void AfterSPExecute(int kind, const rowkit::WriteCommand &command);

private:
    QPointer<rowkit::CDataView> m_view;
};
