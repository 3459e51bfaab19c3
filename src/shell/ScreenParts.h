#pragma once
// Small pieces the list screens of the requests share: read-only
// boxes, named buttons, a row of buttons, a screen shown once, the
// hourglass pointer, the list grid's settings and Enter as Tab; and the
// layout of the small forms of the login (labelled boxes over OK and
// cancel).

#include <QApplication>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace rowkit {
class FieldCollection;
class Grid;
} // namespace rowkit

namespace screenparts {

QLineEdit *displayBox(QWidget *parent, const QString &name);
// A read-only box with its label, for displayBoxes.
struct LabelledBox {
    QLineEdit **box;
    const char *name;
    const char16_t *label;
};
// The boxes in a grid layout of `frame`, each after its label, `perRow`
// boxes to a row in the order given.
void displayBoxes(QWidget *frame, std::initializer_list<LabelledBox> boxes, int perRow);
QPushButton *button(QWidget *parent, const QString &name, const QString &caption);
// The buttons from the leading edge, then `exit` at the far end.
QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons, QPushButton *exit);
// The layout of `form`: each box after its label, a row to a box, over
// `ok` and `cancel` at the trailing end.
void formOverButtons(QWidget *form, const QList<std::pair<QLabel *, QWidget *>> &rows, QPushButton *ok,
                     QPushButton *cancel);
// Shows the screen as a sub-window of the main window (its own window
// without one), in front and active.
void showSingle(QWidget *form);
// Sorting, moving and sizing by the user; rows selected whole; Tahoma 9;
// columns sized to their contents.
void listGrid(rowkit::Grid *grid);
// Enter moves to the next control; true when the key was taken.
bool enterMovesOn(QWidget *form, QKeyEvent *event);
// The audit columns after a view's own, shown but not typed: who entered the
// row and when (the user and `today` by default), who changed it last and
// when (the write path stamps them).
void auditFields(rowkit::FieldCollection &fields, const QString &today);

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace screenparts
