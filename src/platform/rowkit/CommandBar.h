#pragma once
// The command bar and the navigation bar of a data view: one button per
// command its Init options ask for (Commands.h), laid out right to left,
// with the installed CommandStyle's icons and tooltips (text buttons
// without one). Each button is named "cmd" + the command's name
// ("cmdNew", "cmdSave", "cmdFirst") so screens and tests can find it; its
// tooltip names its key (ScreenKeys.h makes the keys work).

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QToolButton;
class QWidget;

namespace rowkit {

class CommandBar : public QObject {
public:
    CommandBar(QWidget *commandHost, QWidget *navigationHost, int options, QObject *owner);

    // Whether the options draw a button for the command.
    static bool drawn(int options, int command, bool hasCommandHost, bool hasNavigationHost);
    QToolButton *button(int command) const;
    // Shows and enables each drawn button as the view says.
    void update(const std::function<bool(int)> &visible, const std::function<bool(int)> &enabled);
    void setEnabled(bool enabled);
    // Whether the command's button is drawn, enabled and shown inside
    // `screen`; a button on a tab page that is not in front counts as shown.
    bool offers(int command, const QWidget *screen) const;

    std::function<void(int command)> clicked;

private:
    void add(QWidget *host, int command);
    QHash<int, QPointer<QToolButton>> m_buttons;
    bool m_enabled = true;
};

} // namespace rowkit
