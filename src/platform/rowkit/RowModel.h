#pragma once
// The rows of a data view or viewer. Each row keeps one value per result
// column of the query (a "slot"), normalised when read (Values.h). The grid
// columns are a list of ColumnDefs, each showing one slot: as it is, as a
// Jalali date "yyyy/mm/dd", as the caption of an option, as a check box, or
// as the name of a text kept as "<number>_<name>" (nameOfNumbered).
//
// Rows load incrementally from a db::Cursor: start() reads the first batch,
// canFetchMore/fetchMore read the next ones as the grid scrolls, fetchAll()
// reads the rest. A cursor that counts its rows at its open (PostgreSQL's,
// read anywhere) gives the model every row at once, unread: a row is read
// with the run of rows around it when it is first asked for (shown, its
// value or text wanted), so the last row or the end of a long list is one
// read away. fetchAll() then reads every row still unread. A cursor that
// reads in blocks (PostgreSQL's pages) leaves its rows as the engine sent
// them, and the rows other cursors give keep their values as the engine gave
// them: a value or a cell's text is converted alone each time it is asked
// for, and a row is converted and kept only when its whole values are needed
// (rowValues, an edit, a sort). So reading to the last row converts no row
// nobody looks at, and reading it, or every cell's text, keeps no second copy
// of the rows. With a trailing
// line the model ends with one empty row (the entry line of a view edited in
// the grid).
//
// Roles: DisplayRole the text shown; EditRole the text an editor starts
// with; ValueRole the slot's value; CheckStateRole for check columns. The
// horizontal header gives the caption (DisplayRole) and the column key
// (Qt::UserRole). setData hands edits to the owner through editHandler.

#include "platform/rowkit/Values.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {
class Cursor;
class RowBlock;
} // namespace db

namespace rowkit {

class RowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ValueRole = Qt::UserRole + 1;
    // The value an editor of the cell edits (a data combo's key beside its
    // shown text).
    static constexpr int EditValueRole = Qt::UserRole + 2;
    static constexpr int KeyRole = Qt::UserRole;

    struct ColumnDef {
        enum Display { Plain, JalaliDate, Option, Check, NumberedName };
        QString key;
        QString caption;
        int slot = -1;
        Display display = Plain;
        QStringList options; // Option: captions, the first worth optionBase
        int optionBase = 0;
        int editSlot = -1; // the slot an edit of this column changes; -1: slot
    };

    explicit RowModel(QObject *parent = nullptr);
    ~RowModel() override;

    // Slots (result columns) and their kinds; grid columns. Resets the rows.
    void setLayout(const QStringList &slotKeys, const QList<ValueKind> &kinds, const QList<ColumnDef> &columns);
    const QList<ColumnDef> &columnDefs() const { return m_columns; }
    const QStringList &slotKeys() const { return m_slotKeys; }
    ValueKind slotKind(int slot) const;
    void setSlotKind(int slot, ValueKind kind);
    int slotOf(const QString &key) const;   // -1 when none (without regard to case)
    int columnOf(const QString &key) const; // grid column of a key; -1 when none
    void setCaption(int column, const QString &caption);
    // How a column shows its slot; its rows are drawn again.
    void setDisplay(int column, ColumnDef::Display display);

    // Loads from a cursor (the model takes it): the first `firstBatch` rows now.
    void start(std::unique_ptr<db::Cursor> cursor, int firstBatch);
    // Shows the given rows (already normalised or raw: they are normalised).
    void setRows(const QList<QVariantList> &rows);
    void clear();
    void setBatchSize(int rows) { m_batch = rows > 0 ? rows : 256; }
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    void fetchAll();
    // Makes every row of the list a row of the model: rows counted are
    // there already (read as they are asked for), others are counted where
    // the cursor can count them, or read.
    void reachEnd();
    // No row waits to be read.
    bool atEnd() const;
    // A new row being entered stays the last loaded row: rows read while it
    // is pinned go in before it, and `rowsInsertedBefore` tells the owner by
    // how much its index moved. So a new row needs no other row loaded.
    void setPinnedLast(bool pinned) { m_pinned = pinned; }
    std::function<void(int first, int count)> rowsInsertedBefore;
    // Called when reading more rows fails (the cursor is then closed).
    std::function<void(const QString &message)> errorHandler;
    // Called, after errorHandler is told so, when the list cannot read on
    // from where it stood (its rows not read yet went on the server) and is
    // to be read again from its top.
    std::function<void()> readAgainHandler;

