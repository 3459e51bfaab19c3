/*
 * Sets one font family on a form and gives the table grids inside it striped row colours.
 */
#include "shell/mdlFonts.h"

#include <QColor>
#include <QPalette>
#include <QTableView>
#include <QWidget>

namespace mdlFonts {

void SetFormFonts(QWidget *form, const QString &name, const QString &, const QString &)
{
    if (!form)
        return;
    const bool screenFont = name.isEmpty() || name.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0;
    // Starting from the form's own font keeps its size and weight, since only the family is
    // replaced.
    QFont font = form->font();
    font.setFamilies({screenFont ? ScreenFontFamily : name});
    form->setFont(font);

    // QTableWidget is a QTableView too.
    for (QTableView *grid : form->findChildren<QTableView *>()) {
        QPalette p = grid->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::AlternateBase, QColor(230, 238, 251));
        grid->setPalette(p);
        grid->setAlternatingRowColors(true);
    }
}

} // namespace mdlFonts
