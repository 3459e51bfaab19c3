/*
 * Makes .xlsx files in two ways. The first two writers hand cells to the xlsxwriter library, one
 * from whole rows and one from single cells at given places, and share the same reading of a
 * cell's text. The third puts the package together itself: it wraps the caller's XML fragments in
 * the fixed parts of a workbook with one sheet, adds styles and shared strings when there are
 * some, and passes the list of parts on to be written.
 */
#include "support/XlsxBook.h"

#include "platform/office/DocxPackage.h"
#include "platform/office/OfficeLibraries.h"

namespace testsupport {

namespace {

void writeCell(lxw_worksheet *sheet, int r, int c, const QString &cell)
{
    if (cell.isEmpty())
        return;
    // The first character picks the kind of cell. A formula is cut at its first colon:
    // "=1000+250.5:1250.5" stores the formula "=1000+250.5" with the value 1250.5. The formula
    // itself can therefore hold no colon, and so no range such as A1:A3. A text that starts with
    // "=" but has no colon is written as plain text.
    if (cell.startsWith(u'#'))
        office::xlsxwriter().worksheet_write_number(sheet, r, c, cell.mid(1).toDouble(), nullptr);
    else if (cell.startsWith(u'=') && cell.contains(u':'))
        office::xlsxwriter().worksheet_write_formula_num(sheet, r, c, cell.section(u':', 0, 0).toUtf8().constData(),
                                                         nullptr, cell.section(u':', 1).toDouble());
    else
        office::xlsxwriter().worksheet_write_string(sheet, r, c, cell.toUtf8().constData(), nullptr);
}

} // namespace

bool writeXlsxBook(const QString &path, const QList<XlsxBookSheet> &sheets)
{
    if (!office::xlsxwriter().ok)
        return false;
    lxw_workbook *book = office::xlsxwriter().workbook_new(path.toUtf8().constData());
    if (!book)
        return false;
    for (const XlsxBookSheet &s : sheets) {
        lxw_worksheet *sheet = office::xlsxwriter().workbook_add_worksheet(book, s.name.toUtf8().constData());
        for (int r = 0; r < s.rows.size(); ++r) {
            const QStringList &row = s.rows.at(r);
            for (int c = 0; c < row.size(); ++c)
                writeCell(sheet, r, c, row.at(c));
        }
    }
    // Closing is what writes the file and frees the workbook with its sheets, so its result is the
    // one that tells whether the file was made, and the book must not be used afterwards.
    return office::xlsxwriter().workbook_close(book) == LXW_NO_ERROR;
}

bool writeXlsxCells(const QString &path, const QString &sheet, const QList<XlsxBookCell> &cells)
{
    if (!office::xlsxwriter().ok)
        return false;
    lxw_workbook *book = office::xlsxwriter().workbook_new(path.toUtf8().constData());
    if (!book)
        return false;
    lxw_worksheet *s = office::xlsxwriter().workbook_add_worksheet(book, sheet.toUtf8().constData());
    // Each cell carries its own place, so a sheet can have cells far apart without the blank rows
    // between them being listed.
    for (const XlsxBookCell &c : cells)
        writeCell(s, c.row, c.column, c.value);
    return office::xlsxwriter().workbook_close(book) == LXW_NO_ERROR;
}

bool writeXlsxXml(const QString &path, const XlsxXml &xml)
{
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    const QString main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const QString type = rel + QStringLiteral("/");
    QString types = head
        + QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                         "<Default Extension=\"rels\" ContentType=\"application/"
                         "vnd.openxmlformats-package.relationships+xml\"/>"
                         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>");
    QString rels = head
        + QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"%1worksheet\" Target=\"worksheets/sheet1.xml\"/>")
              .arg(type);
    // An optional part has to appear in three places: the content types, the workbook's
    // relationships and, further down, the list of parts. All three hang on the same condition; a
    // part that is declared but absent would make the package inconsistent.
    if (!xml.styles.isEmpty()) {
        types += QStringLiteral("<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                                "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>");
        rels += QStringLiteral("<Relationship Id=\"rId2\" Type=\"%1styles\" Target=\"styles.xml\"/>").arg(type);
    }
    if (!xml.strings.isEmpty()) {
        types += QStringLiteral("<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                                "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>");
        rels += QStringLiteral("<Relationship Id=\"rId3\" Type=\"%1sharedStrings\" Target=\"sharedStrings.xml\"/>")
                    .arg(type);
    }
    types += QStringLiteral("</Types>");
    rels += QStringLiteral("</Relationships>");
    // The caller's fragments go in as they are, so they must be well-formed XML. They are filled
    // in by one arg call with several values, which replaces the markers in a single pass: a "%1"
    // or "0.00%" inside a fragment stays as it is, where chained calls could replace it.
    QList<office::PackagePart> parts{
        {QStringLiteral("[Content_Types].xml"), types.toUtf8()},
        {QStringLiteral("_rels/.rels"),
         (head
          + QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"%1officeDocument\" Target=\"xl/workbook.xml\"/>"
                           "</Relationships>")
                .arg(type))
             .toUtf8()},
        {QStringLiteral("xl/workbook.xml"),
         (head
          + QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\">%3<sheets><sheet name=\"Sheet1\" sheetId=\"1\""
                           " r:id=\"rId1\"/></sheets>%4</workbook>")
                .arg(main, rel, xml.workbookPr, xml.calcPr))
             .toUtf8()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), rels.toUtf8()},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         (head
          + QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\"><sheetData>%3</sheetData>%4</worksheet>")
                .arg(main, rel, xml.sheetData, xml.afterData))
             .toUtf8()}};
    if (!xml.styles.isEmpty())
        parts << office::PackagePart{
            QStringLiteral("xl/styles.xml"),
            (head + QStringLiteral("<styleSheet xmlns=\"%1\">%2</styleSheet>").arg(main, xml.styles)).toUtf8()};
    if (!xml.strings.isEmpty()) {
        QString sst = head
            + QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%2\">").arg(main).arg(xml.strings.size());
        // Unlike the other fragments, these are plain texts and are escaped here. Their order is
        // the index by which the cells of sheetData refer to them.
        for (const QString &s : xml.strings)
            sst += QStringLiteral("<si><t>%1</t></si>").arg(s.toHtmlEscaped());
        parts << office::PackagePart{QStringLiteral("xl/sharedStrings.xml"), (sst + QStringLiteral("</sst>")).toUtf8()};
    }
    return office::writePackage(path, parts);
}

} // namespace testsupport
