#pragma once
// The read-only list through which report and list screens show the rows of
// a query: a thin wrapper of the library's rowkit::CViewer (platform/rowkit/
// Viewer.h). It forwards every member unchanged and re-raises every event.
// Screens make it only through mdlTemplate::NewXViewer.

#include "platform/rowkit/Viewer.h"

#include <QPointer>

class CXViewer : public QObject {
    Q_OBJECT
public:
    explicit CXViewer(QObject *parent = nullptr);
    ~CXViewer() override;

    void Initialize(rowkit::Connection *connection);
    void Done();
    // The library's own viewer; nullptr after it ended.
    rowkit::CViewer *Viewer() const { return m_viewer; }

    // Master and detail lists: hands the other wrapper's inner viewer.
    void SetParent(CXViewer *master);
    rowkit::CViewer *Parent() const { return m_viewer ? m_viewer->Parent() : nullptr; }

    QString SQLSelect() const { return m_viewer->SQLSelect(); }
    void SetSQLSelect(const QString &v) { m_viewer->SetSQLSelect(v); }
    void SetSelect(const QString &select, const QVariantList &params) { m_viewer->SetSelect(select, params); }
    QString SqlWhere() const { return m_viewer->SqlWhere(); }
    void SetSqlWhere(const QString &v) { m_viewer->SetSqlWhere(v); }
    void SetWhere(const QString &condition, const QVariantList &params) { m_viewer->SetWhere(condition, params); }
    QString SQLOrderBy() const { return m_viewer->SQLOrderBy(); }
    void SetSQLOrderBy(const QString &v) { m_viewer->SetSQLOrderBy(v); }
    QString SQLRows() const { return m_viewer->SQLRows(); }
    void SetSQLRows(const QString &v) { m_viewer->SetSQLRows(v); }
    QString Sql() const { return m_viewer->Sql(); }
    QVariantList SqlParams() const { return m_viewer->SqlParams(); }
    rowkit::Grid *Grid() const { return m_viewer->Grid(); }
    rowkit::Grid *FlexGrid() const { return m_viewer->FlexGrid(); }
    QString ViewName() const { return m_viewer->ViewName(); }
    void SetViewName(const QString &v) { m_viewer->SetViewName(v); }
    int State() const { return m_viewer->State(); }
    int AccessRight() const { return m_viewer->AccessRight(); }
    void SetAccessRight(int v) { m_viewer->SetAccessRight(v); }
    bool CellTextInTooltip() const { return m_viewer->CellTextInTooltip(); }
    void SetCellTextInTooltip(bool v) { m_viewer->SetCellTextInTooltip(v); }
    void Init(QWidget *gridHost, QWidget *navigationHost) { m_viewer->Init(gridHost, navigationHost); }
    void Refresh() { m_viewer->Refresh(); }
    void SetDataSource(const db::RecordSet &rows) { m_viewer->SetDataSource(rows); }

    // Conveniences over the inner viewer.
    int DataRows() const { return m_viewer->DataRows(); }
    rowkit::Record CurrentRecord() const { return m_viewer->CurrentRecord(); }
    QVariant FieldValue(const QVariant &column, int row) const { return m_viewer->FieldValue(column, row); }
    QString FieldText(const QVariant &column, int row) const { return m_viewer->FieldText(column, row); }

signals:
    void CommandClick(int command, bool &cancel);
    void AfterCommandClick(int command);
    void GetGridProperties();

private:
    QPointer<rowkit::CViewer> m_viewer;
};
