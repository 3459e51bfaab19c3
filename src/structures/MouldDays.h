#pragma once
// The days of a plan month in which a mould works: from the later of its
// start of use and the month's first day to the month's end; 0 when it
// starts after the month. A mould without a start date counts from
// 1380/01/01. fnc_GhalebDays gives the same in SQL on both engines.

#include <QString>

namespace structures {

inline const QString kNoStartDate = QStringLiteral("13800101");

int ghalebDays(const QString &start, int year, int month);

// The same for a start date already read: the eight-digit date as a number
// (14050716), 0 for none.
int ghalebDays(int start, int year, int month);
// The start date as ghalebDays takes it: 0 when empty.
int startDateNumber(const QString &start);

} // namespace structures
