#pragma once
// What the invoice drill-down layouts share: their sheet, the invoice's
// header fields, a table of columns with its headings and its sum line.

#include "platform/reporting/LayoutBuilder.h"

#include <QList>
#include <QString>

namespace invoices::drilldown {

constexpr double RowHeight = 330;

// A4 upright as a custom sheet, with the given margins (twips).
void sheet(reporting::LayoutBuilder &b, double margins);

// The invoice's fields titled "فاكتور": issuer, the economic code's party,
// number, date, total, discount and final amount. Returns the height used.
double invoiceFields(reporting::SectionBuilder &s, double width);

struct Column {
    QString name; // the cells are "lbl" + name and "txt" + name
    QString caption;
    QString column;
    double width;
    reporting::FieldFormat format = {};
};

// Bordered headings at `y` of `heads` and a row of cells in `detail`, from
// the leading edge.
void table(reporting::SectionBuilder &heads, double y, reporting::SectionBuilder &detail, const QList<Column> &columns);
// "مجموع" and the sums of the `summed` columns under their cells.
// With `countedWhen`, the sums count only the records whose value of that
// column is not zero.
void sumLine(reporting::SectionBuilder &footer, const QList<Column> &columns, const QStringList &summed,
             const QString &countedWhen = {});
// The columns of an invoice's side costs (the amount read from
// `amountColumn`) and of its duties.
QList<Column> costColumns(const QString &amountColumn);
QList<Column> dutyColumns();

// An invoice report titled "فاكتور": a group per invoice with its fields and
// the headings of `columns`, a row per record whose `rowKey` is set (an
// invoice without any prints its fields alone) and "مجموع" of `summed`.
reporting::Layout invoiceTable(const QString &name, const QList<Column> &columns, const QString &rowKey,
                               const QStringList &summed);

} // namespace invoices::drilldown
