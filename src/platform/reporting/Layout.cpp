/*
 * Finds a layout's sections and controls by walking them in print order, and changes a control's
 * caption, visibility or link by name. All by-name calls on a Layout go through sections(), so its
 * order decides which control wins when two sections share a name. The pointers returned lead into
 * the layout's own lists and do not outlast a change to those lists.
 */
#include "platform/reporting/Layout.h"

namespace reporting {

Control *Section::control(QStringView name)
{
    for (Control &c : controls)
        if (name.compare(c.name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Control *Section::control(QStringView name) const
{
    return const_cast<Section *>(this)->control(name);
}

QList<Section *> Layout::sections()
{
    QList<Section *> all{&reportHeader, &pageHeader};
    for (Group &g : groups)
        all.append(&g.header);
    all.append(&detail);
    // Footers close from the inside out: with groups 0 and 1, the footer of 1 comes before that of
    // 0.
    for (qsizetype i = groups.size() - 1; i >= 0; --i)
        all.append(&groups[i].footer);
    all.append({&pageFooter, &reportFooter});
    return all;
}

QList<const Section *> Layout::sections() const
{
    QList<const Section *> all;
    // The cast selects the non-const overload; without it this function would call itself
    // endlessly.
    for (Section *s : const_cast<Layout *>(this)->sections())
        all.append(s);
    return all;
}

Control *Layout::control(QStringView name)
{
    for (Section *s : sections())
        if (Control *c = s->control(name))
            return c;
    return nullptr;
}

const Control *Layout::control(QStringView name) const
{
    return const_cast<Layout *>(this)->control(name);
}

bool Layout::setText(QStringView name, const QString &text)
{
    Control *c = control(name);
    if (!c)
        return false;
    c->text = text;
    return true;
}

bool Layout::setVisible(QStringView name, bool visible)
{
    Control *c = control(name);
    if (!c)
        return false;
    c->visible = visible;
    return true;
}

bool Layout::setLink(QStringView name, const QString &column)
{
    Control *c = control(name);
    if (!c)
        return false;
    c->linkColumn = column;
    c->style.underline = true;
    return true;
}

} // namespace reporting
