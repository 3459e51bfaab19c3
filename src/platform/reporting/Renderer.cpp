/*
 * Turns a layout and its records into pages. step pulls group headers, details and footers from
 * the GroupWalker and gives each to handle; makeBand builds the items relative to the band's top,
 * and placeBand puts them at m_cursor, opening a page when they would pass m_bodyBottom.
 * Sub-reports become blocks without pages in renderFlow, which placeBand spreads over the pages.
 * Texts with the page total are completed in finish, so the document is final only once step has
 * returned true or stop has run.
 */
#include "platform/reporting/Renderer.h"

#include "platform/reporting/Band.h"
#include "platform/reporting/PagePainter.h"

#include "db/Decimal.h"

namespace reporting {

// The smallest piece of the page flow: put places it whole on one page, so page breaks fall only
// between blocks.
struct Renderer::Block {
    double height = 0;
    QList<PageItem> items; // y relative to the block's top
    QList<int> pageFields; // items whose text holds "{page}" or "{pages}"
    QStringList contents;  // contents entries of the block's bands
};

// A band's own items and its sub-reports stay apart here so that placeBand can break pages between
// the blocks of a sub-report; flatten joins them where no break may happen.
struct Renderer::BandOut {
    struct SubFlow {
        double top = 0;
        QList<Block> blocks;
    };
    bool visible = false;
    bool newPageAfter = false;
    Block block;
    QList<SubFlow> subs;
};

// The horizontal room a layout is laid out in: the page between its
// margins, or a sub-report control.
struct Renderer::Frame {
    double left = 0;
    double width = 0;
    bool rtl = true;
    const Layout *layout = nullptr; // whose bands are laid out in it

    // Offsets count from the reading side. With left 1440 and width 9000, a control at 500 that is
    // 2000 wide starts at 1940 left to right and at 7940 right to left.
    double x(double offset, double width_) const { return rtl ? left + width - offset - width_ : left + offset; }
    double point(double offset) const { return rtl ? left + width - offset : left + offset; }
};

namespace {

Qt::Alignment alignmentOf(const TextStyle &style, bool rtl)
{
    Qt::Alignment h;
    switch (style.align) {
    case Align::Leading: h = rtl ? Qt::AlignRight : Qt::AlignLeft; break;
    case Align::Center: h = Qt::AlignHCenter; break;
    case Align::Trailing: h = rtl ? Qt::AlignLeft : Qt::AlignRight; break;
    }
    Qt::Alignment v;
    switch (style.valign) {
    case VAlign::Top: v = Qt::AlignTop; break;
    case VAlign::Middle: v = Qt::AlignVCenter; break;
    case VAlign::Bottom: v = Qt::AlignBottom; break;
    }
    // The sides are already resolved for the reading direction; without AlignAbsolute Qt would
    // swap left and right again for right-to-left text.
    return h | v | Qt::AlignAbsolute;
}

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    // Decimal is a registered type whose id is not a compile-time constant, so it cannot be a case
    // label.
    default: return v.metaType() == QMetaType::fromType<Decimal>();
    }
}

// A text that is a number ("-1,250.5"): printed left to right, so its sign
// stays in front in a right-to-left report.
bool looksNumeric(const QString &text)
{
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit())
            digit = true;
        else if (!(c == u',' || c == u'.' || (c == u'-' && i == 0)))
            return false;
    }
    return digit;
}

bool isText(ControlKind k)
{
    return k == ControlKind::Label || k == ControlKind::Field || k == ControlKind::PageNumber;
}

} // namespace

Renderer::Renderer(Layout layout, db::RecordSet rows, QueryRunner subQueries)
    : m_layout(std::move(layout)), m_rows(std::move(rows)), m_runner(std::move(subQueries))
{
    // Built from the members, because the parameters have been moved from by now.
    m_walker = std::make_unique<GroupWalker>(m_layout, m_rows);
    m_doc.page = m_layout.page;
    m_doc.title = m_layout.name;
}

Renderer::~Renderer() = default;

Document Renderer::render(Layout layout, db::RecordSet rows, QueryRunner subQueries)
{
    Renderer r(std::move(layout), std::move(rows), std::move(subQueries));
    while (!r.step(100000)) {
    }
    return r.takeDocument();
}

