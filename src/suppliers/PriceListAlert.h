#pragma once
// The approvals alert: the goods rows of the final price lists that started
// in the last three days (from three days before the server's today, by the
// Jalali calendar), ordered by supplier, list and goods so that each
// supplier's and each list's rows stand together.

#include "db/RecordSet.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

namespace suppliers::pricelists {

// The first start date shown on `today`: three days before it, eight digits.
QString alertFrom(const QDate &today);

// The alert's rows on `today` (vw_AlertGharardad's columns).
db::RecordSet alertRows(db::Database &db, const QDate &today);

} // namespace suppliers::pricelists
