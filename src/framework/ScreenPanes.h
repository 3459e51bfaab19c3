#pragma once
// How the parts of a screen share the room the main window gives it. A
// header panel and the grid under it share the height through a splitter
// the user may move, the grid taking what is left; a panel that may need
// more room than there is (many fields, a row of filters) scrolls instead
// of pushing what follows it out of sight. The shell sizes each screen to
// the work area and gives the splitters their first places, then remembers
// them per screen and user (shell/SubWindows.h).

#include <QScrollArea>
#include <QString>

class QSplitter;
class QWidget;

namespace screenpanes {

// A frameless area holding `panel`: as large as the panel asks while there is
// room, scrolling in `directions` when there is not. Across the other
// direction it keeps the panel's least size (and room for its scroll bar).
class ScrollingPanel : public QScrollArea {
    Q_OBJECT
public:
    ScrollingPanel(QWidget *panel, Qt::Orientations directions, QWidget *parent = nullptr);

    Qt::Orientations directions() const { return m_directions; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepWhole();

    Qt::Orientations m_directions;
};

// The panel put in a ScrollingPanel.
ScrollingPanel *scrolling(QWidget *panel, Qt::Orientations directions, QWidget *parent = nullptr);

// `header` above `grid` in a splitter named `name` (its place is remembered
// under that name): the grid takes what is left, neither can be pushed out
// of sight.
QSplitter *headerOverGrid(QWidget *header, QWidget *grid, QWidget *parent,
                          const QString &name = QStringLiteral("splHeaderGrid"));

} // namespace screenpanes