// Fills the section's fields from `row`, lets the layout's handler change the band, grows it, then
// converts the controls to page items. Sums run over the rows `from` up to but not including `to`.
// `row` may be -1 when there are no records, which leaves plain fields without a value. A
// sub-report control calls renderFlow, which comes back here for each of its sections.
Renderer::BandOut Renderer::makeBand(const Section &section, const Frame &frame, const db::RecordSet &rows, int row,
                                     int from, int to)
{
    BandOut out;
    if (!section.visible || section.isEmpty())
        return out;

    QList<BandItem> items;
    items.reserve(section.controls.size());
    for (const Control &c : section.controls) {
        BandItem item;
        static_cast<Control &>(item) = c;
        if (c.kind == ControlKind::Field) {
            const int column = rows.columnIndex(c.column);
            if (column < 0) {
                // A missing column is noted once, whatever its letter case, and the run goes on.
                if (!m_doc.unknownColumns.contains(c.column, Qt::CaseInsensitive))
                    m_doc.unknownColumns.append(c.column);
            } else if (c.summary == Summary::Sum) {
                // With sumWhen set, only rows with a nonzero value in that column count: amounts
                // 10, 20, 30 with flags 1, 0, 1 sum to 40. If that column is missing, no row
                // counts and the sum is 0.
                const int counted = c.sumWhen.isEmpty() ? -1 : rows.columnIndex(c.sumWhen);
                if (!c.sumWhen.isEmpty() && counted < 0
                    && !m_doc.unknownColumns.contains(c.sumWhen, Qt::CaseInsensitive))
                    m_doc.unknownColumns.append(c.sumWhen);
                Decimal sum;
                for (int r = from; r < to; ++r)
                    if (c.sumWhen.isEmpty()
                        || (counted >= 0 && !Decimal::fromVariantOrZero(rows.value(r, counted)).isZero()))
                        sum += Decimal::fromVariantOrZero(rows.value(r, column));
                item.value = QVariant::fromValue(sum);
            } else if (row >= 0 && row < rows.rowCount()) {
                item.value = rows.value(row, column);
            }
            item.text = formatValue(item.value, c.format);
        }
        if (!c.linkColumn.isEmpty() && row >= 0 && row < rows.rowCount()) {
            const int column = rows.columnIndex(c.linkColumn);
            if (column < 0) {
                if (!m_doc.unknownColumns.contains(c.linkColumn, Qt::CaseInsensitive))
                    m_doc.unknownColumns.append(c.linkColumn);
            } else {
                item.link = plainText(rows.value(row, column));
            }
        }
        items.append(std::move(item));
    }

    Band band(section.kind, &rows, row, qMax(1, int(m_doc.pages.size())), std::move(items));
    // The handler runs after the values are filled in and before anything is measured, so the
    // texts, sizes and visibility it sets are the ones laid out.
    if (section.onFormat)
        section.onFormat(band);
    if (!band.visible)
        return out;

    out.visible = true;
    out.newPageAfter = band.newPageAfter;
    Block &block = out.block;
    block.height = section.height;
    block.contents = band.contents();
    const bool rtl = frame.rtl;

    // Growing controls first: the band is as tall as its tallest one, and
    // framed cells that filled the band's height still do (a table row).
    for (BandItem &item : band.items()) {
        if (!item.visible || !item.canGrow || !isText(item.kind))
            continue;
        const Qt::LayoutDirection dir = rtl && !item.style.leftToRight ? Qt::RightToLeft : Qt::LeftToRight;
        // Must match the room drawText leaves inside a frame, or the text would need more lines
        // than were measured.
        const double width = item.border ? item.rect.width() - 2 * CellPadding : item.rect.width();
        const double needed = textHeight(item.text, item.style, width, dir);
        if (needed > item.rect.height())
            item.rect.setHeight(needed);
        block.height = qMax(block.height, item.rect.bottom());
    }
    // In a row 300 high where one cell grows to 480, each framed text whose bottom was at 299.5 or
    // lower on the sheet is stretched to 480, so the row's frames still end on one line.
    if (block.height > section.height)
        for (BandItem &item : band.items())
            if (item.border && isText(item.kind) && item.rect.bottom() >= section.height - 0.5)
                item.rect.setBottom(block.height);

    // Added first, so it lies beneath the controls, and only now that the band's final height is
    // known.
    if (section.background.isValid()) {
        PageItem bg;
        bg.kind = PageItem::Kind::Box;
        bg.rect = QRectF(frame.left, 0, frame.width, block.height);
        bg.penWidth = 0;
        bg.fill = section.background;
        block.items.append(bg);
    }

    for (const BandItem &item : band.items()) {
        if (!item.visible)
            continue;
        const QRectF &r = item.rect;
        PageItem p;
        p.rect = QRectF(frame.x(r.x(), r.width()), r.y(), r.width(), r.height());
        p.penWidth = item.penWidth;
        p.penColor = item.penColor;
        p.fill = item.fill;
        switch (item.kind) {
        case ControlKind::Label:
        case ControlKind::Field:
        case ControlKind::PageNumber: {
            p.kind = PageItem::Kind::Text;
            p.text = item.text;
            p.style = item.style;
            p.alignment = alignmentOf(item.style, rtl);
            // Only fields are tested. A number in a right-to-left report keeps its sign in front,
            // while its alignment still follows the report.
            const bool numeric = item.kind == ControlKind::Field
                && (item.format.isNumeric()
                    || (item.format.kind == FieldFormat::Kind::Plain
                        && (isNumber(item.value) || looksNumeric(item.text))));
            p.direction = numeric || !rtl || item.style.leftToRight ? Qt::LeftToRight : Qt::RightToLeft;
            p.border = item.border;
            // The index is taken before the append below, so it is the position this item is about
            // to get.
            if (item.kind == ControlKind::PageNumber)
                block.pageFields.append(int(block.items.size()));
            if (!item.link.isEmpty() && frame.layout) {
                p.link = item.link;
                p.linkLayout = frame.layout->name;
                if (frame.layout->onLink && !m_doc.linkHandlers.contains(p.linkLayout))
                    m_doc.linkHandlers.insert(p.linkLayout, frame.layout->onLink);
            }
            block.items.append(p);
            break;
        }
        case ControlKind::Line:
            p.kind = PageItem::Kind::Line;
            // Both ends are mirrored separately so that a slanted line keeps its slope as a mirror
            // image. In a right-to-left frame the rectangle has a negative width, so it must not
            // be normalized.
            p.rect = QRectF(QPointF(frame.point(r.left()), r.top()), QPointF(frame.point(r.right()), r.bottom()));
            block.items.append(p);
            break;
        case ControlKind::Box:
            p.kind = PageItem::Kind::Box;
            block.items.append(p);
            break;
        case ControlKind::Image:
            p.kind = PageItem::Kind::Image;
            p.image = item.image;
            block.items.append(p);
            break;
        case ControlKind::SubReport: {
            if (!item.subReport || !item.subReport->layout)
                break;
            const Layout sub = item.subReport->layout();
            QVariantList params;
            for (const QString &column : item.subReport->parameterColumns) {
                // Parameters keep the order of parameterColumns, and a missing column or record
                // adds an invalid QVariant, so later values stay at their own placeholders.
                const int c = rows.columnIndex(column);
                params.append(c >= 0 && row >= 0 && row < rows.rowCount() ? rows.value(row, c) : QVariant());
            }
            const db::RecordSet subRows = m_runner ? m_runner(item.subReport->sql, params) : db::RecordSet();
            // The left edge is the control's mirrored position, while the reading direction is the
            // sub-report's own, so it may differ from its parent's.
            const Frame subFrame{p.rect.x(), r.width(), sub.rightToLeft, &sub};
            out.subs.append({r.y(), renderFlow(sub, subRows, subFrame)});
            break;
        }
        }
    }
    return out;
}

