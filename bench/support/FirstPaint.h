#pragma once
// When a list's rows were first painted after a command returned: the first
// page as the user sees it. The event loop goes on after that paint with
// what the list leaves until its rows are shown (its count on PostgreSQL),
// which is not the first page's. Without such a paint (a report window of
// its own, nothing painted, an empty list), the caller's own end.
//
// Lists that were already on the screen before (`ignoring` them, as a
// window's) do not count: a screen opened beside others is timed by its own
// lists.

#include <QElapsedTimer>
#include <QObject>
#include <QSet>

class QWidget;

namespace bench {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer &timer);
    ~FirstPaint() override;
    // The lists inside `window` now do not count.
    void ignoreListsOf(QWidget *window);
    // From now on a paint of a list's rows counts.
    void arm() { m_armed = true; }
    // The seconds of the first paint, else `otherwise`.
    double seconds(double otherwise) const { return m_seconds >= 0 ? m_seconds : otherwise; }
    bool painted() const { return m_seconds >= 0; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QElapsedTimer &m_timer;
    QSet<const QObject *> m_ignored;
    bool m_armed = false;
    double m_seconds = -1;
};

} // namespace bench
