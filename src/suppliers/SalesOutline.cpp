/*
 * Builds the sales report in one pass over days sorted by supplier and date. One group per outline
 * level stays open; each day is added to all four, and a change of supplier, year or month closes
 * the affected groups and starts new ones. Closing a group turns its collected margins into their
 * average.
 */
#include "suppliers/SalesOutline.h"

#include "db/Database.h"

namespace suppliers::sales {

namespace {

// An outline row being summed: its sales, purchases and the margins of its
// days.
struct Open {
    // A position, not a pointer, because appending to the list may move its rows; -1 means no
    // group is open.
    int index = -1;
    Decimal marginSum;
    int margins = 0;
};

void close(QList<OutlineRow> &rows, Open &open)
{
    if (open.index < 0)
        return;
    OutlineRow &row = rows[open.index];
    // A plain average, not weighted by sales: days of 20 and 40 percent give 30. Without any
    // margin the row's stays empty, which also avoids a division by zero.
    if (open.margins > 0)
        row.margin = open.marginSum / Decimal(open.margins);
    open = Open();
}

} // namespace

std::optional<Decimal> marginOf(Decimal sales, Decimal purchases)
{
    if (sales.isZero())
        return std::nullopt;
    // Sales of 200 and purchases of 150 give 25; purchases above sales give a negative margin.
    return (sales - purchases) * Decimal(100) / sales;
}

QList<OutlineRow> salesOutline(db::Database &db)
{
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT SupplierCode, Peymankar, Date1, Date2, Date3, NetPrice, BuyPrice FROM Vw_RptGharardad"
                       " ORDER BY SupplierCode, Date3"));
    QList<OutlineRow> rows;
    // Added before any day is read, so an empty report still has its total row, at index 0.
    rows << OutlineRow{GrandTotal, {}, {}, {}, {}, {}, {}, {}, std::nullopt};
    Open open[4];
    open[GrandTotal].index = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        OutlineRow day;
        day.level = Day;
        day.supplier = rs.text(r, u"SupplierCode") + QStringLiteral(" - ") + rs.text(r, u"Peymankar");
        day.name = rs.text(r, u"Peymankar");
        day.year = rs.text(r, u"Date1");
        day.month = rs.text(r, u"Date2");
        day.date = rs.text(r, u"Date3");
        day.sales = rs.decimal(r, u"NetPrice");
        day.purchases = rs.decimal(r, u"BuyPrice");
        day.margin = marginOf(day.sales, day.purchases);

        // A new supplier, year or month closes the rows below it and opens
        // its own.
        const QString keys[] = {QString(), day.supplier, day.year, day.month};
        // Past the last group level: if no key differs, neither loop below runs.
        int from = Month + 1;
        for (int level = Supplier; level <= Month; ++level) {
            const OutlineRow *current = open[level].index >= 0 ? &rows[open[level].index] : nullptr;
            const QString shown = current ? (level == Supplier   ? current->supplier
                                                 : level == Year ? current->year
                                                                 : current->month)
                                          : QString();
            // The outermost change decides, so a new year also opens a new month even when the
            // month's text is the same.
            if (!current || shown != keys[level]) {
                from = level;
                break;
            }
        }
        for (int level = Month; level >= from; --level)
            close(rows, open[level]);
        for (int level = from; level <= Month; ++level) {
            OutlineRow group;
            group.level = Level(level);
            group.supplier = day.supplier;
            group.name = day.name;
            group.year = level >= Year ? day.year : QString();
            group.month = level >= Month ? day.month : QString();
            rows << group;
            open[level].index = int(rows.size()) - 1;
        }
        // All four groups are open by now, so each index is valid, and nothing is appended while
        // the reference is held.
        for (Open &o : open) {
            OutlineRow &sum = rows[o.index];
            sum.sales = sum.sales + day.sales;
            sum.purchases = sum.purchases + day.purchases;
            if (day.margin) {
                o.marginSum = o.marginSum + *day.margin;
                ++o.margins;
            }
        }
        rows << day;
    }
    // No later day closes the last groups, so their averages are set here.
    for (int level = Month; level >= GrandTotal; --level)
        close(rows, open[level]);
    return rows;
}

} // namespace suppliers::sales
