/*
 * Small helpers for the shell that keep nothing between calls, apart from the one help window held
 * by ShowHelp. HelpPagePath and GetExeFileName both finish in GetPathTail, which empties its
 * argument, so each hands it a local copy. ServerShamsiYear depends on gMainConnection and
 * CheckTemplate on gTemplate; both cope with a null pointer.
 */
#include "shell/mdlPublic.h"

#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace mdlPublic {

QString HelpFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help"));
}

QString HelpPagePath(const QString &topic)
{
    QString path = topic;
    return QDir(HelpFolder()).filePath(GetPathTail(path));
}

HelpWindow *ShowHelp(QWidget *parent, const QString &topic, const QString &)
{
    // The QPointer turns null when the window is destroyed, and the next call then builds a new
    // one; the parent matters only at that creation.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow(parent);
    window->showPage(HelpPagePath(topic));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QString GetWindowsUserName()
{
#ifdef Q_OS_UNIX
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
#endif
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

QString FormatAmount(Decimal value)
{
    return NumberFormat::formatAmount(value);
}

QString ServerShamsiYear()
{
    if (!gMainConnection || !gMainConnection->database())
        return {};
    try {
        const QDate serverDate = gMainConnection->db().serverNow().date();
        const jalali::JDate j = jalali::fromQDate(serverDate);
        // Year 0 means the date had no Jalali form and ends in the same empty text as a failed
        // query.
        if (j.year == 0)
            return {};
        return QStringLiteral("%1").arg(jalali::twoDigitYear(j.year), 2, 10, QLatin1Char('0'));
    } catch (const db::DbError &) {
        return {};
    }
}

QString GetExeFileName()
{
    QString path = QCoreApplication::applicationFilePath();
    return GetPathTail(path);
}

QString GetPathTail(QString &path)
{
    // A missing separator counts as -1, so without any the whole text is kept. For "a\b/c" the
    // positions are 1 and 3, leaving "c".
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString tail = path.mid(cut + 1);
    path.clear();
    return tail;
}

bool CheckTemplate()
{
    if (mdlTemplate::gTemplate && !mdlTemplate::gTemplate->ShamsiDate(os::Clock::today(), 0).isEmpty())
        return true;
    // OK and Cancel lead to the same false.
    rowkit::Prompts::messageBox(QStringLiteral("Template not registered !?"),
                                rowkit::Prompts::Critical | rowkit::Prompts::OkCancel,
                                QStringLiteral("ERROR Registering Template"));
    return false;
}

} // namespace mdlPublic
