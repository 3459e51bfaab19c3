#pragma once
// The permit number series: a base per year, permit type and department
// part, as request numbers run, kept as digits in MojavezNO. The numbering
// procedures, the registration of a transfer permit and the demo take their
// numbers from here.

#include "db/Numbering.h"

class QVariant;

namespace permits {

// The numbers of a base, locked in the permit bases' own lock table.
db::Numbering::Series permitSeries(qint64 base);

// The base of a permit of `type` in the department `departmentKey` in a
// year given by its last two digits.
qint64 permitBase(db::Database &db, int twoDigitYear, int type, const QVariant &departmentKey);

} // namespace permits
