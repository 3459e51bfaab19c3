/*
 * Lays out a document's pages in one column on a canvas that the scroll area moves. Page
 * rectangles are not stored: they are worked out from the sheet size and pixelsPerTwip() whenever
 * needed, so painting, hit testing and navigation agree as long as they go through pageRect(). A
 * new document or zoom takes effect through relayout(), which resizes the canvas and so the scroll
 * range. Both scrolling and setCurrentPage() write m_current, and a flag keeps the first from
 * overriding the second.
 */
#include "platform/reporting/ReportViewer.h"

#include "platform/reporting/PagePainter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace reporting {

namespace {
constexpr int Gap = 12;                      // pixels around and between pages
constexpr double ScreenTwipsPerPixel = 15.0; // 96 logical pixels to the inch
} // namespace

class ReportViewer::Canvas : public QWidget {
public:
    // Mouse tracking delivers moves with no button pressed, which the hand cursor over links
    // depends on.
    explicit Canvas(ReportViewer *viewer) : QWidget(viewer), m_viewer(viewer) { setMouseTracking(true); }

    QRect pageRect(int page) const
    {
        const QSize s = pageSize();
        // A page wider than the canvas keeps the left margin instead of getting a negative x.
        const int x = qMax(Gap, (width() - s.width()) / 2);
        // With pages 100 pixels high, page 2 starts at 12 + 2 * (100 + 12) = 236.
        return QRect(x, Gap + page * (s.height() + Gap), s.width(), s.height());
    }

    QSize pageSize() const
    {
        if (!m_viewer->m_document)
            return {};
        const QSizeF sheet = m_viewer->m_document->sheetTwips();
        const double scale = m_viewer->pixelsPerTwip();
        return QSize(qRound(sheet.width() * scale), qRound(sheet.height() * scale));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), palette().color(QPalette::Dark));
        const auto &doc = m_viewer->m_document;
        if (!doc)
            return;
        for (int i = 0; i < doc->pageCount(); ++i) {
            const QRect r = pageRect(i);
            // Pages outside the area to repaint are skipped, so scrolling a long document paints
            // only what shows.
            if (!r.intersects(event->rect()))
                continue;
            // The shadow goes first: the page then covers all of it but the 3-pixel strip at the
            // right and bottom.
            p.fillRect(r.translated(3, 3), Qt::black);
            paintPage(p, *doc, i, r);
            p.setPen(Qt::gray);
            // drawRect() puts its right and bottom lines one pixel beyond the rectangle, hence the
            // shrinking by 1.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        setCursor(linkUnder(event->position().toPoint(), nullptr) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QWidget::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        int page = -1;
        if (event->button() == Qt::LeftButton)
            if (const PageItem *item = linkUnder(event->position().toPoint(), &page)) {
                const QList<PageItem> &items = m_viewer->m_document->pages.at(page).items;
                // The index is a pointer difference, so linkAt() has to return an element of this
                // very list, not of a copy.
                emit m_viewer->linkClicked(page, int(item - items.constData()));
                return;
            }
        QWidget::mouseReleaseEvent(event);
    }

private:
    const PageItem *linkUnder(QPoint point, int *pageOut) const
    {
        QPointF twips;
        const int page = m_viewer->pageAt(point, &twips);
        if (page < 0)
            return nullptr;
        if (pageOut)
            *pageOut = page;
        return m_viewer->m_document->linkAt(page, twips);
    }

    ReportViewer *m_viewer;
};

ReportViewer::ReportViewer(QWidget *parent) : QScrollArea(parent)
{
    m_canvas = new Canvas(this);
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateCurrentFromScroll(); });
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setDocument(std::shared_ptr<const Document> document)
{
    m_document = std::move(document);
    m_current = pageCount() > 0 ? 0 : -1;
    relayout();
    verticalScrollBar()->setValue(0);
    emit currentPageChanged(m_current);
}

