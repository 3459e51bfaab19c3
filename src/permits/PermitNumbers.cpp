/*
 * Derives a permit's number base from year, type and the department's part, which is looked up in
 * the database, and describes the range of numbers under a base.
 */
#include "permits/PermitNumbers.h"

#include "permits/PermitRules.h"
#include "requests/DepartmentPart.h"
#include "requests/RequestRules.h"

#include <QVariant>

namespace permits {

db::Numbering::Series permitSeries(qint64 base)
{
    // The range ends at the base's last serial, one below the start of the next base's block.
    return {QStringLiteral("tMojavez"),
            QStringLiteral("MojavezNO"),
            QStringLiteral("tMojavezNumberBase"),
            base,
            requests::firstNumber(base),
            base * requests::kSerialsPerBase + requests::kSerialsPerBase - 1,
            true};
}

qint64 permitBase(db::Database &db, int twoDigitYear, int type, const QVariant &departmentKey)
{
    return numberBase(twoDigitYear, type, requests::partOfDepartment(db, departmentKey));
}

} // namespace permits
