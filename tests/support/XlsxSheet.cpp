/*
 * Reads parts of a workbook straight from its zip package and walks their XML. Shared strings are
 * loaded first, since cells only hold indexes into them, and then the first sheet's rows and cells
 * are gathered in file order. A part that cannot be read comes back as empty bytes, which ends the
 * XML loops at once and gives an empty result.
 */
#include "support/XlsxSheet.h"

#include "platform/office/OfficeLibraries.h"

#include <QFile>
#include <QXmlStreamReader>

namespace testsupport {

namespace {

QByteArray entry(const QString &path, const char *name)
{
    if (!office::minizip().ok)
        return {};
    unzFile zip = office::minizip().unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return {};
    QByteArray bytes;
    if (office::minizip().unzLocateFile(zip, name, 1) == UNZ_OK
        && office::minizip().unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        // The read gives 0 at the end of the entry and a negative number on an error; both end the
        // loop.
        while ((n = office::minizip().unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        office::minizip().unzCloseCurrentFile(zip);
    }
    office::minizip().unzClose(zip);
    return bytes;
}

} // namespace

bool xlsxRightToLeft(const QString &path)
{
    QXmlStreamReader x(entry(path, "xl/worksheets/sheet1.xml"));
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheetView")
            return x.attributes().value(QStringLiteral("rightToLeft")) == QStringLiteral("1");
    return false;
}

QList<QList<XlsxCell>> xlsxCells(const QString &path)
{
    QStringList shared;
    {
        QXmlStreamReader x(entry(path, "xl/sharedStrings.xml"));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si")
                shared << x.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    QList<QList<XlsxCell>> rows;
    QXmlStreamReader x(entry(path, "xl/worksheets/sheet1.xml"));
    QString type;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Rows and cells are appended as they come, without looking at their references: if the
        // file holds only A1 and C1, C1 lands at index 1.
        if (x.name() == u"row") {
            rows.append(QList<XlsxCell>());
        } else if (x.name() == u"c" && !rows.isEmpty()) {
            type = x.attributes().value(QStringLiteral("t")).toString();
            // A blank cell has no value element.
            rows.last().append(XlsxCell());
        } else if (x.name() == u"v" && !rows.isEmpty() && !rows.last().isEmpty()) {
            const QString v = x.readElementText();
            // An index beyond the shared strings gives an empty text.
            rows.last().last() =
                type == u"s" ? XlsxCell{shared.value(v.toInt()), false} : XlsxCell{v, type.isEmpty() || type == u"n"};
        } else if (x.name() == u"is" && !rows.isEmpty() && !rows.last().isEmpty()) {
            rows.last().last() = {x.readElementText(QXmlStreamReader::IncludeChildElements), false};
        }
    }
    return rows;
}

QList<QStringList> xlsxRows(const QString &path)
{
    QList<QStringList> out;
    for (const QList<XlsxCell> &row : xlsxCells(path)) {
        QStringList texts;
        for (const XlsxCell &c : row)
            texts << c.text;
        out << texts;
    }
    return out;
}

} // namespace testsupport
