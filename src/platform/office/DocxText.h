#pragma once
// The text of a .docx document part: placeholders such as "[Sharh]" are
// replaced in every paragraph, also where Word split one over several runs
// (the replacement goes into the run where the placeholder starts and keeps
// its formatting; the other runs lose the placeholder's letters), and the
// values are escaped for XML.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace office {

// A placeholder's text ("[Sharh]") and its value; no value keeps the
// placeholder as the template wrote it, an empty value removes it.
using Placeholder = std::pair<QString, std::optional<QString>>;

// Replaces the placeholders, one after the other in the given order, each
// in the whole part.
QString replacePlaceholders(const QString &partXml, const QList<Placeholder> &placeholders);

// The plain text of a part's paragraphs, one line per paragraph (XML
// entities resolved): what a reader of the document sees.
QString paragraphsText(const QString &partXml);

// Text escaped for XML character data; characters XML cannot hold are left
// out.
QString xmlEscaped(const QString &text);

} // namespace office
