#pragma once
// Fills a .docx template: copies it to a new file of its own in a folder
// (the template is only read), replaces the placeholders in the copy's
// document part and protects the copy for comments only. Each fill makes a
// new copy, so a template keeps its placeholders for every later fill.

#include "platform/office/DocxText.h"

#include <QString>

namespace office {

struct DocxFill {
    QString path;  // the filled copy
    QString error; // a Persian message; empty when it worked
    bool ok() const { return error.isEmpty(); }
};

// `folder` is made when missing; the copy is named after the template
// ("Template-….docx"). Nothing is left behind when the fill fails.
DocxFill fillDocxCopy(const QString &templatePath, const QString &folder, const QList<Placeholder> &placeholders,
                      const QString &protectionPassword);

// The folder of the filled documents under the user's cache.
QString filledDocumentsFolder();

// Removes the filled copies (.docx) left in `folder`, as the program does
// when it starts: copies of an earlier run hold personal data nobody asked
// to keep. A copy another program still holds open stays; the number removed.
int removeFilledDocuments(const QString &folder);

} // namespace office
