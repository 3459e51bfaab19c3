/*
 * Feeds a table view from a database cursor, reading and converting rows as late as it can. An
 * entry of m_rows starts as unread, in a shared block or as raw values, and gets converted values
 * when a whole row is needed. While the count is unknown, start and fetchMore read batches in
 * order; once it is known, unread entries stand for the rest and are read in runs when asked for.
 * m_cursor is dropped when nothing is left to read or a read fails, so look at it again after each
 * read.
 */
#include "platform/rowkit/RowModel.h"

#include "db/Cursor.h"
#include "db/DbError.h"
#include "db/Decimal.h"
#include "db/ServerCursor.h"
#include "db/JalaliCalendar.h"

#include <QCollator>
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace rowkit {

namespace {

// A reader from a cursor that reads in blocks takes at most this many rows
// at a time.
constexpr int kLargestBlockBatch = 65536;
// Rows counted at the open are read in runs of this many, on places that
// are a multiple of it; a run that goes on where the last one ended takes
// twice the rows of that one, up to kLargestBlockBatch.
constexpr int kRunRows = 1000;

// The rows the next read takes, `loaded` being loaded already: a batch; from
// a cursor that reads in blocks as many as are loaded, for rows kept as the
// engine sent them cost next to nothing until shown, and scrolling to the
// end then takes a few steps instead of one per batch.
int nextBatch(const db::Cursor *cursor, int loaded, int batch)
{
    // With a batch of 500 and 3000 rows loaded the next read takes 3000; with 100000 loaded it
    // takes 65536. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires, when the batch itself is larger.
    if (cursor && cursor->readsInBlocks())
        return std::clamp(loaded, batch, std::max(batch, kLargestBlockBatch));
    return batch;
}

} // namespace

RowModel::RowModel(QObject *parent) : QAbstractTableModel(parent) {}
RowModel::~RowModel() = default;

// The rows go with the old layout because their values are stored by slot. Call this before start
// or setRows, which shape rows by m_slotKeys.
void RowModel::setLayout(const QStringList &slotKeys, const QList<ValueKind> &kinds, const QList<ColumnDef> &columns)
{
    beginResetModel();
    m_cursor.reset();
    m_rows.clear();
    m_counted = false;
    m_unread = 0;
    m_slotKeys = slotKeys;
    m_kinds = kinds;
    // Slots without a given kind become Other, which start replaces with a kind taken from the
    // cursor's column.
    m_kinds.resize(slotKeys.size(), ValueKind::Other);
    m_columns = columns;
    endResetModel();
}

ValueKind RowModel::slotKind(int slot) const
{
    return slot >= 0 && slot < m_kinds.size() ? m_kinds.at(slot) : ValueKind::Other;
}

void RowModel::setSlotKind(int slot, ValueKind kind)
{
    if (slot >= 0 && slot < m_kinds.size())
        m_kinds[slot] = kind;
}

// A slot is a place in a row's values and a column is a place in the grid; several columns may
// show the same slot.
int RowModel::slotOf(const QString &key) const
{
    for (int i = 0; i < m_slotKeys.size(); ++i) {
        if (m_slotKeys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RowModel::columnOf(const QString &key) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void RowModel::setCaption(int column, const QString &caption)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RowModel::setDisplay(int column, ColumnDef::Display display)
{
    if (column < 0 || column >= m_columns.size() || m_columns.at(column).display == display)
        return;
    m_columns[column].display = display;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void RowModel::normaliseInPlace(QVariantList &row) const
{
    // Short rows are filled up with nulls and long ones cut, so each slot can be indexed
    // afterwards.
    row.resize(m_slotKeys.size());
    for (int i = 0; i < row.size(); ++i)
        row[i] = normalise(row.at(i), slotKind(i));
}

QVariantList RowModel::normalised(const QVariantList &raw) const
{
    QVariantList out;
    out.reserve(m_slotKeys.size());
    for (int i = 0; i < m_slotKeys.size(); ++i)
        out << normalise(i < raw.size() ? raw.at(i) : QVariant(), slotKind(i));
    return out;
}

// Gives the whole row converted, reading it first if need be, and keeps the result in m_rows;
// hence the change inside a const method. The reference points into m_rows or at the shared
// m_blank, so use it before rows are added, removed or read again.
QVariantList &RowModel::rowAt(int row) const
{
    if (m_rows.at(row).unread && !readAround(row, false)) {
        // Not read (the failure is reported): an empty row meanwhile.
        m_blank = QVariantList(m_slotKeys.size());
        return m_blank;
    }
    Row &r = m_rows[row];
    if (r.block) {
        r.values = r.block->row(r.index);
        normaliseInPlace(r.values);
        // The row lets go of its share of the block, whose memory is freed once no other row holds
        // it.
        r.block.reset();
    } else if (r.raw) {
        normaliseInPlace(r.values);
        r.raw = false;
    }
    return r.values;
}

// Reads the run of unread rows that holds this one. False means the row is still unread. With
// reportNow a failure goes to errorHandler at once, otherwise through the event loop, since the
// view may be painting.
bool RowModel::readAround(int row, bool reportNow) const
{
    if (!m_cursor)
        return false;
    // A long read of the same connection waits for the user: the row stays
    // unread for now, without a failure.
    if (m_cursor->connectionBusy())
        return false;
    // For an unread row, index is its place in the cursor's list, which differs from its place in
    // m_rows once edits have inserted or removed rows.
    const int place = m_rows.at(row).index;
    const bool inOrder = place == m_lastReadEnd;
    const int size = inOrder ? m_runRows : kRunRows;
    // Asked for place 5437 out of order, this starts at 5000 and reads up to 5999. A following
    // request for 6000 is in order and takes 2000 rows, the one after that 4000.
    const int start = inOrder ? place : place - place % kRunRows;
    // The unread rows of the run in a row, their places following each
    // other (a row inserted or removed by an edit breaks a run).
    auto follows = [this](int a, int b) {
        return m_rows.at(a).unread && m_rows.at(b).unread && m_rows.at(b).index == m_rows.at(a).index + 1;
    };
    int first = row;
    while (first > 0 && follows(first - 1, first) && m_rows.at(first - 1).index >= start)
        --first;
    // Counted from the first row really taken, which lies after start when the rows before it are
    // already read.
    const int end = m_rows.at(first).index + size;
    int last = row;
    while (last + 1 < m_rows.size() && follows(last, last + 1) && m_rows.at(last + 1).index < end)
        ++last;
    try {
        readRun(first, last);
    } catch (const std::exception &e) {
        if (readAgainLater(e))
            return false;
        // Without the cursor later calls return at once, so a failure is reported once and not
        // again for each cell painted.
        m_cursor.reset();
        const QString message = QString::fromUtf8(e.what());
        if (reportNow) {
            if (errorHandler)
                errorHandler(message);
        } else {
            reportLater(message);
        }
        return false;
    }
    m_runRows = inOrder ? std::min(size * 2, kLargestBlockBatch) : 2 * kRunRows;
    return true;
}

// Rows first to last must be unread with places that follow each other, because they are fetched
// as one block from the place of the first.
void RowModel::readRun(int first, int last) const
{
    const int from = m_rows.at(first).index;
    const int count = last - first + 1;
    const std::shared_ptr<const db::RowBlock> block = m_cursor->fetchAt(from, count);
    if (!block || block->count() < count)
        throw db::DbError(QStringLiteral(
            "رديف‌هاي فهرست كامل خوانده نشد؛ فهرست را دوباره بخوانيد."));
    // Only a complete block replaces the entries, so a failed read leaves them unread. From here
    // index is the row's place in the block, no longer in the list.
    for (int i = 0; i < count; ++i)
        m_rows[first + i] = Row{{}, block, i, false};
    m_lastReadEnd = from + count;
    unreadGone(count);
    emit const_cast<RowModel *>(this)->rowsRead();
}

// Must be called for each entry that stops being unread, whether read, overwritten or removed;
// otherwise the cursor would be held after the last one.
void RowModel::unreadGone(int count) const
{
    m_unread -= count;
    if (m_unread == 0)
        m_cursor.reset();
}

// Takes over an error that calls for the list to be read again: true means the cursor is gone and
// the report is queued, so the caller must not report it as well. False leaves everything as it
// was.
bool RowModel::readAgainLater(const std::exception &e) const
{
    const auto *error = dynamic_cast<const db::DbError *>(&e);
    if (!error || !db::ServerCursor::isListToReadAgain(*error))
        return false;
    m_cursor.reset();
    if (!readAgainHandler) {
        reportLater(QStringLiteral(
            "رديف‌هاي فهرست كامل خوانده نشد؛ فهرست را دوباره بخوانيد."));
        return true;
    }
    // Queued because the caller may be in the middle of reading or painting these rows, which the
    // handlers could replace. The message comes first, then the new read; both handlers are tested
    // when the call runs, as they may have been taken away meanwhile.
    QMetaObject::invokeMethod(
        const_cast<RowModel *>(this),
        [this, message = error->message()] {
            if (errorHandler)
                errorHandler(message);
            if (readAgainHandler)
                readAgainHandler();
        },
        Qt::QueuedConnection);
    return true;
}

// Being queued on this object, the call is dropped if the model is destroyed first.
void RowModel::reportLater(const QString &message) const
{
    QMetaObject::invokeMethod(
        const_cast<RowModel *>(this),
        [this, message] {
            if (errorHandler)
                errorHandler(message);
        },
        Qt::QueuedConnection);
}

namespace {

// The count of a list's rows, asked for once the list's first rows are
// painted: posted below the priority of a window's paint request.
class CountEvent : public QEvent {
public:
    static QEvent::Type kind()
    {
        // Registered once per run of the program; every event of this class must carry the same
        // number for customEvent to know it.
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    explicit CountEvent(int list) : QEvent(kind()), list(list) {}
    const int list;
};

} // namespace

void RowModel::countAfterPaint()
{
    // The event carries the number of the current list. start raises m_started, so an event left
    // over from an earlier list is ignored when it arrives.
    QCoreApplication::postEvent(this, new CountEvent(m_started), Qt::LowEventPriority - 1);
}

void RowModel::customEvent(QEvent *event)
{
    if (event->type() == CountEvent::kind()) {
        // Only for the list it was asked for.
        if (static_cast<CountEvent *>(event)->list == m_started)
            countRest();
        return;
    }
    QAbstractTableModel::customEvent(event);
}

// Turns a list read in order into a counted one by adding an unread entry for each row not yet
// read. When it cannot count, m_counted stays false and fetchMore goes on as before.
void RowModel::countRest()
{
    // A new row pinned at the end keeps the rows read in order until it is
    // saved; another read of the connection waiting for the user leaves the
    // count to the next time the end is asked for.
    if (m_counted || !m_cursor || m_pinned || !m_cursor->countable() || m_cursor->connectionBusy())
        return;
    int total = 0;
    try {
        total = m_cursor->count();
    } catch (const db::DbError &e) {
        if (readAgainLater(e))
            return;
        m_cursor.reset();
        // Stopped by the user: the list keeps the rows it shows.
        if (!e.isCancelled() && errorHandler)
            errorHandler(e.message());
        return;
    }
    m_counted = true;
    // Scrolling on past the rows already read then counts as going on in order, and the runs grow
    // from there.
    m_lastReadEnd = m_readInOrder;
    m_runRows = kRunRows;
    // Taken from the rows the cursor has given, not from m_rows, which edits may have changed.
    // With 300 read and a count of 12000, 11700 entries are added for places 300 to 11999.
    const int rest = total - m_readInOrder;
    if (rest <= 0) {
        m_cursor.reset();
        return;
    }
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + rest - 1);
    m_rows.reserve(first + rest);
    for (int i = 0; i < rest; ++i)
        m_rows.append(Row{{}, nullptr, m_readInOrder + i, true});
    m_unread = rest;
    endInsertRows();
}

// m_readInOrder counts what came from the cursor, which is the place where countRest begins its
// unread entries.
int RowModel::readRows(int count, QList<Row> &rows)
{
    const int read = readRowsFromCursor(count, rows);
    m_readInOrder += read;
    return read;
}

int RowModel::readRowsFromCursor(int count, QList<Row> &rows)
{
    int read = 0;
    // A block may hold fewer rows than asked for, so reading goes on until the count is reached or
    // no block comes. The rows share the block and convert nothing yet.
    if (m_cursor->readsInBlocks()) {
        while (read < count) {
            const std::shared_ptr<const db::RowBlock> block = m_cursor->fetchBlock(count - read);
            if (!block)
                break;
            rows.reserve(rows.size() + block->count());
            for (int i = 0; i < block->count(); ++i)
                rows.append(Row{{}, block, i});
            read += block->count();
        }
        return read;
    }
    QList<QVariantList> raw;
    read = m_cursor->fetch(count, raw);
    rows.reserve(rows.size() + raw.size());
    // Marked raw: value converts single cells of such a row, and rowAt the whole of it at first
    // use.
    for (QVariantList &r : raw)
        rows.append(Row{std::move(r), nullptr, 0, false, true});
    return read;
}

// Replaces the list by the rows of a new cursor, which must not be null. A negative rowCount means
// the number of rows is unknown and the list is read in order.
void RowModel::start(std::unique_ptr<db::Cursor> cursor, int firstBatch)
{
    beginResetModel();
    m_rows.clear();
    m_pinned = false;
    m_readInOrder = 0;
    ++m_started;
    m_cursor = std::move(cursor);
    for (int i = 0; i < m_slotKeys.size() && i < m_cursor->columns().size(); ++i) {
        // Only slots still Other are filled in, so a kind set by the layout or setSlotKind stays.
        if (m_kinds.at(i) == ValueKind::Other)
            m_kinds[i] = valueKindOf(m_slotKeys.at(i), m_cursor->columnType(i));
    }
    const int total = m_cursor->rowCount();
    m_counted = total >= 0;
    m_unread = 0;
    QString error;
    try {
        if (m_counted) {
            // Every row at once, unread; the first batch read now.
            m_rows.resize(total);
            for (int i = 0; i < total; ++i)
                m_rows[i] = Row{{}, nullptr, i, true};
            m_unread = total;
            // A first batch of 500 in a list of 120 reads rows 0 to 119, and a batch of 0 still
            // reads one. An empty list is left out because the bounds of the clamp would cross.
            if (total > 0)
                readRun(0, std::clamp(firstBatch, 1, total) - 1);
            m_runRows = kRunRows;
        } else {
            readRows(firstBatch, m_rows);
        }
    } catch (const std::exception &e) {
        m_cursor.reset();
        error = QString::fromUtf8(e.what());
        // Unread entries could no longer be filled without the cursor, so a counted list is
        // emptied. A list read in order keeps the rows that arrived.
        if (m_counted) {
            m_rows.clear();
            m_unread = 0;
        }
    }
    // A list read whole holds no cursor on the server: an empty one, or one
    // shorter than its first batch, lets it go at once.
    if (m_cursor && (m_counted ? m_unread == 0 : m_cursor->atEnd()))
        m_cursor.reset();
    endResetModel();
    if (m_cursor && !m_counted && m_cursor->countable())
        countAfterPaint();
    // Reported only after the reset has ended, so the handler finds the model in a consistent
    // state.
    if (!error.isEmpty() && errorHandler)
        errorHandler(error);
}

// Rows given here are converted at once and no cursor is involved, so nothing is left to read
// afterwards.
void RowModel::setRows(const QList<QVariantList> &rows)
{
    beginResetModel();
    m_cursor.reset();
    m_counted = false;
    m_unread = 0;
    m_pinned = false;
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const QVariantList &r : rows)
        m_rows.append(Row{normalised(r), nullptr, 0});
    endResetModel();
}

void RowModel::clear()
{
    beginResetModel();
    m_cursor.reset();
    m_counted = false;
    m_unread = 0;
    m_pinned = false;
    m_rows.clear();
    endResetModel();
}

// Both tests are needed: a counted list that lost its cursor through a failure can still have
// unread rows and is then not complete.
bool RowModel::atEnd() const
{
    return !m_cursor && m_unread == 0;
}

// A counted list already has an entry for each row, so the view has nothing to ask for; those rows
// are read when their values are.
bool RowModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_cursor != nullptr && !m_counted;
}

// Reads the next rows in order and adds them at the end, but before a pinned last row. Blocks that
// arrived before a failure are still added.
int RowModel::readBatch(int count)
{
    if (!m_cursor || m_cursor->connectionBusy())
        return 0;
    QList<Row> raw;
    QString error;
    try {
        readRows(count, raw);
    } catch (const std::exception &e) {
        if (!readAgainLater(e))
            error = QString::fromUtf8(e.what());
        m_cursor.reset();
    }
    if (m_cursor && m_cursor->atEnd())
        m_cursor.reset();
    if (!raw.isEmpty()) {
        const int count = int(raw.size());
        const bool before = m_pinned && !m_rows.isEmpty();
        // With ten rows and the last one pinned, five new rows take places 9 to 13 and the pinned
        // one moves from 9 to 14.
        const int first = before ? int(m_rows.size()) - 1 : int(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + count - 1);
        if (before) {
            Row pinned = m_rows.takeLast();
            m_rows.append(std::move(raw));
            m_rows.append(std::move(pinned));
        } else {
            m_rows.append(std::move(raw));
        }
        endInsertRows();
        // Told after the insert has ended, so that whoever remembers the pinned row by number can
        // move it on by count.
        if (before && rowsInsertedBefore)
            rowsInsertedBefore(first, count);
    }
    if (!error.isEmpty() && errorHandler)
        errorHandler(error);
    return int(raw.size());
}

void RowModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && !m_counted)
        readBatch(nextBatch(m_cursor.get(), int(m_rows.size()), m_batch));
}

void RowModel::fetchAll()
{
    if (m_counted) {
        // In order from the first unread row, in growing runs, whatever was
        // read here and there before.
        bool first = true;
        for (int r = 0; r < m_rows.size() && m_unread > 0 && m_cursor; ++r) {
            if (!m_rows.at(r).unread)
                continue;
            // Setting m_lastReadEnd to the row's own place makes readAround treat it as in order,
            // so it starts there and not at a multiple of 1000.
            if (first) {
                m_lastReadEnd = m_rows.at(r).index;
                m_runRows = kRunRows;
                first = false;
            } else if (r > 0 && !m_rows.at(r - 1).unread) {
                // After a stretch that was already read the place jumps; moving m_lastReadEnd
                // along keeps the run size growing across the gap.
                m_lastReadEnd = m_rows.at(r).index;
            }
            readAround(r, true);
        }
        return;
    }
    // The test for a busy connection ends the loop: readBatch would return without reading and
    // keep the cursor, and this would go round for as long as the connection was busy.
    while (m_cursor && !m_cursor->connectionBusy())
        readBatch(std::max(m_batch, 4096));
}

// Counting is tried first because it adds the remaining rows without reading them. Where it is not
// possible, all rows are read instead.
void RowModel::reachEnd()
{
    if (!m_counted)
        countRest();
    if (!m_counted)
        fetchAll();
}

// The entry line is not in m_rows; it is an extra row numbered m_rows.size(), so data rows
// appended later go before it. The flag changes between begin and end because rowCount depends on
// it.
void RowModel::setTrailingLine(bool on)
{
    if (on == m_trailing)
        return;
    const int row = int(m_rows.size());
    if (on) {
        beginInsertRows(QModelIndex(), row, row);
        m_trailing = true;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), row, row);
        m_trailing = false;
        endRemoveRows();
    }
}

