/*
 * Builds an old-format workbook in memory and writes it in one go. Each sheet becomes a run of
 * records (type, length, body), while its texts gather in one list that all sheets share; that
 * list then goes, with the formats and the sheet names, into the opening globals part. The
 * finished stream is wrapped in a compound file of 512-byte sectors: header, FAT, directory, then
 * data. An ok flag passed by reference turns false on a bad merged range or too large a stream,
 * and then no file is opened.
 */
#include "support/XlsBook.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <cstring>

namespace testsupport {

namespace {

constexpr int kSector = 512;
// kFree and kNoStream share a value but serve different fields: a free entry of the FAT, and a
// directory entry's absent sibling or child.
constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD, kNoStream = 0xFFFFFFFF;
// The cell formats: 15 style formats, then the cells' own: plain, "0%"
// (built in) and "0.00%" (a format of the workbook's).
constexpr quint16 kPlain = 15, kPercent = 16, kPercentTwo = 17;

void u8(QByteArray &b, int v)
{
    b.append(char(quint8(v)));
}

void u16(QByteArray &b, int v)
{
    char bytes[2];
    qToLittleEndian<quint16>(quint16(v), bytes);
    b.append(bytes, 2);
}

void u32(QByteArray &b, quint32 v)
{
    char bytes[4];
    qToLittleEndian<quint32>(v, bytes);
    b.append(bytes, 4);
}

void f64(QByteArray &b, double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char bytes[8];
    qToLittleEndian<quint64>(bits, bytes);
    b.append(bytes, 8);
}

// The length counts the body alone, not the four bytes of type and length before it.
QByteArray record(int type, const QByteArray &body)
{
    QByteArray r;
    u16(r, type);
    u16(r, int(body.size()));
    return r + body;
}

QByteArray bof(int kind)
{
    QByteArray b;
    u16(b, 0x0600);
    u16(b, kind);
    u16(b, 0x0DBB);
    u16(b, 0x07CC);
    u32(b, 0);
    u32(b, 6);
    return record(0x0809, b);
}

// A text with its length (two bytes, or one) and its flags: one byte per
// character when it fits, else two.
QByteArray biffString(const QString &text, bool shortLength = false)
{
    QByteArray b;
    if (shortLength)
        u8(b, int(text.size()));
    else
        u16(b, int(text.size()));
    bool latin = true;
    for (const QChar c : text)
        latin = latin && c.unicode() < 256;
    u8(b, latin ? 0 : 1);
    for (const QChar c : text) {
        if (latin)
            u8(b, c.unicode());
        else
            u16(b, c.unicode());
    }
    return b;
}

int errorCode(const QString &text)
{
    static const QList<QPair<QString, int>> codes{{"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F},
                                                  {"#REF!", 0x17},  {"#NAME?", 0x1D},  {"#NUM!", 0x24},
                                                  {"#N/A", 0x2A}};
    for (const auto &c : codes)
        if (c.first == text)
            return c.second;
    // A text that is not in the table is written as the #N/A error instead of failing the book.
    return 0x2A;
}

// "B2:B4": first row, last row, first column, last column, from 0.
bool rangeOf(const QString &ref, int &r1, int &r2, int &c1, int &c2)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]+)([0-9]+):([A-Z]+)([0-9]+)$"));
    const QRegularExpressionMatch m = pattern.match(ref);
    if (!m.hasMatch())
        return false;
    const auto column = [](const QString &letters) {
        int c = 0;
        // Letters are digits of base 26 that start at 1: "AB" gives 1 * 26 + 2 = 28, so column 27
        // counted from 0.
        for (const QChar ch : letters)
            c = c * 26 + (ch.unicode() - 'A' + 1);
        return c - 1;
    };
    c1 = column(m.captured(1));
    r1 = m.captured(2).toInt() - 1;
    c2 = column(m.captured(3));
    r2 = m.captured(4).toInt() - 1;
    return true;
}

