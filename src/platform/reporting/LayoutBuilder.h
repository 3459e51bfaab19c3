#pragma once
// Writes layouts in C++ so that a layout file reads like the form it draws:
//
//   reporting::LayoutBuilder b(u"dsrSample");
//   b.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(400);
//   auto header = b.pageHeader(900);
//   header.label(u"lblTitle", {0, 0, 4000, 400}, u"عنوان").size(14).bold();
//   header.pageNumber(u"txtPageNo", {14000, 0, 1000, 300}, u"صفحه {page} از {pages}");
//   auto detail = b.detail(300);
//   detail.field(u"txtKala", {0, 0, 5000, 300}, u"Kala").border();
//   detail.field(u"txtTedad", {5000, 0, 1500, 300}, u"Tedad").format(reporting::FieldFormat::numberField());
//   reporting::Layout layout = b.build();
//
// Rectangles are {x, y, width, height} in twips; x runs from the leading
// edge (the right margin in a right-to-left layout).

#include "platform/reporting/Band.h"
#include "platform/reporting/Layout.h"

#include <initializer_list>

namespace reporting {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QRectF toRectF() const { return QRectF(x, y, width, height); }
};

// Where a section lives in a layout: groups may still be added, so the
// builder finds it again each time.
struct SectionRef {
    Layout *layout = nullptr;
    SectionKind kind = SectionKind::Detail;
    int group = -1;
    Section &get() const;
};

class ControlRef {
public:
    ControlRef(SectionRef section, qsizetype index) : m_section(section), m_index(index) {}
    Control &control() const;

    ControlRef &font(const QString &family);
    ControlRef &size(double points);
    ControlRef &bold(bool on = true);
    ControlRef &italic(bool on = true);
    ControlRef &underline(bool on = true);
    ControlRef &color(const QColor &color);
    ControlRef &background(const QColor &color);
    ControlRef &align(Align align);
    ControlRef &center() { return align(Align::Center); }
    ControlRef &valign(VAlign align);
    ControlRef &noWrap();
    ControlRef &leftToRight(bool on = true);
    ControlRef &canGrow(bool on = true);
    ControlRef &border(bool on = true);
    ControlRef &hidden();
    ControlRef &format(const FieldFormat &format);
    // The column's sum; with `countedWhen`, over the records whose value of
    // that column is not zero.
    ControlRef &sum(const QString &countedWhen = {});
    // The text is a link carrying the record's value of `column`, underlined.
    ControlRef &link(const QString &column);
    ControlRef &pen(double width, const QColor &color = Qt::black);
    ControlRef &fill(const QColor &color);

private:
    SectionRef m_section;
    qsizetype m_index;
};

class SectionBuilder {
public:
    // A cell of a row of labels or fields, laid next to the previous one.
    struct Cell {
        QString name;
        double width;
        QString textOrColumn;
    };

    SectionBuilder(SectionRef section, TextStyle defaults) : m_section(section), m_defaults(std::move(defaults)) {}
    Section &section() const { return m_section.get(); }

    SectionBuilder &height(double twips);
    SectionBuilder &onFormat(FormatHook hook);
    SectionBuilder &background(const QColor &color);
    SectionBuilder &hidden();

    ControlRef label(const QString &name, Rect rect, const QString &text);
    ControlRef field(const QString &name, Rect rect, const QString &column);
    // The template's "{page}" becomes the page number, "{pages}" the count.
    ControlRef pageNumber(const QString &name, Rect rect, const QString &text = QStringLiteral("{page}"));
    ControlRef line(const QString &name, double x1, double y1, double x2, double y2);
    ControlRef box(const QString &name, Rect rect);
    ControlRef image(const QString &name, Rect rect, const QImage &image);
    // A sub-report: `layout` makes its layout; its rows are read with `sql`,
    // whose placeholders take the current record's `parameterColumns`.
    ControlRef subReport(const QString &name, Rect rect, std::function<Layout()> layout, const QString &sql,
                         const QStringList &parameterColumns);

    // Bordered cells from x leftwards (in a right-to-left layout), as
    // column headings or as the fields of a table row.
    QList<ControlRef> labelRow(double x, double y, double height, std::initializer_list<Cell> cells);
    QList<ControlRef> fieldRow(double x, double y, double height, std::initializer_list<Cell> cells);

private:
    ControlRef add(Control control);

    SectionRef m_section;
    TextStyle m_defaults;
};

class LayoutBuilder {
public:
    explicit LayoutBuilder(const QString &name);
    // Section builders point into the builder's layout: it stays in place.
    LayoutBuilder(const LayoutBuilder &) = delete;
    LayoutBuilder &operator=(const LayoutBuilder &) = delete;

    LayoutBuilder &paper(int paperSize, Orientation orientation = Orientation::Portrait);
    // A user-defined sheet, given upright in twips.
    LayoutBuilder &customPaper(double widthTwips, double heightTwips, Orientation orientation = Orientation::Portrait);
    LayoutBuilder &margins(double all);
    LayoutBuilder &margins(double left, double top, double right, double bottom);
    LayoutBuilder &leftToRight();
    // The text style new controls start with (default: the print font, 10 points).
    LayoutBuilder &font(const QString &family, double points);
    LayoutBuilder &fontSize(double points);

    SectionBuilder reportHeader(double height = 0);
    SectionBuilder pageHeader(double height = 0);
    SectionBuilder detail(double height = 0);
    SectionBuilder pageFooter(double height = 0);
    SectionBuilder reportFooter(double height = 0);

    struct GroupBuilder {
        SectionBuilder header;
        SectionBuilder footer;
        Layout *layout;
        int index;
        Group &group() const { return layout->groups[index]; }
        GroupBuilder &repeatHeader()
        {
            group().repeatHeader = true;
            return *this;
        }
        GroupBuilder &newPageBefore()
        {
            group().newPageBefore = true;
            return *this;
        }
    };
    GroupBuilder group(const QString &keyColumn, double headerHeight = 0, double footerHeight = 0);

    double printWidth() const { return m_layout.printWidth(); }
    Layout &layout() { return m_layout; }
    Layout build() const { return m_layout; }

private:
    SectionBuilder section(SectionKind kind, double height, int group = -1);

    Layout m_layout;
    TextStyle m_defaults;
};

} // namespace reporting
