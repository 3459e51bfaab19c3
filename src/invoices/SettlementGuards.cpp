// The write guards of petty-cash settlements and their invoices: whatever
// the screen showed, the stored settlement decides. A settlement and its
// invoices change under the user's rights on each table; a final one only
// for the super user. A settlement is entered temporary, never
// dated after today, and stays in its unit; a status saved by hand as final
// passes the rule of the status command; leaving void takes its invoices
// back only while no other settlement holds them. Each invoice written on a
// settlement is a final one of its unit and stands on no other settlement
// that is not void, checked under the invoice's lock.

#include "db/Database.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "invoices/Settlements.h"

namespace {

using namespace db;
using namespace invoices;

const QString kGone = QStringLiteral("اين تنخواه ديگر وجود ندارد");
const QString kLocked = QStringLiteral("تنخواه نهايي فقط توسط مدير سيستم تغيير مي كند");

void requireRight(Database &db, const QString &table, const GuardedWrite &w)
{
    if (!Rights::holds(db, db.session(), table, WriteGuards::rightBit(w)))
        WriteGuards::refuseRight(QStringLiteral("شما اجازه اين تغيير را نداريد"));
}

std::optional<int> storedStatus(Database &db, const QVariant &settlement)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT Vaziyat FROM tTankhah WHERE TankhahSN = ?"), {settlement});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.value(0, u"Vaziyat").toInt();
}

void requireDate(Database &db, const GuardedWrite &w)
{
    if (w.value(u"TankhahDate").toString().trimmed() > db::serverToday(db))
        WriteGuards::refuse(QStringLiteral("تاريخ تنخواه از تاريخ روز جلوتر است."));
}

void guardSettlement(Database &db, const GuardedWrite &w)
{
    requireRight(db, QStringLiteral("tTankhah"), w);
    if (w.op == GuardedWrite::Insert) {
        const QVariant status = w.value(u"Vaziyat");
        if (!status.isNull() && status.isValid() && status.toInt() != settlements::Temporary)
            WriteGuards::refuse(QStringLiteral("تنخواه موقت ثبت مي شود"));
        requireDate(db, w);
        return;
    }
    const auto stored = storedStatus(db, w.key);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (*stored == settlements::Final && !db.session().superUser())
        WriteGuards::refuse(kLocked);
    if (w.op == GuardedWrite::Delete)
        return;
    if (w.changes(u"KelvandarID"))
        WriteGuards::refuse(QStringLiteral("كلوندار تنخواه ثبت شده تغيير نمي كند"));
    if (w.changes(u"TankhahDate"))
        requireDate(db, w);
    if (!w.changes(u"Vaziyat"))
        return;
    const int to = w.value(u"Vaziyat").toInt();
    const Key settlement = Key::fromVariantOrZero(w.key);
    if (to == settlements::Final && *stored != settlements::Final)
        if (const auto refusal = settlements::finalRefusal(db, settlement))
            WriteGuards::refuse(*refusal);
    if (*stored == settlements::Void && to != settlements::Void) {
        const RecordSet lines = db.query(QStringLiteral("SELECT TankhahHaSN, FactorID FROM tTankhahHa WHERE TankhahID = ? ORDER BY FactorID"),
                                         {w.key});
        for (int r = 0; r < lines.rowCount(); ++r)
            if (const auto refusal = settlements::lineRefusal(db, lines.key(r, u"FactorID"), settlement, lines.key(r, u"TankhahHaSN")))
                WriteGuards::refuse(*refusal);
    }
}

void guardLine(Database &db, const GuardedWrite &w)
{
    QVariant settlement = w.value(u"TankhahID");
    if (w.op != GuardedWrite::Insert) {
        settlement = db.scalar(QStringLiteral("SELECT TankhahID FROM tTankhahHa WHERE TankhahHaSN = ?"), {w.key});
        if (!settlement.isValid() || settlement.isNull())
            WriteGuards::refuse(QStringLiteral("اين رديف ديگر وجود ندارد"));
        if (w.op == GuardedWrite::Update && w.changes(u"TankhahID"))
            WriteGuards::refuse(QStringLiteral("رديف به تنخواه ديگري منتقل نمي شود"));
    }
    // Under the settlement's lock: its status moves wait for the line.
    lockSettlement(db, Key::fromVariantOrZero(settlement));
    const auto stored = storedStatus(db, settlement);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (*stored == settlements::Final && !db.session().superUser())
        WriteGuards::refuse(kLocked);
    requireRight(db, QStringLiteral("tTankhahHa"), w);
    if (w.op == GuardedWrite::Delete || !w.changes(u"FactorID") || *stored == settlements::Void)
        return;
    if (const auto refusal =
            settlements::lineRefusal(db, Key::fromVariantOrZero(w.value(u"FactorID")), Key::fromVariantOrZero(settlement),
                                     w.op == GuardedWrite::Update ? Key::fromVariant(w.key) : std::nullopt))
        WriteGuards::refuse(*refusal);
}

const bool registered = [] {
    WriteGuards::add(QStringLiteral("tTankhah"), guardSettlement);
    WriteGuards::add(QStringLiteral("tTankhahHa"), guardLine);
    return true;
}();

} // namespace
