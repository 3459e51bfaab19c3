// The weight of an ordered bottle or cap from its product structure: the
// final version in force at a date gives the weight and its tolerance.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "orders/OrderRules.h"
#include "structures/VersionInForce.h"

namespace {

using namespace db;

const Key kBottle = Key::parse(u"7.101").value();
const Key kCap = Key::parse(u"8.101").value();

struct Weight {
    QVariant vazn, taghrib;   // NULL without a version in force
};

Weight weightAt(Database &db, Key goods, const QString &date)
{
    const auto version = structures::versionInForce(db, goods, date);
    if (!version)
        return {};
    const RecordSet rs =
        db.query(QStringLiteral("SELECT Vazn, Taghrib FROM tSakhtar WHERE SakhtarSN = ?"), {QVariant::fromValue(*version)});
    return {QVariant::fromValue(rs.decimal(0, u"Vazn")), QVariant::fromValue(rs.decimal(0, u"Taghrib"))};
}

// The goods' type; for a bottle or cap the weight and tolerance of its
// version in force at the date, a weight of -1 when it has none. Other
// types leave weight and tolerance empty.
const bool r1 = Procedures::add({
    QStringLiteral("_sp_Get_KalaSakhtar"),
    {QStringLiteral("KalaID"), QStringLiteral("Date")},
    {QStringLiteral("NoeKalaID"), QStringLiteral("Vazn"), QStringLiteral("Taghrib")},
    [](ProcedureContext &c) {
        const Key goods = ProcedureArgs::requireKey(c, u"KalaID", QStringLiteral("كالا"));
        const QString date = ProcedureArgs::requireText(c, u"Date", QStringLiteral("تاريخ"));
        Database &db = c.db();
        const QVariant type =
            db.scalar(QStringLiteral("SELECT NoeKalaID FROM vw_aKala WHERE KalaSN = ?"), {QVariant::fromValue(goods)});
        const auto kind = Key::fromVariant(type);
        c.setOutput(QStringLiteral("NoeKalaID"), kind ? QVariant::fromValue(*kind) : QVariant());
        if (!kind || (*kind != kBottle && *kind != kCap))
            return;
        const Weight w = weightAt(db, goods, date);
        c.setOutput(QStringLiteral("Vazn"), w.vazn.isValid() ? w.vazn : QVariant::fromValue(Decimal::fromWhole(-1)));
        c.setOutput(QStringLiteral("Taghrib"), w.taghrib);
    }});

// The goods' weight by its version in force today; 0 without one.
const bool r2 = Procedures::add({
    QStringLiteral("_sp_Get_VaznKala_FromSakhtar"),
    {QStringLiteral("KalaID")},
    {QStringLiteral("Vazn")},
    [](ProcedureContext &c) {
        const Key goods = ProcedureArgs::requireKey(c, u"KalaID", QStringLiteral("كالا"));
        const Weight w = weightAt(c.db(), goods, db::serverToday(c.db()));
        c.setOutput(QStringLiteral("Vazn"), w.vazn.isValid() ? w.vazn : QVariant::fromValue(Decimal()));
    }});

} // namespace
