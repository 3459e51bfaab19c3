#include "platform/office/WorkbookReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

#include <freexl.h>
#include <unzip.h>

namespace office {

class Workbook::Source {
public:
    virtual ~Source() = default;
    virtual QStringList sheetNames() const = 0;
    // The cells of the sheet numbered `index` (in sheetNames()), row by row
    // (the header row first); false with `error` when it cannot be read.
    virtual bool cells(int index, QList<QList<Cell>> &rows, QString &error) = 0;
};

namespace {

const QString kUnreadable = QStringLiteral("فايل اكسل خوانده نشد");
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

// ---- .xlsx ----

class XlsxSource : public Workbook::Source {
public:
    explicit XlsxSource(unzFile zip) : m_zip(zip) {}
    ~XlsxSource() override { unzClose(m_zip); }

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

    bool cells(int i, QList<QList<Cell>> &rows, QString &error) override
    {
        const QByteArray xml = entry(m_parts.at(i).toUtf8().constData());
        if (xml.isEmpty()) {
            error = kUnreadable;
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
            } else if ((x.name() == u"v" || x.name() == u"is") && row >= 0 && column >= 0) {
                const bool inline_ = x.name() == u"is";
                const QString v = x.readElementText(QXmlStreamReader::IncludeChildElements);
                put(rows, row, column, cellOf(type, v, inline_));
            }
        }
        return true;
    }

private:
    QByteArray entry(const char *name)
    {
        QByteArray bytes;
        if (unzLocateFile(m_zip, name, 2) == UNZ_OK && unzOpenCurrentFile(m_zip) == UNZ_OK) {
            char buffer[65536];
            int n = 0;
            while ((n = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, n);
            unzCloseCurrentFile(m_zip);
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

    static void put(QList<QList<Cell>> &rows, int row, int column, const Cell &cell)
    {
        while (rows.size() <= row)
            rows.append(QList<Cell>());
        QList<Cell> &r = rows[row];
        while (r.size() <= column)
            r.append(Cell());
        r[column] = cell;
    }

    unzFile m_zip;
    QStringList m_names, m_parts, m_shared;
};

// ---- .xls ----

class XlsSource : public Workbook::Source {
public:
    explicit XlsSource(const void *handle) : m_handle(handle)
    {
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK)
            for (unsigned int i = 0; i < count; ++i) {
                const char *name = nullptr;
                m_names << (freexl_get_worksheet_name(m_handle, i, &name) == FREEXL_OK && name
                                ? QString::fromUtf8(name)
                                : QStringLiteral("Sheet%1").arg(i + 1));
            }
    }
    ~XlsSource() override { freexl_close(m_handle); }

    QStringList sheetNames() const override { return m_names; }

    bool cells(int i, QList<QList<Cell>> &rows, QString &error) override
    {
        unsigned int rowCount = 0;
        unsigned short columnCount = 0;
        if (freexl_select_active_worksheet(m_handle, i) != FREEXL_OK
            || freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK) {
            error = kUnreadable;
            return false;
        }
        for (unsigned int r = 0; r < rowCount; ++r) {
            QList<Cell> row;
            for (unsigned short c = 0; c < columnCount; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK) {
                    row.append(Cell());
                    continue;
                }
                switch (v.type) {
                case FREEXL_CELL_INT:
                    row.append({Cell::Number, QString::number(v.value.int_value)});
                    break;
                case FREEXL_CELL_DOUBLE:
                    row.append({Cell::Number, numberText(v.value.double_value)});
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    row.append({Cell::Text, QString::fromUtf8(v.value.text_value)});
                    break;
                default:
                    row.append(Cell());
                }
            }
            rows.append(row);
        }
        return true;
    }

private:
    const void *m_handle;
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
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        const void *handle = nullptr;
        if (freexl_open(file.constData(), &handle) != FREEXL_OK) {
            if (handle)
                freexl_close(handle);
            m_error = kUnreadable;
            return false;
        }
        m_source = std::make_unique<XlsSource>(handle);
        return true;
    }
    unzFile zip = unzOpen64(file.constData());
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
    QList<QList<Cell>> rows;
    if (!m_source) {
        m_error = kUnreadable;
        return sheet;
    }
    const int index = m_source->sheetNames().indexOf(name);
    if (index < 0) {
        m_error = kNoSheet;
        return sheet;
    }
    if (!m_source->cells(index, rows, m_error))
        return sheet;
    int width = 0;
    for (const QList<Cell> &r : rows)
        width = std::max(width, int(r.size()));
    const QList<Cell> header = rows.isEmpty() ? QList<Cell>() : rows.first();
    for (int c = 0; c < width; ++c)
        sheet.columns << nameOfColumn(c < header.size() ? header.at(c).text : QString(), c, sheet.columns);
    for (int r = 1; r < rows.size(); ++r) {
        QList<Cell> row = rows.at(r);
        while (row.size() < width)
            row.append(Cell());
        sheet.rows.append(row);
    }
    return sheet;
}

} // namespace office
