/*
 * Makes a filled, protected copy of a template. The package is read into memory, its document part
 * gets the placeholder texts and its settings the protection, and the folder is touched only once
 * both have worked. The copy is then written under a newly reserved name. Each failure returns
 * through failed(), with a message and no path.
 */
#include "platform/office/DocxFiller.h"

#include "platform/office/DocxPackage.h"
#include "platform/office/DocxProtection.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace office {

namespace {

const QString kDocumentPart = QStringLiteral("word/document.xml");

DocxFill failed(const QString &message)
{
    return {QString(), message};
}

} // namespace

QString filledDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/documents");
}

int removeFilledDocuments(const QString &folder)
{
    int removed = 0;
    QDir dir(folder);
    // A missing folder lists no names and gives 0. A file that cannot be removed is passed over
    // and not counted.
    for (const QString &name : dir.entryList({QStringLiteral("*.docx")}, QDir::Files))
        removed += QFile::remove(dir.filePath(name)) ? 1 : 0;
    return removed;
}

DocxFill fillDocxCopy(const QString &templatePath, const QString &folder, const QList<Placeholder> &placeholders,
                      const QString &protectionPassword)
{
    const QString name = QFileInfo(templatePath).fileName();
    std::optional<QList<PackagePart>> parts = readPackage(templatePath);
    if (!parts)
        return failed(QStringLiteral("فايل الگوي \"%1\" خوانده نشد").arg(name));
    PackagePart *document = findPart(*parts, kDocumentPart);
    if (!document)
        return failed(QStringLiteral("فايل الگوي \"%1\" سند ورد نيست").arg(name));
    // `document` points into the list, and protectPackage may append a part and so move the
    // elements; the pointer must not be used after that call.
    document->data = replacePlaceholders(QString::fromUtf8(document->data), placeholders).toUtf8();
    if (!protectPackage(*parts, protectionPassword))
        return failed(QStringLiteral("سند \"%1\" قابل حفاظت نيست").arg(name));

    const QString unwritable = QStringLiteral("سند در پوشه \"%1\" نوشته نشد").arg(QDir::toNativeSeparators(folder));
    if (!QDir().mkpath(folder))
        return failed(unwritable);
    // A new name of its own: an earlier copy may still be open.
    QTemporaryFile reserved(
        QDir(folder).filePath(QFileInfo(templatePath).completeBaseName() + QStringLiteral("-XXXXXX.docx")));
    // The object serves only to reserve a unique name. With auto-removal on, its destructor would
    // delete the finished copy on return.
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return failed(unwritable);
    const QString path = reserved.fileName();
    reserved.close();
    if (!writePackage(path, *parts)) {
        // writePackage can fail before it has opened the file, and then the empty reserved file
        // would stay behind.
        QFile::remove(path);
        return failed(unwritable);
    }
    return {path, QString()};
}

} // namespace office
