#pragma once
// What the random write runs reached: each (table, operation) the program
// wrote for a user during their steps, and each declared column written at
// and past its bounds (db/TableAccess.h records them). A run program keeps
// its reach in a file of the folder KELVANDAR_WRITE_REACH_DIR names (one per
// program and engine); the reach test reads them all and lists the writes
// that the screens and procedures can make and no run reached.

#include <QHash>
#include <QSet>
#include <QString>

namespace testsupport {

struct WriteReach {
    QHash<QString, int> ops; // qualified table -> TableAccess::Op bits
    QSet<QString> bounds;    // "table.column at" / "table.column past"
};

// Records what the program writes from now on (off: no longer).
void recordWriteReach(bool on);
// Writes what this process reached so far to its file (nothing when the
// folder is not named).
void saveWriteReach();
// Everything the run programs of `engine` ("sqlite", "pg") left in the
// folder.
WriteReach loadWriteReach(const QString &engine);
// The engine of this process's tests: "pg" or "sqlite".
QString reachEngine();

} // namespace testsupport
