/*
 * Fills a Layout through chained calls: LayoutBuilder owns the layout and hands out
 * SectionBuilders, which append controls and return ControlRefs to style them. These handles keep
 * the layout's address with a section kind, group index and control index, and look up their
 * target on each use, so they stay good while the lists grow. They must not outlive the builder,
 * and removing or reordering groups or controls would make them point elsewhere. A SectionBuilder
 * copies the default text style when it is made, so font() and fontSize() affect only sections
 * requested afterwards.
 */
#include "platform/reporting/LayoutBuilder.h"

namespace reporting {

// The group index matters only for group headers and footers, where it must be a valid position in
// the layout's groups; the default of -1 is for the other kinds.
Section &SectionRef::get() const
{
    switch (kind) {
    case SectionKind::ReportHeader: return layout->reportHeader;
    case SectionKind::PageHeader: return layout->pageHeader;
    case SectionKind::GroupHeader: return layout->groups[group].header;
    case SectionKind::Detail: return layout->detail;
    case SectionKind::GroupFooter: return layout->groups[group].footer;
    case SectionKind::PageFooter: return layout->pageFooter;
    case SectionKind::ReportFooter: return layout->reportFooter;
    }
    return layout->detail;
}

// --- ControlRef ---

Control &ControlRef::control() const
{
    // The reference may go stale as soon as another control is appended to the section, so keep
    // the ControlRef and not the Control.
    return m_section.get().controls[m_index];
}

ControlRef &ControlRef::font(const QString &family)
{
    control().style.family = family;
    return *this;
}
ControlRef &ControlRef::size(double points)
{
    control().style.pointSize = points;
    return *this;
}
ControlRef &ControlRef::bold(bool on)
{
    control().style.bold = on;
    return *this;
}
ControlRef &ControlRef::italic(bool on)
{
    control().style.italic = on;
    return *this;
}
ControlRef &ControlRef::underline(bool on)
{
    control().style.underline = on;
    return *this;
}
ControlRef &ControlRef::color(const QColor &color)
{
    control().style.color = color;
    return *this;
}
ControlRef &ControlRef::background(const QColor &color)
{
    control().style.background = color;
    return *this;
}
ControlRef &ControlRef::align(Align align)
{
    control().style.align = align;
    return *this;
}
ControlRef &ControlRef::valign(VAlign align)
{
    control().style.valign = align;
    return *this;
}
ControlRef &ControlRef::noWrap()
{
    control().style.wrap = false;
    return *this;
}
ControlRef &ControlRef::leftToRight(bool on)
{
    control().style.leftToRight = on;
    return *this;
}
ControlRef &ControlRef::canGrow(bool on)
{
    control().canGrow = on;
    return *this;
}
ControlRef &ControlRef::border(bool on)
{
    control().border = on;
    return *this;
}
ControlRef &ControlRef::hidden()
{
    // The control stays in its section and can still be found by name and shown again; the band
    // height it claimed when added is kept.
    control().visible = false;
    return *this;
}
ControlRef &ControlRef::format(const FieldFormat &format)
{
    control().format = format;
    return *this;
}
ControlRef &ControlRef::sum(const QString &countedWhen)
{
    // Each call sets both values, so a later sum() without an argument drops an earlier condition
    // and counts every record again.
    control().summary = Summary::Sum;
    control().sumWhen = countedWhen;
    return *this;
}
ControlRef &ControlRef::link(const QString &column)
{
    control().linkColumn = column;
    // The underline is ordinary style: underline(false) called after this removes the line and
    // leaves the link in place.
    control().style.underline = true;
    return *this;
}
ControlRef &ControlRef::fill(const QColor &color)
{
    // Separate from background(), which sets the colour in the text style.
    control().fill = color;
    return *this;
}

ControlRef &ControlRef::pen(double width, const QColor &color)
{
    // Both values are replaced together: pen(20) after pen(10, Qt::red) gives a black pen again,
    // because the colour defaults to black.
    control().penWidth = width;
    control().penColor = color;
    return *this;
}

// --- SectionBuilder ---

SectionBuilder &SectionBuilder::height(double twips)
{
    // Sets the height as given, even below the bottom of controls already there; the next control
    // added raises it again if it reaches lower.
    section().height = twips;
    return *this;
}
SectionBuilder &SectionBuilder::onFormat(FormatHook hook)
{
    // A section holds one hook, so a second call replaces the first.
    section().onFormat = std::move(hook);
    return *this;
}
SectionBuilder &SectionBuilder::background(const QColor &color)
{
    section().background = color;
    return *this;
}
SectionBuilder &SectionBuilder::hidden()
{
    section().visible = false;
    return *this;
}

// Common end of the functions that create controls. The band is stretched to hold the new control
// and never shrunk: in a band of height 300, a control at y 200 with height 200 ends at 400, so
// the height becomes 400.
ControlRef SectionBuilder::add(Control control)
{
    Section &s = section();
    s.controls.append(std::move(control));
    s.height = qMax(s.height, s.controls.last().rect.bottom());
    // The index is taken after the append, so it is that of the new control; it stays right as
    // long as controls are only added at the end.
    return ControlRef(m_section, s.controls.size() - 1);
}

ControlRef SectionBuilder::label(const QString &name, Rect rect, const QString &text)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Label;
    c.rect = rect.toRectF();
    c.text = text;
    c.style = m_defaults;
    return add(std::move(c));
}

ControlRef SectionBuilder::field(const QString &name, Rect rect, const QString &column)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Field;
    c.rect = rect.toRectF();
    c.column = column;
    c.style = m_defaults;
    return add(std::move(c));
}

