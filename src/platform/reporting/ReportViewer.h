#pragma once
// The preview of rendered pages: pages one under the other, zoomed to the
// page width, to the whole page or by a factor, with page navigation. A
// click on a link of the pages is reported; the pointer shows a hand over
// links.

#include "platform/reporting/Document.h"

#include <QScrollArea>
#include <memory>

namespace reporting {

class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Factor };

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    void setDocument(std::shared_ptr<const Document> document);
    std::shared_ptr<const Document> document() const { return m_document; }

    int pageCount() const;
    // 0-based; -1 with no pages.
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(0); }
    void previousPage() { setCurrentPage(m_current - 1); }
    void nextPage() { setCurrentPage(m_current + 1); }
    void lastPage() { setCurrentPage(pageCount() - 1); }

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    // 1.0 shows the page at its printed size.
    void setZoomFactor(double factor);
    double zoomFactor() const;

    // The point of the scrolled canvas that shows a point of a page
    // (0-based; twips on the sheet), and the reverse: the page under a
    // canvas point (-1 when none) and the point on its sheet.
    QWidget *canvas() const;
    QPoint canvasPoint(int page, QPointF twips) const;
    int pageAt(QPoint canvasPoint, QPointF *twips) const;

signals:
    void currentPageChanged(int page);
    // A link was clicked: the page (0-based) and the index of its item.
    void linkClicked(int page, int item);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Canvas;
    void relayout();
    void updateCurrentFromScroll();
    double pixelsPerTwip() const;

    std::shared_ptr<const Document> m_document;
    Canvas *m_canvas = nullptr;
    ZoomMode m_mode = ZoomMode::PageWidth;
    double m_factor = 1.0;
    int m_current = -1;
    bool m_scrollingToPage = false;
};

} // namespace reporting
