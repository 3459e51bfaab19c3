#pragma once
// A .docx (or any zip) package as an ordered list of its parts, read from a
// file and written to a new file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace office {

struct PackagePart {
    QString name; // "word/document.xml"
    QByteArray data;
};

// Every part in the order the package keeps them; nullopt when the file is
// missing or not a zip package.
std::optional<QList<PackagePart>> readPackage(const QString &path);

// Writes the parts, in this order, into the file at `path` (made anew);
// false, leaving no file, when it cannot be written.
bool writePackage(const QString &path, const QList<PackagePart> &parts);

// The part of that name, or null.
PackagePart *findPart(QList<PackagePart> &parts, const QString &name);

} // namespace office
