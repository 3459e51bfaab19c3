#pragma once
// A banded report layout: report header and footer, page header and footer,
// groups with their headers and footers, and the detail band printed once
// per record. Bands hold labels, fields bound to query columns by name
// (without regard to case), page numbers, lines, boxes, images and
// sub-reports.
//
// Positions are twips within the band. In a right-to-left layout (the
// default) x is measured from the right margin leftwards, so a layout reads
// the way the page does; otherwise from the left margin.
//
// Layouts are written in C++ with LayoutBuilder; one layout per file.

#include "platform/reporting/FieldFormat.h"
#include "platform/reporting/PageSetup.h"
#include "platform/reporting/TextStyle.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace reporting {

class Band;
class Layout;

enum class ControlKind : quint8 {
    Label,      // fixed text
    Field,      // a query column's value, formatted
    PageNumber, // text with "{page}" and "{pages}" replaced
    Line,       // from the rectangle's top-left to its bottom-right corner
    Box,        // a frame, optionally filled
    Image,
    SubReport // another layout over rows read for the current record
};

enum class Summary : quint8 {
    None,
    Sum // the column's sum over the band's group (the whole report in report bands)
};

// A sub-report reads its rows with `sql`, whose `?` placeholders take the
// values of `parameterColumns` of the parent's current record.
struct SubReportSource {
    std::function<Layout()> layout;
    QString sql;
    QStringList parameterColumns;
};

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    QRectF rect;    // twips within the band
    QString text;   // label caption, page-number template, the field's text once bound
    QString column; // bound column of a field
    FieldFormat format;
    Summary summary = Summary::None;
    // A sum counts only the records whose value of this column is not zero
    // (a document that counts: not void, in rials); empty: every record.
    QString sumWhen;
    TextStyle style;
    bool visible = true;
    bool canGrow = false; // a field or label that may take more lines than its height
    bool border = false;  // a frame around a label or field
    double penWidth = 10; // lines, boxes and borders (twips)
    QColor penColor = Qt::black;
    QColor fill; // boxes; invalid: not filled
    QImage image;
    std::shared_ptr<const SubReportSource> subReport;
    // A text whose click follows a link: the link carries this column's
    // value of the record (a format hook may change it).
    QString linkColumn;
};

enum class SectionKind : quint8 {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter
};

// Called for each band just before it is laid out, after its fields took
// their values: it may change texts, colours and visibility.
using FormatHook = std::function<void(Band &)>;

// Called when a link the layout printed is clicked in the preview: the
// window showing the report (the owner of what the click opens) and the
// link's text.
using LinkHandler = std::function<void(QWidget *owner, const QString &link)>;

struct Section {
    explicit Section(SectionKind kind_ = SectionKind::Detail) : kind(kind_) {}

    SectionKind kind;
    double height = 0; // twips; a band grows with its growing controls
    bool visible = true;
    QColor background;
    QList<Control> controls;
    FormatHook onFormat;

    bool isEmpty() const { return controls.isEmpty() && !onFormat && height <= 0; }
    Control *control(QStringView name);
    const Control *control(QStringView name) const;
};

struct Group {
    QString keyColumn; // a new group starts where this column's value changes
    Section header{SectionKind::GroupHeader};
    Section footer{SectionKind::GroupFooter};
    bool repeatHeader = false;  // the header is printed again at the top of each page of the group
    bool newPageBefore = false; // each group starts on a new page
};

class Layout {
public:
    QString name;
    PageSetup page;
    bool rightToLeft = true;

    Section reportHeader{SectionKind::ReportHeader};
    Section pageHeader{SectionKind::PageHeader};
    QList<Group> groups; // outermost first
    Section detail{SectionKind::Detail};
    Section pageFooter{SectionKind::PageFooter};
    Section reportFooter{SectionKind::ReportFooter};
    // What a click on one of the layout's links does; without it the
    // links print as plain text.
    LinkHandler onLink;

    // The width between the margins (twips).
    double printWidth() const { return page.printWidth(); }

    // Every section, groups' headers and footers included, in print order.
    QList<Section *> sections();
    QList<const Section *> sections() const;
    // The first control of that name in any section (names compared without
    // regard to case); nullptr when none.
    Control *control(QStringView name);
    const Control *control(QStringView name) const;
    // Sets the caption of a named control; false when there is none.
    bool setText(QStringView name, const QString &text);
    bool setVisible(QStringView name, bool visible);
    // Makes a named control a link carrying the record's `column`,
    // underlined; false when there is none.
    bool setLink(QStringView name, const QString &column);
};

} // namespace reporting
