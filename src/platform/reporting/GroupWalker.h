#pragma once
// Walks the records of a layout in print order: group headers where a group
// starts, one detail per record, group footers where a group ends. One band
// at a time, so a long report can be laid out in steps.

#include "platform/reporting/Layout.h"

#include "db/RecordSet.h"

namespace reporting {

struct WalkStep {
    enum class Kind { GroupHeader, Detail, GroupFooter, End };
    Kind kind = Kind::End;
    int group = -1;    // group headers and footers
    int row = -1;      // the record the band stands on
    int rangeFrom = 0; // the records the band sums over: [rangeFrom, rangeTo)
    int rangeTo = 0;
};

class GroupWalker {
public:
    GroupWalker(const Layout &layout, const db::RecordSet &rows);
    WalkStep next();
    // Groups open at the moment (their headers printed, footers not yet).
    int openGroups() const { return m_open; }
    int groupStart(int group) const { return m_start.value(group); }

private:
    QString key(int row, int group) const;
    // First group level whose key differs between row-1 and row.
    int breakLevel(int row) const;
    // End of the group of `group` that starts at `row`.
    int groupEnd(int group, int row) const;

    const Layout &m_layout;
    const db::RecordSet &m_rows;
    QList<int> m_keyColumns;
    QList<int> m_start;
    int m_next = 0;
    int m_open = 0;
    int m_level = -1; // break level of the record m_next, once known
};

} // namespace reporting
