// The cells of an .xlsx workbook (minizip and QXmlStreamReader): shared and
// inline strings, numbers as their digits, truth values and errors as the
// sheet shows them, numbers under a percentage or date format as shown
// (CellFormats), merged ranges, and formulas: the value stored with them,
// or, where the file holds none (or holds the 0 of a program that leaves
// the calculation to the next opening), the value CellFormula computes.

#include "platform/office/CellFormats.h"
#include "platform/office/CellFormula.h"
#include "platform/office/OfficeLibraries.h"
#include "platform/office/WorkbookSource.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <functional>
#include <optional>

namespace office {

namespace {

constexpr qint64 kMaxPart = qint64(256) << 20; // bytes of a sheet's XML
// The last row and column a sheet has (1048576 and XFD).
constexpr int kMaxRow = 1048575, kMaxColumn = 16383;
// How many formulas, each reading the next, are followed at most.
constexpr int kMaxDepth = 256;

quint64 place(int row, int column)
{
    return (quint64(quint32(row)) << 16) | quint64(quint32(column));
}

bool yes(QStringView value)
{
    return value == u"1" || value == u"true";
}

// "C12": row 11, column 2 (from 0); false for anything else.
bool cellOfRef(QStringView ref, int &row, int &column)
{
    qsizetype at = 0;
    column = 0;
    for (; at < ref.size() && ref.at(at) >= u'A' && ref.at(at) <= u'Z' && at < 3; ++at)
        column = column * 26 + (ref.at(at).unicode() - u'A' + 1);
    if (at == 0 || at == ref.size())
        return false;
    bool ok = false;
    row = ref.sliced(at).toInt(&ok);
    if (!ok || row < 1 || row > kMaxRow + 1 || column - 1 > kMaxColumn)
        return false;
    --row;
    --column;
    return true;
}

// "B2:C4", or "B2" alone.
bool rangeOfRef(QStringView ref, CellRange &range)
{
    const qsizetype colon = ref.indexOf(u':');
    const QStringView first = colon < 0 ? ref : ref.first(colon), last = colon < 0 ? ref : ref.sliced(colon + 1);
    if (!cellOfRef(first, range.firstRow, range.firstColumn) || !cellOfRef(last, range.lastRow, range.lastColumn))
        return false;
    if (range.firstRow > range.lastRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.firstColumn > range.lastColumn)
        std::swap(range.firstColumn, range.lastColumn);
    return true;
}

// The text runs of a rich text (a shared or inline string) up to the end of
// its element `end`, without the phonetic runs (rPh).
QString richText(QXmlStreamReader &x, QStringView end)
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
        else if (t == QXmlStreamReader::EndElement && x.name() == end)
            break;
    }
    return text;
}

// A zero written as a formula's value by a program that leaves the
// calculation to the next opening.
bool zero(const Cell &cell)
{
    if (cell.kind != Cell::Number)
        return false;
    for (const QChar c : cell.text)
        if (c != u'0' && c != u'.' && c != u'-')
            return false;
    return true;
}

// A formula cell as the sheet holds it.
struct FormulaCell {
    int row = 0, column = 0;
    QString formula;            // without "="; empty for a cell sharing another's
    QString shared;             // the index of the shared formula it takes part in
    std::optional<Cell> stored; // the value stored with it
};

// The first cell of a shared formula, which holds its text.
struct SharedFormula {
    int row = 0, column = 0;
    QString formula;
};

class XlsxSource : public Workbook::Source {
public:
    explicit XlsxSource(unzFile zip) : m_zip(zip) {}
    ~XlsxSource() override { minizip().unzClose(m_zip); }

