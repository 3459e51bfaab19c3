#pragma once
// The lists the exit-permit screen walks down: the request kinds and the
// departments in which the user is an enabled approver in his company, the
// approved requests of one kind and department, and a request's rows with
// the stock of their goods and of their group at the stock date. Every value
// is bound.

#include "db/Key.h"
#include "db/WarehouseStock.h"

#include <QString>

namespace db {
class Database;
}

namespace requests {

using Fragment = db::stock::Fragment;

Fragment approverKindsWhere(int userId, int companyId);
Fragment approverDepartmentsWhere(int userId, int companyId);
// The select of the approved-requests list and its condition for one kind
// and department.
QString approvedRequestsSelect();
Fragment approvedRequestsWhere(Key kind, Key department);
// The select of a request's rows, with the stock columns at `stockDate`,
// and its condition for one request.
Fragment requestRowsSelect(const db::Database &db, const QString &stockDate);
Fragment requestRowsWhere(Key request);
// The condition of the permit lines of one request row.
Fragment permitLinesWhere(Key requestRow);

// The condition that shows nothing.
inline QString nothingWhere()
{
    return QStringLiteral("1 > 2");
}

} // namespace requests
