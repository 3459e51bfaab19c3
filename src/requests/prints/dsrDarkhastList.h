#pragma once
// The printed request lists: a list screen hands one of them the SQL of its
// own viewer (with its bound values) and shows it. Columns are taken by name
// without regard to case; a column the query does not return prints empty.
// Lines are numbered 1, 2, ... across pages.
//  - dsrDarkhastList: rows of requests (kind, date, number, department,
//    group, goods, unit, quantity, ordered, remarks), "ليست درخواستهاي خريد";
//  - dsrDarkhastList1: the same per goods;
//  - dsrDarkhastList_Kharid: one line per request with its purchase status,
//    "ليست وضعيت درخواستهاي خريد".

#include "platform/reporting/Layout.h"

#include <QString>
#include <QVariantList>

class QWidget;
namespace db {
class Database;
}
namespace reports {
class ReportWindow;
}

namespace requests {

reporting::Layout dsrDarkhastList(db::Database *database, const QString &userName);
reporting::Layout dsrDarkhastList1(db::Database *database, const QString &userName);
reporting::Layout dsrDarkhastList_Kharid(db::Database *database, const QString &userName);

// Shows the designer of that name over `sql` on the main connection, as a
// report window (preview with print and the exports).
reports::ReportWindow *ShowRequestList(const QString &designer, const QString &sql, const QVariantList &params,
                                       QWidget *parent = nullptr);

} // namespace requests
