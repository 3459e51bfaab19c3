/*
 * Shows the rows of a SELECT or a named view through an inner CDataView. The setters for the
 * query's parts only store them; Private::query puts them together when the inner view calls its
 * rawQuery hook, adding the link to a master viewer. Most other methods pass straight to the inner
 * view. Done ends the viewer once, at the latest from the destructor.
 */
#include "platform/rowkit/Viewer.h"

#include "db/DbError.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/DataViewPrivate.h"

#include <QRegularExpression>

namespace rowkit {

struct CViewer::Private {
    CDataView *view = nullptr;
    QPointer<CViewer> master;
    QString select, where, orderBy, rows, viewName;
    QVariantList selectParams, whereParams;
    bool done = false;

    std::pair<QString, QVariantList> query(const QString &linkColumn, const QVariant &linkValue, bool noRows) const
    {
        // The word boundary matters: a column list such as "SelectedID, Name" is not taken for a
        // whole query.
        static const QRegularExpression whole(QStringLiteral("^\\s*(select|with)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        const bool isWhole = whole.match(select).hasMatch();
        QString sql;
        QVariantList params;
        if (isWhole) {
            sql = select.trimmed();
            params = selectParams;
        } else {
            // The view name goes into the SQL as plain text and cannot be a parameter, so anything
            // but an identifier is refused with a DbError. A whole query does not use the name.
            if (!SelectBuilder::isIdentifier(viewName, true))
                throw db::DbError(QStringLiteral("نام نما نادرست است: %1").arg(viewName));
            sql = QStringLiteral("SELECT ") + (select.trimmed().isEmpty() ? QStringLiteral("*") : select.trimmed())
                + QStringLiteral(" FROM ") + viewName;
            params = selectParams;
        }
        QStringList conditions;
        if (!where.trimmed().isEmpty()) {
            // The brackets keep an OR inside the condition from escaping the link: "(a = 1 OR b =
            // 2) AND KalaID = ?". Parameters are matched by position, so they are added in the
            // order their marks appear: select, where, link.
            conditions << u'(' + where.trimmed() + u')';
            params += whereParams;
        }
        // The pointer turns null when the master is destroyed, and the link condition is then left
        // out.
        if (master) {
            if (noRows || linkColumn.isEmpty()) {
                // A condition that is never true still gives the result its columns, only without
                // rows.
                conditions << QStringLiteral("1 = 0");
            } else {
                conditions << linkColumn + QStringLiteral(" = ?");
                params << linkValue;
            }
        }
        const int limit = SelectBuilder::rowLimit(rows);
        // With nothing to add, a whole query runs exactly as it was written, without the wrapping
        // below.
        if (conditions.isEmpty() && orderBy.trimmed().isEmpty() && limit == 0)
            return {sql, params};
        // As a subquery the text keeps its own WHERE or GROUP BY, and "select a from t" with a
        // limit of 10 becomes "SELECT * FROM (select a from t) q LIMIT 10". The added condition
        // and order can therefore name only the columns the query returns, and the text must not
        // end with a semicolon.
        if (isWhole)
            sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") q");
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        if (!orderBy.trimmed().isEmpty())
            sql += QStringLiteral(" ORDER BY ") + orderBy.trimmed();
        if (limit > 0)
            sql += QStringLiteral(" LIMIT ") + QString::number(limit);
        return {sql, params};
    }
};

CViewer::CViewer(Connection *connection, QObject *parent) : QObject(parent), d(new Private)
{
    d->view = new CDataView(connection, this);
    CDataView::Private *vd = d->view->d_func();
    // The hook reads the stored parts at the time of the call, so changes made through the setters
    // count from the next time the query is built.
    vd->rawQuery = [this](const QString &linkColumn, const QVariant &linkValue, bool noRows) {
        return d->query(linkColumn, linkValue, noRows);
    };
    vd->invalidate();
    connect(d->view, &CDataView::CommandClick, this, &CViewer::CommandClick);
    connect(d->view, &CDataView::AfterCommandClick, this, &CViewer::AfterCommandClick);
    connect(d->view, &CDataView::GetGridProperties, this, &CViewer::GetGridProperties);
}

// Terminated may be emitted from here, when the parts of a derived class are already gone; its
// receivers must not rely on them.
CViewer::~CViewer()
{
    Done();
}

Connection *CViewer::connection() const
{
    return d->view->connection();
}

void CViewer::Done()
{
    if (d->done)
        return;
    // Set before the calls below, so a receiver that calls Done again returns at once and
    // Terminated is emitted only once.
    d->done = true;
    d->view->Done();
    emit Terminated();
}

bool CViewer::IsDone() const
{
    return d->done;
}

void CViewer::Init(QWidget *gridHost, QWidget *navigationHost)
{
    d->view->Init(gridHost, nullptr, nullptr, navigationHost, optNavigation);
}

QString CViewer::SQLSelect() const
{
    return d->select;
}
// Drops the parameters of the earlier select as well.
void CViewer::SetSQLSelect(const QString &select)
{
    SetSelect(select, {});
}

// `params` must follow the order of the "?" marks in the text.
void CViewer::SetSelect(const QString &select, const QVariantList &params)
{
    d->select = select;
    d->selectParams = params;
}

QString CViewer::SqlWhere() const
{
    return d->where;
}

void CViewer::SetSqlWhere(const QString &condition)
{
    d->where = condition;
    // Values left from an earlier condition would shift the parameters after them, such as the
    // link value.
    d->whereParams.clear();
}

// The condition is written without the word WHERE. When it is blank, its parameters are not sent
// either.
void CViewer::SetWhere(const QString &condition, const QVariantList &params)
{
    d->where = condition;
    d->whereParams = params;
}

QString CViewer::SQLOrderBy() const
{
    return d->orderBy;
}
// Written without the words ORDER BY, which query() adds.
void CViewer::SetSQLOrderBy(const QString &orderBy)
{
    d->orderBy = orderBy;
}
QString CViewer::SQLRows() const
{
    return d->rows;
}
// Kept as text; query() turns it into a number, where 0 means no limit.
void CViewer::SetSQLRows(const QString &rows)
{
    d->rows = rows;
}
QString CViewer::ViewName() const
{
    return d->viewName;
}
// The name is only trimmed here; a bad one is reported when the query is built.
void CViewer::SetViewName(const QString &view)
{
    d->viewName = view.trimmed();
}
QString CViewer::Sql() const
{
    return d->view->Sql();
}
QVariantList CViewer::SqlParams() const
{
    return d->view->SqlParams();
}
rowkit::Grid *CViewer::Grid() const
{
    return d->view->Grid();
}
int CViewer::State() const
{
    return d->view->State();
}
int CViewer::AccessRight() const
{
    return d->view->AccessRight();
}
void CViewer::SetAccessRight(int mask)
{
    d->view->SetAccessRight(mask);
}
bool CViewer::CellTextInTooltip() const
{
    return d->view->CellTextInTooltip();
}
void CViewer::SetCellTextInTooltip(bool on)
{
    d->view->SetCellTextInTooltip(on);
}

void CViewer::Refresh()
{
    d->view->Refresh();
}

void CViewer::SetDataSource(const db::RecordSet &rows)
{
    d->view->SetDataSource(rows);
}
void CViewer::SetColumnShowsName(const QString &column)
{
    d->view->SetColumnShowsName(column);
}
int CViewer::DataRows() const
{
    return d->view->DataRows();
}
bool CViewer::HasRows() const
{
    return d->view->HasRows();
}
Record CViewer::CurrentRecord() const
{
    return d->view->CurrentRecord();
}
QVariant CViewer::FieldValue(const QVariant &column, int gridRow) const
{
    return d->view->FieldValue(column, gridRow);
}
QString CViewer::FieldText(const QVariant &column, int gridRow) const
{
    return d->view->FieldText(column, gridRow);
}

// Both links are needed: the stored master makes query() add the link condition, and the inner
// views are joined to each other. Null undoes both.
void CViewer::SetParent(CViewer *master)
{
    d->master = master;
    d->view->SetParent(master ? master->view() : nullptr);
}

CViewer *CViewer::Parent() const
{
    return d->master;
}
CDataView *CViewer::view() const
{
    return d->view;
}

} // namespace rowkit
