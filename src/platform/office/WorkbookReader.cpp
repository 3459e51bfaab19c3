#include "platform/office/WorkbookReader.h"
#include "platform/office/OfficeLibraries.h"
#include "platform/office/XlsFormulas.h"

#include "db/NumberFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <vector>

namespace office {

namespace {

const QString kUnreadable = QStringLiteral("فايل اكسل خوانده نشد");
const QString kNoSheet = QStringLiteral("اين برگه در فايل اكسل نيست");
const QString kFormulasUnreadable =
    QStringLiteral("مقدار فرمولهاي اين فايل اكسل خوانده نمي شود؛ آن را با قالب xlsx ذخيره كنيد");
constexpr qint64 kMaxPart = qint64(256) << 20;   // bytes of a sheet's XML

QString tooManyCells()
{
    return QStringLiteral("اين برگه بيش از %1 خانه دارد و خوانده نمي شود؛ خانه هاي اضافي آن را پاك كنيد")
        .arg(NumberFormat::formatAmount(Decimal::fromWhole(kMaxSheetCells)));
}

// The cells a sheet holds, as they are read (row and column from 0); the
// empty ones are not kept.
class SparseCells {
public:
    struct Entry {
        int row, column;
        Cell cell;
    };
    // False once the sheet holds more cells than it may.
    bool add(int row, int column, Cell cell)
    {
        if (cell.isEmpty())
            return true;
        if (qint64(m_entries.size()) >= kMaxSheetCells)
            return false;
        m_entries.push_back({row, column, std::move(cell)});
        return true;
    }
    std::vector<Entry> &entries() { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

} // namespace

class Workbook::Source {
public:
    virtual ~Source() = default;
    virtual QStringList sheetNames() const = 0;
    // The cells of the sheet numbered `index` (in sheetNames()); false with
    // `error` when it cannot be read.
    virtual bool cells(int index, SparseCells &cells, QString &error) = 0;
};

namespace {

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

// ---- .xlsx ----

class XlsxSource : public Workbook::Source {
public:
    explicit XlsxSource(unzFile zip) : m_zip(zip) {}
    ~XlsxSource() override { minizip().unzClose(m_zip); }

    bool load(QString &error)
    {
        // The sheets in the workbook's order, each with its part.
        QHash<QString, QString> targets;
        QXmlStreamReader rels(entry("xl/_rels/workbook.xml.rels"));
        while (!rels.atEnd())
            if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship")
                targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), rels.attributes().value(QLatin1String("Target")).toString());
        QXmlStreamReader book(entry("xl/workbook.xml"));
        while (!book.atEnd()) {
            if (book.readNext() != QXmlStreamReader::StartElement || book.name() != u"sheet")
                continue;
            QString id;
            for (const QXmlStreamAttribute &a : book.attributes())
                if (a.name() == u"id")
                    id = a.value().toString();
            QString target = targets.value(id);
            if (target.startsWith(u'/'))
                target = target.mid(1);
            else
                target = QStringLiteral("xl/") + target;
            m_names << book.attributes().value(QLatin1String("name")).toString();
            m_parts << target;
        }
        if (m_names.isEmpty()) {
            error = kUnreadable;
            return false;
        }
        QXmlStreamReader strings(entry("xl/sharedStrings.xml"));
        while (!strings.atEnd())
            if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si")
                m_shared << sharedString(strings);
        return true;
    }

    QStringList sheetNames() const override { return m_names; }

    bool cells(int i, SparseCells &cells, QString &error) override
    {
        bool tooLarge = false;
        const QByteArray xml = entry(m_parts.at(i).toUtf8().constData(), &tooLarge);
        if (xml.isEmpty()) {
            error = tooLarge ? tooManyCells() : kUnreadable;
            return false;
        }
        QXmlStreamReader x(xml);
        int row = -1, column = -1;
        QString type;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == u"row") {
                bool ok = false;
                const int r = x.attributes().value(QLatin1String("r")).toInt(&ok) - 1;
                row = ok ? r : row + 1;
                column = -1;
            } else if (x.name() == u"c" && row >= 0) {
                const QString ref = x.attributes().value(QLatin1String("r")).toString();
                column = ref.isEmpty() ? column + 1 : columnOf(ref);
                type = x.attributes().value(QLatin1String("t")).toString();
                if (row > kMaxRow || column > kMaxColumn) {
                    error = kUnreadable;
                    return false;
                }
            } else if ((x.name() == u"v" || x.name() == u"is") && row >= 0 && column >= 0) {
                const bool inline_ = x.name() == u"is";
                const QString v = x.readElementText(QXmlStreamReader::IncludeChildElements);
                if (!cells.add(row, column, cellOf(type, v, inline_))) {
                    error = tooManyCells();
                    return false;
                }
            }
        }
        return true;
    }

private:
    // The last row and column a sheet has (1048576 and XFD).
    static constexpr int kMaxRow = 1048575, kMaxColumn = 16383;