QVariant RowModel::value(int row, int slot) const
{
    if (row < 0 || row >= m_rows.size() || slot < 0 || slot >= m_slotKeys.size())
        return {};
    // A row still in its block gives the one value asked for: the grid shows
    // a row cell by cell, and converting and keeping the whole row for that
    // costs a long list more time and memory than the cells themselves.
    if (m_rows.at(row).unread && !readAround(row, false))
        return {};
    // Taken only after the read above, which replaces entries of m_rows.
    const Row &r = m_rows.at(row);
    if (r.block)
        return normalise(r.block->value(r.index, slot), slotKind(slot));
    if (r.raw)
        return normalise(r.values.value(slot), slotKind(slot));
    return r.values.value(slot);
}

// Counts the rows held as converted values; reading single cells through value does not raise it.
int RowModel::convertedRows() const
{
    return int(
        std::count_if(m_rows.cbegin(), m_rows.cend(), [](const Row &r) { return !r.block && !r.unread && !r.raw; }));
}

void RowModel::setValue(int row, int slot, const QVariant &value)
{
    if (row < 0 || row >= m_rows.size() || slot < 0 || slot >= m_slotKeys.size())
        return;
    const ValueKind kind = slotKind(slot);
    // rowAt converts the whole row first, since a single value cannot be changed inside a shared
    // block. For a decimal slot, a text that isWideDecimalText accepts is stored as given, without
    // normalise.
    rowAt(row)[slot] = kind == ValueKind::Decimal && isWideDecimalText(value) ? value : normalise(value, kind);
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).slot == slot)
            emit dataChanged(index(row, c), index(row, c));
    }
}

