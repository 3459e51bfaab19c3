/*
 * Builds a group box holding a row of radio buttons, one per caption, with none of them checked.
 */
#include "framework/OptionBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

QGroupBox *OptionBox(QWidget *parent, const QStringList &captions, QList<QRadioButton *> *options, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QHBoxLayout(box);
    for (const QString &caption : captions) {
        // The shared parent makes the buttons exclusive: checking one unchecks the others.
        auto *option = new QRadioButton(caption, box);
        layout->addWidget(option);
        // Appended, so entries already in the caller's list stay ahead of these.
        if (options)
            options->append(option);
    }
    return box;
}
