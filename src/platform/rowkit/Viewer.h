#pragma once
// The read-only viewer: a grid and a navigation bar over a query. A screen
// makes it, calls Init, gives SQLSelect (or ViewName, with SqlWhere and
// SQLOrderBy where used) and Refresh; GetGridProperties follows every load.
//
// Query: a whole SELECT in SQLSelect runs as written when there is no where
// text, order or row limit; otherwise it is read as a sub-query, so the where
// text and the order refer to its output columns by name:
//   SELECT * FROM (<SQLSelect>) q WHERE <where> ORDER BY <order> LIMIT n
// A select list in SQLSelect (no SELECT word) is read from ViewName. Grid
// columns are the query's columns in order, keyed by their names as the
// SELECT writes them; a column ending in SN is hidden.
//
// The navigation bar carries First, Prev, Next and Last; each raises
// CommandClick (cancel stops it) and AfterCommandClick.
//
// Master and detail lists: SetParent(master) lists the rows whose link
// column (the master's key column, the first ending in SN, with ID in place
// of SN) equals the master's current key.

#include "db/RecordSet.h"
#include "platform/rowkit/Commands.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Record.h"

#include <QObject>
#include <QVariantList>
#include <memory>

namespace rowkit {

class CDataView;
class Connection;

class CViewer : public QObject {
    Q_OBJECT
public:
    explicit CViewer(Connection *connection, QObject *parent = nullptr);
    ~CViewer() override;

    Connection *connection() const;
    void Done();
    bool IsDone() const;

    // Draws the grid into `gridHost` and the navigation bar into
    // `navigationHost` (may be null).
    void Init(QWidget *gridHost, QWidget *navigationHost);

    QString SQLSelect() const;
    void SetSQLSelect(const QString &select);
    void SetSelect(const QString &select, const QVariantList &params);
    QString SqlWhere() const;
    void SetSqlWhere(const QString &condition);
    void SetWhere(const QString &condition, const QVariantList &params);
    QString SQLOrderBy() const;
    void SetSQLOrderBy(const QString &orderBy);
    QString SQLRows() const;
    void SetSQLRows(const QString &rows);
    QString ViewName() const;
    void SetViewName(const QString &view);
    // The query last run (with '?' marks) and its values.
    QString Sql() const;
    QVariantList SqlParams() const;

    rowkit::Grid *Grid() const;
    rowkit::Grid *FlexGrid() const { return Grid(); }
    int State() const;
    int AccessRight() const;
    void SetAccessRight(int mask);
    bool CellTextInTooltip() const;
    void SetCellTextInTooltip(bool on);

    void Refresh();
    // Shows the rows of a record set (the viewer keeps its own copy, so the
    // set may be dropped right after).
    void SetDataSource(const db::RecordSet &rows);
    // A column holding "<number>_<name>" texts shows the names
    // (CDataView::SetColumnShowsName).
    void SetColumnShowsName(const QString &column);
    int DataRows() const;
    bool HasRows() const; // as CDataView::HasRows: reads no further
    Record CurrentRecord() const;
    QVariant FieldValue(const QVariant &column, int gridRow) const;
    QString FieldText(const QVariant &column, int gridRow) const;

    void SetParent(CViewer *master);
    CViewer *Parent() const;

    // The data view doing the work (read only, mask 8).
    CDataView *view() const;

signals:
    void CommandClick(int command, bool &cancel);
    void AfterCommandClick(int command);
    void GetGridProperties();
    void Terminated();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rowkit
