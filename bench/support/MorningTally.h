#pragma once
// What a busy morning's workstations did (their lines, MorningWorkstation.h)
// gathered into one table, and judged:
//   R screen ITEM FIRST              a screen's first rows, seconds
//   R report ITEM FIRST LAST ROWS    a report's first page and last row
//   R save KIND SECONDS              a document saved
//   R ruled KIND MESSAGE             a save the rules refused
//   R idle KIND WHY                  nothing waited for the user to save
//   R refused WHAT MESSAGE           the site refused (a lock wait, a lost
//                                    connection, a login): always a miss
//   R dropped ITEM MESSAGE           an item that asked or said something at
//                                    once, left out of that morning
// Goals: the screens' first rows, and the reports' first pages, within 1 s
// at the median and 2 s at the 95th percentile; no refusal but the rules';
// every workstation worked its morning to the end.

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace bench::morning {

class Tally {
public:
    // One line a workstation wrote.
    void add(int workstation, const QString &line);
    // A workstation that did not end its morning (a crash, a timeout).
    void unfinished(int workstation, const QString &why);

    // Prints the table and the goal lines (Compare.h's form); the exit code:
    // 1 when a goal is missed or nothing was measured.
    int report(bool judge) const;

private:
    struct Times {
        std::vector<double> first, last;
        long rows = 0;
    };
    QMap<QString, Times> m_screens, m_reports;
    QMap<QString, std::vector<double>> m_saves;
    QMap<QString, int> m_ruled, m_idle;
    QStringList m_refused, m_dropped, m_unfinished;
};

} // namespace bench::morning
