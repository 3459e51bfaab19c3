// The write guard of exit-permit lines: whatever the screen showed, a line
// is saved only for a row of an approved request, with a quantity above 0,
// and stays on its row. A line of a request that is no longer approved can
// still be deleted.

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "requests/RequestRules.h"

namespace {

using namespace db;

bool ofApprovedRequest(Database &db, const QVariant &row)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT tDarkhast.Vaziat FROM tDarkhastHa"
                                                 " INNER JOIN tDarkhast ON tDarkhast.DarkhastSN = tDarkhastHa.DarkhastID"
                                                 " WHERE tDarkhastHa.DarkhastHaSN = ?"),
                                  {row});
    return !rs.isEmpty() && rs.integer(0, u"Vaziat") == requests::Approved;
}

void guardLine(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete)
        return;
    QVariant row;
    if (w.op == GuardedWrite::Insert) {
        row = w.value(u"DarkhastHaID");
    } else {
        const RecordSet rs =
            db.query(QStringLiteral("SELECT DarkhastHaID FROM tDarkhastHaMojavez WHERE DarkhastHaMojavezSN = ?"), {w.key});
        if (rs.isEmpty())
            WriteGuards::refuse(QStringLiteral("اين مجوز خروج ديگر وجود ندارد"));
        if (w.changes(u"DarkhastHaID"))
            WriteGuards::refuse(QStringLiteral("مجوز خروج به رديف ديگري منتقل نمي شود"));
        row = rs.value(0, u"DarkhastHaID");
    }
    if (row.isNull() || !row.isValid() || !ofApprovedRequest(db, row))
        WriteGuards::refuse(QStringLiteral("مجوز خروج فقط براي رديف درخواست تصويب شده ثبت مي شود"));
    if (w.op == GuardedWrite::Insert || w.changes(u"Meghdar")) {
        const QVariant quantity = w.value(u"Meghdar");
        const auto amount = Decimal::fromVariant(quantity);
        if (!amount || *amount <= Decimal(0))
            WriteGuards::refuse(QStringLiteral("مقدار مجوز خروج بايد بيشتر از صفر باشد"));
    }
}

const bool g1 = WriteGuards::add(QStringLiteral("tDarkhastHaMojavez"), guardLine);

} // namespace
