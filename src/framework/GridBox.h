#pragma once
// The hosts of a data view's bars laid out top to bottom in one box: its
// command bar and its navigation bar when asked for, and its grid
// (stretching); a titled box is a group box.

#include <QString>

class QWidget;

QWidget *GridBox(QWidget *parent, QWidget **grid, QWidget **commands, QWidget **navigation, const QString &title = {});

// Lays the hosts out in a box made by the caller.
void LayOutGridBox(QWidget *box, QWidget **grid, QWidget **commands, QWidget **navigation);