Renderer::Block Renderer::flatten(const BandOut &out)
{
    Block b = out.block;
    for (const BandOut::SubFlow &sub : out.subs) {
        double y = sub.top;
        for (const Block &inner : sub.blocks) {
            // Positions shift by the items already present: with 5 items in the block, field 2 of
            // the inner one becomes 7. This has to come before the inner items are appended.
            for (int f : inner.pageFields)
                b.pageFields.append(int(b.items.size()) + f);
            b.contents += inner.contents;
            for (PageItem item : inner.items) {
                item.rect.translate(0, y);
                b.items.append(item);
            }
            y += inner.height;
        }
        // The block reaches down to the longest sub-report, so what follows starts below it.
        b.height = qMax(b.height, y);
    }
    return b;
}

// Lays out a sub-report as one run of blocks: report header, groups and details, report footer.
// Page headers and footers are left out, as the pages belong to the main layout. Sub-reports
// nested deeper are flattened into their band's block and cannot be split over pages.
QList<Renderer::Block> Renderer::renderFlow(const Layout &layout, const db::RecordSet &rows, const Frame &frame)
{
    QList<Block> blocks;
    const int n = rows.rowCount();
    const auto add = [&](const Section &s, int row, int from, int to) {
        const BandOut out = makeBand(s, frame, rows, row, from, to);
        if (out.visible)
            blocks.append(flatten(out));
    };
    add(layout.reportHeader, n > 0 ? 0 : -1, 0, n);
    GroupWalker walker(layout, rows);
    for (WalkStep s = walker.next(); s.kind != WalkStep::Kind::End; s = walker.next()) {
        switch (s.kind) {
        case WalkStep::Kind::GroupHeader: add(layout.groups.at(s.group).header, s.row, s.rangeFrom, s.rangeTo); break;
        case WalkStep::Kind::Detail: add(layout.detail, s.row, s.rangeFrom, s.rangeTo); break;
        case WalkStep::Kind::GroupFooter: add(layout.groups.at(s.group).footer, s.row, s.rangeFrom, s.rangeTo); break;
        case WalkStep::Kind::End: break;
        }
    }
    add(layout.reportFooter, n > 0 ? n - 1 : -1, 0, n);
    return blocks;
}

