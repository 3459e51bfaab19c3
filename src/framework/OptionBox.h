#pragma once
// A frame of options side by side, one for each caption in order; a titled
// frame shows its title. The screen names the frame and its options as it
// needs; `options`, when given, receives them in the captions' order.

#include <QList>
#include <QString>
#include <QStringList>

class QGroupBox;
class QRadioButton;
class QWidget;

QGroupBox *OptionBox(QWidget *parent, const QStringList &captions, QList<QRadioButton *> *options = nullptr,
                     const QString &title = {});
