// The status move of a send-and-receive document: 1 -> 4 (final) for a
// document with a line, by the update right on the documents; 4 -> 6
// (cancelled) by the item "cmdEbtalED". Nothing else moves: a final document
// is not taken back to temporary here. The stored status is re-read and
// repeated in the update, so a concurrent move is never overwritten.
// Finishing writes no warehouse document.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "orders/contractors/ContractorDocuments.h"

namespace {

using namespace db;
using namespace contractors;

const QString kChanged = QStringLiteral("وضعيت اين ارسال/دريافت در اين فاصله تغيير كرده است");

const bool r1 = Procedures::add({
    QStringLiteral("_sp_ChangeVaziyatErsalDaryaft"),
    {QStringLiteral("ErsalDaryaftSN"), QStringLiteral("Vaziyat"), QStringLiteral("OldVaziyat")},
    {},
    [](ProcedureContext &c) {
        const Key sn = ProcedureArgs::requireKey(c, u"ErsalDaryaftSN", QStringLiteral("ارسال/دريافت"));
        const int target = int(ProcedureArgs::requireInteger(c, u"Vaziyat", QStringLiteral("وضعيت جديد")));
        const Session &session = c.session();
        Database &db = c.db();
        const QVariant key = QVariant::fromValue(sn);
        const auto stored = storedDocument(db, key, true);
        if (!stored)
            c.fail(QStringLiteral("اين ارسال/دريافت پيدا نشد"));
        if (c.has(u"OldVaziyat") && !c.param(u"OldVaziyat").isNull() && c.integer(u"OldVaziyat") != stored->status)
            c.failStale(kChanged);
        const bool toFinal = stored->status == Temporary && target == Final;
        const bool toCancelled = stored->status == Final && target == Cancelled;
        if (!toFinal && !toCancelled)
            c.fail(QStringLiteral("اين تغيير وضعيت مجاز نيست"));
        const bool allowed = toFinal ? Rights::holds(db, session, kDocumentItem, Rights::Enabled | Rights::Update)
                                     : Rights::holds(db, session, kCancelItem, Rights::Enabled);
        if (!allowed)
            c.failRight(toFinal ? QStringLiteral("شما مجاز به نهايي كردن اين ارسال/دريافت نيستيد")
                           : QStringLiteral("شما مجاز به ابطال اين ارسال/دريافت نيستيد"));
        if (toFinal
            && db.query(QStringLiteral("SELECT 1 FROM tErsalDaryaftHa WHERE ErsalDaryaftID = ? LIMIT 1"), {key}).isEmpty())
            c.fail(QStringLiteral("اين ارسال/دريافت بايد رديف كالا داشته باشد"));
        if (db.exec(QStringLiteral("UPDATE tErsalDaryaft SET Res2f = ? WHERE ErsalDaryaftSN = ? AND Res2f = ?"),
                    {target, key, stored->status})
            != 1)
            c.failStale(kChanged);
    }});

} // namespace