// --- the page flow of the main layout ---

namespace {
// Half a twip of tolerance, so rounding in summed heights does not push a band that just fits to
// the next page.
constexpr double Epsilon = 0.5;
}

bool Renderer::step(int records)
{
    if (m_done)
        return true;
    if (!m_started) {
        m_started = true;
        // Set before the first page opens, because its headers take their field values from this
        // row.
        m_currentRow = m_rows.rowCount() > 0 ? 0 : -1;
        newPage();
    }
    int budget = qMax(1, records);
    while (budget > 0) {
        const WalkStep s = m_walker->next();
        if (s.kind == WalkStep::Kind::End) {
            finish(false);
            return true;
        }
        handle(s);
        // Only details use up the budget, so one step can also place any number of group headers
        // and footers.
        if (s.kind == WalkStep::Kind::Detail) {
            --budget;
            ++m_recordsDone;
        }
    }
    return false;
}

void Renderer::stop()
{
    if (m_done)
        return;
    // A run stopped before its first step still gets one page, with its headers.
    if (!m_started) {
        m_started = true;
        newPage();
    }
    finish(true);
}

// Sets m_currentRow and m_repeatLimit before placing anything, since placing may open a page whose
// headers depend on both.
void Renderer::handle(const WalkStep &s)
{
    m_currentRow = s.row;
    switch (s.kind) {
    case WalkStep::Kind::GroupHeader: {
        const Group &g = m_layout.groups.at(s.group);
        // Only the groups outside this one repeat; its own header is placed next and would
        // otherwise appear twice on a new page.
        m_repeatLimit = s.group;
        // The m_pageHasBody test keeps the first group from leaving a page with headers only.
        if (g.newPageBefore && m_pageHasBody)
            newPage();
        placeSection(g.header, s.row, s.rangeFrom, s.rangeTo);
        break;
    }
    case WalkStep::Kind::Detail:
        m_repeatLimit = m_walker->openGroups();
        placeSection(m_layout.detail, s.row, s.rangeFrom, s.rangeTo);
        // Updated after placing: if this record moves to a new page, the footer of the page being
        // closed must still show the record before it.
        m_lastRow = s.row;
        break;
    case WalkStep::Kind::GroupFooter:
        m_repeatLimit = s.group + 1;
        placeSection(m_layout.groups.at(s.group).footer, s.row, s.rangeFrom, s.rangeTo);
        break;
    case WalkStep::Kind::End: break;
    }
}

Renderer::Frame Renderer::pageFrame() const
{
    return {m_layout.page.marginLeft, m_layout.printWidth(), m_layout.rightToLeft, &m_layout};
}

void Renderer::placeSection(const Section &section, int row, int from, int to)
{
    placeBand(makeBand(section, pageFrame(), m_rows, row, from, to));
}

void Renderer::placeFixed(const Section &section, int row, int from, int to)
{
    const BandOut out = makeBand(section, pageFrame(), m_rows, row, from, to);
    if (!out.visible)
        return;
    const Block b = flatten(out);
    put(b, m_cursor);
    m_cursor += b.height;
}

