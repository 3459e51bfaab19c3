#pragma once
// The read-only list through which report and list screens show the rows of
// a query: a thin wrapper of the library's rowkit::CViewer (platform/rowkit/
// Viewer.h). It forwards every member unchanged and re-raises every event.
// Screens make it only through mdlTemplate::NewXViewer.

#include "platform/rowkit/Viewer.h"

#include <QPointer>
#include <memory>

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

    QString SQLSelect() const { return inner()->SQLSelect(); }
    void SetSQLSelect(const QString &v) { inner()->SetSQLSelect(v); }
    void SetSelect(const QString &select, const QVariantList &params) { inner()->SetSelect(select, params); }
    QString SqlWhere() const { return inner()->SqlWhere(); }
    void SetSqlWhere(const QString &v) { inner()->SetSqlWhere(v); }
    void SetWhere(const QString &condition, const QVariantList &params) { inner()->SetWhere(condition, params); }
    QString SQLOrderBy() const { return inner()->SQLOrderBy(); }
    void SetSQLOrderBy(const QString &v) { inner()->SetSQLOrderBy(v); }
    QString SQLRows() const { return inner()->SQLRows(); }
    void SetSQLRows(const QString &v) { inner()->SetSQLRows(v); }
    QString Sql() const { return inner()->Sql(); }
    QVariantList SqlParams() const { return inner()->SqlParams(); }
    rowkit::Grid *Grid() const { return inner()->Grid(); }
    rowkit::Grid *FlexGrid() const { return inner()->FlexGrid(); }
    QString ViewName() const { return inner()->ViewName(); }
    void SetViewName(const QString &v) { inner()->SetViewName(v); }
    int State() const { return inner()->State(); }
    int AccessRight() const { return inner()->AccessRight(); }
    void SetAccessRight(int v) { inner()->SetAccessRight(v); }
    bool CellTextInTooltip() const { return inner()->CellTextInTooltip(); }
    void SetCellTextInTooltip(bool v) { inner()->SetCellTextInTooltip(v); }
    void Init(QWidget *gridHost, QWidget *navigationHost) { inner()->Init(gridHost, navigationHost); }
    void Refresh() { inner()->Refresh(); }
    void SetDataSource(const db::RecordSet &rows) { inner()->SetDataSource(rows); }
    void SetColumnShowsName(const QString &column) { inner()->SetColumnShowsName(column); }

    // Conveniences over the inner viewer.
    int DataRows() const { return inner()->DataRows(); }
    bool HasRows() const { return inner()->HasRows(); }
    rowkit::Record CurrentRecord() const { return inner()->CurrentRecord(); }
    QVariant FieldValue(const QVariant &column, int row) const { return inner()->FieldValue(column, row); }
    QString FieldText(const QVariant &column, int row) const { return inner()->FieldText(column, row); }

signals:
    void CommandClick(int command, bool &cancel);
    void AfterCommandClick(int command);
    void GetGridProperties();

private:
    // The inner object; after it ended, a finished stand-in (EndedInner.h).
    rowkit::CViewer *inner() const;
    QPointer<rowkit::CViewer> m_viewer;
    mutable std::unique_ptr<rowkit::CViewer> m_ended;
};
