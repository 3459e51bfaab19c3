#pragma once
// The screens the main menu opens.
//
// A screen library registers each of its screens once, by the screen's
// class name, from a static initialiser:
//
//     KEL_REGISTER_SCREEN(frmSefaresh);
//
// The main menu (MainMenu) says for each of its items which screen it opens
// and how: one instance for the whole program or a new one per click, the
// mode values set before the screen shows and after, focus, normal size and
// the "Form" log row. A mode value is written to the screen's Qt property of
// that name, so a screen declares its mode members as properties:
//
//     Q_PROPERTY(Key curDrakhastSN MEMBER curDrakhastSN)
//     Q_PROPERTY(Key curTKhadamatSN MEMBER curTKhadamatSN)
//     Q_PROPERTY(int intDepID MEMBER intDepID)
//     Q_PROPERTY(Key NoeFactorId MEMBER NoeFactorId)
//     Q_PROPERTY(int IsNoneInCome MEMBER IsNoneInCome)
//     Q_PROPERTY(int SelectedTab READ ... WRITE ...)   // set after showing
//
// The values before showing are written after the screen is made and before
// it first shows: a screen reads them when it shows (showEvent), not in its
// constructor. An open single-instance screen gets them again on each click.
// The screen's object name is its class name unless it sets one.
//
// A menu item whose screen is not registered stays disabled.

#include "shell/MainMenu.h"

#include <QString>
#include <QWidget>
#include <functional>

class QMdiArea;

class ScreenRegistry {
public:
    using Factory = std::function<QWidget *()>;

    // Registers a screen under its class name; a later registration of the
    // same name replaces it. Returns true (to initialise a static).
    static bool addScreen(const QString &formName, Factory factory);
    // Removes a registration (tests).
    static void removeScreen(const QString &formName);
    static bool hasScreen(const QString &formName);

    // True when the menu item opens a screen and that screen is registered.
    static bool has(const QString &menuItem);

    // Opens the menu item's screen in `area` by the item's rule: the open
    // instance is brought forward, or a new one is made (every click for the
    // items that make a new instance each time), its mode values set, shown
    // as a centred sub-window, and the "Form" row logged where the item says
    // so. Returns the screen, or nullptr when the item opens none. A failure
    // while the screen loads (a database error) is shown to the user once and
    // logged, and a screen made by this call is then closed (nullptr).
    static QWidget *open(const QString &menuItem, QMdiArea *area);
    // Opens the item's screen afresh at a document: an open instance is
    // closed first (nothing opens when it stays open: the user keeps rows he
    // has not saved), then it opens as above with `values` written after the
    // item's own mode values.
    static QWidget *openAt(const QString &menuItem, QMdiArea *area, const QList<MainMenu::ModeValue> &values);

    // The single instance of a screen while it is open, else nullptr.
    static QWidget *openInstance(const QString &formName);

private:
    static QWidget *openWith(const QString &menuItem, QMdiArea *area, const QList<MainMenu::ModeValue> &extra);
};

#define KEL_REGISTER_SCREEN(Form)                                                                                      \
    static const bool kel_screen_registered_##Form =                                                                   \
        ScreenRegistry::addScreen(QStringLiteral(#Form), [] { return static_cast<QWidget *>(new Form); })
