// The write guards of permits: whatever a screen showed, a data view writes a
// permit's header or rows only as the stored status lets the logged-in user
// (PermitRules::mayWrite); the status, number and signatures move only
// through the procedures, a row is closed only by its procedure and nothing
// reopens it, and an approved quantity never exceeds the quantity.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/WriteGuards.h"
#include "permits/PermitRules.h"
#include "permits/StoredPermit.h"

namespace {

using namespace db;
using namespace permits;

const QString kGone = QStringLiteral("اين مجوز ديگر وجود ندارد");
const QString kNotNow = QStringLiteral("وضعيت اين مجوز در اين فاصله تغيير كرده است و اين تغيير مجاز نيست");
const QString kByButtons = QStringLiteral("وضعيت، شماره و امضاهاي مجوز فقط با دكمه هاي وضعيت تغيير مي كند");
const QString kNoRight = QStringLiteral("شما مجاز به ثبت مجوز از اين نوع براي اين واحد نيستيد");

const Session &loggedIn(Database &db)
{
    if (!db.session().loggedIn())
        WriteGuards::refuse(QStringLiteral("كاربري وارد سيستم نشده است"));
    return db.session();
}

Op opOf(const GuardedWrite &w)
{
    return w.op == GuardedWrite::Insert ? Op::Insert : w.op == GuardedWrite::Update ? Op::Update : Op::Delete;
}

int integerOf(const QVariant &v)
{
    return int(Decimal::fromVariantOrZero(v).wholePart());
}

// The header after the write: the stored one with the written columns.
StoredPermit after(const GuardedWrite &w, StoredPermit p)
{
    if (w.changes(u"TKhadamatID"))
        p.kind = Key::fromVariant(w.value(u"TKhadamatID"));
    if (w.changes(u"DepID"))
        p.department = Key::fromVariant(w.value(u"DepID"));
    if (w.changes(u"MojavezType"))
        p.type = integerOf(w.value(u"MojavezType"));
    if (w.changes(u"Vaziat") && !w.value(u"Vaziat").isNull())
        p.status = integerOf(w.value(u"Vaziat"));
    if (w.changes(u"TanzimKonandehID"))
        p.drafter = integerOf(w.value(u"TanzimKonandehID"));
    if (w.changes(u"DarkhastID"))
        p.request = Key::fromVariant(w.value(u"DarkhastID"));
    return p;
}

void guardWarehouses(Database &db, const GuardedWrite &w, int type)
{
    if (type != Transfer || (!w.changes(u"FAnbarID") && !w.changes(u"TAnbarID")))
        return;
    QVariant from = w.value(u"FAnbarID"), to = w.value(u"TAnbarID");
    if (w.op == GuardedWrite::Update) {
        const RecordSet rs =
            db.query(QStringLiteral("SELECT FAnbarID, TAnbarID FROM tMojavez WHERE MojavezSN = ?"), {w.key});
        if (!w.changes(u"FAnbarID"))
            from = rs.value(0, u"FAnbarID");
        if (!w.changes(u"TAnbarID"))
            to = rs.value(0, u"TAnbarID");
    }
    const auto f = Key::fromVariant(from), t = Key::fromVariant(to);
    if (f && t && *f == *t)
        WriteGuards::refuse(QStringLiteral("انبار متقاضي و انبار تحويل دهنده يكي است"));
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    if (w.op == GuardedWrite::Insert) {
        const StoredPermit p = after(w, StoredPermit{NotConfirmed, 0, 0, {}, {}, {}});
        if (!isPermitType(p.type))
            WriteGuards::refuse(QStringLiteral("نوع مجوز نادرست است"));
        if (!session.superUser()) {
            if (!rolesOn(db, session, p.kind, p.department, p.type).draft)
                WriteGuards::refuse(kNoRight);
            if (p.status != NotConfirmed || p.drafter != session.userId)
                WriteGuards::refuse(QStringLiteral("مجوز جديد فقط در وضعيت «تاييد نشده» و به نام تنظيم كننده آن ثبت مي شود"));
        }
        if (const QString why = requestRefusal(db, w.value(u"DarkhastID"), p.type, {}); !why.isEmpty())
            WriteGuards::refuse(why);
        guardWarehouses(db, w, p.type);
        return;
    }
    const auto stored = storedPermit(db, w.key);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (!mayWrite(writerOf(db, session, *stored), Part::Header, opOf(w), stored->status))
        WriteGuards::refuse(kNotNow);
    if (w.op == GuardedWrite::Delete)
        return;
    if (!session.superUser()) {
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            if (procedureOnlyColumn(Part::Header, it.key()))
                WriteGuards::refuse(kByButtons);
        // A permit moved to another kind or department stays one he may write.
        if ((w.changes(u"TKhadamatID") || w.changes(u"DepID"))
            && !mayWrite(writerOf(db, session, after(w, *stored)), Part::Header, Op::Update, stored->status))
            WriteGuards::refuse(kNoRight);
    }
    const StoredPermit target = after(w, *stored);
    if (w.changes(u"DarkhastID")) {
        if (hasRows(db, w.key))
            WriteGuards::refuse(QStringLiteral("درخواست مجوزي كه رديف دارد تغيير نمي كند"));
        if (const QString why = requestRefusal(db, w.value(u"DarkhastID"), target.type, w.key); !why.isEmpty())
            WriteGuards::refuse(why);
    }
    guardWarehouses(db, w, target.type);
}

void guardRows(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    QVariant permit;
    Decimal storedTedad, storedTasvib;
    if (w.op == GuardedWrite::Insert) {
        permit = w.value(u"MojavezID");
        if (!w.value(u"Res1f").isNull())
            WriteGuards::refuse(QStringLiteral("رديف مجوز فقط با دكمه «بستن مجوز» بسته مي شود"));
    } else {
        const RecordSet rs = db.query(
            QStringLiteral("SELECT MojavezID, Tedad, TedadTasvib FROM tMojavezHa WHERE MojavezHaSN = ?"), {w.key});
        if (rs.isEmpty())
            WriteGuards::refuse(QStringLiteral("اين رديف مجوز ديگر وجود ندارد"));
        permit = rs.value(0, u"MojavezID");
        storedTedad = rs.decimal(0, u"Tedad");
        storedTasvib = rs.decimal(0, u"TedadTasvib");
        if (w.changes(u"MojavezID"))
            WriteGuards::refuse(QStringLiteral("رديف به مجوز ديگري منتقل نمي شود"));
        if (w.changes(u"Res1f"))
            WriteGuards::refuse(QStringLiteral("رديف مجوز فقط با دكمه «بستن مجوز» بسته مي شود و باز نمي شود"));
    }
    const auto stored = storedPermit(db, permit);
    if (!stored)
        WriteGuards::refuse(kGone);
    const Writer writer = writerOf(db, session, *stored);
    if (!mayWrite(writer, Part::Rows, opOf(w), stored->status))
        WriteGuards::refuse(kNotNow);
    if (writer.superUser || w.op == GuardedWrite::Delete)
        return;
    if (stored->status == Confirmed) {
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            if (!approverColumn(it.key()))
                WriteGuards::refuse(QStringLiteral("در مرحله تصويب فقط مقدار تصويبي رديف تغيير مي كند"));
    }
    const Decimal tedad = w.changes(u"Tedad") ? Decimal::fromVariantOrZero(w.value(u"Tedad")) : storedTedad;
    const Decimal tasvib =
        w.changes(u"TedadTasvib") ? Decimal::fromVariantOrZero(w.value(u"TedadTasvib")) : storedTasvib;
    if (tasvib > tedad || tasvib < Decimal())
        WriteGuards::refuse(QStringLiteral("مقدار تصويبي بايد بين صفر و مقدار رديف باشد"));
}

const bool g1 = WriteGuards::add(QStringLiteral("tMojavez"), guardHeader);
const bool g2 = WriteGuards::add(QStringLiteral("tMojavezHa"), guardRows);

} // namespace
