// The write guards of orders: whatever a screen showed, a data view writes
// an order's header, lines and delivery plans only as the stored status and
// the table rights let the logged-in user; the status moves only through its
// procedure; an order or line that invoices, purchase permits or other
// orders name is not deleted; every line of a request row is judged by the
// over-order rule under a lock on that request row. An order saved without
// a number gets the unit's next one.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Numbering.h"
#include "db/Rights.h"
#include "db/WriteGuards.h"
#include "orders/OrderRules.h"

namespace {

using namespace db;
using namespace orders;

const QString kGone = QStringLiteral("اين سفارش ديگر وجود ندارد");
const QString kFinal = QStringLiteral("اين سفارش موقت نيست و فقط مدير سيستم آن را تغيير مي دهد");
const QString kNoRight = QStringLiteral("شما مجاز به اين تغيير در سفارشات نيستيد");

const Session &loggedIn(Database &db)
{
    if (!db.session().loggedIn())
        WriteGuards::refuse(QStringLiteral("كاربري وارد سيستم نشده است"));
    return db.session();
}

int bitOf(const GuardedWrite &w)
{
    return w.op == GuardedWrite::Insert ? Rights::Insert : w.op == GuardedWrite::Update ? Rights::Update : Rights::Delete;
}

void requireRight(Database &db, const Session &session, const QString &item, const GuardedWrite &w)
{
    if (!Rights::holds(db, session, item, Rights::Enabled | bitOf(w)))
        WriteGuards::refuse(kNoRight);
}

StoredOrder requireEditable(Database &db, const Session &session, const QVariant &order)
{
    const auto stored = storedOrder(db, order);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (!editable(session, stored->status))
        WriteGuards::refuse(kFinal);
    return *stored;
}

std::optional<Key> keyOf(const QVariant &v)
{
    const auto k = Key::fromVariant(v);
    return k && !k->isZero() ? k : std::nullopt;
}

// A master order is an order of kind 1 of the same unit; a stage one of its
// plan.
void guardMaster(Database &db, const GuardedWrite &w, const StoredOrder &after)
{
    if (!w.changes(u"MarjaSefareshID") && !w.changes(u"MarahelSefareshID"))
        return;
    if (after.master) {
        const auto master = storedOrder(db, QVariant::fromValue(*after.master));
        if (!master || master->kind != Master || master->unit != after.unit || *after.master == after.key)
            WriteGuards::refuse(QStringLiteral("سفارش مرجع بايد سفارش مرحله دار همين واحد باشد"));
    }
    if (after.stage
        && (!after.master
            || db.query(QStringLiteral("SELECT 1 FROM tSefareshXMarahel WHERE SefareshID = ? AND MarahelSefareshID = ?"),
                        {QVariant::fromValue(*after.master), QVariant::fromValue(*after.stage)})
                   .isEmpty()))
        WriteGuards::refuse(QStringLiteral("مرحله سفارش بايد از مراحل سفارش مرجع باشد"));
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    requireRight(db, session, kHeaderItem, w);
    if (w.op == GuardedWrite::Insert) {
        const QVariant status = w.value(u"Res2f");
        if (!status.isNull() && status.isValid() && Decimal::fromVariantOrZero(status) != Decimal::fromWhole(Temporary))
            WriteGuards::refuse(QStringLiteral("سفارش جديد فقط در وضعيت «موقت» ثبت مي شود"));
        StoredOrder after;
        after.key = Key::fromVariantOrZero(w.key);
        after.unit = Key::fromVariantOrZero(w.value(u"KelvandarID"));
        after.master = keyOf(w.value(u"MarjaSefareshID"));
        after.stage = keyOf(w.value(u"MarahelSefareshID"));
        guardMaster(db, w, after);
        return;
    }
    StoredOrder stored = requireEditable(db, session, w.key);
    if (w.op == GuardedWrite::Delete) {
        if (const QString why = deleteRefusal(db, w.key); !why.isEmpty())
            WriteGuards::refuse(why);
        return;
    }
    if (w.changes(u"Res2f"))
        WriteGuards::refuse(QStringLiteral("وضعيت سفارش فقط با دكمه هاي «نهايي» و «موقت» تغيير مي كند"));
    if (w.changes(u"NoeSefaresh") || w.changes(u"KelvandarID"))
        WriteGuards::refuse(QStringLiteral("نوع و واحد سفارش تغيير نمي كند"));
    if (w.changes(u"MarjaSefareshID"))
        stored.master = keyOf(w.value(u"MarjaSefareshID"));
    if (w.changes(u"MarahelSefareshID"))
        stored.stage = keyOf(w.value(u"MarahelSefareshID"));
    guardMaster(db, w, stored);
}

void guardLines(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    requireRight(db, session, kLinesItem, w);
    QVariant order = w.value(u"SefareshID");
    QVariant requestRow = w.value(u"DarkhastHaID");
    Decimal quantity = Decimal::fromVariantOrZero(w.value(u"Tedad"));
    if (w.op != GuardedWrite::Insert) {
        const RecordSet rs = db.query(
            QStringLiteral("SELECT SefareshID, DarkhastHaID, Tedad FROM tSefareshHa WHERE SefareshHaSN = ?"), {w.key});
        if (rs.isEmpty())
            WriteGuards::refuse(QStringLiteral("اين رديف سفارش ديگر وجود ندارد"));
        if (w.changes(u"SefareshID"))
            WriteGuards::refuse(QStringLiteral("رديف به سفارش ديگري منتقل نمي شود"));
        order = rs.value(0, u"SefareshID");
        if (!w.changes(u"DarkhastHaID"))
            requestRow = rs.value(0, u"DarkhastHaID");
        if (!w.changes(u"Tedad"))
            quantity = rs.decimal(0, u"Tedad");
    }
    const StoredOrder stored = requireEditable(db, session, order);
    if (w.op == GuardedWrite::Delete) {
        if (const QString why = deleteRefusal(db, order, w.key); !why.isEmpty())
            WriteGuards::refuse(why);
        return;
    }
    const auto row = keyOf(requestRow);
    if (row && stored.kind == SendReceive)
        WriteGuards::refuse(QStringLiteral("رديف سفارش ارسال و دريافت به درخواست متصل نمي شود"));
    if (!row || (w.op == GuardedWrite::Update && !w.changes(u"DarkhastHaID") && !w.changes(u"Tedad")))
        return;
    const auto o = overOrder(db, *row, w.op == GuardedWrite::Insert ? QVariant() : w.key, quantity, true);
    if (!o)
        WriteGuards::refuse(QStringLiteral("رديف درخواست اين سفارش پيدا نشد"));
    if (o->exceeds())
        WriteGuards::refuse(o->message());
}

void guardPlan(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    requireRight(db, session, kPlanItem, w);
    QVariant line = w.value(u"SefareshHaID");
    if (w.op != GuardedWrite::Insert) {
        if (w.changes(u"SefareshHaID"))
            WriteGuards::refuse(QStringLiteral("برنامه ارسال به رديف ديگري منتقل نمي شود"));
        line = db.scalar(QStringLiteral("SELECT SefareshHaID FROM tZamanBandieErsal WHERE ZamanBandieErsalSN = ?"), {w.key});
    }
    const QVariant order = db.scalar(QStringLiteral("SELECT SefareshID FROM tSefareshHa WHERE SefareshHaSN = ?"), {line});
    requireEditable(db, session, order);
}

void guardStagePlan(Database &db, const GuardedWrite &w)
{
    requireRight(db, loggedIn(db), kStagePlanItem, w);
}

// An order saved without a number takes the next one of its unit and year.
void numberIfEmpty(Database &db, const GuardedWrite &w)
{
    const RecordSet rs =
        db.query(QStringLiteral("SELECT SefareshNO, KelvandarID, Date FROM tSefaresh WHERE SefareshSN = ?"), {w.key});
    if (rs.isEmpty() || !rs.text(0, u"SefareshNO").trimmed().isEmpty())
        return;
    bool ok = false;
    const int year = rs.text(0, u"Date").left(4).toInt(&ok);
    if (!ok)
        WriteGuards::refuse(QStringLiteral("تاريخ سفارش نادرست است"));
    const Key unit = rs.key(0, u"KelvandarID");
    const Numbering::Scope scope = numberScope(unit);
    const auto number = Numbering::confirm(db, numberSeries(unit, year), 0, &scope);
    if (!number)
        WriteGuards::refuse(QStringLiteral("شماره هاي سفارش اين سال تمام شده است"));
    db.exec(QStringLiteral("UPDATE tSefaresh SET SefareshNO = ? WHERE SefareshSN = ?"), {QString::number(*number), w.key});
}

const bool g1 = WriteGuards::add(kHeaderItem, guardHeader);
const bool g2 = WriteGuards::add(kLinesItem, guardLines);
const bool g3 = WriteGuards::add(kPlanItem, guardPlan);
const bool g4 = WriteGuards::add(kStagePlanItem, guardStagePlan);
const bool f1 = WriteGuards::addFollowUp(kHeaderItem, numberIfEmpty);

} // namespace
