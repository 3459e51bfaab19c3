#pragma once
// The rows a data view's grid shows, read one after another for export
// without loading them into the view. Columns are the grid's visible ones
// (not hidden, not of zero width) in the order the grid shows them; a cell
// comes as the grid shows it (a combo's caption, a Jalali date with its
// slashes, an option's caption, "1"/"0" for a check box) beside the value
// behind it (Grid::ValueMatrix).
//
// Which rows: while rows of the view's query wait unread, the grid shows the
// query's rows in the query's order (sorting by a header and FilterRows read
// every row first). Those rows come from a new cursor over the query the
// view ran (its where text, master link, saved filter, order and row limit),
// each converted as the view converts it and dropped once handed on: the
// view's own rows stay as they are. Once the view holds all its rows, they
// are the list: they are handed on from the view in the grid's order,
// without the rows the grid hides (FilterRows) and without the entry line.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace db {
class Cursor;
}

namespace rowkit {

class CDataView;
class Grid;

class ViewRows {
public:
    struct Column {
        int gridCol = -1; // grid numbering
        QString caption;
        int width = 0; // twips
        // Grid::ColDataType; an option or date column that declares none is
        // dtString (it shows text); 0 when not declared.
        int dataType = 0;
    };

    // Throws db::DbError when the query cannot run.
    explicit ViewRows(const CDataView &view);
    ~ViewRows();
    ViewRows(const ViewRows &) = delete;
    ViewRows &operator=(const ViewRows &) = delete;

    // The data view whose grid this is; nullptr for any other grid (one the
    // screen fills itself).
    static const CDataView *viewOf(const Grid &grid);

    const QList<Column> &columns() const { return m_columns; }
    // Whether the rows are read from a new cursor (rows were still waiting).
    bool streamed() const { return m_cursor != nullptr; }
    // The next row's shown texts and values, one per column; false after the
    // last. Throws db::DbError when reading fails.
    bool next(QStringList &texts, QVariantList &values);

private:
    bool nextLoaded(QStringList &texts, QVariantList &values);
    bool nextStreamed(QStringList &texts, QVariantList &values);

    const CDataView &m_view;
    const Grid *m_grid = nullptr;
    QList<Column> m_columns;
    std::unique_ptr<db::Cursor> m_cursor;
    QList<QVariantList> m_batch;
    qsizetype m_inBatch = 0;
    int m_row = 0; // the next loaded row (model numbering)
};

} // namespace rowkit