// A row number out of range gives nulls, one for each slot, so callers can index the result either
// way.
QVariantList RowModel::rowValues(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariantList(m_slotKeys.size());
    return rowAt(row);
}

void RowModel::setRowValues(int row, const QVariantList &values)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // An unread row is overwritten without being read. It then splits the run around it, so a
    // later read does not put the old values back.
    if (m_rows.at(row).unread)
        unreadGone();
    m_rows[row] = Row{normalised(values), nullptr, 0};
    if (!m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void RowModel::insertDataRow(int row, const QVariantList &values)
{
    // Row 99 in a list of ten is inserted at 10, after the last data row and before the entry
    // line.
    row = std::clamp(row, 0, int(m_rows.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, Row{normalised(values), nullptr, 0});
    endInsertRows();
}

void RowModel::removeDataRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // The rows after it keep their places in the cursor's list: with place 2500 removed, 2499 and
    // 2501 become neighbours and a run ends between them.
    if (m_rows.at(row).unread)
        unreadGone();
    m_rows.removeAt(row);
    endRemoveRows();
}

QString RowModel::displayText(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    return columnText(m_columns.at(column), value(row, m_columns.at(column).slot));
}

// For values that need not be in the model; a slot outside the layout shows as null.
QString RowModel::displayText(const QVariantList &row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const ColumnDef &c = m_columns.at(column);
    return columnText(c, c.slot >= 0 && c.slot < m_slotKeys.size() ? row.value(c.slot) : QVariant());
}

QString RowModel::columnText(const ColumnDef &c, const QVariant &v)
{
    switch (c.display) {
    case ColumnDef::Plain: return valueText(v);
    case ColumnDef::JalaliDate: return jalali::toSlash(valueText(v));
    case ColumnDef::Option: {
        if (isEmptyValue(v))
            return {};
        const auto d = toDecimal(v);
        if (d) {
            // With optionBase 1 and three options, 2 gives index 1, the second option. A value of
            // 7 gives 6, which is out of range, and is shown as its own text.
            const qint64 i = d->wholePart() - c.optionBase;
            if (i >= 0 && i < c.options.size())
                return c.options.at(int(i));
        }
        return valueText(v);
    }
    // No text here, as the state goes to the view through Qt::CheckStateRole.
    case ColumnDef::Check: return {};
    case ColumnDef::NumberedName: return nameOfNumbered(valueText(v));
    }
    return {};
}

int RowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_trailing ? 1 : 0);
}

int RowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const int row = index.row();
    if (row >= m_rows.size())
        return {}; // the entry line is empty
    const ColumnDef &c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (c.display == ColumnDef::Check)
            return {};
        return displayText(row, index.column());
    case ValueRole: return value(row, c.slot);
    // A column may show one slot and edit another; without an editSlot both are the same.
    case EditValueRole: return value(row, c.editSlot >= 0 ? c.editSlot : c.slot);
    case Qt::CheckStateRole:
        if (c.display != ColumnDef::Check)
            return {};
        {
            // Any number other than zero is checked; a value that gives no number is unchecked.
            const auto d = toDecimal(value(row, c.slot));
            return (d && !d->isZero()) ? Qt::Checked : Qt::Unchecked;
        }
    default: return {};
    }
}

// Stores nothing itself: editHandler decides, and its answer is returned. A check box is passed on
// as 1 or 0, and without a handler every edit is refused.
bool RowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !editHandler)
        return false;
    if (role == Qt::CheckStateRole) {
        const bool on = value.toInt() == Qt::Checked;
        return editHandler(index.row(), index.column(), QVariant::fromValue(qint64(on ? 1 : 0)));
    }
    if (role != Qt::EditRole)
        return false;
    return editHandler(index.row(), index.column(), value);
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Of the row headers only the entry line has a mark.
        if (role == Qt::DisplayRole)
            return (m_trailing && section == m_rows.size()) ? QStringLiteral("*") : QString();
        return {};
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    if (role == KeyRole)
        return m_columns.at(section).key;
    return {};
}

