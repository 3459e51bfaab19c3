/*
 * Stacks the hosts of a data view's bars; GridBox() makes the outer box and leaves the filling to
 * LayOutGridBox(), which hands the new widgets back through the caller's pointers.
 */
#include "framework/GridBox.h"

#include <QGroupBox>
#include <QVBoxLayout>

QWidget *GridBox(QWidget *parent, QWidget **grid, QWidget **commands, QWidget **navigation, const QString &title)
{
    QWidget *box = title.isEmpty() ? new QWidget(parent) : new QGroupBox(title, parent);
    LayOutGridBox(box, grid, commands, navigation);
    return box;
}

QVBoxLayout *LayOutGridBox(QWidget *box, QWidget **grid, QWidget **commands, QWidget **navigation)
{
    auto *layout = new QVBoxLayout(box);
    if (commands) {
        *commands = new QWidget(box);
        layout->addWidget(*commands);
    }
    *grid = new QWidget(box);
    // Only the grid has a stretch factor, so spare height goes to it; `grid` is written without a
    // check and must not be null.
    layout->addWidget(*grid, 1);
    if (navigation) {
        *navigation = new QWidget(box);
        layout->addWidget(*navigation);
    }
    return layout;
}
