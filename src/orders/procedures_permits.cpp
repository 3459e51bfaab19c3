// Purchase permits of a final order that is no master: the warehouse
// database receives one plan for the order and one row per order line,
// once, for a user who holds "cmdDarjMojavezKharid".

#include "db/Database.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "orders/OrderRules.h"

namespace {

using namespace db;
using namespace orders;

// The checks run from the user's right through the order's state to its lines, and only then do
// the inserts start, so a refused call has written nothing. The plan goes in before its rows
// because they carry its key: an order of three lines gives one plan and three rows.
const bool r1 = Procedures::add({
    QStringLiteral("_sp_Darj_SefareshInMojavezKharid_BaranamehRizi"),
    {QStringLiteral("SefareshSN"), QStringLiteral("UserID")},
    {},
    [](ProcedureContext &c) {
        const Key sn = ProcedureArgs::requireKey(c, u"SefareshSN", QStringLiteral("سفارش"));
        const int user = c.actingUser();
        Database &db = c.db();
        const QVariant key = QVariant::fromValue(sn);
        if (!Rights::holds(db, c.session(), kPermitsItem, Rights::Enabled))
            c.failRight(QStringLiteral("شما مجاز به درج مجوز خريد نيستيد"));
        // Each c.fail has to leave the procedure, as the code below reads through stored without
        // testing it again.
        const auto stored = storedOrder(db, key, true);
        if (!stored)
            c.fail(QStringLiteral("اين سفارش پيدا نشد"));
        if (stored->status != Final)
            c.fail(QStringLiteral("مجوز خريد فقط براي سفارش نهايي درج مي شود"));
        // A master is a frame: the orders placed under it are bought.
        if (stored->kind == Master)
            c.fail(QStringLiteral("براي سفارش مرحله دار مجوز خريد درج نمي شود"));
        // The table names are put into the SQL text with arg, since a `?` can bind a value but not
        // a table name; the order's key stays bound.
        const QString plans = ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aBarnameh"));
        const QString rows = ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aRadifeBarnameh"));
        // The plan's SefareshID marks the order as done, so a single plan row is enough to refuse
        // a second call.
        if (!db.query(QStringLiteral("SELECT 1 FROM %1 WHERE SefareshID = ?").arg(plans), {key}).isEmpty())
            c.fail(QStringLiteral("مجوزهاي خريد اين سفارش قبلا درج شده است"));
        const RecordSet lines = db.query(QStringLiteral("SELECT SefareshHaSN, KalaID, VahedeSanjeshID, Tedad, KalaID1,"
                                                        " VahedeSanjeshID1, Tedad1 FROM tSefareshHa WHERE SefareshID = ?"
                                                        " ORDER BY SefareshHaSN"),
                                         {key});
        // Without this stop an order with no lines would get a plan with no rows, and the check
        // above would then refuse it once it had lines.
        if (lines.isEmpty())
            c.fail(QStringLiteral("اين سفارش رديف ندارد"));
        // The plan's key takes its fraction from the order's key; an order without a supplier
        // stores NULL in PeymankarID.
        const Key plan = Keys::insert(db, plans, QStringLiteral("BarnamehSN"), sn.fraction(),
                                      {{QStringLiteral("SefareshID"), key},
                                       {QStringLiteral("KelvandarID"), QVariant::fromValue(stored->unit)},
                                       {QStringLiteral("PeymankarID"),
                                        stored->supplier ? QVariant::fromValue(*stored->supplier) : QVariant()},
                                       {QStringLiteral("Date"), db::serverToday(db)},
                                       {QStringLiteral("UserID"), user}});
        const bool received = stored->kind == SendReceive;
        for (int r = 0; r < lines.rowCount(); ++r) {
            // These are copies of the line's values, and SefareshHaID keeps the link back to it.
            QVariantMap values{{QStringLiteral("BarnamehID"), QVariant::fromValue(plan)},
                               {QStringLiteral("SefareshHaID"), lines.value(r, u"SefareshHaSN")},
                               {QStringLiteral("KalaID"), lines.value(r, u"KalaID")},
                               {QStringLiteral("VahedeSanjeshID"), lines.value(r, u"VahedeSanjeshID")},
                               {QStringLiteral("Tedad"), lines.value(r, u"Tedad")}};
            // A send-and-receive line with Tedad 500 and Tedad1 480 passes on both; for other
            // kinds the three columns are left out of the insert.
            if (received) {
                values.insert(QStringLiteral("KalaID1"), lines.value(r, u"KalaID1"));
                values.insert(QStringLiteral("VahedeSanjeshID1"), lines.value(r, u"VahedeSanjeshID1"));
                values.insert(QStringLiteral("Tedad1"), lines.value(r, u"Tedad1"));
            }
            Keys::insert(db, rows, QStringLiteral("RadifeBarnamehSN"), sn.fraction(), values);
        }
    }});

} // namespace
