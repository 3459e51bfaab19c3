// Order lines: what a request row has on order, the insert of one line
// (as the group insert makes them) and the copy of a request row's delivery
// schedule into a line's delivery plan.

#include "db/Database.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "orders/OrderRules.h"
#include "structures/VersionRules.h"

namespace {

using namespace db;
using namespace orders;

// Inserts one row through the table's write guard; returns the new key.
Key guardedInsert(Database &db, const QString &table, const QString &keyColumn, Key fraction, const QVariantMap &values)
{
    GuardedWrite w;
    w.op = GuardedWrite::Insert;
    w.table = table;
    w.keyColumn = keyColumn;
    w.values = values;
    WriteGuards::check(db, w);
    return Keys::insert(db, table, keyColumn, fraction, values);
}

// The request row's approved quantity, and what all order lines of the row
// but SefareshHaSN order of it.
const bool r1 = Procedures::add({
    QStringLiteral("_sp_Get_Darkhast_SumSefaresh_Exclude"),
    {QStringLiteral("DarkhastHaID"), QStringLiteral("SefareshHaSN")},
    {QStringLiteral("Tedad"), QStringLiteral("SumSefaresh")},
    [](ProcedureContext &c) {
        c.session();
        const Key row = ProcedureArgs::requireKey(c, u"DarkhastHaID", QStringLiteral("رديف درخواست"));
        const auto o = overOrder(c.db(), row, c.param(u"SefareshHaSN"), Decimal(), false);
        if (!o)
            c.fail(QStringLiteral("اين رديف درخواست پيدا نشد"));
        c.setOutput(QStringLiteral("Tedad"), QVariant::fromValue(o->approved));
        c.setOutput(QStringLiteral("SumSefaresh"), QVariant::fromValue(o->ordered));
    }});

// One new line of a saved order. SefareshHaSN brings the key's fraction; the
// new key comes back in it. The description goes into Res1f, the
// registering user into Res3f and the date into Res5f.
const bool r2 = Procedures::add({
    QStringLiteral("tSefareshHa_Insert"),
    {QStringLiteral("SefareshHaSN"), QStringLiteral("SefareshID"), QStringLiteral("DarkhastHaID"),
     QStringLiteral("KalaID"), QStringLiteral("KalaName"), QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"),
     QStringLiteral("Description"), QStringLiteral("UserID"), QStringLiteral("Date")},
    {QStringLiteral("SefareshHaSN")},
    [](ProcedureContext &c) {
        const Key fraction = ProcedureArgs::requireKey(c, u"SefareshHaSN", QStringLiteral("شناسه محل")).fraction();
        const int user = c.actingUser();
        Database &db = c.db();
        const QVariant order = c.param(u"SefareshID");
        if (Key::fromVariantOrZero(order).isZero() || !storedOrder(db, order))
            c.fail(QStringLiteral("ابتدا سفارش را ذخيره كنيد"));
        const Decimal quantity = c.decimal(u"Tedad");
        if (!(quantity > Decimal()))
            c.fail(kNoQuantity);
        QString date = c.text(u"Date").trimmed();
        if (date.isEmpty())
            date = db::serverToday(db);
        QVariantMap values{{QStringLiteral("SefareshID"), order},
                           {QStringLiteral("Tedad"), QVariant::fromValue(quantity)},
                           {QStringLiteral("Res3f"), structures::registrarStamp(db)},
                           {QStringLiteral("Res5f"), date},
                           {QStringLiteral("IUserid"), user},
                           {QStringLiteral("IDate"), db::serverToday(db)}};
        for (const auto &[param, column] :
             {std::pair{u"DarkhastHaID", QStringLiteral("DarkhastHaID")}, std::pair{u"KalaID", QStringLiteral("KalaID")},
              std::pair{u"VahedeSanjeshID", QStringLiteral("VahedeSanjeshID")}}) {
            const Key k = c.key(param);
            if (!k.isZero())
                values.insert(column, QVariant::fromValue(k));
        }
        if (!c.text(u"KalaName").isEmpty())
            values.insert(QStringLiteral("KalaName"), c.text(u"KalaName").left(200));
        if (!c.text(u"Description").isEmpty())
            values.insert(QStringLiteral("Res1f"), c.text(u"Description").left(500));
        const Key key = guardedInsert(db, kLinesItem, QStringLiteral("SefareshHaSN"), fraction, values);
        c.setOutput(QStringLiteral("SefareshHaSN"), QVariant::fromValue(key));
    }});

// The request row's delivery schedule becomes the line's delivery plan:
// each delivery from and to its date, its quantity and warehouse.
const bool r3 = Procedures::add({
    QStringLiteral("_sp_Darj_DarkhastHamlInSefareshErsal"),
    {QStringLiteral("SefareshHaSN"), QStringLiteral("UserID")},
    {},
    [](ProcedureContext &c) {
        const Key sn = ProcedureArgs::requireKey(c, u"SefareshHaSN", QStringLiteral("رديف سفارش"));
        const int user = c.actingUser();
        Database &db = c.db();
        const QVariant line = QVariant::fromValue(sn);
        const RecordSet rs =
            db.query(QStringLiteral("SELECT SefareshID, DarkhastHaID FROM tSefareshHa WHERE SefareshHaSN = ?"), {line});
        if (rs.isEmpty())
            c.fail(QStringLiteral("اين رديف سفارش پيدا نشد"));
        if (rs.value(0, u"DarkhastHaID").isNull())
            c.fail(QStringLiteral("اين رديف سفارش طبق درخواست نيست و برنامه حمل ندارد"));
        if (!db.query(QStringLiteral("SELECT 1 FROM tZamanBandieErsal WHERE SefareshHaID = ? LIMIT 1"), {line}).isEmpty())
            c.fail(QStringLiteral("براي اين رديف سفارش قبلا زمانبندي ارسال ثبت شده است"));
        const RecordSet plan = db.query(QStringLiteral("SELECT HamlDate, HamlTedad, AnbarID FROM tDarkhastHaHaml"
                                                       " WHERE DarkhastHaID = ? ORDER BY HamlDate, DarkhastHaHamlSN"),
                                        {rs.value(0, u"DarkhastHaID")});
        if (plan.isEmpty())
            c.fail(QStringLiteral("رديف درخواست اين سفارش برنامه حمل ندارد"));
        for (int r = 0; r < plan.rowCount(); ++r) {
            const QVariantMap values{{QStringLiteral("SefareshHaID"), line},
                                     {QStringLiteral("fDate"), plan.value(r, u"HamlDate")},
                                     {QStringLiteral("tDate"), plan.value(r, u"HamlDate")},
                                     {QStringLiteral("Meghdar"), plan.value(r, u"HamlTedad")},
                                     {QStringLiteral("AnbarID"), plan.value(r, u"AnbarID")},
                                     {QStringLiteral("IUserid"), user},
                                     {QStringLiteral("IDate"), db::serverToday(db)}};
            guardedInsert(db, kPlanItem, QStringLiteral("ZamanBandieErsalSN"), sn.fraction(), values);
        }
    }});

} // namespace
