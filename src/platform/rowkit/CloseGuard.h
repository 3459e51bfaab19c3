#pragma once
// Closing a screen (its window's close box, or its own "خروج") while one of
// its data views holds a row being entered or edited asks the user whether
// to save the row, discard it or stay; nothing typed is dropped silently.
// Every data view drawn into a screen registers here when it is drawn.

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace rowkit {

class CDataView;

class CloseGuard : public QObject {
public:
    // Watches the screen that holds `host` (the widget whose parent is the
    // main window's sub-window, or the window itself) for `view`.
    static void watch(CDataView *view, QWidget *host);
    // The screen that holds a widget.
    static QWidget *screenOf(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CloseGuard(QWidget *screen);
    QList<QPointer<CDataView>> m_views;
};

} // namespace rowkit