void Renderer::placeBand(const BandOut &out)
{
    if (!out.visible)
        return;
    // The break a band asks for waits until another visible band comes, so a report does not end
    // on an empty page. A band taller than the body is still placed on a fresh page, as breaking
    // again would gain no room.
    if ((m_breakPending || m_cursor + out.block.height > m_bodyBottom + Epsilon) && m_pageHasBody)
        newPage();
    m_breakPending = out.newPageAfter;
    const qsizetype ownPage = m_doc.pages.size();
    const double top = m_cursor;
    put(out.block, top);
    m_pageHasBody = true;
    qsizetype endPage = ownPage;
    double endY = top + out.block.height;

    // Sub-reports run beside the band's own controls and go on over the
    // following pages when they are longer.
    for (const BandOut::SubFlow &sub : out.subs) {
        double y = m_doc.pages.size() == ownPage ? top + sub.top : m_cursor;
        for (const Block &b : sub.blocks) {
            // The second test stops a block taller than the page from opening one page after
            // another; at the top of the body it is placed regardless.
            if (y + b.height > m_bodyBottom + Epsilon && y > m_bodyTop + Epsilon) {
                m_cursor = y;
                newPage();
                y = m_cursor;
            }
            put(b, y);
            y += b.height;
            m_pageHasBody = true;
            // Heights on different pages cannot be compared. The first block on a later page
            // replaces endY, and after that the lowest end on that page wins, so the next band
            // starts below all of it.
            if (m_doc.pages.size() > endPage) {
                endPage = m_doc.pages.size();
                endY = y;
            } else {
                endY = qMax(endY, y);
            }
        }
    }
    m_cursor = endY;
}

// Copies a block to the last page, moved down by `y`. The page number is filled in here because
// only now is the page certain; "{page}" does not match inside "{pages}", which is noted for
// finish.
void Renderer::put(const Block &block, double y)
{
    Page &page = m_doc.pages.last();
    const int pageNumber = int(m_doc.pages.size());
    const qsizetype first = page.items.size();
    for (const PageItem &item : block.items) {
        page.items.append(item);
        page.items.last().rect.translate(0, y);
    }
    for (const QString &text : block.contents)
        m_doc.contents.append({text, pageNumber});
    for (int f : block.pageFields) {
        PageItem &item = page.items[first + f];
        item.text.replace(QLatin1String("{page}"), QString::number(pageNumber));
        if (item.text.contains(QLatin1String("{pages}")))
            m_pageCountItems.append({pageNumber - 1, int(first + f)});
    }
}

// Closes the open page, then places the headers through placeFixed, which never breaks a page and
// so cannot lead back here. The report header goes on the first page only, above the page header.
void Renderer::newPage()
{
    if (m_pageOpen)
        finishPage();
    m_doc.pages.append(Page{});
    m_pageOpen = true;
    const PageSetup &ps = m_layout.page;
    const double footer = m_layout.pageFooter.visible ? m_layout.pageFooter.height : 0;
    m_bodyBottom = ps.paperTwips().height() - ps.marginBottom - footer;
    m_cursor = ps.marginTop;

    const int n = m_rows.rowCount();
    if (m_doc.pages.size() == 1)
        placeFixed(m_layout.reportHeader, m_currentRow, 0, n);
    placeFixed(m_layout.pageHeader, m_currentRow, 0, n);
    // The walker's count of open groups caps the limit, so a header is repeated only while its
    // group is open.
    const int repeat = qMin(m_repeatLimit, m_walker->openGroups());
    for (int g = 0; g < repeat; ++g)
        if (m_layout.groups.at(g).repeatHeader)
            placeFixed(m_layout.groups.at(g).header, m_currentRow, m_walker->groupStart(g), m_currentRow + 1);
    // Marks where the body begins beneath the headers; placeBand compares with it to tell whether
    // a page is still fresh.
    m_bodyTop = m_cursor;
    m_pageHasBody = false;
}

void Renderer::finishPage()
{
    m_pageOpen = false;
    const Section &footer = m_layout.pageFooter;
    // The footer uses the last record placed, since m_currentRow may already be the one that opens
    // the next page. Before any detail is placed it falls back to m_currentRow.
    const BandOut out =
        makeBand(footer, pageFrame(), m_rows, m_lastRow >= 0 ? m_lastRow : m_currentRow, 0, m_rows.rowCount());
    if (!out.visible)
        return;
    const PageSetup &ps = m_layout.page;
    // Starts at the height newPage kept free above the bottom margin, however far down the body
    // went.
    put(flatten(out), ps.paperTwips().height() - ps.marginBottom - footer.height);
}

void Renderer::finish(bool stopped)
{
    // A stopped run leaves out the report footer, whose sums would cover all records and not just
    // the printed ones.
    if (!stopped) {
        const int n = m_rows.rowCount();
        m_repeatLimit = 0;
        placeSection(m_layout.reportFooter, n > 0 ? n - 1 : -1, 0, n);
    }
    if (m_pageOpen)
        finishPage();
    // The count is taken after the report footer, which may itself have opened a page.
    const QString count = QString::number(m_doc.pages.size());
    for (const auto &[page, item] : m_pageCountItems)
        m_doc.pages[page].items[item].text.replace(QLatin1String("{pages}"), count);
    m_pageCountItems.clear();
    m_doc.stopped = stopped;
    m_done = true;
}

} // namespace reporting
