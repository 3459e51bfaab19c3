/*
 * Finds the open screens in two passes: first the child windows of the main window's MDI area,
 * hidden ones included, then the visible top-level widgets of the application. Both passes hand
 * their widgets to addForm, which drops the main window and the allowed names. Check turns a list
 * that is not empty into a message and a refusal.
 */
#include "shell/OpenFormsGuard.h"

#include "framework/mdlTemplate.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace OpenFormsGuard {

namespace {

// Without an object name the class name stands in, so an allowed list must use that for such a
// form.
QString formName(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

void addForm(QStringList &forms, const QWidget *w, const QStringList &allowed)
{
    const QString name = formName(w);
    if (name != QLatin1String("mdiMain") && !allowed.contains(name))
        forms << name;
}

} // namespace

QStringList OpenForms(const QStringList &allowed)
{
    QStringList forms;
    if (mdiMain *main = mdiMain::instance()) {
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            addForm(forms, sub->widget() ? sub->widget() : sub, allowed);
    }
    for (QWidget *w : QApplication::allWidgets()) {
        // The first pass has already dealt with the MDI child windows, so they are passed over
        // here.
        if (!w->isWindow() || !w->isVisible() || qobject_cast<QMenu *>(w) || qobject_cast<QMdiSubWindow *>(w))
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen)
            continue;
        addForm(forms, w, allowed);
    }
    return forms;
}

bool Check(const QStringList &allowed)
{
    if (OpenForms(allowed).isEmpty())
        return true;
    mdlTemplate::MsgBox(QStringLiteral("ابتدا كليه فرمهاي باز را ببنديد"), rowkit::Prompts::Exclamation);
    return false;
}

} // namespace OpenFormsGuard
