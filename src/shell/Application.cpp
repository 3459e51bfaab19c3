/*
 * Turns exceptions that leave an event handler into a user message and a log line. notify()
 * catches them and failed() passes them to the innermost living FailureCatch or, without one, to
 * reportFailure(). The catches form a chain through m_outer with g_catch at its head, so they have
 * to end in the reverse order of their making, as local objects do.
 */
#include "shell/Application.h"

#include "db/DbError.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Prompts.h"

#include <QIcon>

#include <exception>

namespace {

const QString kUnexpected = QStringLiteral("خطاي پيش بيني نشده اي رخ داد و اين كار ناتمام ماند");

bool g_showing = false;
Application::FailureCatch *g_catch = nullptr;

// Shown by the catch under way, if any, else at once.
void failed(const QString &message, const QString &logLine)
{
    if (g_catch)
        g_catch->keep(message, logLine);
    else
        Application::reportFailure(message, logLine);
}

QString escaped(const QString &text)
{
    return QStringLiteral("failure in event delivery: %1").arg(text);
}

// Made once and kept, so its cache key stays the same and setProgramIcon() can tell whether the
// icon is already set.
const QIcon &programIcon()
{
    static const QIcon icon(QStringLiteral(":/icons/kelvandar.png"));
    return icon;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setProgramIcon();
}

void Application::setProgramIcon()
{
    if (QApplication::windowIcon().cacheKey() == programIcon().cacheKey())
        return;
    QApplication::setWindowIcon(programIcon());
}

// A database error keeps its own message for the user, while other exceptions show the general
// text and leave their details to the log. After a failure the event is reported as not handled.
bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError &e) {
        // For an engine failure the log gets the engine's text, while the user still reads the
        // error's message.
        failed(e.message(), escaped(e.isEngineFailure() ? e.engineText() : e.message()));
    } catch (const std::exception &e) {
        failed(kUnexpected, escaped(QString::fromUtf8(e.what())));
    } catch (...) {
        failed(kUnexpected, escaped(QStringLiteral("unknown exception")));
    }
    return false;
}

Application::FailureCatch::FailureCatch() : m_outer(g_catch)
{
    g_catch = this;
}

Application::FailureCatch::~FailureCatch()
{
    g_catch = m_outer;
}

void Application::FailureCatch::keep(const QString &message, const QString &logLine)
{
    // The first failure is the one kept, as later ones may only follow from it; they still reach
    // the log.
    if (m_caught) {
        mdlTemplate::LogStr(logLine);
        return;
    }
    m_caught = true;
    m_message = message;
    m_logLine = logLine;
}

void Application::FailureCatch::report() const
{
    if (m_caught)
        reportFailure(m_message, m_logLine);
}

void Application::reportFailure(const QString &message, const QString &line)
{
    // Logged before the test below, so a failure that arrives while a box is open is still
    // recorded.
    mdlTemplate::LogStr(line);
    qWarning("%s", qPrintable(line));
    if (g_showing)
        return;
    // The message box runs its own event loop, so another failure can come through notify() before
    // it closes; the flag stops a second box.
    g_showing = true;
    rowkit::Prompts::messageBox(message.trimmed().isEmpty() ? kUnexpected : message,
                                rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading, QStringLiteral("خطا"));
    g_showing = false;
}
