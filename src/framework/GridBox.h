#pragma once
// The hosts of a data view's bars laid out top to bottom in one box: its
// command bar, its grid (stretching) and its navigation bar, each bar only
// when asked for (a null `commands` or `navigation`: none); a titled box is a
// group box. A view shown as a form takes its details host for the grid.

#include <QString>

class QVBoxLayout;
class QWidget;

QWidget *GridBox(QWidget *parent, QWidget **grid, QWidget **commands, QWidget **navigation, const QString &title = {});

// Lays the hosts out in a box made by the caller; returns the box's layout,
// for what the screen puts below them (its own buttons).
QVBoxLayout *LayOutGridBox(QWidget *box, QWidget **grid, QWidget **commands, QWidget **navigation);
