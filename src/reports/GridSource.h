#pragma once
// What grid printing and export read of a grid, numbered as the grid
// control numbers it: rows 0 .. fixedRows()-1 are caption rows, columns
// 0 .. fixedCols()-1 row-header columns. Widths and heights are twips.
//
// Adapters: FlexGridSource reads the data views' grid (rowkit::Grid);
// ItemModelGridSource reads any item model (with its view, when there is
// one, for widths, hidden columns and merged cells): its header captions are
// row 0.

#include <QColor>
#include <QHash>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QTableView;

namespace rowkit {
class Grid;
}

namespace reports {

class GridSource {
public:
    struct Range {
        int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    };
    struct CellStyle {
        QColor back; // invalid: none of its own
        QColor fore;
        QString fontName;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };

    virtual ~GridSource() = default;

    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual int fixedRows() const { return 1; }
    virtual int fixedCols() const { return 0; }
    // The text the cell shows.
    virtual QString text(int row, int col) const = 0;
    // The value behind the cell; the text when there is no other.
    virtual QVariant value(int row, int col) const { return text(row, col); }
    // The field name of the column ("" when none).
    virtual QString colKey(int col) const
    {
        Q_UNUSED(col);
        return {};
    }
    virtual bool colHidden(int col) const
    {
        Q_UNUSED(col);
        return false;
    }
    virtual int colWidth(int col) const
    {
        Q_UNUSED(col);
        return 1440;
    }
    virtual bool rowHidden(int row) const
    {
        Q_UNUSED(row);
        return false;
    }
    virtual int rowHeight(int row) const
    {
        Q_UNUSED(row);
        return 285;
    }
    // 0..8 left/centre/right by top/centre/bottom (rowkit::GridAlignment), 9 general.
    virtual int colAlignment(int col) const
    {
        Q_UNUSED(col);
        return 9;
    }
    // rowkit::GridDataType: 11 boolean, 7 date, 3/5/14 numbers, 8 text.
    virtual int colDataType(int col) const
    {
        Q_UNUSED(col);
        return 8;
    }
    virtual Range mergedRange(int row, int col) const { return {row, col, row, col}; }
    virtual CellStyle cellStyle(int row, int col) const
    {
        Q_UNUSED(row);
        Q_UNUSED(col);
        return {};
    }

    virtual QString fontName() const;
    virtual QColor backColor() const;
    // The fixed cells: by default the system's button face and its text.
    virtual QColor backColorFixed() const;
    virtual QColor foreColorFixed() const;
    virtual QColor gridColor() const { return QColor(192, 192, 192); }
    virtual QColor gridColorFixed() const { return QColor(128, 128, 128); }
    // Outline (subtotal) rows; none unless the grid has them.
    virtual int outlineBar() const { return 0; }
    virtual int outlineCol() const { return 0; }
    virtual bool isSubtotal(int row) const
    {
        Q_UNUSED(row);
        return false;
    }
    virtual int rowOutlineLevel(int row) const
    {
        Q_UNUSED(row);
        return 0;
    }
    // The grid control's width (twips).
    virtual int width() const;

    // A column that prints and exports: not hidden, not of zero width.
    bool isVisibleColumn(int col) const { return !colHidden(col) && colWidth(col) > 0; }
    bool isNumericColumn(int col) const;
};

// The grid data type (rowkit::GridDataType) of a value.
int dataTypeOf(const QVariant &value);
bool isNumericType(int dataType);
// The type of a column that declares none: that of its first value that is
// not empty (rows `firstRow` .. `rows` - 1), so that a column whose first
// rows are empty is still a column of numbers; text when every value is
// empty.
int dataTypeOfColumn(int firstRow, int rows, const std::function<QVariant(int row)> &valueAt);

// The data views' grid.
class FlexGridSource : public GridSource {
public:
    explicit FlexGridSource(const rowkit::Grid &grid);

    int rows() const override;
    int cols() const override;
    int fixedRows() const override;
    int fixedCols() const override;
    QString text(int row, int col) const override;
    QVariant value(int row, int col) const override;
    QString colKey(int col) const override;
    bool colHidden(int col) const override;
    int colWidth(int col) const override;
    bool rowHidden(int row) const override;
    int rowHeight(int row) const override;
    int colAlignment(int col) const override;
    int colDataType(int col) const override;
    Range mergedRange(int row, int col) const override;
    CellStyle cellStyle(int row, int col) const override;
    QString fontName() const override;
    QColor backColor() const override;
    QColor backColorFixed() const override;
    QColor foreColorFixed() const override;
    int width() const override;

private:
    const rowkit::Grid &m_grid;
    mutable int m_rows = -1;
    mutable QHash<int, int> m_types;
    mutable std::optional<QHash<QPoint, Range>> m_merges; // grid (col,row) -> range
};

// Any item model; row 0 shows its horizontal header captions. Columns the
// view hides, or that are listed in `hiddenColumns` (model numbering), do
// not print or export. A column's key is the header's Qt::UserRole.
class ItemModelGridSource : public GridSource {
public:
    explicit ItemModelGridSource(const QAbstractItemModel &model, const QTableView *view = nullptr,
                                 QSet<int> hiddenColumns = {});

    int rows() const override;
    int cols() const override;
    QString text(int row, int col) const override;
    QVariant value(int row, int col) const override;
    QString colKey(int col) const override;
    bool colHidden(int col) const override;
    int colWidth(int col) const override;
    bool rowHidden(int row) const override;
    int colAlignment(int col) const override;
    int colDataType(int col) const override;
    Range mergedRange(int row, int col) const override;
    CellStyle cellStyle(int row, int col) const override;
    QString fontName() const override;
    int width() const override;

private:
    const QAbstractItemModel &m_model;
    const QTableView *m_view;
    QSet<int> m_hidden;
    mutable QHash<int, int> m_types;
    mutable std::optional<QHash<QPoint, Range>> m_merges;
};

} // namespace reports