    // A part of the package; empty when missing, or when larger than a
    // sheet's XML may be (`tooLarge`).
    QByteArray entry(const char *name, bool *tooLarge = nullptr)
    {
        QByteArray bytes;
        if (minizip().unzLocateFile(m_zip, name, 2) == UNZ_OK && minizip().unzOpenCurrentFile(m_zip) == UNZ_OK) {
            char buffer[65536];
            int n = 0;
            while ((n = minizip().unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0) {
                if (bytes.size() + n > kMaxPart) {
                    if (tooLarge)
                        *tooLarge = true;
                    bytes.clear();
                    break;
                }
                bytes.append(buffer, n);
            }
            minizip().unzCloseCurrentFile(m_zip);
        }
        return bytes;
    }

    // A shared string: its text runs, without the phonetic runs (rPh).
    static QString sharedString(QXmlStreamReader &x)
    {
        QString text;
        int skip = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement && x.name() == u"rPh")
                ++skip;
            else if (t == QXmlStreamReader::EndElement && x.name() == u"rPh")
                --skip;
            else if (t == QXmlStreamReader::StartElement && x.name() == u"t" && skip == 0)
                text += x.readElementText();
            else if (t == QXmlStreamReader::EndElement && x.name() == u"si")
                break;
        }
        return text;
    }

    static int columnOf(const QString &ref)
    {
        int c = 0;
        for (const QChar ch : ref) {
            if (!ch.isLetter())
                break;
            if (c > kMaxColumn)
                return kMaxColumn + 1;   // beyond the last column: refused by the caller
            c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
        }
        return c - 1;
    }

    Cell cellOf(const QString &type, const QString &v, bool inline_) const
    {
        if (inline_ || type == u"inlineStr" || type == u"str")
            return {Cell::Text, v};
        if (type == u"s")
            return {Cell::Text, m_shared.value(v.toInt())};
        if (type == u"b" || type == u"e")
            return {Cell::Text, v};
        // A number: its digits as the file holds them, an exponent written out.
        static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        const QString t = v.trimmed();
        if (t.isEmpty())
            return {};
        if (plain.match(t).hasMatch())
            return {Cell::Number, t};
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? Cell{Cell::Number, numberText(d)} : Cell{Cell::Text, v};
    }

    unzFile m_zip;
    QStringList m_names, m_parts, m_shared;
};

// ---- .xls ----

class XlsSource : public Workbook::Source {
public:
    XlsSource(const void *handle, XlsFormulas formulas) : m_handle(handle), m_formulas(std::move(formulas))
    {
        unsigned int count = 0;
        if (freexl().freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK)
            for (unsigned int i = 0; i < count; ++i) {
                const char *name = nullptr;
                m_names << (freexl().freexl_get_worksheet_name(m_handle, i, &name) == FREEXL_OK && name
                                ? QString::fromUtf8(name)
                                : QStringLiteral("Sheet%1").arg(i + 1));
            }
    }
    ~XlsSource() override { freexl().freexl_close(m_handle); }

    QStringList sheetNames() const override { return m_names; }

    bool cells(int i, SparseCells &cells, QString &error) override
    {
        unsigned int rowCount = 0;
        unsigned short columnCount = 0;
        if (freexl().freexl_select_active_worksheet(m_handle, i) != FREEXL_OK
            || freexl().freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK) {
            error = kUnreadable;
            return false;
        }
        // The formula cells, which libfreexl leaves empty, with their stored values.
        const XlsFormulas::Cells &formulas = m_formulas.cells(formulaSheet(i));
        for (auto it = formulas.cbegin(); it != formulas.cend(); ++it) {
            if (!cells.add(it.key().first, it.key().second, it.value())) {
                error = tooManyCells();
                return false;
            }
        }
        for (unsigned int r = 0; r < rowCount; ++r) {
            for (unsigned short c = 0; c < columnCount; ++c) {
                FreeXL_CellValue v;
                if (freexl().freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK || formulas.contains({int(r), int(c)}))
                    continue;
                Cell cell;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    cell = {Cell::Number, QString::number(v.value.int_value)};
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell = {Cell::Number, numberText(v.value.double_value)};
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    cell = {Cell::Text, QString::fromUtf8(v.value.text_value)};
                    break;
                default:
                    continue;
                }
                if (!cells.add(int(r), int(c), std::move(cell))) {
                    error = tooManyCells();
                    return false;
                }
            }
        }
        return true;
    }

private:
    // The worksheet of the formulas that is libfreexl's sheet `i`: the one
    // of the same name, else the one in the same place.
    int formulaSheet(int i) const
    {
        const int named = m_formulas.sheetNames().indexOf(m_names.value(i));
        if (named >= 0)
            return named;
        return m_formulas.sheetNames().size() == m_names.size() ? i : -1;
    }

    const void *m_handle;
    XlsFormulas m_formulas;
    QStringList m_names;
};

} // namespace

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
    const QByteArray file = QFile::encodeName(path);
    const bool xls = QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0;
    if (xls ? !freexl().ok : !minizip().ok) {
        m_error = missingMessage();
        return false;
    }
    if (xls) {
        const void *handle = nullptr;
        if (freexl().freexl_open(file.constData(), &handle) != FREEXL_OK) {
            if (handle)
                freexl().freexl_close(handle);
            m_error = kUnreadable;
            return false;
        }
        // Without the values of its formulas a price would read as nothing.
        XlsFormulas formulas;
        if (!formulas.read(path)) {
            freexl().freexl_close(handle);
            m_error = kFormulasUnreadable;
            return false;
        }
        m_source = std::make_unique<XlsSource>(handle, std::move(formulas));
        return true;
    }
    unzFile zip = minizip().unzOpen64(file.constData());
    if (!zip) {
        m_error = kUnreadable;
        return false;
    }
    auto source = std::make_unique<XlsxSource>(zip);
    if (!source->load(m_error))
        return false;
    m_source = std::move(source);
    return true;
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
        m_error = kUnreadable;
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
    std::vector<SparseCells::Entry> &entries = cells.entries();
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
        m_error = tooManyCells();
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
