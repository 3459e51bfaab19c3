#pragma once
// Alert screens: screens the main window puts in front of the user when they
// have something to show (the approvals alert). A screen library registers
// its alert screen once, from a static initialiser:
//
//     static const bool registered = AlertHost::add({QStringLiteral("frmAlertGharardad"),
//         [] { return new frmAlertGharardad; },
//         [](QWidget *w) { return static_cast<frmAlertGharardad *>(w)->DataRows(); }});
//
// The screen fills itself as it is made; `dataRows` tells how many rows it
// found.

#include <QList>
#include <QString>
#include <functional>

class QMdiArea;
class QWidget;

namespace AlertHost {

struct Alert {
    QString formName;
    std::function<QWidget *()> factory;
    std::function<int(QWidget *)> dataRows;
    // Shown only with rows, also from the status-bar panel.
    bool onlyWithRows = false;
    // Reads the open screen's rows again (the main window's alert timer);
    // none for an alert shown once.
    std::function<void(QWidget *)> refresh{};
};

// Registers an alert screen; a later one of the same name replaces it.
// Returns true (to initialise a static).
bool add(Alert alert);
void remove(const QString &formName);   // tests

// Loads every registered alert screen into `area`: an open one is brought
// forward, a closed one is made and shown as a sub-window. With
// `unloadWhenEmpty` a screen that has no data rows is unloaded again (at
// login); without it, it stays even when empty (the status-bar panel).
// Returns the screens left open.
QList<QWidget *> Load(QMdiArea *area, bool unloadWhenEmpty);

// The open screen of an alert, or nullptr.
QWidget *openInstance(const QString &formName);

// Reads the rows of every open alert screen that refreshes again.
void Refresh();

} // namespace AlertHost