ControlRef SectionBuilder::pageNumber(const QString &name, Rect rect, const QString &text)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::PageNumber;
    c.rect = rect.toRectF();
    c.text = text;
    c.style = m_defaults;
    return add(std::move(c));
}

ControlRef SectionBuilder::line(const QString &name, double x1, double y1, double x2, double y2)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Line;
    // Built from two points, the rectangle gets a negative width or height when the second point
    // lies before the first, which preserves the slant of the line.
    c.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    return add(std::move(c));
}

ControlRef SectionBuilder::box(const QString &name, Rect rect)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Box;
    c.rect = rect.toRectF();
    return add(std::move(c));
}

ControlRef SectionBuilder::image(const QString &name, Rect rect, const QImage &image)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Image;
    c.rect = rect.toRectF();
    c.image = image;
    return add(std::move(c));
}

ControlRef SectionBuilder::subReport(const QString &name, Rect rect, std::function<Layout()> layout, const QString &sql,
                                     const QStringList &parameterColumns)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::SubReport;
    c.rect = rect.toRectF();
    // The layout function is stored here and not called. Copies of the control share this one
    // source through the pointer, which is const in Control so that no copy can change it for the
    // others.
    c.subReport = std::make_shared<SubReportSource>(SubReportSource{std::move(layout), sql, parameterColumns});
    return add(std::move(c));
}

QList<ControlRef> SectionBuilder::labelRow(double x, double y, double height, std::initializer_list<Cell> cells)
{
    QList<ControlRef> refs;
    for (const Cell &cell : cells) {
        refs.append(label(cell.name, {x, y, cell.width, height}, cell.textOrColumn));
        // The handle reaches the control inside the layout, so the style applies there and not
        // just to the returned list. The calls override the section's default weight and
        // alignment.
        refs.last().border().center().bold();
        // Each cell starts where the previous one ended: widths 5000 and 1500 from x 0 give cells
        // at 0 and 5000. Passing the same widths to fieldRow lines the fields up under their
        // headings.
        x += cell.width;
    }
    return refs;
}

QList<ControlRef> SectionBuilder::fieldRow(double x, double y, double height, std::initializer_list<Cell> cells)
{
    QList<ControlRef> refs;
    for (const Cell &cell : cells) {
        refs.append(field(cell.name, {x, y, cell.width, height}, cell.textOrColumn));
        // Unlike headings, fields keep the default weight and alignment; the returned handles, in
        // cell order, allow a format or sum to be set on each.
        refs.last().border();
        x += cell.width;
    }
    return refs;
}

// --- LayoutBuilder ---

LayoutBuilder::LayoutBuilder(const QString &name)
{
    m_layout.name = name;
}

LayoutBuilder &LayoutBuilder::paper(int paperSize, Orientation orientation)
{
    m_layout.page.paperSize = paperSize;
    m_layout.page.orientation = orientation;
    return *this;
}

LayoutBuilder &LayoutBuilder::customPaper(double widthTwips, double heightTwips, Orientation orientation)
{
    // The custom size counts together with this paper number, so a later call of paper() with
    // another number selects that sheet instead.
    m_layout.page.paperSize = PageSetup::Custom;
    m_layout.page.customSize = QSizeF(widthTwips, heightTwips);
    m_layout.page.orientation = orientation;
    return *this;
}

LayoutBuilder &LayoutBuilder::margins(double all)
{
    m_layout.page.setMargins(all);
    return *this;
}

LayoutBuilder &LayoutBuilder::margins(double left, double top, double right, double bottom)
{
    m_layout.page.marginLeft = left;
    m_layout.page.marginTop = top;
    m_layout.page.marginRight = right;
    m_layout.page.marginBottom = bottom;
    return *this;
}

LayoutBuilder &LayoutBuilder::leftToRight()
{
    m_layout.rightToLeft = false;
    return *this;
}

LayoutBuilder &LayoutBuilder::font(const QString &family, double points)
{
    m_defaults.family = family;
    m_defaults.pointSize = points;
    return *this;
}

LayoutBuilder &LayoutBuilder::fontSize(double points)
{
    // The family set earlier is kept, and sections already handed out keep their old size.
    m_defaults.pointSize = points;
    return *this;
}

SectionBuilder LayoutBuilder::section(SectionKind kind, double height, int group)
{
    SectionBuilder b(SectionRef{&m_layout, kind, group}, m_defaults);
    // Zero means no height was requested, so asking for a band again does not reset it:
    // detail(300) followed by detail() gives a second builder on the same band, still 300 high.
    if (height > 0)
        b.height(height);
    return b;
}

SectionBuilder LayoutBuilder::reportHeader(double height)
{
    return section(SectionKind::ReportHeader, height);
}
SectionBuilder LayoutBuilder::pageHeader(double height)
{
    return section(SectionKind::PageHeader, height);
}
SectionBuilder LayoutBuilder::detail(double height)
{
    return section(SectionKind::Detail, height);
}
SectionBuilder LayoutBuilder::pageFooter(double height)
{
    return section(SectionKind::PageFooter, height);
}
SectionBuilder LayoutBuilder::reportFooter(double height)
{
    return section(SectionKind::ReportFooter, height);
}

LayoutBuilder::GroupBuilder LayoutBuilder::group(const QString &keyColumn, double headerHeight, double footerHeight)
{
    Group g;
    g.keyColumn = keyColumn;
    // Groups nest in the order of these calls, the first being the outermost. The group must be in
    // the list before its sections are built, because setting their heights already looks it up by
    // index.
    m_layout.groups.append(g);
    const int index = int(m_layout.groups.size()) - 1;
    return {section(SectionKind::GroupHeader, headerHeight, index),
            section(SectionKind::GroupFooter, footerHeight, index), &m_layout, index};
}

} // namespace reporting
