/*
 * Gives a format hook the current record's values and the band's controls. The record set is held
 * by pointer and not owned, so it must outlive the band.
 */
#include "platform/reporting/Band.h"

#include "platform/reporting/FieldFormat.h"

#include <stdexcept>

namespace reporting {

Band::Band(SectionKind kind, const db::RecordSet *rows, int row, int pageNumber, QList<BandItem> items)
    : m_kind(kind), m_rows(rows), m_row(row), m_page(pageNumber), m_items(std::move(items))
{}

bool Band::hasRow() const
{
    return m_rows && m_row >= 0 && m_row < m_rows->rowCount();
}

// hasRow() comes first because the record set may be null and the row out of range.
QVariant Band::value(QStringView column) const
{
    if (!hasRow())
        return {};
    const int c = m_rows->columnIndex(column);
    return c < 0 ? QVariant() : m_rows->value(m_row, c);
}

QString Band::text(QStringView column) const
{
    return plainText(value(column));
}

// The first match wins. The pointer leads into m_items, so adding or removing items can make it
// invalid.
BandItem *Band::find(QStringView name)
{
    for (BandItem &i : m_items)
        if (name.compare(i.name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

BandItem &Band::item(QStringView name)
{
    if (BandItem *i = find(name))
        return *i;
    throw std::invalid_argument("report band has no control named " + name.toString().toStdString());
}

} // namespace reporting
