/*
 * Reads the text of a .docx by unpacking it and taking the paragraphs of its main document part.
 */
#include "support/DocxRead.h"

#include "platform/office/DocxPackage.h"
#include "platform/office/DocxText.h"

namespace testsupport {

QString docxText(const QString &path)
{
    std::optional<QList<office::PackagePart>> parts = office::readPackage(path);
    if (!parts)
        return {};
    const office::PackagePart *p = office::findPart(*parts, QStringLiteral("word/document.xml"));
    // A package lacking this part gives the same empty text as an unreadable file.
    return p ? office::paragraphsText(QString::fromUtf8(p->data)) : QString();
}

} // namespace testsupport
