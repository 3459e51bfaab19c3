#pragma once
// The preview of rendered pages: pages one under the other, zoomed to the
// page width, to the whole page or by a factor, with page navigation.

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

signals:
    void currentPageChanged(int page);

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
