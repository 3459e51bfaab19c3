#pragma once
// The main window's menu tree: every menu, submenu, item and separator in the
// order of the menu bar, with its caption, shortcut, access-item name (the
// control's object name) and, for the items that open a screen, the screen
// and how it is opened.

#include "db/Key.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QMenuBar;

namespace MainMenu {

enum class Kind {
    Menu,      // a menu of the menu bar
    BarItem,   // an item standing on the menu bar itself ("خروج")
    Submenu,   // a submenu heading inside a menu
    Item,      // a menu item
    Separator, // caption "-"
};

// How an item opens its screen, in this order: mode values before showing,
// show, focus, normal size, values after showing, log.
enum Step : unsigned {
    Show = 1,
    Focus = 2,
    NormalSize = 4,
    Log = 8,
    NewInstance = 16,     // a new instance on every click
    CaptionFromMenu = 32, // the screen takes the item's caption before it shows
};

struct ModeValue {
    QByteArray member; // the screen's property
    QVariant value;
};

struct Entry {
    Kind kind = Kind::Item;
    int level = 0; // 0 menu bar, 1 inside a menu, 2 inside a submenu
    QString name;  // object name and access item
    QString caption;
    QString shortcut; // QKeySequence text ("F4", "Ctrl+K")
    QString form;     // the screen it opens; empty when none
    unsigned steps = 0;
    QList<ModeValue> before;
    QList<ModeValue> after;
};

// The whole tree, menu by menu in the order of the menu bar.
const QList<Entry> &Entries();
// The entry of a control by its name (exact), or nullptr.
const Entry *Find(const QString &name);

// Fills the menu bar with the tree. Every control carries its name as object
// name (a menu and its menu action both). Nothing is connected.
void Build(QMenuBar *bar);

} // namespace MainMenu