    bool load(QString &error)
    {
        // The parts the workbook names: its sheets, by relationship, and
        // its shared strings and styles, by kind.
        QHash<QString, QString> targets;
        QString stringsPart = QStringLiteral("xl/sharedStrings.xml"), stylesPart = QStringLiteral("xl/styles.xml");
        QXmlStreamReader rels(entry("xl/_rels/workbook.xml.rels"));
        while (!rels.atEnd()) {
            if (rels.readNext() != QXmlStreamReader::StartElement || rels.name() != u"Relationship")
                continue;
            const QString target = partOf(rels.attributes().value(QLatin1String("Target")).toString());
            const QStringView type = rels.attributes().value(QLatin1String("Type"));
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
            if (type.endsWith(u"/sharedStrings"))
                stringsPart = target;
            else if (type.endsWith(u"/styles"))
                stylesPart = target;
        }
        QXmlStreamReader book(entry("xl/workbook.xml"));
        while (!book.atEnd()) {
            if (book.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (book.name() == u"calcPr") {
                m_calculatedOnLoad = yes(book.attributes().value(QLatin1String("fullCalcOnLoad")));
            } else if (book.name() == u"workbookPr") {
                m_date1904 = yes(book.attributes().value(QLatin1String("date1904")));
            } else if (book.name() == u"sheet") {
                QString id;
                for (const QXmlStreamAttribute &a : book.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
                m_names << book.attributes().value(QLatin1String("name")).toString();
                m_parts << targets.value(id);
            }
        }
        if (m_names.isEmpty()) {
            error = unreadableMessage();
            return false;
        }
        QXmlStreamReader strings(entry(stringsPart.toUtf8().constData()));
        while (!strings.atEnd())
            if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si")
                m_shared << richText(strings, u"si");
        readStyles(entry(stylesPart.toUtf8().constData()));
        return true;
    }

    QStringList sheetNames() const override { return m_names; }

    bool cells(int i, SparseCells &cells, QString &error) override
    {
        bool tooLarge = false;
        const QByteArray xml = entry(m_parts.at(i).toUtf8().constData(), &tooLarge);
        if (xml.isEmpty()) {
            error = tooLarge ? tooManyCellsMessage() : unreadableMessage();
            return false;
        }
        // The cells are read as they are stored; their formats apply once
        // the formulas, which read the stored numbers, are computed.
        QHash<quint64, CellFormat> formats;
        QList<FormulaCell> formulas;
        QHash<QString, SharedFormula> sharedFormulas;

        QXmlStreamReader x(xml);
        int row = -1, column = -1, style = 0;
        bool inCell = false, valued = false, inlineText = false, hasFormula = false;
        QString type, value;
        FormulaCell formula;
        const auto finishCell = [&]() -> bool {
            std::optional<Cell> stored;
            if (valued) {
                if (type == u"s" && !inlineText && (value.toInt() < 0 || value.toInt() >= m_shared.size()))
                    return false; // a shared string the workbook lacks
                // An empty value is no value, but for a formula's text.
                if (!value.isEmpty() || type == u"str" || inlineText)
                    stored = cellOf(type, value, inlineText);
            }
            const CellFormat format = m_formats.value(style, CellFormat::Number);
            if (format != CellFormat::Number)
                formats.insert(place(row, column), format);
            if (hasFormula && (!stored || m_calculatedOnLoad)) {
                formula.row = row;
                formula.column = column;
                formula.stored = stored;
                formulas << formula;
                return true;
            }
            if (stored && !cells.add(row, column, *stored)) {
                error = tooManyCellsMessage();
                return false;
            }
            return true;
        };
        while (!x.atEnd()) {
            const auto token = x.readNext();
            if (token == QXmlStreamReader::EndElement && x.name() == u"c" && inCell) {
                inCell = false;
                if (!finishCell()) {
                    if (error.isEmpty())
                        error = unreadableMessage();
                    return false;
                }
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == u"row") {
                bool ok = false;
                const int r = x.attributes().value(QLatin1String("r")).toInt(&ok) - 1;
                row = ok ? r : row + 1;
                column = -1;
            } else if (x.name() == u"c" && row >= 0) {
                const QStringView ref = x.attributes().value(QLatin1String("r"));
                column = ref.isEmpty() ? column + 1 : columnOf(ref);
                type = x.attributes().value(QLatin1String("t")).toString();
                style = x.attributes().value(QLatin1String("s")).toInt();
                if (row > kMaxRow || column > kMaxColumn) {
                    error = unreadableMessage();
                    return false;
                }
                inCell = true;
                valued = inlineText = hasFormula = false;
                value.clear();
                formula = FormulaCell();
            } else if (x.name() == u"f" && inCell) {
                const bool shared = x.attributes().value(QLatin1String("t")) == u"shared";
                const QString index = x.attributes().value(QLatin1String("si")).toString();
                hasFormula = true;
                formula.formula = x.readElementText();
                if (shared && formula.formula.isEmpty())
                    formula.shared = index;
                else if (shared)
                    sharedFormulas.insert(index, {row, column, formula.formula});
            } else if (x.name() == u"v" && inCell) {
                valued = true;
                value = x.readElementText();
            } else if (x.name() == u"is" && inCell) {
                valued = inlineText = true;
                value = richText(x, u"is");
            } else if (x.name() == u"mergeCell") {
                CellRange range;
                if (rangeOfRef(x.attributes().value(QLatin1String("ref")), range))
                    cells.merged << range;
            }
        }
        if (x.hasError()) {
            error = unreadableMessage();
            return false;
        }
        if (!computeFormulas(cells, formulas, sharedFormulas)) {
            error = tooManyCellsMessage();
            return false;
        }
        for (SparseCells::Entry &e : cells.entries()) {
            const auto f = formats.constFind(place(e.row, e.column));
            if (f != formats.constEnd())
                e.cell = shownAs(e.cell, *f, m_date1904);
        }
        return true;
    }

private:
    // The path in the package of a part the workbook names.
    static QString partOf(QString target)
    {
        if (target.startsWith(u'/'))
            return target.mid(1);
        return QStringLiteral("xl/") + target;
    }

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

    // The number format of each cell format (cellXfs), by its place.
    void readStyles(const QByteArray &xml)
    {
        QHash<int, CellFormat> codes;
        bool inCellFormats = false;
        QXmlStreamReader x(xml);
        while (!x.atEnd()) {
            const auto token = x.readNext();
            if (token == QXmlStreamReader::EndElement && x.name() == u"cellXfs")
                inCellFormats = false;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == u"numFmt") {
                codes.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                             formatOfCode(x.attributes().value(QLatin1String("formatCode"))));
            } else if (x.name() == u"cellXfs") {
                inCellFormats = true;
            } else if (x.name() == u"xf" && inCellFormats) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                m_formats << codes.value(id, builtinFormat(id));
            }
        }
    }

    static int columnOf(QStringView ref)
    {
        int c = 0;
        for (const QChar ch : ref) {
            if (!ch.isLetter())
                break;
            if (c > kMaxColumn)
                return kMaxColumn + 1; // beyond the last column: refused by the caller
            c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
        }
        return c - 1;
    }

    Cell cellOf(const QString &type, const QString &v, bool inlineText) const
    {
        if (inlineText || type == u"inlineStr" || type == u"str" || type == u"e")
            return {Cell::Text, v};
        if (type == u"s")
            return {Cell::Text, m_shared.value(v.toInt())};
        if (type == u"b")
            return {Cell::Text, v.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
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

    // The values of the formula cells read: the value computed where the
    // formula is one CellFormula computes, else the value stored with it
    // (but a 0 the next opening would calculate again), else no value the
    // reader can tell. False when the sheet holds too many cells then.
    bool computeFormulas(SparseCells &cells, const QList<FormulaCell> &formulas,
                         const QHash<QString, SharedFormula> &shared) const
    {
        if (formulas.isEmpty())
            return true;
        QHash<quint64, int> plainAt, formulaAt;
        for (int e = 0; e < int(cells.entries().size()); ++e)
            plainAt.insert(place(cells.entries().at(e).row, cells.entries().at(e).column), e);
        for (int f = 0; f < formulas.size(); ++f)
            formulaAt.insert(place(formulas.at(f).row, formulas.at(f).column), f);
        enum State { Open, Busy, Done };
        QList<State> state(formulas.size(), Open);
        QList<std::optional<Cell>> values(formulas.size());
        // The formula and the shifts of its references, for each cell.
        const auto textOf = [&](const FormulaCell &f, int &rowShift, int &columnShift) {
            rowShift = columnShift = 0;
            if (f.shared.isEmpty())
                return f.formula;
            const SharedFormula home = shared.value(f.shared);
            rowShift = f.row - home.row;
            columnShift = f.column - home.column;
            return home.formula;
        };
        std::function<std::optional<Cell>(int, int)> valueOf = [&](int f, int depth) -> std::optional<Cell> {
            if (state.at(f) == Done)
                return values.at(f);
            if (state.at(f) == Busy || depth > kMaxDepth)
                return std::nullopt; // formulas that read each other, or too long a way
            state[f] = Busy;
            const FormulaCell &cell = formulas.at(f);
            int rowShift = 0, columnShift = 0;
            const QString text = textOf(cell, rowShift, columnShift);
            std::optional<Cell> value;
            if (!text.isEmpty())
                value = computeFormula(
                    text,
                    [&](int r, int c) -> std::optional<Cell> {
                        const auto other = formulaAt.constFind(place(r, c));
                        if (other != formulaAt.constEnd())
                            return valueOf(*other, depth + 1);
                        const auto plain = plainAt.constFind(place(r, c));
                        return plain == plainAt.constEnd() ? Cell() : cells.entries().at(*plain).cell;
                    },
                    rowShift, columnShift);
            if (!value && cell.stored && !(m_calculatedOnLoad && zero(*cell.stored)))
                value = cell.stored;
            state[f] = Done;
            values[f] = value;
            return value;
        };
        for (int f = 0; f < formulas.size(); ++f)
            valueOf(f, 0);
        for (int f = 0; f < formulas.size(); ++f) {
            int rowShift = 0, columnShift = 0;
            const Cell cell = values.at(f) ? *values.at(f)
                                           : Cell{Cell::Unknown, u'=' + textOf(formulas.at(f), rowShift, columnShift)};
            if (!cells.add(formulas.at(f).row, formulas.at(f).column, cell))
                return false;
        }
        return true;
    }

    unzFile m_zip;
    QStringList m_names, m_parts, m_shared;
    QList<CellFormat> m_formats;     // of each cell format, by its place
    bool m_calculatedOnLoad = false; // the workbook asks to be calculated when opened
    bool m_date1904 = false;
};

} // namespace

std::unique_ptr<Workbook::Source> openXlsx(const QString &path, QString &error)
{
    unzFile zip = minizip().unzOpen64(QFile::encodeName(path).constData());
    if (!zip) {
        error = unreadableMessage();
        return nullptr;
    }
    auto source = std::make_unique<XlsxSource>(zip);
    if (!source->load(error))
        return nullptr;
    return source;
}

} // namespace office
