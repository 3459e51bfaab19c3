#pragma once
// A small right-to-left .docx document written from paragraphs of runs:
// how the program's document templates are made.

#include <QList>
#include <QString>

namespace office {

struct DocxRun {
    QString text;
    bool bold = false;
};

struct DocxParagraph {
    QList<DocxRun> runs;
    bool centered = false;
    int size = 0; // half-points; 0 the default
};

// False when the file cannot be written.
bool writeDocx(const QString &path, const QList<DocxParagraph> &paragraphs, const QString &font);

} // namespace office
