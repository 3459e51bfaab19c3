/*
 * Reads a department's name and code by its key and derives the number part from the code; an
 * unknown key empties `name` and gives 0.
 */
#include "requests/DepartmentPart.h"

#include "db/Database.h"
#include "requests/RequestRules.h"

namespace requests {

int partOfDepartment(db::Database &db, const QVariant &dep, QString *name)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT DepName, DepCode FROM tDeparteman WHERE DepID = ?"), {dep});
    if (name)
        *name = rs.isEmpty() ? QString() : rs.text(0, u"DepName");
    return rs.isEmpty() ? 0 : departmentPart(rs.text(0, u"DepCode"));
}

} // namespace requests
