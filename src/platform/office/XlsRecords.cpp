#include "platform/office/XlsRecords.h"

#include "platform/office/CellFormats.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace office {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr qint64 kMaxFile = qint64(512) << 20;

quint16 u16(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A compound file (the container of an .xls): its streams by name.
class Compound {
public:
    bool open(const QByteArray &file)
    {
        m_file = &file;
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (file.size() < 512 || std::memcmp(file.constData(), signature, 8) != 0)
            return false;
        const int shift = u16(file, 0x1E), miniShift = u16(file, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sector = 1 << shift;
        m_cutoff = u32(file, 0x38);
        // The sectors of the FAT: 109 in the header, the rest in a chain.
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors << u32(file, 0x4C + 4 * i);
        quint32 difat = u32(file, 0x44);
        for (int guard = 0; difat < kEndOfChain && guard < 1 << 16; ++guard) {
            const qint64 at = offset(difat);
            if (at < 0)
                return false;
            for (int i = 0; i < m_sector / 4 - 1; ++i)
                fatSectors << u32(file, at + 4 * i);
            difat = u32(file, at + m_sector - 4);
        }
        const quint32 fatCount = u32(file, 0x2C);
        for (quint32 i = 0; i < fatCount && i < quint32(fatSectors.size()); ++i) {
            const qint64 at = offset(fatSectors.at(int(i)));
            if (at < 0)
                return false;
            for (int e = 0; e < m_sector / 4; ++e)
                m_fat << u32(file, at + 4 * e);
        }
        const QByteArray directory = chain(u32(file, 0x30), -1);
        for (qint64 at = 0; at + 128 <= directory.size(); at += 128) {
            const int nameBytes = std::min<int>(u16(directory, at + 0x40), 64);
            Entry e;
            e.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(directory.constData() + at),
                                        std::max(0, nameBytes / 2 - 1));
            e.type = quint8(directory.at(at + 0x42));
            e.start = u32(directory, at + 0x74);
            e.size = u32(directory, at + 0x78);
            m_entries << e;
        }
        if (m_entries.isEmpty() || m_entries.first().type != 5)
            return false;
        m_miniStream = chain(m_entries.first().start, m_entries.first().size);
        const QByteArray miniFat = chain(u32(file, 0x3C), -1);
        for (qint64 at = 0; at + 4 <= miniFat.size(); at += 4)
            m_miniFat << u32(miniFat, at);
        return true;
    }

    // The stream of that name below the root; empty when there is none.
    QByteArray stream(const QString &name) const
    {
        for (const Entry &e : m_entries) {
            if (e.type != 2 || e.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            return e.size < m_cutoff ? miniChain(e.start, e.size) : chain(e.start, e.size);
        }
        return {};
    }

private:
    struct Entry {
        QString name;
        int type = 0;
        quint32 start = 0;
        qint64 size = 0;
    };

    qint64 offset(quint32 sector) const
    {
        const qint64 at = (qint64(sector) + 1) * m_sector;
        return at + m_sector <= m_file->size() ? at : -1;
    }

    // The sectors of a chain, `size` bytes of them (-1: the whole chain).
    QByteArray chain(quint32 sector, qint64 size) const
    {
        QByteArray out;
        for (int guard = 0; sector < kEndOfChain && guard <= m_fat.size(); ++guard) {
            const qint64 at = offset(sector);
            if (at < 0 || out.size() > kMaxFile)
                return {};
            out.append(m_file->constData() + at, m_sector);
            if (size >= 0 && out.size() >= size)
                break;
            sector = sector < quint32(m_fat.size()) ? m_fat.at(int(sector)) : kEndOfChain;
        }
        if (size >= 0) {
            if (out.size() < size)
                return {};
            out.truncate(size);
        }
        return out;
    }

    QByteArray miniChain(quint32 sector, qint64 size) const
    {
        QByteArray out;
        for (int guard = 0; sector < kEndOfChain && guard <= m_miniFat.size() && out.size() < size; ++guard) {
            const qint64 at = qint64(sector) * 64;
            if (at + 64 > m_miniStream.size())
                return {};
            out.append(m_miniStream.constData() + at, 64);
            sector = sector < quint32(m_miniFat.size()) ? m_miniFat.at(int(sector)) : kEndOfChain;
        }
        if (out.size() < size)
            return {};
        out.truncate(size);
        return out;
    }

    const QByteArray *m_file = nullptr;
    int m_sector = 512;
    qint64 m_cutoff = 4096;
    QList<quint32> m_fat, m_miniFat;
    QByteArray m_miniStream;
    QList<Entry> m_entries;
};

// One record of a workbook stream.
struct Record {
    quint16 type = 0;
    QByteArray data;
};

enum : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kXf = 0x00E0,
    kMergedCells = 0x00E5,
    kNumber = 0x0203,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

class Records {
public:
    Records(const QByteArray &stream, qint64 at) : m_stream(stream), m_at(at) {}
    // The next record; false at the end or on a record cut short.
    bool next(Record &r)
    {
        if (m_at + 4 > m_stream.size())
            return false;
        r.type = u16(m_stream, m_at);
        const quint16 length = u16(m_stream, m_at + 2);
        if (m_at + 4 + length > m_stream.size())
            return false;
        r.data = m_stream.mid(m_at + 4, length);
        m_at += 4 + length;
        return true;
    }
    quint16 peekType() const { return m_at + 4 <= m_stream.size() ? u16(m_stream, m_at) : 0; }

private:
    const QByteArray &m_stream;
    qint64 m_at;
};

// A text of the workbook: BIFF8 counts characters and flags each run as
// one byte or two per character; BIFF5 holds bytes.
QString textOf(const QList<QByteArray> &parts, qint64 at, int count, bool biff8)
{
    QString text;
    int part = 0;
    bool wide = false;
    if (biff8) {
        if (at >= parts.first().size())
            return {};
        wide = parts.first().at(at) & 1;
        ++at;
    }
    while (text.size() < count) {
        if (at >= parts.at(part).size()) {
            // The text goes on in a CONTINUE record, which tells the width again.
            if (++part >= parts.size())
                return {};
            at = 0;
            if (biff8) {
                if (parts.at(part).isEmpty())
                    return {};
                wide = parts.at(part).at(0) & 1;
                at = 1;
            }
            continue;
        }
        const QByteArray &p = parts.at(part);
        if (wide) {
            if (at + 2 > p.size())
                return {};
            text += QChar(u16(p, at));
            at += 2;
        } else {
            text += QChar(uchar(p.at(at)));
            at += 1;
        }
    }
    return text;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#ERROR!");
    }
}

// The value stored with a FORMULA record; `records` stands after it (a text
// result is in the STRING record that follows). Empty: it cannot be read.
std::optional<Cell> formulaValue(const Record &formula, Records &records, bool biff8)
{
    if (formula.data.size() < 14)
        return std::nullopt;
    const QByteArray &d = formula.data;
    if (u16(d, 12) != 0xFFFF) {
        const quint64 bits = qFromLittleEndian<quint64>(d.constData() + 6);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return Cell{Cell::Number, numberText(value)};
    }
    switch (quint8(d.at(6))) {
    case 0: {
        // The text follows, perhaps after the shared formula's records.
        Record r;
        while (records.peekType() != kString && records.peekType() != 0 && records.peekType() != kFormula
               && records.peekType() != kEof)
            if (!records.next(r))
                return std::nullopt;
        if (records.peekType() != kString || !records.next(r) || r.data.size() < 2)
            return std::nullopt;
        QList<QByteArray> parts{r.data};
        while (records.peekType() == kContinue) {
            Record more;
            if (!records.next(more))
                return std::nullopt;
            parts << more.data;
        }
        const int count = u16(r.data, 0);
        const QString text = textOf(parts, 2, count, biff8);
        if (text.size() != count)
            return std::nullopt;
        return text.isEmpty() ? Cell() : Cell{Cell::Text, text};
    }
    case 1: return Cell{Cell::Text, d.at(8) ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
    case 2: return Cell{Cell::Text, errorText(quint8(d.at(8)))};
    case 3: return Cell();
    default: return std::nullopt;
    }
}

} // namespace

bool XlsRecords::read(const QString &path)
{
    m_names.clear();
    m_sheets.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFile)
        return false;
    const QByteArray file = f.readAll();
    Compound compound;
    if (!compound.open(file))
        return false;
    QByteArray stream = compound.stream(QStringLiteral("Workbook"));
    if (stream.isEmpty())
        stream = compound.stream(QStringLiteral("Book"));
    if (stream.isEmpty())
        return false;

    // The globals: the version, the number format of each cell format, and
    // where each worksheet starts.
    Records globals(stream, 0);
    Record r;
    if (!globals.next(r) || r.type != kBof || r.data.size() < 2)
        return false;
    const bool biff8 = u16(r.data, 0) == 0x0600;
    if (!biff8 && u16(r.data, 0) != 0x0500)
        return false;
    QList<quint32> starts;
    QHash<int, CellFormat> codes;
    QList<CellFormat> formats; // of each cell format (XF), by its place
    while (globals.next(r) && r.type != kEof) {
        if (r.type == kFilePass)
            return false; // enciphered: its records read as nothing
        if (r.type == kFormat && r.data.size() >= 3) {
            const QString code = biff8 ? textOf({r.data}, 4, r.data.size() >= 4 ? u16(r.data, 2) : 0, true)
                                       : textOf({r.data}, 3, quint8(r.data.at(2)), false);
            codes.insert(u16(r.data, 0), formatOfCode(code));
        } else if (r.type == kXf && r.data.size() >= 4) {
            const int id = u16(r.data, 2);
            formats << codes.value(id, builtinFormat(id));
        }
        if (r.type != kBoundSheet || r.data.size() < 8)
            continue;
        if (quint8(r.data.at(5)) != 0)
            continue; // a chart or macro sheet
        starts << u32(r.data, 0);
        m_names << textOf({r.data}, 7, quint8(r.data.at(6)), biff8);
    }
    const auto formatOf = [&](int xf) { return formats.value(xf, CellFormat::Number); };

    for (const quint32 start : std::as_const(starts)) {
        Sheet sheet;
        Records records(stream, start);
        int depth = 0;
        while (records.next(r)) {
            if (r.type == kBof) {
                ++depth;
                continue;
            }
            if (r.type == kEof) {
                if (--depth <= 0)
                    break;
                continue;
            }
            if (depth != 1 || r.data.size() < 6)
                continue;
            const int row = u16(r.data, 0), column = u16(r.data, 2), xf = u16(r.data, 4);
            switch (r.type) {
            case kFormula: {
                const std::optional<Cell> value = formulaValue(r, records, biff8);
                // A value that cannot be read is none the reader can tell.
                sheet.cells.insert({row, column},
                                   value ? shownAs(*value, formatOf(xf)) : Cell{Cell::Unknown, QStringLiteral("#?")});
                break;
            }
            case kBoolErr:
                if (r.data.size() >= 8) {
                    const quint8 value = quint8(r.data.at(6));
                    sheet.cells.insert({row, column},
                                       Cell{Cell::Text,
                                            r.data.at(7) ? errorText(value)
                                                : value  ? QStringLiteral("TRUE")
                                                         : QStringLiteral("FALSE")});
                }
                break;
            case kNumber:
            case kRk:
                if (formatOf(xf) == CellFormat::Percent)
                    sheet.percentages.insert({row, column});
                break;
            case kMulRk:
                // Row, first column, then a format and a number per column.
                for (qint64 at = 4, c = column; at + 6 <= r.data.size() - 2; at += 6, ++c)
                    if (formatOf(u16(r.data, at)) == CellFormat::Percent)
                        sheet.percentages.insert({row, int(c)});
                break;
            case kMergedCells:
                for (qint64 at = 2, n = 0; n < u16(r.data, 0) && at + 8 <= r.data.size(); ++n, at += 8)
                    sheet.merged << CellRange{u16(r.data, at), u16(r.data, at + 2), u16(r.data, at + 4),
                                              u16(r.data, at + 6)};
                break;
            default: break;
            }
        }
        m_sheets << sheet;
    }
    return true;
}

const XlsRecords::Sheet &XlsRecords::sheet(int index) const
{
    static const Sheet none;
    return index >= 0 && index < m_sheets.size() ? m_sheets.at(index) : none;
}

} // namespace office
