#pragma once
// While it lives, closes every dialog a screen puts up (every 50 ms): a run
// that opens many screens in turn is not held by one that asks something
// while it opens.

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace testsupport {

class ModalCloser {
public:
    ModalCloser()
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace testsupport
