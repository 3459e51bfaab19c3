/*
 * Turns a title into a proposed file name that ends in today's Jalali date, and finds the title of
 * the window in use.
 */
#include "reports/ExportName.h"

#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace reports {

QString ExportName(const QString &title, const QString &extension)
{
    QString name = title.simplified();
    // Runs after the blanks are evened, one dash for each letter: "a/b: c" becomes "a-b- c".
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'-';
    // The date's slashes would read as folder separators.
    const QString date = mdlTemplate::ShamsiDate(os::Clock::today(), 3).replace(u'/', u'-');
    // A title of blanks only leaves the date alone, with no leading blank.
    name = name.isEmpty() ? date : name + u' ' + date;
    if (extension.isEmpty())
        return name;
    // "xlsx" and ".xlsx" give the same name.
    return name + (extension.startsWith(u'.') ? extension : u'.' + extension);
}

QString FrontTitle()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal->windowTitle();
    QWidget *window = QApplication::activeWindow();
    if (!window)
        return {};
    if (auto *area = window->findChild<QMdiArea *>()) {
        if (QMdiSubWindow *sub = area->activeSubWindow())
            return sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
    }
    return window->windowTitle();
}

} // namespace reports
