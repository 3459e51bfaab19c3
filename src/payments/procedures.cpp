// The procedure of the income register's "نهايي" and "موقت": an income moves
// between temporary and final from the status the screen showed, by the
// acting user's right, stamped with him and the day.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/RowLock.h"
#include "db/ServerToday.h"
#include "payments/IncomeRules.h"

namespace {

using namespace db;
using namespace payments;

const QString kChangedMeanwhile = QStringLiteral("وضعيت اين درآمد در اين فاصله تغيير كرده است");

// IncomeId; Status: the status the screen showed; NewStatus: 2 final, 1
// temporary.
const bool r1 = Procedures::add({
    QStringLiteral("__SP_tInCome_Status"),
    {QStringLiteral("IncomeId"), QStringLiteral("Status"), QStringLiteral("NewStatus")},
    {},
    [](ProcedureContext &c) {
        const Key income = ProcedureArgs::requireKey(c, u"IncomeId", QStringLiteral("درآمد"));
        const int shown = int(ProcedureArgs::requireInteger(c, u"Status", QStringLiteral("وضعيت")));
        const int wanted = int(ProcedureArgs::requireInteger(c, u"NewStatus", QStringLiteral("وضعيت جديد")));
        if (wanted != IncomeTemporary && wanted != IncomeFinal)
            c.fail(QStringLiteral("وضعيت درآمد فقط موقت يا نهايي است"));
        const Session &session = c.session();
        Database &db = c.db();
        // The income's row held: no payment commits beside the move.
        const RecordSet stored =
            db.query(QStringLiteral("SELECT Status FROM tInCome WHERE IncomeId = ?%1")
                         .arg(forUpdate(db)),
                     {QVariant::fromValue(income)});
        if (stored.isEmpty())
            c.fail(QStringLiteral("اين درآمد ديگر وجود ندارد"));
        if (int(stored.integer(0, u"Status")) != shown)
            c.failStale(kChangedMeanwhile);
        if (const auto refusal = refusalToMove(db, shown, wanted))
            c.fail(*refusal);
        const int n = db.exec(QStringLiteral("UPDATE tInCome SET Status = ?, uUserid = ?, uDate = ?"
                                             " WHERE IncomeId = ? AND Status = ?"),
                              {wanted, session.userId, db::serverToday(db),
                               QVariant::fromValue(income), shown});
        if (n != 1)
            c.failStale(kChangedMeanwhile);
    }});

} // namespace
