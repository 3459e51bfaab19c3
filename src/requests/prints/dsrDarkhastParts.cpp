/*
 * Holds what the purchase request sheets share: paper setup, the goods table, the handlers that
 * run while printing, and small text helpers. While a layout is being built, setUpSheet comes
 * first and goodsTable then creates matching headings and cells from a list of column
 * descriptions. After build(), the label functions change texts and reading direction in the
 * finished layout. At print time formatStatus and formatRow fill in what depends on the current
 * row. These stages are tied together by control names such as txtRadif and lblVaziyat, so
 * renaming a control means changing its handler too.
 */
#include "requests/prints/dsrDarkhastParts.h"
#include "db/Preferences.h"

#include "framework/Date_Module.h"
#include "platform/os/Clock.h"

#include "db/Database.h"

namespace requests::darkhastprint {

namespace {
// The Vaziyat code that formatStatus prints in black; other codes print in red.
constexpr int Approved = 4;
}

// Ends with its own separator, because formatRow puts it directly in front of the remarks.
QString propertyOfficePrefix()
{
    return QStringLiteral("احتياج به تاييد جمعداري اموال دارد - ");
}

void setUpSheet(reporting::LayoutBuilder &builder)
{
    builder.paper(reporting::PageSetup::A4, reporting::Orientation::Landscape).margins(400);
}

void readCompanyLabel(reporting::Layout &layout, db::Database *database)
{
    readPreferenceLabel(layout, database, u"lblCompany", QStringLiteral("ReportCompName"));
}

// Leaves the label as it was when there is no database or the preference yields no text, so the
// text given while building serves as the fallback.
void readPreferenceLabel(reporting::Layout &layout, db::Database *database, QStringView label,
                         const QString &preferenceKey)
{
    if (!database)
        return;
    if (const auto text = db::preferences::labelText(*database, preferenceKey))
        layout.setText(label, *text);
}

// Needs a control named lblVaziyat, created hidden: without a row it returns early and the label
// stays out of sight. Two columns with similar names are read here, Vaziat for the words and
// Vaziyat for the number that decides the colour, and they must not be swapped.
void formatStatus(reporting::Band &band)
{
    if (!band.hasRow())
        return;
    reporting::BandItem &status = band.item(u"lblVaziyat");
    status.text = band.text(u"Vaziat");
    status.style.color = band.value(u"Vaziyat").toInt() == Approved ? QColor(Qt::black) : QColor(Qt::red);
    status.visible = true;
}

// Turns a bound cell into a label with no column, so that its text comes from the format handler
// and not from the query.
void countLines(reporting::Control &cell)
{
    cell.kind = reporting::ControlKind::Label;
    cell.column.clear();
    cell.style.align = reporting::Align::Center;
}

GoodsColumn lineColumn(double width)
{
    return {QStringLiteral("Label12"), QStringLiteral("رديف"), QStringLiteral("txtRadif"), {}, width};
}

GoodsColumn groupColumn(double width)
{
    return {QStringLiteral("Label11"), QStringLiteral("گروه كالا"), QStringLiteral("txtGKala"), QStringLiteral("GKala"), width};
}

GoodsColumn codeColumn(double width)
{
    return {QStringLiteral("Label20"), QStringLiteral("كد كالا"), QStringLiteral("txtkalaCode"), QStringLiteral("KalaCode"),
            width, true};
}

GoodsColumn nameColumn(double width)
{
    return {QStringLiteral("Label10"), QStringLiteral("شرح كالا"), QStringLiteral("txtKala"), QStringLiteral("Kala"), width};
}

GoodsColumn unitColumn(const QString &caption, double width)
{
    return {QStringLiteral("Label9"), caption, QStringLiteral("txtVahed"), QStringLiteral("Vahed"), width, true};
}

// The printed quantity is TedadTasvib; formatRow reads Tedad just to recognise an empty line.
GoodsColumn quantityColumn(const QString &caption, double width)
{
    return {QStringLiteral("Label8"), caption, QStringLiteral("txtTedad"), QStringLiteral("TedadTasvib"), width};
}

// Gives no width, which tells goodsTable to hand this column whatever the others leave.
GoodsColumn remarksColumn(const QString &caption)
{
    return {QStringLiteral("Label5"), caption, QStringLiteral("txtDescription"), QStringLiteral("Description")};
}

// Walks the columns from left to right, putting a heading at x in the header and a cell at the
// same x in the detail. With a print width of 15000 and fixed widths of 12000, a column without
// width becomes 3000 wide. The list must contain the line number and quantity columns, because
// their controls are dereferenced below without a test, and the remarks column, which formatRow
// fills.
void goodsTable(reporting::SectionBuilder &header, double top, reporting::SectionBuilder &detail, double printWidth,
                const QList<GoodsColumn> &columns)
{
    double fixed = 0;
    for (const GoodsColumn &c : columns)
        fixed += c.width;
    double x = 0;
    for (const GoodsColumn &c : columns) {
        const double width = c.width > 0 ? c.width : printWidth - fixed;
        header.labelRow(x, top, 500, {{c.label, width, c.caption}}).first().background(QColor(230, 230, 230));
        detail.fieldRow(x, 0, 380, {{c.field, width, c.column}}).first().canGrow();
        x += width;
    }
    countLines(*detail.section().control(u"txtRadif"));
    reporting::Control *quantity = detail.section().control(u"txtTedad");
    quantity->format = reporting::FieldFormat::numberField();
    quantity->style.align = reporting::Align::Center;
    // Applied after the loop above, since the cells have to exist before they can be looked up by
    // name.
    for (const GoodsColumn &c : columns)
        if (c.centred)
            detail.section().control(c.field)->style.align = reporting::Align::Center;
    detail.onFormat(formatRow);
}

void formatRow(reporting::Band &band)
{
    band.item(u"txtRadif").text = QString::number(band.row() + 1);
    // The one line of a document without rows prints its number alone, not
    // a quantity of 0.
    if (band.hasRow() && band.value(u"GKala").isNull() && band.value(u"Kala").isNull()
        && band.value(u"Tedad").isNull() && band.value(u"TedadTasvib").isNull())
        if (reporting::BandItem *quantity = band.find(u"txtTedad"))
            quantity->text.clear();
    // With Amvali 1, remarks of "x" print as the prefix followed by "x"; empty remarks print the
    // prefix alone.
    if (band.hasRow() && band.value(u"Amvali").toInt() == 1) {
        reporting::BandItem &description = band.item(u"txtDescription");
        description.text = propertyOfficePrefix() + description.text;
    }
}

// With the time, the result is today's date, " - " and a 24-hour time such as 14:05; without it,
// the date alone.
QString printDate(bool withTime)
{
    QString text = Date_Module::TodaySlash();
    if (withTime)
        text += QStringLiteral(" - ") + os::Clock::now().toString(QStringLiteral("HH:mm"));
    return text;
}

// The captions are typed with the colon in front. Set left to right, that colon is drawn at the
// left end, which is where a Persian caption ends when read. Leading blanks are ignored in the
// test, and texts set later by a format handler are not looked at.
void colonCaptionsLeftToRight(reporting::Layout &layout)
{
    for (reporting::Section *section : layout.sections())
        for (reporting::Control &c : section->controls)
            if (c.kind == reporting::ControlKind::Label && c.text.trimmed().startsWith(u':'))
                c.style.leftToRight = true;
}

} // namespace requests::darkhastprint
