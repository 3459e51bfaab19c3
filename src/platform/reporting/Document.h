#pragma once
// A rendered report: its pages, each a list of items placed in twips on
// the sheet. The preview, the printer and every export draw or read these
// pages; the layout is not needed any more.

#include "platform/reporting/Layout.h"
#include "platform/reporting/PageSetup.h"
#include "platform/reporting/TextStyle.h"

#include <QImage>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace reporting {

struct PageItem {
    enum class Kind : quint8 { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRectF rect; // on the sheet, twips; a line runs from topLeft to bottomRight
    QString text;
    TextStyle style;
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter; // absolute
    Qt::LayoutDirection direction = Qt::RightToLeft;
    bool border = false; // text: a frame around it
    double penWidth = 10;
    QColor penColor = Qt::black;
    QColor fill;
    QImage image;
    // A text that is a link: what it carries, and the layout whose
    // handler follows it (empty: not a link).
    QString link;
    QString linkLayout;

    friend bool operator==(const PageItem &, const PageItem &) = default;
};

struct Page {
    QList<PageItem> items;
};

// An entry of a report's contents list: a text a layout's format hook
// listed, and the page (from 1) where its band printed.
struct ContentsEntry {
    QString text;
    int page = 0;

    friend bool operator==(const ContentsEntry &, const ContentsEntry &) = default;
};

struct Document {
    PageSetup page;
    QString title;
    QList<Page> pages;
    // The contents list, in print order.
    QList<ContentsEntry> contents;
    // Columns that fields are bound to and the data did not have.
    QStringList unknownColumns;
    // The run was stopped before the last record.
    bool stopped = false;
    // The link handlers of the layouts whose links the pages carry, by
    // layout name. Page files keep the links, not the handlers.
    QHash<QString, LinkHandler> linkHandlers;

    int pageCount() const { return int(pages.size()); }
    QSizeF sheetTwips() const { return page.paperTwips(); }

    // The link at a point of a page (0-based; twips on the sheet), the
    // topmost when links overlap; nullptr when there is none.
    const PageItem *linkAt(int page, QPointF twips) const;
    // Calls the handler of the item's layout with its link, `owner` the
    // window showing the pages; false when the item is no link or its
    // layout has no handler.
    bool followLink(const PageItem &item, QWidget *owner) const;

    // The page file: the rendered pages, to be loaded and shown again.
    bool save(const QString &path, QString *error = nullptr) const;
    static bool load(const QString &path, Document &document, QString *error = nullptr);
};

} // namespace reporting