int ReportViewer::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void ReportViewer::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    page = qBound(0, page, pageCount() - 1);
    // setValue() calls updateCurrentFromScroll() at once, and that goes by the middle of the
    // viewport. With several small pages in view it would pick a later page than the one asked
    // for.
    m_scrollingToPage = true;
    verticalScrollBar()->setValue(m_canvas->pageRect(page).top() - Gap);
    m_scrollingToPage = false;
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(m_current);
    }
}

void ReportViewer::setZoomMode(ZoomMode mode)
{
    // Kept before relayout(), since the changed scroll range can move the scroll bar and with it
    // m_current.
    const int page = m_current;
    m_mode = mode;
    relayout();
    if (page >= 0)
        setCurrentPage(page);
}

void ReportViewer::setZoomFactor(double factor)
{
    m_factor = qBound(0.1, factor, 8.0);
    setZoomMode(ZoomMode::Factor);
}

double ReportViewer::zoomFactor() const
{
    // Worked out from the scale in use, so the fitted modes report their actual zoom too.
    return pixelsPerTwip() * ScreenTwipsPerPixel;
}

QWidget *ReportViewer::canvas() const
{
    return m_canvas;
}

QPoint ReportViewer::canvasPoint(int page, QPointF twips) const
{
    const QRect r = m_canvas->pageRect(page);
    const double scale = pixelsPerTwip();
    return r.topLeft() + QPoint(qRound(twips.x() * scale), qRound(twips.y() * scale));
}

int ReportViewer::pageAt(QPoint canvasPoint, QPointF *twips) const
{
    for (int i = 0; i < pageCount(); ++i) {
        const QRect r = m_canvas->pageRect(i);
        if (!r.contains(canvasPoint))
            continue;
        if (twips)
            *twips = QPointF(canvasPoint - r.topLeft()) / pixelsPerTwip();
        return i;
    }
    // Reached for points in the gaps and margins as well as with no pages.
    return -1;
}

double ReportViewer::pixelsPerTwip() const
{
    if (!m_document)
        return 1.0 / ScreenTwipsPerPixel;
    const QSizeF sheet = m_document->sheetTwips();
    // The scroll bar's width is taken off whether or not the bar is showing, which leaves room for
    // it when it appears.
    const QSize room = viewport()->size() - QSize(2 * Gap + verticalScrollBar()->sizeHint().width(), 2 * Gap);
    switch (m_mode) {
    // At least 1 pixel of room keeps the scale above zero in a tiny viewport; pageAt() divides by
    // it.
    case ZoomMode::PageWidth: return qMax(1, room.width()) / sheet.width();
    case ZoomMode::WholePage:
        // The smaller of the two scales lets both width and height fit.
        return qMin(qMax(1, room.width()) / sheet.width(), qMax(1, room.height()) / sheet.height());
    case ZoomMode::Factor: break;
    }
    return m_factor / ScreenTwipsPerPixel;
}

void ReportViewer::relayout()
{
    const QSize page = m_canvas->pageSize();
    const int pages = pageCount();
    const int width = qMax(viewport()->width(), page.width() + 2 * Gap);
    // One gap above each page and one below the last: three pages of 100 pixels give 12 + 3 * 112
    // = 348.
    m_canvas->resize(width, Gap + pages * (page.height() + Gap));
    m_canvas->update();
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The fitted modes take their scale from the viewport, so a new size changes every page
    // rectangle; a fixed factor does not depend on it.
    if (m_mode != ZoomMode::Factor)
        relayout();
}

void ReportViewer::updateCurrentFromScroll()
{
    if (pageCount() == 0 || m_scrollingToPage)
        return;
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    const int step = m_canvas->pageSize().height() + Gap;
    // With pages of 100 pixels, a viewport of 300 and the bar at 0, the middle is 150 and (150 -
    // 12) / 112 gives page 1. A gap counts to the page above it.
    const int page = qBound(0, step > 0 ? (middle - Gap) / step : 0, pageCount() - 1);
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(m_current);
    }
}

} // namespace reporting
