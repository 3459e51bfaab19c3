#pragma once
// One workstation of a busy morning, run in a process of its own as the
// program runs on a workstation: the demo user logs in (a real login, his
// rights and menus), says "ready", waits for "go" on its standard input,
// then works: a pause as a user takes between two things, then one of
//   - a screen of his menus opened from the menu (its lists read through
//     the program's own data views and cursors), timed to its first rows;
//   - a report of his "گزارش ها" menu asked for this year, timed to its
//     first page and to its last row;
//   - a document saved (support/MorningSaves.h), where his role saves one.
// The last three screens stay open, as a user leaves them, with the lists'
// own reading connections. Each thing done is one line on the standard
// output (see MorningTally.h), then "done".

#include "db/Key.h"
#include "db/ServerInfo.h"

namespace bench::morning {

struct WorkstationPlan {
    int index = 0;
    int user = 0;
    int actions = 12;
    double pauseMin = 4, pauseMax = 12; // seconds
    quint32 seed = 1;
    db::ServerInfo server;
    Key identifier;              // the site the program opens at
    QString yearFirst, yearLast; // the dates of "this year"'s reports
};

// Runs the workstation in the process's QApplication; its exit code.
int runWorkstation(const WorkstationPlan &plan);

// The messages the program shows when the site, not a rule, refused: a
// lock wait, a lost connection, a busy database, a read stopped.
bool refusedBySite(const QString &message);

} // namespace bench::morning
