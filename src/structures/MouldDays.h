#pragma once
// The days of a plan month in which a mould works: from the later of its
// start of use and the month's first day to the month's end; 0 when it
// starts after the month. A mould without a start date counts from
// 1380/01/01. fnc_GhalebDays gives the same in SQL on both engines.

#include <QString>

namespace structures {

inline const QString kNoStartDate = QStringLiteral("13800101");

int ghalebDays(const QString &start, int year, int month);

} // namespace structures
