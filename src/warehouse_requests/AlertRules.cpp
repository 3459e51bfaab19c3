/*
 * Sorts waiting requests into alert cells, each a pair of request type and status, and supplies
 * their captions, stage screen and tree line. The table in cells() fixes which pairs count and in
 * what order; cell() and ofCells() both read it, so a pair added there reaches both. The menu
 * routes and treeLine() keep their own lists of pairs and have to be looked at whenever the table
 * changes.
 */
#include "warehouse_requests/AlertRules.h"

#include "db/RecordSet.h"
#include "requests/RequestRules.h"

namespace warehouse_requests::alerts {

using namespace requests;

const QList<Cell> &cells()
{
    // Built once and kept for the life of the program, so the pointers that cell() hands out stay
    // valid. The order of the entries is the order in which ofCells() groups its rows.
    static const QList<Cell> table{
        {FromWarehouse, Sent, QStringLiteral("آيا ميدانيد درخواست از انبارهاي زير هنوز تاييد نشده است!"),
         QStringLiteral("درخواست از انبارهاي تاييد نشده")},
        {FromWarehouse, Confirmed, QStringLiteral("آيا ميدانيد درخواست از انبارهاي زير هنوز تصويب نشده است!"),
         QStringLiteral("درخواست از انبارهاي تصويب نشده")},
        {FromWarehouse, Approved, QStringLiteral("آيا ميدانيد درخواست از انبارهاي زير هنوز بسته نشده است!"),
         QStringLiteral("درخواست از انبارهاي بسته نشده")},
        {Purchase, Sent, QStringLiteral("آيا ميدانيد درخواست خريدهاي زير هنوز تاييد نشده است!"),
         QStringLiteral("درخواست خريد تاييد نشده")},
        {Purchase, Confirmed, QStringLiteral("آيا ميدانيد درخواست خريدهاي زير هنوز تصويب نشده است!"),
         QStringLiteral("درخواست خريد تصويب نشده")},
        {Purchase, Approved, QStringLiteral("آيا ميدانيد درخواست خريدهاي زير هنوز بسته نشده است!"),
         QStringLiteral("درخواست خريد بسته نشده")},
        {Transfer, Sent, QStringLiteral("آيا ميدانيد درخواست انتقال از انبارهاي زير هنوز تاييد نشده است!"),
         QStringLiteral("درخواست انتقال ازانبار تاييد نشده")},
        {Transfer, Confirmed, QStringLiteral("آيا ميدانيد درخواست انتقال از انبارهاي زير هنوز تصويب نشده است!"),
         QStringLiteral("درخواست انتقال ازانبار تصويب نشده")},
        {Production, Sent, QStringLiteral("آيا ميدانيد درخواست توليد از انبارهاي زير هنوز تاييد نشده است!"),
         QStringLiteral("درخواست توليد ازانبار تاييد نشده")},
        {Production, Confirmed, QStringLiteral("آيا ميدانيد درخواست توليد از انبارهاي زير هنوز تصويب نشده است!"),
         QStringLiteral("درخواست توليد ازانبار تصويب نشده")},
    };
    return table;
}

// Points into the table of cells(), so the caller must not delete the result. It is null for a
// pair without a cell, such as Transfer with Approved.
const Cell *cell(int type, int status)
{
    for (const Cell &c : cells())
        if (c.type == type && c.status == status)
            return &c;
    return nullptr;
}

// A cell need not have a route: Purchase with Approved is in the table of cells() but gives
// nullopt here, so callers have to handle a waiting request that opens no screen.
std::optional<QString> stageMenuItem(int type, int status)
{
    static const struct {
        int type, status;
        const char *item;
    } kRoutes[] = {
        {Purchase, Sent, "mnuDarkhastTaeed"},
        {Purchase, Confirmed, "mnuDarkhastTasvib"},
        {FromWarehouse, Sent, "mnuTaeedDarkhastKala"},
        {FromWarehouse, Confirmed, "mnuTasvibDarkhastKala"},
        {FromWarehouse, Approved, "mnuDarkhastTahvil"},
        {Transfer, Sent, "mnuDarkhastEnteghalTaeed"},
        {Transfer, Confirmed, "mnuDarkhastEnteghalTasvib"},
        {Production, Sent, "mnuDarkhastTFATaeed"},
        {Production, Confirmed, "mnuDarkhastTFATasvib"},
    };
    for (const auto &r : kRoutes)
        if (r.type == type && r.status == status)
            return QString::fromLatin1(r.item);
    return std::nullopt;
}

bool stageTakesDepartment(int type, int status)
{
    // The same pair that stageMenuItem() routes to mnuDarkhastTahvil; the two have to change
    // together.
    return type == FromWarehouse && status == Approved;
}

db::RecordSet ofCell(const db::RecordSet &waiting, int type, int status)
{
    // Starts from the columns of the source, so that whole rows can be copied over and read by the
    // same names. Matching rows keep their relative order.
    db::RecordSet rows(waiting.columns());
    for (int r = 0; r < waiting.rowCount(); ++r)
        if (waiting.integer(r, u"DarkhastType") == type && waiting.integer(r, u"Vaziat") == status)
            rows.appendRow(waiting.row(r));
    return rows;
}

db::RecordSet ofCells(const db::RecordSet &waiting)
{
    // Rows whose pair has no cell drop out. The pairs in the table are distinct, so no row is
    // taken twice.
    db::RecordSet rows(waiting.columns());
    for (const Cell &c : cells()) {
        const db::RecordSet of = ofCell(waiting, c.type, c.status);
        for (int r = 0; r < of.rowCount(); ++r)
            rows.appendRow(of.row(r));
    }
    return rows;
}

QString treeLine(const db::RecordSet &requests, int row)
{
    const int type = int(requests.integer(row, u"DarkhastType"));
    QString date;
    // The status picks the date of the last step done: a request at Confirmed waits for approval
    // and therefore shows its confirmation date.
    switch (requests.integer(row, u"Vaziat")) {
    case Sent: date = QStringLiteral(" تاريخ تنظيم: ") + requests.text(row, u"DarkhastKonandehDate"); break;
    case Confirmed: date = QStringLiteral(" تاريخ تاييد: ") + requests.text(row, u"TaeedKonandehDate"); break;
    case Approved:
        // Only these two types have a cell at Approved; a transfer or production request at that
        // status gets an empty line.
        if (type != Purchase && type != FromWarehouse)
            return {};
        date = QStringLiteral(" تاريخ تصويب: ") + requests.text(row, u"TasvibKonandehDate");
        break;
    default: return {};
    }
    return QStringLiteral("شماره درخواست: ") + requests.text(row, u"DarkhastNO") + date;
}

} // namespace warehouse_requests::alerts
