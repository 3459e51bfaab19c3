#pragma once
// How a number cell shows under its number format, where that is not the
// number itself: a percentage ("0%": 0.05 shows as 5%) or a date or a time
// of day (the number counts days from the workbook's first day). Other
// formats (thousands signs, decimals, currency) show the number as it is.

#include "platform/office/WorkbookReader.h"

#include <QStringView>

namespace office {

enum class CellFormat { Number, Percent, Date, Time, DateTime };

// The format of a built-in number format, by its number.
CellFormat builtinFormat(int id);
// The format of a format's code: "0.00%", "yyyy/mm/dd", "[$-fa-IR]dd/mm/yyyy h:mm".
CellFormat formatOfCode(QStringView code);

// A number cell as its format shows it: a percentage as its number times
// 100 ("0.05" gives "5"); a date, a time or both as a text, written as the
// .xls reader writes them ("2024-03-15", "13:30:00", "2024-03-15 13:30:00").
// `date1904`: the workbook counts days from 1904 (Excel for the Mac of old).
// Any other cell as it is.
Cell shownAs(const Cell &cell, CellFormat format, bool date1904 = false);

} // namespace office
