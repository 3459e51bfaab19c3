/*
 * Places the heading and detail cells of a table from the right edge leftwards, and looks up the
 * company name for reports.
 */
#include "suppliers/prints/rptSupplierParts.h"

#include "db/Database.h"

namespace suppliers::print {

void table(reporting::SectionBuilder &headings, double headingsAt, reporting::SectionBuilder &detail, double width,
           std::initializer_list<Column> columns)
{
    // The fixed widths are summed first, because the column of width 0 needs the remainder
    // wherever it stands.
    double fixed = 0;
    for (const Column &c : columns)
        fixed += c.width;
    double x = width;
    for (const Column &c : columns) {
        // With width 10000 and fixed widths of 5800, the column of width 0 gets 4200. Use one such
        // column at most: a second would take the full remainder again and push the table past the
        // left edge.
        const double w = c.width > 0 ? c.width : width - fixed;
        x -= w;
        headings.label(QString::fromLatin1(c.label), {x, headingsAt, w, 350}, QString::fromUtf16(c.caption))
            .center()
            .bold()
            .border();
        auto cell = detail.field(QString::fromLatin1(c.field), {x, 0, w, 330},
                                 c.column ? QString::fromLatin1(c.column) : QString());
        cell.border();
        if (!c.column)
            cell.center();
    }
}

std::optional<QString> companyName(db::Database *database)
{
    if (!database)
        return std::nullopt;
    const db::RecordSet rs =
        database->query(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?"),
                        {QStringLiteral("ReportCompName")});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, u"PrefVarCharValue");
}

} // namespace suppliers::print
