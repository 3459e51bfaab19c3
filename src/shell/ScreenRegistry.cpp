#include "shell/ScreenRegistry.h"

#include "db/DbError.h"
#include "db/Key.h"
#include "framework/Globals.h"
#include "shell/Application.h"
#include "shell/MainMenu.h"
#include "shell/SubWindows.h"
#include "shell/mdlFonts.h"
#include "shell/mdlLog.h"
#include "shell/mdlMain.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaProperty>
#include <QPointer>
#include <QtDebug>

namespace {

QHash<QString, ScreenRegistry::Factory> &screens()
{
    static QHash<QString, ScreenRegistry::Factory> s;
    return s;
}

// The single instance of each screen while it is open.
QHash<QString, QPointer<QWidget>> &instances()
{
    static QHash<QString, QPointer<QWidget>> s;
    return s;
}

void setValues(QWidget *screen, const QList<MainMenu::ModeValue> &values)
{
    for (const MainMenu::ModeValue &v : values) {
        const int index = screen->metaObject()->indexOfProperty(v.member.constData());
        if (index < 0 || !screen->metaObject()->property(index).write(screen, v.value))
            qWarning("%s: mode value %s not taken", screen->metaObject()->className(), v.member.constData());
    }
}

// ScreenRegistry::open without its guard; `made` is the screen made by this
// call. The "Form" row is not written once `failure` caught one.
QWidget *openScreen(const QString &menuItem, QMdiArea *area, QPointer<QWidget> &made,
                    const Application::FailureCatch &failure, const QList<MainMenu::ModeValue> &extra)
{
    const MainMenu::Entry *entry = MainMenu::Find(menuItem);
    if (!entry || !ScreenRegistry::has(menuItem) || !area)
        return nullptr;
    const unsigned steps = entry->steps;

    QWidget *screen = (steps & MainMenu::NewInstance) ? nullptr : ScreenRegistry::openInstance(entry->form);
    const bool isNew = !screen;
    if (isNew) {
        screen = screens().value(entry->form)();
        if (!screen)
            return nullptr;
        made = screen;
        if (screen->objectName().isEmpty())
            screen->setObjectName(entry->form);
        if (!(steps & MainMenu::NewInstance))
            instances().insert(entry->form, screen);
    }

    setValues(screen, entry->before);
    setValues(screen, extra);
    if (steps & MainMenu::CaptionFromMenu)
        screen->setWindowTitle(entry->caption);

    const bool placed = SubWindows::of(screen) != nullptr;
    QMdiSubWindow *sub = SubWindows::place(area, screen);
    // Screens with a list open maximized while the others are: opening one
    // never un-maximizes the rest. A form of fields keeps its own size.
    const bool keepMaximized = SubWindows::othersMaximized(area, sub) && SubWindows::holdsList(screen);
    if (steps & MainMenu::Show) {
        sub->show();
        sub->raise();
        // Sized once it has shown: a screen makes its lists as it loads.
        if (isNew)
            mdlFonts::SetFormFonts(screen, QStringLiteral("Tahoma"));
        if (!placed)
            SubWindows::sizeForWork(area, sub, screen, QString::number(gUserID));
        if (isNew && !sub->isMaximized())
            mdlMain::CenterForm(screen);
    } else if (!placed) {
        SubWindows::sizeForWork(area, sub, screen, QString::number(gUserID));
    }
    if (steps & MainMenu::Focus) {
        area->setActiveSubWindow(sub);
        screen->setFocus();
    }
    if (keepMaximized)
        sub->showMaximized();
    else if ((steps & MainMenu::NormalSize) && !sub->isMaximized())
        sub->showNormal();
    setValues(screen, entry->after);
    // A screen without a caption of its own is titled by its menu item: its
    // window, the window menu and the export names read what the user chose.
    if (screen->windowTitle().trimmed().isEmpty())
        screen->setWindowTitle(entry->caption.simplified());
    if (failure.caught())
        return screen;
    if (steps & MainMenu::Log)
        mdlLog::WriteLog(QStringLiteral("Form"), QVariant::fromValue(Key()), -1, entry->form, screen->windowTitle(),
                         QString(), QString());
    return screen;
}

} // namespace

bool ScreenRegistry::addScreen(const QString &formName, Factory factory)
{
    screens().insert(formName, std::move(factory));
    return true;
}

void ScreenRegistry::removeScreen(const QString &formName)
{
    screens().remove(formName);
}

bool ScreenRegistry::hasScreen(const QString &formName)
{
    return screens().contains(formName);
}

bool ScreenRegistry::has(const QString &menuItem)
{
    const MainMenu::Entry *entry = MainMenu::Find(menuItem);
    return entry && !entry->form.isEmpty() && hasScreen(entry->form);
}

QWidget *ScreenRegistry::openInstance(const QString &formName)
{
    return instances().value(formName).data();
}

QWidget *ScreenRegistry::open(const QString &menuItem, QMdiArea *area)
{
    return openWith(menuItem, area, {});
}

QWidget *ScreenRegistry::openAt(const QString &menuItem, QMdiArea *area, const QList<MainMenu::ModeValue> &values)
{
    const MainMenu::Entry *entry = MainMenu::Find(menuItem);
    if (!entry || entry->form.isEmpty())
        return nullptr;
    if (QWidget *open = openInstance(entry->form)) {
        QMdiSubWindow *sub = SubWindows::of(open);
        if (!(sub ? sub->close() : open->close()))
            return nullptr; // kept open (unsaved rows the user keeps)
        instances().remove(entry->form);
    }
    return openWith(menuItem, area, values);
}

QWidget *ScreenRegistry::openWith(const QString &menuItem, QMdiArea *area, const QList<MainMenu::ModeValue> &extra)
{
    // A screen loads its data when it first shows; a failure there (the
    // server is away) reaches the event delivery and is kept here.
    Application::FailureCatch failure;
    QPointer<QWidget> made;
    QWidget *screen = nullptr;
    try {
        screen = openScreen(menuItem, area, made, failure, extra);
    } catch (const db::DbError &e) {
        failure.keep(e.message(),
                     QStringLiteral("screen of %1 not opened: %2")
                         .arg(menuItem, e.isEngineFailure() ? e.engineText() : e.message()));
    }
    if (!failure.caught())
        return screen;
    // Not left half loaded: the user is told once and may open it again later.
    if (made) {
        for (auto it = instances().begin(); it != instances().end();) {
            if (it.value() == made)
                it = instances().erase(it);
            else
                ++it;
        }
        if (QMdiSubWindow *sub = SubWindows::of(made))
            sub->deleteLater();
        else
            made->deleteLater();
    }
    failure.report();
    return made ? nullptr : screen;
}
