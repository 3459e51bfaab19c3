#pragma once
// What waits in a procurement unit: approved purchase request rows (type 1)
// of the unit's kinds, not closed, that no order line takes; those of them
// needed by a date; and the unit's orders with a line, for a request row
// needed by a second date, that no invoice line takes. An empty need date
// counts as due. Committed rows are counted without waiting for a
// workstation that is saving.

#include "db/Key.h"

#include <QString>

namespace db {
class Database;
}

namespace requests {

struct WaitingCounts {
    qint64 notOrdered = 0;        // CountDarkhastHa_N_S
    qint64 notOrderedDue = 0;     // CountDarkhastHa_N_S_Nazdik
    qint64 ordersNotInvoiced = 0; // CountSef_N_F_Nazdik
};

// `rowsDue` and `ordersDue`: eight-digit Jalali dates, both included.
WaitingCounts waitingCounts(db::Database &db, const Key &unit, const QString &rowsDue, const QString &ordersDue);

} // namespace requests
