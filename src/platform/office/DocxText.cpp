/*
 * Edits and reads the raw XML of a document part. For each placeholder with a value, the text
 * elements are located anew by regular expression, searched paragraph by paragraph as one joined
 * string, and written back only where they changed, so the rest of the part keeps its exact
 * characters. Reading the plain text goes another way, through an XML stream reader.
 */
#include "platform/office/DocxText.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

namespace office {

namespace {

// One text element of a run: where it starts and ends in the part, and its
// (escaped) content.
struct TextNode {
    qsizetype start = 0; // at "<w:t"
    qsizetype end = 0;   // after "</w:t>"
    int paragraph = 0;
    QString content;
};

// A node's paragraph number is the count of paragraph ends before it: with ends at 100 and 250, a
// node at 120 gets 1.
QList<TextNode> textNodes(const QString &xml)
{
    static const QRegularExpression node(QStringLiteral("<w:t(?:\\s[^>]*)?>([^<]*)</w:t>"));
    static const QRegularExpression paragraphEnd(QStringLiteral("</w:p>"));
    QList<qsizetype> ends;
    for (auto it = paragraphEnd.globalMatch(xml); it.hasNext();)
        ends << it.next().capturedStart();
    QList<TextNode> nodes;
    for (auto it = node.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        TextNode n;
        n.start = m.capturedStart();
        n.end = m.capturedEnd();
        n.content = m.captured(1);
        n.paragraph = int(std::upper_bound(ends.cbegin(), ends.cend(), n.start) - ends.cbegin());
        nodes << n;
    }
    return nodes;
}

// Replaces every occurrence of `find` (escaped) in one paragraph's nodes.
// Returns whether anything changed.
bool replaceInParagraph(QList<TextNode *> &nodes, const QString &find, const QString &value)
{
    // Nodes "[Sh" and "arh] x" join to "[Sharh] x"; with the value "ab" they become "ab" and " x",
    // since the value goes to the node that owns the first matched character.
    QString joined;
    QList<int> owner; // node index of each character of `joined`
    for (int i = 0; i < nodes.size(); ++i) {
        joined += nodes[i]->content;
        owner.insert(owner.size(), nodes[i]->content.size(), i);
    }
    qsizetype at = joined.indexOf(find);
    if (at < 0)
        return false;
    QList<QString> rebuilt(nodes.size());
    qsizetype pos = 0;
    while (at >= 0) {
        for (qsizetype k = pos; k < at; ++k)
            rebuilt[owner[k]] += joined[k];
        rebuilt[owner[at]] += value;
        pos = at + find.size();
        // The search goes on in the old text behind the match, so a value that contains its own
        // placeholder is not replaced again. `find` must not be empty, or the position would never
        // advance.
        at = joined.indexOf(find, pos);
    }
    for (qsizetype k = pos; k < joined.size(); ++k)
        rebuilt[owner[k]] += joined[k];
    for (int i = 0; i < nodes.size(); ++i)
        nodes[i]->content = rebuilt[i];
    return true;
}

QString replaceOne(const QString &xml, const QString &find, const QString &value)
{
    QList<TextNode> nodes = textNodes(xml);
    QList<bool> changed(nodes.size(), false);
    int i = 0;
    while (i < nodes.size()) {
        QList<TextNode *> paragraph;
        const int first = i;
        while (i < nodes.size() && nodes[i].paragraph == nodes[first].paragraph)
            paragraph << &nodes[i++];
        QList<QString> before;
        for (const TextNode *n : paragraph)
            before << n->content;
        if (replaceInParagraph(paragraph, find, value))
            for (int k = 0; k < paragraph.size(); ++k)
                changed[first + k] = before[k] != paragraph[k]->content;
    }
    QString out = xml;
    // From the last node to the first, since a replacement changes the length of `out` and would
    // shift the offsets of the nodes after it.
    for (int k = int(nodes.size()) - 1; k >= 0; --k) {
        if (!changed[k])
            continue;
        const TextNode &n = nodes[k];
        // The new text may begin or end with a space, which Word drops without xml:space.
        out.replace(n.start, n.end - n.start,
                    QStringLiteral("<w:t xml:space=\"preserve\">") + n.content + QStringLiteral("</w:t>"));
    }
    return out;
}

} // namespace

QString xmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&')
            out += QStringLiteral("&amp;");
        else if (u == u'<')
            out += QStringLiteral("&lt;");
        else if (u == u'>')
            out += QStringLiteral("&gt;");
        else if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue;
        else if (u == 0xFFFE || u == 0xFFFF)
            continue;
        else
            out += c;
    }
    return out;
}

QString replacePlaceholders(const QString &partXml, const QList<Placeholder> &placeholders)
{
    QString xml = partXml;
    for (const Placeholder &p : placeholders) {
        if (!p.second || p.first.isEmpty())
            continue;
        // The part holds escaped text, so "R&D" is looked for as "R&amp;D". Each pass works on the
        // result of the one before, so a value that contains a later placeholder gets that one
        // replaced as well.
        xml = replaceOne(xml, xmlEscaped(p.first), xmlEscaped(*p.second));
    }
    return xml;
}

QString paragraphsText(const QString &partXml)
{
    QStringList lines;
    QString line;
    bool inText = false;
    QXmlStreamReader r(partXml);
    // Malformed XML ends the loop too; the paragraphs completed up to there are returned.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.qualifiedName() == QLatin1String("w:t"))
            inText = true;
        else if (r.isEndElement() && r.qualifiedName() == QLatin1String("w:t"))
            inText = false;
        else if (r.isCharacters() && inText)
            line += r.text();
        else if (r.isEndElement() && r.qualifiedName() == QLatin1String("w:p")) {
            lines << line;
            line.clear();
        }
    }
    return lines.join(u'\n');
}

} // namespace office
