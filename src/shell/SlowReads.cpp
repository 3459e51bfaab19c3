#include "shell/SlowReads.h"

#include "db/Database.h"
#include "platform/os/SiteSettings.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace SlowReads {

namespace {

// The window of the read under way, made at the first slow read and kept.
class SlowReadWindow : public QDialog {
public:
    explicit SlowReadWindow(QWidget *parent) : QDialog(parent)
    {
        setObjectName(QString::fromLatin1(kObjectName));
        setWindowTitle(QStringLiteral("خواندن اطلاعات"));
        setLayoutDirection(Qt::RightToLeft);
        setWindowModality(Qt::ApplicationModal);
        // Closed only by its button or by the read's end.
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
        auto *layout = new QVBoxLayout(this);
        auto *text = new QLabel(QStringLiteral("اطلاعات خوانده مي شود؛ لحظه اي صبر كنيد..."), this);
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        m_stop = new QPushButton(QStringLiteral("انصراف"), this);
        m_stop->setObjectName(QStringLiteral("cmdStopRead"));
        layout->addWidget(text);
        layout->addWidget(bar);
        layout->addWidget(m_stop, 0, Qt::AlignCenter);
        connect(m_stop, &QPushButton::clicked, this, [this] { m_stopped = true; });
    }

    // Shown for a new read; whether the user asked to stop it.
    bool stillWanted()
    {
        if (!isVisible()) {
            m_stopped = false;
            // The screen that reads shows the wait cursor; the window's
            // button takes the usual one.
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            show();
            raise();
            m_clock.start();
            QApplication::processEvents();
        } else if (m_clock.elapsed() >= 40) {
            QApplication::processEvents();
            m_clock.restart();
        }
        return !m_stopped;
    }

    // The read ended.
    void done()
    {
        if (!isVisible())
            return;
        hide();
        QApplication::restoreOverrideCursor();
    }

protected:
    void reject() override {} // Esc does not hide it: "انصراف" stops the read

private:
    QPushButton *m_stop = nullptr;
    bool m_stopped = false;
    QElapsedTimer m_clock;
};

QPointer<SlowReadWindow> g_window;
QPointer<QWidget> g_parent;

} // namespace

int delayMs()
{
    bool ok = false;
    const int ms =
        os::SiteSettings::value(QStringLiteral("Database"), QStringLiteral("SlowReadMilliseconds")).toInt(&ok);
    return ok && ms > 0 ? ms : 700;
}

void install(QWidget *parent)
{
    g_parent = parent;
    db::Database::setSlowReadWatcher(
        [](qint64) {
            if (!g_window)
                g_window = new SlowReadWindow(g_parent);
            return g_window->stillWanted();
        },
        [] {
            if (g_window)
                g_window->done();
        },
        delayMs());
}

void uninstall()
{
    db::Database::setSlowReadWatcher({}, {});
    delete g_window;
}

} // namespace SlowReads