bool RowModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return false;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        m_columns[section].caption = value.toString();
    else if (role == KeyRole)
        m_columns[section].key = value.toString();
    else
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags RowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without an editableCheck nothing can be edited. Check columns become checkable instead of
    // editable, so no text editor opens on them.
    if (editableCheck && editableCheck(index.row(), index.column())) {
        if (m_columns.at(index.column()).display == ColumnDef::Check)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

void RowModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // The guard is asked before the rest of the list is read, so a refusal costs nothing.
    if (sortGuard && !sortGuard())
        return;
    fetchAll();
    // The comparison below looks straight into values, which a row still in a block has not
    // filled. Converting beforehand also spares doing it at each comparison.
    for (int r = 0; r < m_rows.size(); ++r)
        rowAt(r);
    const int slot = m_columns.at(column).slot;
    const ColumnDef::Display display = m_columns.at(column).display;
    QCollator collator;
    // Numbers inside texts compare by value, so "A2" comes before "A10".
    collator.setNumericMode(true);
    emit layoutAboutToBeChanged();
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) {
        const QVariant &va = a.values.at(slot);
        const QVariant &vb = b.values.at(slot);
        int cmp = 0;
        const bool an = isEmptyValue(va), bn = isEmptyValue(vb);
        // Empty values count as smallest: first in ascending order, last in descending.
        if (an || bn) {
            cmp = an == bn ? 0 : (an ? -1 : 1);
        } else {
            const auto da = toDecimal(va);
            const auto db = toDecimal(vb);
            const ValueKind k = slotKind(slot);
            // Numeric slots compare as numbers, so 9 comes before 10. Jalali dates are left to the
            // text comparison even when their values read as numbers.
            if (display != ColumnDef::JalaliDate && da && db
                && (k == ValueKind::Decimal || k == ValueKind::Key || k == ValueKind::Integer))
                cmp = *da < *db ? -1 : (*da == *db ? 0 : 1);
            else if (display == ColumnDef::NumberedName)
                cmp = collator.compare(nameOfNumbered(valueText(va)), nameOfNumbered(valueText(vb)));
            else
                cmp = collator.compare(valueText(va), valueText(vb));
        }
        // Equal rows give false in both directions, as a strict ordering must, so the stable sort
        // keeps their earlier order and sorting by a second column preserves the first within
        // equal values.
        return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
    });
    emit layoutChanged();
}

} // namespace rowkit
