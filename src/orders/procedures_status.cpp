// The status move of an order: 1 -> 4 (final) for an order with a line, by
// the update right on the headers; 4 -> 1 (temporary again) by the item
// "cmdMovaghatSefaresh", while its purchase permits are not registered (they
// copied its lines and are registered once: a reopened order would change
// its lines under them). A master order moves both ways by "JariNahaiee".
// Nothing else moves; the stored status is re-read and repeated in the
// update, so a concurrent move is never overwritten.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "orders/OrderRules.h"

namespace {

using namespace db;
using namespace orders;

const QString kChanged = QStringLiteral("وضعيت اين سفارش در اين فاصله تغيير كرده است");

const bool r1 = Procedures::add({
    QStringLiteral("_sp_Change_Vaziyat_Sefaresh"),
    {QStringLiteral("SefareshSN"), QStringLiteral("Vaziat"), QStringLiteral("OldVaziat")},
    {},
    [](ProcedureContext &c) {
        const Key sn = ProcedureArgs::requireKey(c, u"SefareshSN", QStringLiteral("سفارش"));
        const int target = int(ProcedureArgs::requireInteger(c, u"Vaziat", QStringLiteral("وضعيت جديد")));
        const Session &session = c.session();
        Database &db = c.db();
        const QVariant key = QVariant::fromValue(sn);
        const auto stored = storedOrder(db, key, true);
        if (!stored)
            c.fail(QStringLiteral("اين سفارش پيدا نشد"));
        if (c.has(u"OldVaziat") && !c.param(u"OldVaziat").isNull()
            && c.integer(u"OldVaziat") != stored->status)
            c.failStale(kChanged);
        const bool toFinal = stored->status == Temporary && target == Final;
        const bool toTemporary = stored->status == Final && target == Temporary;
        if (!toFinal && !toTemporary)
            c.fail(QStringLiteral("اين تغيير وضعيت مجاز نيست"));
        const bool allowed = stored->kind == Master
            ? Rights::holds(db, session, kMasterStatusItem, Rights::Enabled)
            : toFinal ? Rights::holds(db, session, kHeaderItem, Rights::Enabled | Rights::Update)
                      : Rights::holds(db, session, kReopenItem, Rights::Enabled);
        if (!allowed)
            c.failRight(toFinal ? QStringLiteral("شما مجاز به نهايي كردن اين سفارش نيستيد")
                           : QStringLiteral("شما مجاز به موقت كردن اين سفارش نيستيد"));
        if (toFinal && !hasLines(db, key))
            c.fail(QStringLiteral("اين سفارش بايد رديف داشته باشد"));
        if (toTemporary && permitsRegistered(db, key))
            c.fail(QStringLiteral("مجوزهاي خريد اين سفارش ثبت شده است و سفارش موقت نمي شود"));
        if (db.exec(QStringLiteral("UPDATE tSefaresh SET Res2f = ?, UUserid = ?, UDate = ? WHERE SefareshSN = ? AND Res2f = ?"),
                    {target, session.userId, db::serverToday(db), key, stored->status})
            != 1)
            c.failStale(kChanged);
    }});

} // namespace
