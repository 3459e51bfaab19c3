#pragma once
// What a format hook sees: one band about to be laid out, with the current
// record and the band's controls as they will print. A hook changes texts,
// colours and visibility here; the layout itself stays as it was.

#include "platform/reporting/Layout.h"

#include "db/RecordSet.h"

#include <QVariant>

namespace reporting {

// A control of the band: its text is what prints, `value` the data value a
// field was bound to (null for other controls).
struct BandItem : Control {
    QVariant value;
    // The link the text carries (from `linkColumn`); empty: none.
    QString link;
};

class Band {
public:
    Band(SectionKind kind, const db::RecordSet *rows, int row, int pageNumber, QList<BandItem> items);

    SectionKind kind() const { return m_kind; }
    // Whether the data stands on a record (not before the first or after
    // the last).
    bool hasRow() const;
    int row() const { return m_row; }
    // The current record's value of a column (case does not matter); null
    // when there is no record or no such column.
    QVariant value(QStringView column) const;
    QString text(QStringView column) const;
    // The page the band is being laid out for.
    int pageNumber() const { return m_page; }

    QList<BandItem> &items() { return m_items; }
    // A control by name (case does not matter); nullptr when none.
    BandItem *find(QStringView name);
    // A control by name; throws std::invalid_argument when there is none
    // (a misspelt name is a fault of the layout).
    BandItem &item(QStringView name);

    // Lists a text in the report's contents, with the page this band
    // prints on (a hidden band lists nothing).
    void addToContents(const QString &text) { m_contents.append(text); }
    const QStringList &contents() const { return m_contents; }

    // The whole band; hidden bands take no room.
    bool visible = true;
    // The next band of the main flow starts a new page.
    bool newPageAfter = false;

private:
    SectionKind m_kind;
    const db::RecordSet *m_rows;
    int m_row;
    int m_page;
    QList<BandItem> m_items;
    QStringList m_contents;
};

} // namespace reporting
