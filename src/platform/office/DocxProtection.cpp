/*
 * Puts a password-protected "comments only" restriction into a package's settings part.
 * protectPackage finds that part or creates it with its content type and relationship, and
 * protectedSettings replaces the old restriction at the place the element order asks for. The
 * password is first reduced to Word's legacy key, which is then hashed with a random salt and many
 * rounds of SHA-1. Salt, round count and hash are written together into the element, because a
 * password can be checked only by repeating the same computation with them.
 */
#include "platform/office/DocxProtection.h"

#include "platform/office/DocxPackage.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

namespace office {

namespace {

// Used both for the hashing and for the count written into the element; the two must agree or the
// right password would not match.
constexpr int kSpinCount = 100000;

// The key tables of Word's legacy password key: the first high word by
// password length, and the words that each bit of each character adds,
// by the character's distance from the end of a 15-character password.
constexpr quint16 kInitialCode[15] = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                      0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
constexpr quint16 kMatrix[15][7] = {
    {0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09}, {0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF},
    {0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0}, {0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40},
    {0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5}, {0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A},
    {0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9}, {0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0},
    {0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC}, {0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10},
    {0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168}, {0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C},
    {0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD}, {0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC},
    {0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4},
};

// Elements of the settings part that come before the editing restriction.
const char *const kBeforeProtection[] = {"writeProtection",
                                         "view",
                                         "zoom",
                                         "removePersonalInformation",
                                         "removeDateAndTime",
                                         "doNotDisplayPageBoundaries",
                                         "displayBackgroundShape",
                                         "printPostScriptOverText",
                                         "printFractionalCharacterWidth",
                                         "printFormsData",
                                         "embedTrueTypeFonts",
                                         "embedSystemFonts",
                                         "saveSubsetFonts",
                                         "saveFormsData",
                                         "mirrorMargins",
                                         "alignBordersAndEdges",
                                         "bordersDoNotSurroundHeader",
                                         "bordersDoNotSurroundFooter",
                                         "gutterAtTop",
                                         "hideSpellingErrors",
                                         "hideGrammaticalErrors",
                                         "activeWritingStyle",
                                         "proofState",
                                         "formsDesign",
                                         "attachedTemplate",
                                         "linkStyles",
                                         "stylePaneFormatFilter",
                                         "stylePaneSortMethod",
                                         "documentType",
                                         "mailMerge",
                                         "revisionView",
                                         "trackRevisions",
                                         "doNotTrackMoves",
                                         "doNotTrackFormatting"};

const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Where an element of the settings part ends (after its last character), or
// -1 when the part has none.
qsizetype endOfLast(const QString &xml, const QString &element)
{
    // The character after the name keeps "view" from matching a longer element name that begins
    // with it. The prefix "w:" is matched literally.
    const QRegularExpression open(QStringLiteral("<w:%1[\\s/>]").arg(element));
    qsizetype start = -1;
    // Runs through the matches to keep the start of the last one.
    for (auto it = open.globalMatch(xml); it.hasNext();)
        start = it.next().capturedStart();
    if (start < 0)
        return -1;
    const qsizetype tagEnd = xml.indexOf(u'>', start);
    if (tagEnd < 0)
        return -1;
    // An element such as <w:zoom w:percent="100"/> ends with its own tag; for others the closing
    // tag is looked for from there on.
    if (xml[tagEnd - 1] == u'/')
        return tagEnd + 1;
    const QString close = QStringLiteral("</w:%1>").arg(element);
    const qsizetype closeAt = xml.indexOf(close, tagEnd);
    return closeAt < 0 ? -1 : closeAt + close.size();
}

QString protectionElement(const QString &password)
{
    // Sixteen bytes, filled as four 32-bit words from the system's random source. A new salt for
    // each call gives the same password a different hash in each document.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray hash = protectionHash(password, salt, kSpinCount);
    return QStringLiteral("<w:documentProtection w:edit=\"comments\" w:enforcement=\"1\""
                          " w:cryptProviderType=\"rsaFull\" w:cryptAlgorithmClass=\"hash\""
                          " w:cryptAlgorithmType=\"typeAny\" w:cryptAlgorithmSid=\"4\" w:cryptSpinCount=\"%1\""
                          " w:hash=\"%2\" w:salt=\"%3\"/>")
        .arg(kSpinCount)
        .arg(QString::fromLatin1(hash.toBase64()), QString::fromLatin1(salt.toBase64()));
}

} // namespace

// Builds a 32-bit key from two separately computed halves and returns it as eight hex digits, or
// nothing for an empty password. For "A" (0x41, length 1) the high word is 0xE1F0 ^ 0x1021 ^
// 0x48C4 = 0xB915 and the low word 0x82 ^ 1 ^ 0xCE4B = 0xCEC8; the key B915CEC8 with its bytes
// reversed gives "C8CE15B9".
QString legacyPasswordKey(const QString &password)
{
    if (password.isEmpty())
        return {};
    // Characters after the fifteenth have no effect: the tables have fifteen rows, and the index
    // `length - 1` below relies on this limit.
    const QString p = password.left(15);
    const int length = int(p.size());
    QList<quint8> bytes;
    for (const QChar c : p) {
        const quint8 low = quint8(c.unicode() & 0xFF);
        // Each character counts as one byte, the low one unless it is zero: U+0627 gives 0x27,
        // U+0600 gives 0x06.
        bytes << (low != 0 ? low : quint8(c.unicode() >> 8));
    }
    quint16 high = kInitialCode[length - 1];
    for (int i = 0; i < length; ++i) {
        // Rows are aligned to the end of the password: with three characters they are 12, 13 and
        // 14, so the last character always takes row 14. Only the lower seven bits of each byte
        // count here.
        const int row = 15 - length + i;
        for (int bit = 0; bit < 7; ++bit)
            if (bytes[i] & (1 << bit))
                high ^= kMatrix[row][bit];
    }
    quint16 low = 0;
    // Goes from the last character to the first. Each step rotates the word left by one within 15
    // bits, bit 14 coming back as bit 0, and then mixes in the character; the order therefore
    // changes the result.
    for (int i = length - 1; i >= 0; --i)
        low = quint16((((low >> 14) & 1) | ((low << 1) & 0x7FFF)) ^ bytes[i]);
    // One more rotation, then the length and a constant are mixed in.
    low = quint16((((low >> 14) & 1) | ((low << 1) & 0x7FFF)) ^ length ^ 0xCE4B);
    const quint32 key = (quint32(high) << 16) | low;
    // The key's bytes in reverse order.
    return QStringLiteral("%1").arg(qbswap(key), 8, 16, QLatin1Char('0')).toUpper();
}

QByteArray protectionHash(const QString &password, const QByteArray &salt, int spinCount)
{
    // What gets hashed is the text of the key, its eight hex digits as UTF-16 with the low byte
    // first (16 bytes), not the four bytes of the number. An empty password adds nothing to the
    // salt.
    const QString key = legacyPasswordKey(password);
    QByteArray keyBytes;
    for (const QChar c : key) {
        keyBytes.append(char(c.unicode() & 0xFF));
        keyBytes.append(char(c.unicode() >> 8));
    }
    QByteArray hash = QCryptographicHash::hash(salt + keyBytes, QCryptographicHash::Sha1);
    for (int i = 0; i < spinCount; ++i) {
        char iterator[4];
        // Each round hashes the previous result followed by the round number, counted from 0 in
        // four bytes with the lowest first. The byte order is fixed here so that the hash is the
        // same on any processor.
        qToLittleEndian(quint32(i), iterator);
        hash = QCryptographicHash::hash(hash + QByteArray(iterator, 4), QCryptographicHash::Sha1);
    }
    return hash;
}

// Returns the settings with one new restriction in them, or an empty string when no place for it
// is found, which protectPackage takes as failure.
QString protectedSettings(const QString &settingsXml, const QString &password)
{
    static const QRegularExpression oldOne(
        QStringLiteral("<w:documentProtection\\b[^>]*/>|<w:documentProtection\\b[^>]*>.*?</w:documentProtection>"),
        QRegularExpression::DotMatchesEverythingOption);
    QString xml = settingsXml;
    // The old restriction goes before any position is measured; removing it later would shift the
    // text behind `at`, and leaving it would give two.
    xml.remove(oldOne);
    qsizetype at = -1;
    for (const char *name : kBeforeProtection)
        at = std::max(at, endOfLast(xml, QString::fromLatin1(name)));
    // The new element follows the furthest of the elements that must precede it: with zoom and
    // trackRevisions present it goes after trackRevisions. With none of them it becomes the first
    // child of the root.
    if (at < 0) {
        static const QRegularExpression root(QStringLiteral("<w:settings\\b[^>]*>"));
        const QRegularExpressionMatch m = root.match(xml);
        if (!m.hasMatch())
            return {};
        at = m.capturedEnd();
    }
    xml.insert(at, protectionElement(password));
    return xml;
}

bool protectPackage(QList<PackagePart> &parts, const QString &password)
{
    // An existing settings part is changed in its place, so the order of the parts stays; when no
    // place is found its data is left as it was.
    if (PackagePart *settings = findPart(parts, QStringLiteral("word/settings.xml"))) {
        const QString xml = protectedSettings(QString::fromUtf8(settings->data), password);
        if (xml.isEmpty())
            return false;
        settings->data = xml.toUtf8();
        return true;
    }
    PackagePart *types = findPart(parts, QStringLiteral("[Content_Types].xml"));
    PackagePart *rels = findPart(parts, QStringLiteral("word/_rels/document.xml.rels"));
    // Both parts are checked before either is changed, so a refusal leaves the package untouched.
    if (!types || !rels || !types->data.contains("</Types>") || !rels->data.contains("</Relationships>"))
        return false;
    // A new part needs both entries: the content type says what it is, and the relationship ties
    // it to the document. Each goes in just before its closing tag.
    types->data.replace("</Types>",
                        "<Override PartName=\"/word/settings.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/></Types>");
    rels->data.replace("</Relationships>",
                       "<Relationship Id=\"rIdKelvandarSettings\" Type=\"http://schemas.openxmlformats.org/"
                       "officeDocument/2006/relationships/settings\" Target=\"settings.xml\"/></Relationships>");
    const QString xml = protectedSettings(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:settings xmlns:w=\"%1\">"
                       "</w:settings>")
            .arg(kMainNs),
        password);
    // Appended last because the list may move its elements when it grows, after which `types` and
    // `rels` would no longer be valid.
    parts << PackagePart{QStringLiteral("word/settings.xml"), xml.toUtf8()};
    return true;
}

} // namespace office
