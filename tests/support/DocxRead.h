#pragma once
// What a reader sees of a .docx file: its document's paragraphs, one line
// each; empty when the file is no readable package.

#include <QString>

namespace testsupport {

QString docxText(const QString &path);

}