    // Data rows loaded or counted (the trailing line not counted).
    int dataRows() const { return int(m_rows.size()); }
    // Of those, the rows counted but not read yet.
    int unreadRows() const { return m_unread; }
    // Whether a row is counted but not read yet: its values are read when
    // first asked for.
    bool isUnread(int row) const { return row >= 0 && row < m_rows.size() && m_rows.at(row).unread; }
    // Of those, the rows held converted (a row read in a block is converted
    // when more than a value of it is needed: its whole values, an edit, a
    // sort); the others stay in the cursor's blocks as the engine sent them.
    int convertedRows() const;
    bool trailingLine() const { return m_trailing; }
    void setTrailingLine(bool on);
    bool isTrailing(int row) const { return m_trailing && row == int(m_rows.size()); }

    QVariant value(int row, int slot) const;
    void setValue(int row, int slot, const QVariant &value); // normalised to the slot's kind
    QVariantList rowValues(int row) const;
    void setRowValues(int row, const QVariantList &values);
    void insertDataRow(int row, const QVariantList &values);
    void removeDataRow(int row);
    // The text a grid column shows for a row.
    QString displayText(int row, int column) const;
    // The same for a row the model does not hold (one read for export,
    // normalised by normaliseRow).
    QString displayText(const QVariantList &row, int column) const;
    // A row as the engine gave it, turned into the slots' kinds where it
    // stands.
    void normaliseRow(QVariantList &row) const { normaliseInPlace(row); }

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Whether a cell may be edited, and what an edit does (the owning view).
    std::function<bool(int row, int column)> editableCheck;
    std::function<bool(int row, int column, const QVariant &value)> editHandler;
    // Asked before sorting; false refuses.
    std::function<bool()> sortGuard;

signals:
    // Counted rows were read, asked for by a paint or a value.
    void rowsRead();

protected:
    void customEvent(QEvent *event) override;

private:
    // A read failed as a list to be read again (db::DbError::isListToReadAgain):
    // the cursor is closed, and the owner is told and reads the list again
    // once the paint or event under way has ended. False for another failure.
    bool readAgainLater(const std::exception &e) const;
    // A row: its values in the slots' kinds, or, until it is first asked
    // for, where it stands in a block the cursor read, or its values as the
    // engine gave them (`raw`).
    struct Row {
        QVariantList values;
        std::shared_ptr<const db::RowBlock> block;
        int index = 0; // in the block; unread: the row's place in the cursor's rows
        bool unread = false;
        bool raw = false; // values as read, turned into the slots' kinds on first use
    };
    QVariantList normalised(const QVariantList &raw) const;
    // The row as read, turned into the slots' kinds where it stands.
    void normaliseInPlace(QVariantList &row) const;
    // The values of a loaded row, converted on first use.
    QVariantList &rowAt(int row) const;
    // Reads an unread row with the run of unread rows around it; false when
    // the read failed (the cursor is then closed and the failure reported).
    bool readAround(int row, bool reportNow) const;
    // Reads the unread rows `first` .. `last` (places in a row) in one go.
    void readRun(int first, int last) const;
    // `count` unread rows read, replaced or removed; the last one lets the
    // cursor go.
    void unreadGone(int count = 1) const;
    // A read failure while rows are only asked for (painted): reported once
    // the event at hand is over.
    void reportLater(const QString &message) const;
    // The text a grid column shows for a value of its slot.
    static QString columnText(const ColumnDef &column, const QVariant &value);
    int readBatch(int count);
    // A cursor that counts its rows when asked is asked once the first rows
    // are painted: the rows it has not read become rows of the model, read
    // as they are asked for.
    void countRest();
    void countAfterPaint();
    // Reads up to `count` rows from the cursor into `rows`; returns how many.
    int readRows(int count, QList<Row> &rows);
    int readRowsFromCursor(int count, QList<Row> &rows);

    QStringList m_slotKeys;
    QList<ValueKind> m_kinds;
    QList<ColumnDef> m_columns;
    mutable QList<Row> m_rows;
    mutable std::unique_ptr<db::Cursor> m_cursor;
    bool m_counted = false; // the cursor counted its rows: all are in m_rows
    int m_readInOrder = 0;  // rows read from the cursor in order (before counting)
    int m_started = 0;      // the lists started so far (a count asked for one of them)
    mutable int m_unread = 0;
    mutable int m_lastReadEnd = -1; // the place after the last run read
    mutable int m_runRows = 0;      // the rows of the next run read in order
    mutable QVariantList m_blank;   // the values of a row whose read failed
    bool m_trailing = false;
    bool m_pinned = false;
    int m_batch = 256;
};

} // namespace rowkit
