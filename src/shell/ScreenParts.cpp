/*
 * Builds and arranges the small widgets that screens are put together from, shows a form as a
 * sub-window or on its own, and sets up grids and their audit columns. Nothing is kept here
 * between calls: the boxes and buttons belong to the parent passed in, while the row from
 * buttonRow has no parent until the caller adds it to a layout. Only showSingle and auditFields
 * look outside their arguments, at the main window and at the user and key-field globals.
 */
#include "shell/ScreenParts.h"

#include "framework/Globals.h"
#include "platform/rowkit/Fields.h"
#include "platform/rowkit/Grid.h"
#include "shell/SubWindows.h"
#include "shell/mdiMain.h"
#include "shell/mdlMain.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace screenparts {

QLineEdit *displayBox(QWidget *parent, const QString &name)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(true);
    return b;
}

void displayBoxes(QWidget *frame, std::initializer_list<LabelledBox> boxes, int perRow)
{
    auto *layout = new QGridLayout(frame);
    int i = 0;
    for (const LabelledBox &b : boxes) {
        *b.box = displayBox(frame, QString::fromLatin1(b.name));
        // Each box takes two columns, label then box. With perRow 2 the third box (i = 2) lands in
        // row 1, its label in column 0 and itself in column 1. A perRow of 0 would divide by zero.
        layout->addWidget(new QLabel(QString::fromUtf16(b.label), frame), i / perRow, (i % perRow) * 2);
        layout->addWidget(*b.box, i / perRow, (i % perRow) * 2 + 1);
        ++i;
    }
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons, QPushButton *exit)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons)
        row->addWidget(b);
    // The stretch takes up the spare width, which pushes `exit` to the far end.
    row->addStretch(1);
    if (exit)
        row->addWidget(exit);
    return row;
}

void formOverButtons(QWidget *form, const QList<std::pair<QLabel *, QWidget *>> &rows, QPushButton *ok,
                     QPushButton *cancel)
{
    auto *fields = new QFormLayout;
    for (const auto &[label, box] : rows)
        fields->addRow(label, box);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(form);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void showSingle(QWidget *form)
{
    mdiMain *main = mdiMain::instance();
    if (main && main->mdiArea()) {
        // Read before place(), which can give the form a parent: a form that already had one is
        // not centred again and stays where it is.
        const bool placed = form->parentWidget() != nullptr;
        QMdiSubWindow *sub = SubWindows::place(main->mdiArea(), form);
        sub->show();
        sub->raise();
        if (!placed)
            mdlMain::CenterForm(form);
        main->mdiArea()->setActiveSubWindow(sub);
    } else {
        form->show();
        form->raise();
        form->activateWindow();
    }
    form->setFocus();
}

void listGrid(rowkit::Grid *g)
{
    g->SetAllowSelection(false);
    g->SetAllowUserFreezing(3);
    g->SetAllowUserResizing(3);
    g->SetExplorerBar(rowkit::ebSortShowMove);
    g->SetSelectionMode(rowkit::smByRow);
    g->SetFocusRect(1);
    g->setFont(QFont(QStringLiteral("Tahoma"), 9));
    // Comes after setFont, since the widths that fit the contents depend on the font.
    g->AutoSize(0, -1);
}

bool enterMovesOn(QWidget *form, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // The next control that Tab would reach.
    QWidget *from = form->focusWidget() ? form->focusWidget() : form;
    // The focus chain is a ring, so the walk ends on coming back to `from`. If no control
    // qualifies the focus stays put, yet the key still counts as taken.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && form->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

void auditFields(rowkit::FieldCollection &fields, const QString &today)
{
    const QString kind = QStringLiteral("TextBox <> Disabled");
    fields.Add(QStringLiteral("iUserid"), kind, gKeyFieldMode)->SetDefaultValue(gUserID);
    fields.Add(QStringLiteral("iDate"), kind, gKeyFieldMode)->SetDefaultValue(today);
    // The two change columns get no default, so a new row starts without them.
    fields.Add(QStringLiteral("uUserid"), kind, gKeyFieldMode);
    fields.Add(QStringLiteral("uDate"), kind, gKeyFieldMode);
}

} // namespace screenparts
