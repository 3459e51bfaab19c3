#include "platform/office/WorkbookReader.h"
#include "platform/office/OfficeLibraries.h"
#include "platform/office/WorkbookSource.h"

#include "db/NumberFormat.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace office {

namespace {

const QString kNoSheet = QStringLiteral("اين برگه در فايل اكسل نيست");

QString nameOfColumn(const QString &header, int column, const QStringList &taken)
{
    QString name = header.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("F%1").arg(column + 1);
    const QString base = name;
    for (int n = 2; taken.contains(name, Qt::CaseInsensitive); ++n)
        name = base + QString::number(n);
    return name;
}

quint64 place(int row, int column)
{
    return (quint64(quint32(row)) << 16) | quint64(quint32(column));
}

// Each cell of a merged range takes the value of the range's first cell,
// as the sheet shows it there. A range reaches no further than the rows and
// columns that hold a cell of their own. False when the sheet then holds
// more cells than it may.
bool fillMerged(SparseCells &cells)
{
    if (cells.merged.isEmpty())
        return true;
    std::vector<SparseCells::Entry> &entries = cells.entries();
    int lastRow = -1, lastColumn = -1;
    QHash<quint64, qsizetype> at;
    for (qsizetype e = 0; e < qsizetype(entries.size()); ++e) {
        lastRow = std::max(lastRow, entries[e].row);
        lastColumn = std::max(lastColumn, entries[e].column);
        at.insert(place(entries[e].row, entries[e].column), e);
    }
    for (const CellRange &range : std::as_const(cells.merged)) {
        const auto first = at.constFind(place(range.firstRow, range.firstColumn));
        const Cell shown = first == at.constEnd() ? Cell() : entries[*first].cell;
        // The value stands in each row of its own column; across columns a
        // range is a title or a heading over several columns, and the other
        // columns show nothing of it (a group's name merged across a row is
        // no price).
        for (int r = range.firstRow; r <= std::min(range.lastRow, lastRow); ++r) {
            for (int c = range.firstColumn; c <= std::min(range.lastColumn, lastColumn); ++c) {
                if (r == range.firstRow && c == range.firstColumn)
                    continue;
                const Cell here = c == range.firstColumn ? shown : Cell();
                const auto held = at.constFind(place(r, c));
                if (held != at.constEnd())
                    entries[*held].cell = here; // a value the range covers is not shown
                else if (!here.isEmpty() && !cells.add(r, c, here))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

QString unreadableMessage()
{
    return QStringLiteral("فايل اكسل خوانده نشد");
}

QString tooManyCellsMessage()
{
    return QStringLiteral("اين برگه بيش از %1 خانه دارد و خوانده نمي شود؛ خانه هاي اضافي آن را پاك كنيد")
        .arg(NumberFormat::formatAmount(Decimal::fromWhole(kMaxSheetCells)));
}

bool SparseCells::add(int row, int column, Cell cell)
{
    if (cell.isEmpty())
        return true;
    if (qint64(m_entries.size()) >= kMaxSheetCells)
        return false;
    m_entries.push_back({row, column, std::move(cell)});
    return true;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::floor(value) && std::fabs(value) < 1e18)
        return QString::number(qint64(value));
    QString t = QString::number(value, 'f', 15 - std::max(0, int(std::floor(std::log10(std::fabs(value)))) + 1));
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

bool Workbook::open(const QString &path)
{
    m_source.reset();
    m_error.clear();
    const bool xls = QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0;
    if (xls ? !freexl().ok : !minizip().ok) {
        m_error = missingMessage();
        return false;
    }
    m_source = xls ? openXls(path, m_error) : openXlsx(path, m_error);
    return m_source != nullptr;
}

QStringList Workbook::sheetNames() const
{
    return m_source ? m_source->sheetNames() : QStringList();
}

Sheet Workbook::sheet(const QString &name)
{
    Sheet sheet;
    m_error.clear();
    if (!m_source) {
        m_error = unreadableMessage();
        return sheet;
    }
    const int index = m_source->sheetNames().indexOf(name);
    if (index < 0) {
        m_error = kNoSheet;
        return sheet;
    }
    SparseCells cells;
    if (!m_source->cells(index, cells, m_error))
        return sheet;
    if (!fillMerged(cells)) {
        m_error = tooManyCellsMessage();
        return sheet;
    }
    std::vector<SparseCells::Entry> &entries = cells.entries();
    // Cells a merged range covers with an empty first cell show nothing.
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const SparseCells::Entry &e) { return e.cell.isEmpty(); }),
        entries.end());
    std::stable_sort(entries.begin(), entries.end(), [](const SparseCells::Entry &a, const SparseCells::Entry &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // The columns and the data rows that hold a cell, in the sheet's order.
    std::vector<int> columns, rows;
    for (const SparseCells::Entry &e : entries) {
        columns.push_back(e.column);
        if (e.row > 0 && (rows.empty() || rows.back() != e.row))
            rows.push_back(e.row);
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    if (qint64(rows.size()) * qint64(columns.size()) > kMaxSheetCells) {
        m_error = tooManyCellsMessage();
        return sheet;
    }
    QHash<int, int> slot;
    for (int c = 0; c < int(columns.size()); ++c)
        slot.insert(columns.at(c), c);
    QList<QString> header(qsizetype(columns.size()));
    for (const SparseCells::Entry &e : entries)
        if (e.row == 0)
            header[slot.value(e.column)] = e.cell.text;
    for (int c = 0; c < int(columns.size()); ++c)
        sheet.columns << nameOfColumn(header.at(c), columns.at(c), sheet.columns);
    sheet.rows.reserve(qsizetype(rows.size()));
    int row = -1;
    for (SparseCells::Entry &e : entries) {
        if (e.row == 0)
            continue;
        if (e.row != row) {
            row = e.row;
            sheet.rows.append(QList<Cell>(qsizetype(columns.size())));
            sheet.rowNumbers.append(row + 1);
        }
        sheet.rows.last()[slot.value(e.column)] = std::move(e.cell);
    }
    return sheet;
}

} // namespace office
