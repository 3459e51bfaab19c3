#pragma once
// What a user reads on an open screen, checked for texts that are no
// business of his: an English identifier as a caption (a window title,
// header, label, button, group or tab), an internal key (a number with a
// three-digit site fraction such as 52003.101) or a text kept as a user's
// number and name ("104_زهرا محمدي") in a cell, box or label, a
// money or quantity value without thousands signs, a date shown without its
// slashes ("14050818") or with a two-digit year ("05/09/23"), and a window
// without the program's icon. Only what is visible counts, as every user
// but the super user reads it: a screen is judged opened with the key-field
// mode of the others (gKeyFieldMode 1), since the super user alone is shown
// the key columns.

#include <QString>
#include <QStringList>

class QWidget;

namespace screenchecks {

// One line per fault, naming the screen's widget ("QLabel lblSN: ..."); empty
// when the window reads well. A combo's list is read entry by entry.
QStringList textFaults(QWidget *window);
// Whether a fault found on the screen `form` reads right there, its screen
// captioning or showing it so on purpose.
bool excused(const QString &form, const QString &fault);

// The single tests behind textFaults, for its own test.
bool isIdentifier(const QString &text);         // "DarkhastNo", "rpt_1"
bool showsKey(const QString &text);             // "52003.101", "شماره سيستم 68002.101"
bool isNumberedName(const QString &text);       // "104_زهرا محمدي"
bool isUngroupedNumber(const QString &text);    // "120000000", "4500.5"
bool isCompactOrShortDate(const QString &text); // "14050818", "05/09/23", also inside a text
// Whether a caption heads an amount or a quantity ("مبلغ فاكتور", "تعداد").
bool headsMoneyOrQuantity(const QString &caption);

} // namespace screenchecks
