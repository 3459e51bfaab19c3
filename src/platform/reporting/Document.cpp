/*
 * Looks up and follows links on rendered pages, and writes and reads the page file. save() puts
 * the header and page setup first, then the pages with their items, the contents list and last the
 * links; load() reads them in the same order and skips the parts an older version lacks. Links
 * stand apart from the items they belong to, so load() attaches them by page and item index once
 * all pages are in. Link handlers, unknown columns and the stopped mark are not stored.
 */
#include "platform/reporting/Document.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace reporting {

namespace {

constexpr quint32 Magic = 0x4B52444Fu; // "KRDO"
constexpr quint16 Version = 3;         // 2 adds the contents list, 3 the links

// The order and the width of the fields are the file format: the reading operator must mirror
// them, and a change here needs a new Version and a branch in load().
QDataStream &operator<<(QDataStream &s, const TextStyle &t)
{
    return s << t.family << t.pointSize << t.bold << t.italic << t.underline << t.color << t.background
             << quint8(t.align) << quint8(t.valign) << t.wrap;
}

QDataStream &operator>>(QDataStream &s, TextStyle &t)
{
    quint8 align = 0, valign = 0;
    s >> t.family >> t.pointSize >> t.bold >> t.italic >> t.underline >> t.color >> t.background >> align >> valign
        >> t.wrap;
    t.align = Align(align);
    t.valign = VAlign(valign);
    return s;
}

// Leaves out `link` and `linkLayout`, which save() writes at the end of the file, so that the item
// record is the same in all versions.
QDataStream &operator<<(QDataStream &s, const PageItem &i)
{
    return s << quint8(i.kind) << i.rect << i.text << i.style << int(i.alignment) << int(i.direction) << i.border
             << i.penWidth << i.penColor << i.fill << i.image;
}

QDataStream &operator>>(QDataStream &s, PageItem &i)
{
    quint8 kind = 0;
    int alignment = 0, direction = 0;
    s >> kind >> i.rect >> i.text >> i.style >> alignment >> direction >> i.border >> i.penWidth >> i.penColor >> i.fill
        >> i.image;
    i.kind = PageItem::Kind(kind);
    i.alignment = Qt::Alignment(alignment);
    i.direction = Qt::LayoutDirection(direction);
    return s;
}

} // namespace

const PageItem *Document::linkAt(int page, QPointF twips) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    const QList<PageItem> &items = pages.at(page).items;
    // Backwards, because a later item lies over an earlier one.
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (!items.at(i).link.isEmpty() && items.at(i).rect.contains(twips))
            return &items.at(i);
    return nullptr;
}

bool Document::followLink(const PageItem &item, QWidget *owner) const
{
    if (item.link.isEmpty())
        return false;
    // A layout without an entry gives an empty handler. That is the case for each link of a
    // freshly loaded document, until the caller fills linkHandlers.
    const LinkHandler handler = linkHandlers.value(item.linkLayout);
    if (!handler)
        return false;
    handler(owner, item.link);
    return true;
}

bool Document::save(const QString &path, QString *error) const
{
    // Writes to a temporary file that replaces `path` only at commit(); a return before that
    // leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDataStream s(&file);
    // Fixes how Qt's own types, such as colours and images, are encoded, whatever Qt the program
    // runs with. load() must set the same version.
    s.setVersion(QDataStream::Qt_6_4);
    s << Magic << Version << title << page.paperSize << page.customSize << int(page.orientation) << page.marginLeft
      << page.marginTop << page.marginRight << page.marginBottom << qint32(pages.size());
    for (const Page &p : pages) {
        s << qint32(p.items.size());
        for (const PageItem &i : p.items)
            s << i;
    }
    s << qint32(contents.size());
    for (const ContentsEntry &c : contents)
        s << c.text << qint32(c.page);
    // The links after everything else: page, item, link, layout.
    qint32 links = 0;
    // Counted in a pass of its own, since the number stands before the records and must match what
    // the loop below writes.
    for (const Page &p : pages)
        for (const PageItem &i : p.items)
            links += i.link.isEmpty() ? 0 : 1;
    s << links;
    // Both indexes count from 0, unlike the pages of the contents list: on the first page a link
    // stores 0, a contents entry 1.
    for (qint32 p = 0; p < pages.size(); ++p)
        for (qint32 i = 0; i < pages.at(p).items.size(); ++i)
            if (const PageItem &item = pages.at(p).items.at(i); !item.link.isEmpty())
                s << p << i << item.link << item.linkLayout;
    // After a stream error commit() is not reached, and the temporary file is discarded.
    if (s.status() != QDataStream::Ok || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool Document::load(const QString &path, Document &document, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    s >> magic >> version;
    if (magic != Magic || version < 1 || version > Version) {
        if (error)
            *error = QStringLiteral("not a report page file");
        return false;
    }
    // Filled apart from `document`, which stays untouched when the load fails.
    Document d;
    int orientation = 1;
    qint32 pageCount = 0;
    s >> d.title >> d.page.paperSize >> d.page.customSize >> orientation >> d.page.marginLeft >> d.page.marginTop
        >> d.page.marginRight >> d.page.marginBottom >> pageCount;
    d.page.orientation = Orientation(orientation);
    // The count comes from the file, so the stream's status is tested at each turn: a count larger
    // than the data ends at the first failed read.
    for (qint32 p = 0; p < pageCount && s.status() == QDataStream::Ok; ++p) {
        qint32 itemCount = 0;
        s >> itemCount;
        Page page;
        for (qint32 i = 0; i < itemCount && s.status() == QDataStream::Ok; ++i) {
            PageItem item;
            s >> item;
            page.items.append(item);
        }
        d.pages.append(page);
    }
    // Stays 0 for version 1, whose files end after the pages.
    qint32 entries = 0;
    if (version >= 2)
        s >> entries;
    for (qint32 e = 0; e < entries && s.status() == QDataStream::Ok; ++e) {
        ContentsEntry c;
        qint32 page = 0;
        s >> c.text >> page;
        c.page = page;
        d.contents.append(c);
    }
    qint32 links = 0;
    if (version >= 3)
        s >> links;
    for (qint32 l = 0; l < links && s.status() == QDataStream::Ok; ++l) {
        qint32 page = -1, item = -1;
        QString link, layout;
        s >> page >> item >> link >> layout;
        // Checked before the items are indexed. With three pages the valid page numbers are 0 to
        // 2; a link naming page 3 marks the whole file as damaged.
        if (page < 0 || page >= d.pages.size() || item < 0 || item >= d.pages.at(page).items.size()) {
            s.setStatus(QDataStream::ReadCorruptData);
            break;
        }
        d.pages[page].items[item].link = link;
        d.pages[page].items[item].linkLayout = layout;
    }
    if (s.status() != QDataStream::Ok) {
        if (error)
            *error = QStringLiteral("the page file is damaged");
        return false;
    }
    // Replaces all of the caller's document, so handlers it held before are gone and must be set
    // again.
    document = std::move(d);
    return true;
}

} // namespace reporting