QByteArray cellRecord(int r, int c, const QString &cell, QStringList &strings)
{
    QByteArray b;
    u16(b, r);
    u16(b, c);
    if (cell.startsWith(u'#')) {
        u16(b, kPlain);
        f64(b, cell.mid(1).toDouble());
        return record(0x0203, b); // NUMBER
    }
    if (cell.startsWith(QStringLiteral("%%")) || cell.startsWith(u'%')) {
        // A "%%" cell also starts with "%", so this test decides both the format and how many
        // characters to strip before the number.
        const bool two = cell.startsWith(QStringLiteral("%%"));
        u16(b, two ? kPercentTwo : kPercent);
        f64(b, cell.mid(two ? 2 : 1).toDouble());
        return record(0x0203, b);
    }
    if (cell.startsWith(u'!')) {
        u16(b, kPlain);
        const QString value = cell.mid(1);
        const bool truth = value == u"TRUE" || value == u"FALSE";
        u8(b, truth ? (value == u"TRUE" ? 1 : 0) : errorCode(value));
        // The second byte tells a reader how to take the first: 0 for a truth value, 1 for an
        // error code.
        u8(b, truth ? 0 : 1);
        return record(0x0205, b); // BOOLERR
    }
    u16(b, kPlain);
    // A text's place in the list is the index the cell stores, and the shared string table is
    // written in the same order. The list may therefore only grow at its end; sorting it later
    // would give cells each other's texts.
    if (!strings.contains(cell))
        strings << cell;
    u32(b, quint32(strings.indexOf(cell)));
    return record(0x00FD, b); // LABELSST
}

QByteArray sheetStream(const XlsBookSheet &sheet, QStringList &strings, bool &ok)
{
    QByteArray cells;
    int width = 0;
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QStringList &row = sheet.rows.at(r);
        // Blank cells write no record but still count here, so the width is that of the longest
        // row as given.
        width = std::max(width, int(row.size()));
        for (int c = 0; c < row.size(); ++c)
            if (!row.at(c).isEmpty())
                cells += cellRecord(r, c, row.at(c), strings);
    }
    QByteArray dimension;
    u32(dimension, 0);
    // The ends are one past the last row and column: 3 rows of 2 cells give 0, 3, 0, 2.
    u32(dimension, quint32(sheet.rows.size()));
    u16(dimension, 0);
    u16(dimension, width);
    u16(dimension, 0);
    QByteArray merged;
    if (!sheet.merged.isEmpty()) {
        QByteArray body;
        u16(body, int(sheet.merged.size()));
        for (const QString &ref : sheet.merged) {
            int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
            // A range that does not parse is still written, as zeros, so that the record keeps its
            // count; the flag makes writeXlsBook drop the whole book.
            if (!rangeOf(ref, r1, r2, c1, c2))
                ok = false;
            u16(body, r1);
            u16(body, r2);
            u16(body, c1);
            u16(body, c2);
        }
        merged = record(0x00E5, body); // MERGEDCELLS
    }
    return bof(0x0010) + record(0x0200, dimension) + cells + merged + record(0x000A, {});
}

QByteArray workbookStream(const QList<XlsBookSheet> &sheets, bool &ok)
{
    QStringList strings;
    QList<QByteArray> bodies;
    for (const XlsBookSheet &s : sheets)
        bodies << sheetStream(s, strings, ok);
    QByteArray formats;
    {
        QByteArray f;
        u16(f, 164);
        f += biffString(QStringLiteral("0.00%"));
        formats = record(0x041E, f); // FORMAT
    }
    QByteArray xfs;
    // Cells name a format by its position in this run, so indexes 15, 16 and 17 must stay kPlain,
    // kPercent and kPercentTwo, after the 15 style formats.
    for (int i = 0; i < 18; ++i) {
        QByteArray x;
        u16(x, 0);                                              // font
        u16(x, i == kPercent ? 9 : i == kPercentTwo ? 164 : 0); // number format
        u16(x, i < kPlain ? 0xFFF5 : 0x0001);                   // style, or a cell's format
        x.append(14, '\0');
        xfs += record(0x00E0, x);
    }
    QByteArray sst;
    u32(sst, quint32(strings.size()));
    u32(sst, quint32(strings.size()));
    for (const QString &s : std::as_const(strings))
        sst += biffString(s);
    const auto globals = [&](const QList<quint32> &offsets) {
        QByteArray g = bof(0x0005);
        QByteArray codepage;
        u16(codepage, 1200);
        g += record(0x0042, codepage) + formats + xfs;
        for (int i = 0; i < sheets.size(); ++i) {
            QByteArray b;
            u32(b, offsets.value(i));
            u16(b, 0);
            b += biffString(sheets.at(i).name, true);
            g += record(0x0085, b); // BOUNDSHEET
        }
        return g + record(0x00FC, sst) + record(0x000A, {});
    };
    // The globals hold each sheet's offset, and the offsets depend on the size of the globals. An
    // offset always takes four bytes, so a first pass with zeros gives the true size. With globals
    // of 1000 bytes and sheets of 300 and 200, the offsets are 1000 and 1300.
    quint32 size = quint32(globals(QList<quint32>(sheets.size(), 0)).size());
    QList<quint32> offsets;
    for (const QByteArray &body : std::as_const(bodies)) {
        offsets << size;
        size += quint32(body.size());
    }
    QByteArray stream = globals(offsets);
    for (const QByteArray &body : std::as_const(bodies))
        stream += body;
    // A stream below 4096 bytes would go to the mini stream: pad past it.
    if (stream.size() < 4096)
        stream.append(4096 - stream.size(), '\0');
    return stream;
}

