#include "framework/ScreenPanes.h"

#include <QEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>

#include <algorithm>

namespace screenpanes {

namespace {

// The least room a scrolling direction keeps: a few lines of the panel.
int leastLines(const QWidget *w)
{
    return 3 * w->fontMetrics().height();
}

} // namespace

ScrollingPanel::ScrollingPanel(QWidget *panel, Qt::Orientations directions, QWidget *parent)
    : QScrollArea(parent), m_directions(directions)
{
    setObjectName(panel->objectName().isEmpty() ? QStringLiteral("scrollPanel")
                                                : QStringLiteral("scroll_") + panel->objectName());
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy((directions & Qt::Horizontal) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((directions & Qt::Vertical) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setWidget(panel);
    panel->installEventFilter(this);
    setSizePolicy(panel->sizePolicy());
    keepWhole();
}

void ScrollingPanel::keepWhole()
{
    // Along a scrolling direction the panel keeps the size it asks for: its
    // controls are scrolled to, never squeezed.
    QWidget *panel = widget();
    if (!panel)
        return;
    const QSize hint = panel->sizeHint();
    if ((m_directions & Qt::Horizontal) && hint.width() > 0 && panel->minimumWidth() != hint.width())
        panel->setMinimumWidth(hint.width());
    if ((m_directions & Qt::Vertical) && hint.height() > 0 && panel->minimumHeight() != hint.height())
        panel->setMinimumHeight(hint.height());
}

QSize ScrollingPanel::sizeHint() const
{
    const QWidget *panel = widget();
    if (!panel)
        return QScrollArea::sizeHint();
    const int f = 2 * frameWidth();
    return panel->sizeHint().expandedTo(panel->minimumSizeHint()) + QSize(f, f);
}

QSize ScrollingPanel::minimumSizeHint() const
{
    const QWidget *panel = widget();
    if (!panel)
        return QScrollArea::minimumSizeHint();
    const int f = 2 * frameWidth();
    // (Its least size across, not the whole size it keeps along.)
    const QSize least = panel->minimumSizeHint();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    int width = least.width(), height = least.height();
    // Across a scrolling direction the panel keeps its least size, and room
    // for the bar that scrolls it along the other.
    if (m_directions & Qt::Horizontal)
        width = std::min(width, std::max(leastLines(this), 4 * barWidth));
    else if (m_directions & Qt::Vertical)
        width += barWidth;
    if (m_directions & Qt::Vertical)
        height = std::min(height, leastLines(this));
    else if (m_directions & Qt::Horizontal)
        height += barHeight;
    return QSize(width + f, height + f);
}

bool ScrollingPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The panel's hints changed (controls shown, rows added): so do ours.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        keepWhole();
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

ScrollingPanel *scrolling(QWidget *panel, Qt::Orientations directions, QWidget *parent)
{
    return new ScrollingPanel(panel, directions, parent);
}

QSplitter *headerOverGrid(QWidget *header, QWidget *grid, QWidget *parent, const QString &name)
{
    auto *split = new QSplitter(Qt::Vertical, parent);
    split->setObjectName(name);
    split->setChildrenCollapsible(false);
    split->addWidget(header);
    split->addWidget(grid);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // The panes stand among the splitter's children in reading order, the
    // header first, as they did in the screen's layout.
    grid->raise();
    return split;
}

} // namespace screenpanes
