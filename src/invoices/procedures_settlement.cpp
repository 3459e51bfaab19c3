// The status command of petty-cash settlements. It takes the status the
// screen showed, locks the settlement, re-checks in its transaction the stored status, the acting
// user's right and that every invoice on the settlement is still final, and
// repeats the status in its UPDATE.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "invoices/Settlements.h"

namespace {

using namespace db;
using namespace invoices;

const QString kChangedMeanwhile = QStringLiteral("وضعيت اين تنخواه در اين فاصله تغيير كرده است");

// TankhahSN, Vaziyat (the new status: only final) and, when the screen
// passes it, Status, the status it showed.
const bool registered = Procedures::add({
    QStringLiteral("_sp_Change_Vaziyat_Tankhah"),
    {QStringLiteral("TankhahSN"), QStringLiteral("Vaziyat"), QStringLiteral("Status")},
    {},
    [](ProcedureContext &c) {
        const Key settlement = ProcedureArgs::requireKey(c, u"TankhahSN", QStringLiteral("تنخواه"));
        if (ProcedureArgs::requireInteger(c, u"Vaziyat", QStringLiteral("وضعيت جديد")) != settlements::Final)
            c.fail(QStringLiteral("تنخواه با اين دستور فقط نهايي مي شود"));
        Database &db = c.db();
        lockSettlement(db, settlement);
        const RecordSet rs = db.query(QStringLiteral("SELECT Vaziyat FROM tTankhah WHERE TankhahSN = ?"), {QVariant::fromValue(settlement)});
        if (rs.isEmpty())
            c.fail(QStringLiteral("اين تنخواه ديگر وجود ندارد"));
        const int stored = rs.value(0, u"Vaziyat").toInt();
        if (c.has(u"Status") && !c.param(u"Status").isNull() && c.integer(u"Status") != stored)
            c.failStale(kChangedMeanwhile);
        if (stored != settlements::Temporary)
            c.fail(QStringLiteral("فقط تنخواه موقت نهايي مي شود"));
        if (!Rights::holds(db, c.session(), QStringLiteral("tTankhah"), Rights::Update))
            c.failRight(QStringLiteral("شما اجازه نهايي كردن تنخواه را نداريد"));
        if (const auto refusal = settlements::finalRefusal(db, settlement))
            c.fail(*refusal);
        if (db.exec(QStringLiteral("UPDATE tTankhah SET Vaziyat = ? WHERE TankhahSN = ? AND Vaziyat = ?"),
                    {int(settlements::Final), QVariant::fromValue(settlement), int(settlements::Temporary)})
            != 1)
            c.failStale(kChangedMeanwhile);
    }});

} // namespace