QByteArray directoryEntry(const QString &name, int type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e;
    for (const QChar c : name)
        u16(e, c.unicode());
    if (!name.isEmpty())
        u16(e, 0);
    // The length includes the closing zero: "Workbook" gives 8 * 2 + 2 = 18 bytes. An unused entry
    // has no name and a length of 0.
    const int nameBytes = int(e.size());
    e.append(64 - nameBytes, '\0');
    u16(e, nameBytes);
    u8(e, type);
    u8(e, 1);
    u32(e, kNoStream);
    u32(e, kNoStream);
    u32(e, child);
    e.append(36, '\0');
    u32(e, start);
    u32(e, size);
    u32(e, 0);
    return e;
}

QByteArray compoundFile(const QByteArray &stream, bool &ok)
{
    const int sectors = int((stream.size() + kSector - 1) / kSector);
    // The single FAT sector has 512 / 4 = 128 entries. The FAT and the directory take two, which
    // leaves 126 sectors, or 64512 bytes, for the stream.
    if (2 + sectors > kSector / 4) {
        ok = false;
        return {};
    }
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    u16(header, 0x003E);
    u16(header, 3);
    u16(header, 0xFFFE);
    u16(header, 9);
    u16(header, 6);
    header.append(6, '\0');
    for (quint32 v : {0u, 1u, 1u, 0u, 4096u, kEnd, 0u, kEnd, 0u})
        u32(header, v);
    u32(header, 0); // the FAT's one sector
    for (int i = 1; i < 109; ++i)
        u32(header, kFree);
    QByteArray fat;
    u32(fat, kFatSector);
    u32(fat, kEnd); // the directory
    // The stream starts at sector 2, so the entry of sector 2 + i points to 3 + i and the last one
    // ends the chain. A stream of 4096 bytes fills 8 sectors, 2 to 9.
    for (int i = 0; i < sectors; ++i)
        u32(fat, i + 1 < sectors ? quint32(3 + i) : kEnd);
    while (fat.size() < kSector)
        u32(fat, kFree);
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0)
        + directoryEntry(QStringLiteral("Workbook"), 2, kNoStream, 2, quint32(stream.size()));
    while (directory.size() < kSector)
        directory += directoryEntry(QString(), 0, kNoStream, 0, 0);
    QByteArray body = stream;
    body.append(sectors * kSector - stream.size(), '\0');
    return header + fat + directory + body;
}

} // namespace

bool writeXlsBook(const QString &path, const QList<XlsBookSheet> &sheets)
{
    bool ok = true;
    // The stream is complete before compoundFile runs, and neither step sets the flag back to
    // true, so one check covers both. It comes before the file is opened, which leaves an existing
    // file as it was when the book cannot be built.
    const QByteArray file = compoundFile(workbookStream(sheets, ok), ok);
    if (!ok)
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(file) == file.size();
}

} // namespace testsupport
