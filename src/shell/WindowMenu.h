#pragma once
// The main window's window menu ("فرم هاي باز") and the order in which its
// screens were last used. The menu, filled as it opens, arranges the screens
// ("آبشاري", "كاشي"), closes them all ("بستن همه") and lists the open ones,
// the one in front checked; choosing one brings it forward. When the screen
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

    // The menu's entries now (what the user sees when he opens it).
    void fill();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QMdiSubWindow *window);
    // The screen last in front before `closing`, among those still shown.
    QMdiSubWindow *previous(QMdiSubWindow *closing) const;

    QMdiArea *m_area;
    QMenu *m_menu;
    QSet<QMdiSubWindow *> m_watched;
};
