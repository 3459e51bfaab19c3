#pragma once
// The printed reports of the accounting-document sendings:
//  - FinSanadRpt, the document print-out: the lines PrintSanad holds, one
//    group per document description (also listed in the contents), each
//    with its own line numbers, page numbers and sums of debit and credit;
//  - Finimporterror, the problem report: the rows importerror holds, in the
//    order they were found, under the documents' fiscal year.

#include "platform/reporting/Layout.h"

#include <QList>
#include <QString>

class QWidget;

namespace db {
class Database;
}

namespace reports {

class ReportWindow;

// The print-out's data: PrintSanad ordered by description, credit,
// subsidiary account, line description and detail account, with each
// line's number within its document (Radif).
QString finSanadSql();
// `user`: "كاربر گزارش گيرنده:" and the user's name, or empty when his name
// cannot be read; `printed`: the time and day of the print.
reporting::Layout FinSanadRpt(const QString &user, const QString &printed);

// The problems' data: importerror in the order found.
QString finimporterrorSql();
reporting::Layout Finimporterror(const QString &printed);

// "سال مالي :  " and the year of the documents importerror names (this
// year when it names none).
QString fiscalYearCaption(db::Database &db);

// Opens the print-out of PrintSanad on `db`, titled "مشاهده اسناد مالي",
// modeless.
ReportWindow *ShowFinSanadRpt(db::Database &db, int userId);
// Opens the problem report of the last sending, titled `caption`
// (callers: "گزارش ارسال سند"), modeless.
ReportWindow *ShowFinimporterror(db::Database &db, QWidget *mainWindow, const QString &caption);

// The sentence naming the documents a sending posted: "سند حسابداري شماره
// 12 ثبت شد", "اسناد حسابداري شماره 12، 13 ثبت شدند", or "سندي ثبت نشد".
QString postedSentence(const QList<qint64> &numbers);
// The end of a sending, told to the user: the documents it posted (the
// rows of importposted) in a message titled "ارسال سند" and, when it had
// problems, their report titled `caption`, which is returned (nullptr when
// there were none).
ReportWindow *ShowSendingOutcome(db::Database &db, QWidget *mainWindow, const QString &caption);

} // namespace reports
