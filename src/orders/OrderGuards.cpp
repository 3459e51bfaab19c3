// The write guards of orders: whatever a screen showed, a data view writes
// an order's header, lines and delivery plans only as the stored status and
// the table rights let the logged-in user; the status moves only through its
// procedure; an order or line that invoices, purchase permits or other
// orders name is not deleted; every line of a request row is judged by the
// over-order rule under a lock on that request row. An order saved without
// a number gets the unit's next one.
//
// Two writes pass whatever the order's status: management's decision on an
// order (only VaziateTaeed, by a holder of "mnuTaeedeSefaresh" with the
// update right on orders), and the correction of a temporary plain order's
// date (only Date, by the update right of "mnuEditSefaresh"). The flag that
// asks for management's decision stays once a decision exists.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/GuardRights.h"
#include "db/JalaliCalendar.h"
#include "db/Numbering.h"
#include "db/References.h"
#include "db/Rights.h"
#include "db/WriteGuards.h"
#include "orders/OrderRules.h"

namespace {

using namespace db;
using namespace orders;

const QString kGone = QStringLiteral("اين سفارش ديگر وجود ندارد");
const QString kFinal = QStringLiteral("اين سفارش موقت نيست و فقط مدير سيستم آن را تغيير مي دهد");
const QString kNoRight = QStringLiteral("شما مجاز به اين تغيير در سفارشات نيستيد");

using GuardRights::loggedIn;

void requireRight(Database &db, const Session &, const QString &item, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, item, w, kNoRight);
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

// Whether the update changes `column` and nothing else.
bool changesOnly(const GuardedWrite &w, QStringView column)
{
    return w.op == GuardedWrite::Update && w.values.size() == 1 && w.changes(column);
}

void requireDecisionValue(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return;
    const int d = int(v.toLongLong());
    if (d != Reject && d != Negotiate && d != Buy)
        WriteGuards::refuse(QStringLiteral("وضعيت تاييد سفارش نادرست است"));
}

// The exceptions to the status rule; true when the write passes by one.
bool passesAsException(Database &db, const Session &session, const GuardedWrite &w)
{
    if (changesOnly(w, u"VaziateTaeed") && Rights::holds(db, session, kDecisionItem, Rights::Enabled)
        && Rights::holds(db, session, kHeaderItem, Rights::Enabled | Rights::Update)) {
        if (!storedOrder(db, w.key))
            WriteGuards::refuse(kGone);
        requireDecisionValue(w.value(u"VaziateTaeed"));
        return true;
    }
    if (changesOnly(w, u"Date") && Rights::holds(db, session, kDateItem, Rights::Enabled | Rights::Update)) {
        const auto stored = storedOrder(db, w.key);
        if (!stored)
            WriteGuards::refuse(kGone);
        if (stored->kind != Plain || stored->status != Temporary)
            return false;
        if (!jalali::parse8(w.value(u"Date").toString()))
            WriteGuards::refuse(QStringLiteral("تاريخ سفارش نادرست است"));
        return true;
    }
    return false;
}

// A master order is an order of kind 1 of the same unit (a current one for
// a send-and-receive order); a stage one of its plan. A send-and-receive
// order names both.
void guardMaster(Database &db, const GuardedWrite &w, const StoredOrder &after)
{
    if (after.kind == SendReceive && (!after.master || !after.stage))
        WriteGuards::refuse(QStringLiteral("هر دو سفارش مرجع و مرحله سفارش بايد انتخاب شود"));
    if (!w.changes(u"MarjaSefareshID") && !w.changes(u"MarahelSefareshID"))
        return;
    if (after.master) {
        const auto master = storedOrder(db, QVariant::fromValue(*after.master));
        if (!master || master->kind != Master || master->unit != after.unit || *after.master == after.key)
            WriteGuards::refuse(QStringLiteral("سفارش مرجع بايد سفارش مرحله دار همين واحد باشد"));
        if (after.kind == SendReceive && master->status > Temporary && w.changes(u"MarjaSefareshID"))
            WriteGuards::refuse(QStringLiteral("سفارش مرحله دار انتخاب شده جاري نيست"));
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
    if (passesAsException(db, session, w))
        return;
    requireRight(db, session, kHeaderItem, w);
    const bool decides = w.op != GuardedWrite::Delete && w.changes(u"VaziateTaeed")
                         && !w.value(u"VaziateTaeed").isNull();
    if (decides && !Rights::holds(db, session, kDecisionItem, Rights::Enabled))
        WriteGuards::refuse(QStringLiteral("وضعيت تاييد سفارش را فقط مديريت تعيين مي كند"));
    if (decides)
        requireDecisionValue(w.value(u"VaziateTaeed"));
    if (w.op == GuardedWrite::Insert) {
        const QVariant status = w.value(u"Res2f");
        if (!status.isNull() && status.isValid() && Decimal::fromVariantOrZero(status) != Decimal::fromWhole(Temporary))
            WriteGuards::refuse(QStringLiteral("سفارش جديد فقط در وضعيت «موقت» ثبت مي شود"));
        StoredOrder after;
        after.key = Key::fromVariantOrZero(w.key);
        after.kind = int(w.value(u"NoeSefaresh").toLongLong());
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
    if (w.changes(u"TaeedShavad") && stored.decision
        && int(w.value(u"TaeedShavad").toLongLong()) != int(stored.flagged))
        WriteGuards::refuse(QStringLiteral("مديريت در باره اين سفارش تصميم گرفته است و نياز به تاييد آن تغيير نمي كند"));
    if (w.changes(u"MarjaSefareshID"))
        stored.master = keyOf(w.value(u"MarjaSefareshID"));
    if (w.changes(u"MarahelSefareshID"))
        stored.stage = keyOf(w.value(u"MarahelSefareshID"));
    guardMaster(db, w, stored);
}

// The figures of a send-and-receive line: quantities sent and received above
// 0, loss and conversion factors 0 or more; they need not agree.
void guardSendReceiveFigures(const GuardedWrite &w)
{
    const bool insert = w.op == GuardedWrite::Insert;
    for (const auto column : {u"Tedad", u"Tedad1"})
        if (insert || w.changes(column))
            if (Decimal::fromVariantOrZero(w.value(column)) <= Decimal())
                WriteGuards::refuse(QStringLiteral("مقدار كالاي ارسالي و دريافتي بايد بيشتر از صفر باشد"));
    for (const auto column : {u"LossFactor", u"SndRcvFactor"})
        if (w.changes(column) && Decimal::fromVariantOrZero(w.value(column)) < Decimal())
            WriteGuards::refuse(QStringLiteral("ضريب ضايعات و ضريب تبديل نمي توانند منفي باشند"));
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
    if (!row && stored.kind == Master)
        WriteGuards::refuse(kMasterByRequest);
    if (stored.kind == SendReceive)
        guardSendReceiveFigures(w);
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
// An order names its stage with no foreign key in the schema: a stage that
// orders name is kept as the plans keep theirs.
const bool k1 = References::declareAcrossDatabases(kHeaderItem, QStringLiteral("MarahelSefareshID"), kStagesItem,
                                                   QStringLiteral("MarahelSefareshSN"));

} // namespace
