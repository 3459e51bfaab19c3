#pragma once
// The main window's window menu ("فرم هاي باز") and the order in which its
// screens were last used. The menu, filled as it opens, arranges the screens
// ("آبشاري", "كاشي"), closes them all ("بستن همه") and lists the open ones,
// the one in front checked; choosing one brings it forward. It lists at most
// kListed screens, as desktop programs do, the one in front always among
// them; with more open, "فرم هاي ديگر ..." opens the list of them all, to
// pick one from. An entry shows the screen's title, cut to a readable width
// where it is long. When the screen
// in front closes (a print preview, a picker's screen), the one the user
// was in before it comes forward again, not the next one made.

#include <QObject>
#include <QSet>

class QMdiArea;
class QMdiSubWindow;
class QMenu;

class WindowMenu : public QObject {
    Q_OBJECT
public:
    WindowMenu(QMdiArea *area, QMenu *menu, QObject *parent);

    // The screens the menu lists at most.
    static constexpr int kListed = 9;
    // The entry that opens the list of every open screen.
    static QString moreCaption();

    // The menu's entries now (what the user sees when he opens it).
    void fill();
    // The list of every open screen ("فرم هاي ديگر ..."): the one chosen
    // comes forward.
    void chooseFromAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QMdiSubWindow *window);
    // The open screens, in the order they were opened.
    QList<QMdiSubWindow *> openScreens() const;
    void bringForward(QMdiSubWindow *window);
    // The screen last in front before `closing`, among those still shown.
    QMdiSubWindow *previous(QMdiSubWindow *closing) const;

    QMdiArea *m_area;
    QMenu *m_menu;
    QSet<QMdiSubWindow *> m_watched;
};
