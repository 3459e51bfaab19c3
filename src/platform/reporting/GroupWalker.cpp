/*
 * Produces the bands of a grouped report one per call of next(), from the next record, the count
 * of open groups and that record's break level. A record first closes the groups it ends,
 * innermost first, then opens groups outermost first, then gives its detail. Only neighbouring
 * records are compared, so equal keys that lie apart form separate groups. Layout and rows are
 * held by reference and must outlive the walker.
 */
#include "platform/reporting/GroupWalker.h"

#include "platform/reporting/FieldFormat.h"

namespace reporting {

GroupWalker::GroupWalker(const Layout &layout, const db::RecordSet &rows) : m_layout(layout), m_rows(rows)
{
    for (const Group &g : layout.groups) {
        m_keyColumns.append(rows.columnIndex(g.keyColumn));
        m_start.append(0);
    }
}

QString GroupWalker::key(int row, int group) const
{
    const int c = m_keyColumns.at(group);
    // A missing key column gives the same empty key for every record, so it causes no break.
    return c < 0 ? QString() : plainText(m_rows.value(row, c));
}

int GroupWalker::breakLevel(int row) const
{
    if (row == 0)
        return 0;
    for (int g = 0; g < m_keyColumns.size(); ++g)
        if (key(row, g) != key(row - 1, g))
            return g;
    return int(m_keyColumns.size());
}

int GroupWalker::groupEnd(int group, int row) const
{
    int end = row + 1;
    // A break at an outer level also ends this group, hence the comparison by level.
    while (end < m_rows.rowCount() && breakLevel(end) > group)
        ++end;
    return end;
}

WalkStep GroupWalker::next()
{
    const int rowCount = m_rows.rowCount();
    if (m_next >= rowCount) {
        if (m_open > 0 && rowCount > 0) {
            --m_open;
            return {WalkStep::Kind::GroupFooter, m_open, rowCount - 1, m_start.at(m_open), rowCount};
        }
        return {};
    }
    if (m_level < 0)
        m_level = breakLevel(m_next);
    if (m_next > 0 && m_open > m_level) {
        --m_open;
        return {WalkStep::Kind::GroupFooter, m_open, m_next - 1, m_start.at(m_open), m_next};
    }
    if (m_open < m_keyColumns.size()) {
        const int g = m_open++;
        m_start[g] = m_next;
        // Without this, a break at level 0 would close the group just opened, since m_open is now
        // 1.
        m_level = int(m_keyColumns.size()); // closing is over for this record
        return {WalkStep::Kind::GroupHeader, g, m_next, m_next, groupEnd(g, m_next)};
    }
    m_level = -1;
    const int row = m_next++;
    return {WalkStep::Kind::Detail, -1, row, row, row + 1};
}

} // namespace reporting
