/*
 * Builds a whole .docx package in memory and hands it to writePackage. Only the document part
 * depends on the arguments: each paragraph becomes a w:p whose runs come from runXml, and the
 * section properties close the body. The other four parts are fixed strings that refer to parts by
 * name, so renaming a part means changing the content types and relationships as well.
 */
#include "platform/office/DocxWriter.h"

#include "platform/office/DocxPackage.h"
#include "platform/office/DocxText.h"

namespace office {

namespace {

// Without the two overrides the document and the settings would fall under the xml default, and
// Word would not know them for what they are.
const char *const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\""
    " ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/settings.xml\""
    " ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "</Types>";

const char *const kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\""
    " Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\""
    " Target=\"word/document.xml\"/>"
    "</Relationships>";

// The target counts from the folder of the document part, so it means word/settings.xml. Ids need
// to be unique only within one relationships part, so rId1 can stand in both.
const char *const kDocumentRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\""
    " Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\""
    " Target=\"settings.xml\"/>"
    "</Relationships>";

// Without the compatibilityMode setting Word would treat the file as one from an older version and
// open it in compatibility mode.
const char *const kSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/>"
    "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\""
    " w:val=\"15\"/></w:compat>"
    "</w:settings>";

// The schema fixes the order of the run properties, so a new one must go in at its place.
// Right-to-left text takes the complex-script variants (w:cs, w:bCs, w:szCs), hence the doubled
// settings. A size of 28 gives 14 points.
QString runXml(const DocxRun &run, const QString &font, int size)
{
    QString props = QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>").arg(xmlEscaped(font));
    if (run.bold)
        props += QStringLiteral("<w:b/><w:bCs/>");
    if (size > 0)
        props += QStringLiteral("<w:sz w:val=\"%1\"/><w:szCs w:val=\"%1\"/>").arg(size);
    props += QStringLiteral("<w:rtl/>");
    // Both places are filled in one call, so a "%2" inside the properties is not taken for the
    // place of the text.
    return QStringLiteral("<w:r><w:rPr>%1</w:rPr><w:t xml:space=\"preserve\">%2</w:t></w:r>")
        .arg(props, xmlEscaped(run.text));
}

} // namespace

bool writeDocx(const QString &path, const QList<DocxParagraph> &paragraphs, const QString &font)
{
    QString body;
    for (const DocxParagraph &p : paragraphs) {
        body += QStringLiteral("<w:p><w:pPr><w:bidi/>%1</w:pPr>")
                    .arg(p.centered ? QStringLiteral("<w:jc w:val=\"center\"/>") : QString());
        for (const DocxRun &r : p.runs)
            body += runXml(r, font, p.size);
        body += QStringLiteral("</w:p>");
    }
    // The section properties have to be the last child of w:body, after the paragraphs.
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                       "<w:body>%1<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                       "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"708\""
                       " w:footer=\"708\" w:gutter=\"0\"/><w:bidi/></w:sectPr></w:body></w:document>")
            .arg(body);
    const QList<PackagePart> parts = {
        {QStringLiteral("[Content_Types].xml"), QByteArray(kContentTypes)},
        {QStringLiteral("_rels/.rels"), QByteArray(kPackageRels)},
        {QStringLiteral("word/document.xml"), document.toUtf8()},
        {QStringLiteral("word/_rels/document.xml.rels"), QByteArray(kDocumentRels)},
        {QStringLiteral("word/settings.xml"), QByteArray(kSettings)},
    };
    return writePackage(path, parts);
}

} // namespace office
