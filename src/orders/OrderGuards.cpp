// The write guards of orders: whatever a screen showed, a data view writes
// an order's header, lines and delivery plans only as the stored status and
// the table rights let the logged-in user; the status moves only through its
// procedure; an order or line that invoices, purchase permits or other
// orders name is not deleted; a line takes only a request row the order
// pickers would offer, and every line of a request row is judged by the
// over-order rule, both under a lock on that request row; the line names the
// goods and unit its row offers (what the picker and the goods list give).
// Every write of an order's header, lines and delivery plans holds the
// order's header first, so that a status move never commits beside a line
// write it did not see; a final order keeps a line. What a save of a
// header or a line checks on the screen is checked here again: the supplier
// active for the unit, the dates against today and the requests, a plain
// order's lines all from requests or all under a master and its stage, a
// quantity above 0, an operation type the line's list offers. The supplier
// and the operation type named are held until the write commits. A line
// that invoices took of keeps its goods and unit and is not lowered below
// what they took; an order whose lines invoices name keeps its supplier. Once its purchase permits are registered, an
// order keeps its supplier and its lines what the permits copied of them. An
// order saved without a number gets the unit's next one. A stage of a
// master's plan that orders name stays in the plan.
//
// Two writes pass whatever the order's status: management's decision on a
// flagged order (only VaziateTaeed, by a holder of "mnuTaeedeSefaresh" with
// the update right on orders), and the correction of a temporary plain
// order's date (only Date, by the update right of "mnuEditSefaresh"). The
// flag that asks for management's decision stays once a decision exists.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/GuardRights.h"
#include "db/JalaliCalendar.h"
#include "db/Numbering.h"
#include "db/References.h"
#include "db/RowLock.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "orders/Invoiced.h"
#include "orders/OrderRules.h"
#include "requests/RequestPick.h"
#include "suppliers/SupplierLists.h"

namespace {

using namespace db;
using namespace orders;

const QString kGone = QStringLiteral("اين سفارش ديگر وجود ندارد");
const QString kLineGone = QStringLiteral("اين رديف سفارش ديگر وجود ندارد");
const QString kNotFlagged = QStringLiteral("اين سفارش نياز به تاييد مديريت ندارد");
const QString kPermitsTaken =
    QStringLiteral("مجوزهاي خريد اين سفارش ثبت شده است و كالا و مقدار رديفهاي آن تغيير نمي كند");
const QString kFinal = QStringLiteral("اين سفارش موقت نيست و فقط مدير سيستم آن را تغيير مي دهد");
const QString kNoRight = QStringLiteral("شما مجاز به اين تغيير در سفارشات نيستيد");

using GuardRights::loggedIn;

void requireRight(Database &db, const Session &, const QString &item, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, item, w, kNoRight);
}

// The order as stored, which the session may change at its status; `lock`
// holds its header until the transaction ends.
StoredOrder requireEditable(Database &db, const Session &session, const QVariant &order, bool lock = false)
{
    const auto stored = storedOrder(db, order, lock);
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
// Each reads the order under its lock, so that a status move or a change of
// the flag of another workstation is waited for and seen.
bool passesAsException(Database &db, const Session &session, const GuardedWrite &w)
{
    if (changesOnly(w, u"VaziateTaeed") && Rights::holds(db, session, kDecisionItem, Rights::Enabled)
        && Rights::holds(db, session, kHeaderItem, Rights::Enabled | Rights::Update)) {
        const auto stored = storedOrder(db, w.key, true);
        if (!stored)
            WriteGuards::refuse(kGone);
        requireDecisionValue(w.value(u"VaziateTaeed"));
        if (!stored->flagged && !w.value(u"VaziateTaeed").isNull())
            WriteGuards::refuse(kNotFlagged);
        return true;
    }
    if (changesOnly(w, u"Date") && Rights::holds(db, session, kDateItem, Rights::Enabled | Rights::Update)) {
        const auto stored = storedOrder(db, w.key, true);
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
        WriteGuards::refuse(kMasterAndStage);
    if (!w.changes(u"MarjaSefareshID") && !w.changes(u"MarahelSefareshID"))
        return;
    if (after.kind == Plain && bool(after.master) != bool(after.stage))
        WriteGuards::refuse(kMasterAndStage);
    // A plain order's lines all order request rows, or it stands under a
    // master and its stage and none does.
    if (after.kind == Plain && w.op == GuardedWrite::Update) {
        if (const auto fromRequests = linesFromRequests(db, w.key); fromRequests && *fromRequests == bool(after.master))
            WriteGuards::refuse(kRemoveLinesFirst);
    }
    if (after.master) {
        // The master's header is held, as a change of its plan holds it.
        const auto master = storedOrder(db, QVariant::fromValue(*after.master), true);
        if (!master || master->kind != Master || master->unit != after.unit || *after.master == after.key)
            WriteGuards::refuse(QStringLiteral("سفارش مرجع بايد سفارش مرحله دار همين واحد باشد"));
        if (after.kind == SendReceive && master->status > Temporary && w.changes(u"MarjaSefareshID"))
            WriteGuards::refuse(QStringLiteral("سفارش مرحله دار انتخاب شده جاري نيست"));
    }
    if (after.stage
        && (!after.master
            || db.query(
                     QStringLiteral("SELECT 1 FROM tSefareshXMarahel WHERE SefareshID = ? AND MarahelSefareshID = ?"),
                     {QVariant::fromValue(*after.master), QVariant::fromValue(*after.stage)})
                   .isEmpty()))
        WriteGuards::refuse(QStringLiteral("مرحله سفارش بايد از مراحل سفارش مرجع باشد"));
}

// An order names a supplier that exists, held so until the write commits
// (a supplier deleted meanwhile waits for it, and then finds the order);
// plain and send-and-receive orders one active for the unit.
void guardSupplier(Database &db, const GuardedWrite &w, const StoredOrder &after)
{
    if (!after.supplier || (w.op == GuardedWrite::Update && !w.changes(u"PeymankarID")))
        return;
    if (!holdReferenced(db, QStringLiteral("tPeymankar"), QStringLiteral("PeymankarSN"),
                        QVariant::fromValue(*after.supplier)))
        WriteGuards::refuse(QStringLiteral("تامين كننده سفارش ديگر وجود ندارد"));
    if (after.kind == Master)
        return;
    const suppliers::Condition active = suppliers::activeInUnit(QStringLiteral("p.PeymankarSN"), after.unit);
    if (db.query(QStringLiteral("SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = ? AND ") + active.sql,
                 QVariantList{QVariant::fromValue(*after.supplier)} + active.params)
            .isEmpty())
        WriteGuards::refuse(QStringLiteral("تامين كننده سفارش براي اين واحد فعال نيست"));
}

// A master or send-and-receive order is not dated after today; no order is
// dated before the requests its lines order.
void guardDate(Database &db, const GuardedWrite &w, const StoredOrder &after)
{
    if (w.op == GuardedWrite::Update && !w.changes(u"Date"))
        return;
    if (after.kind != Plain && after.date > db::serverToday(db))
        WriteGuards::refuse(kLaterThanToday);
    if (w.op == GuardedWrite::Update && after.kind != SendReceive && after.date < earliestRequest(db, w.key))
        WriteGuards::refuse(kBeforeRequest);
}

// An order whose lines invoices took, or whose purchase permits copied it,
// keeps its supplier: the invoices pay that supplier for what was ordered
// from it. Read under the order's lock, which an invoice taking a line holds
// too. Empty when the supplier may change.
QString supplierKept(Database &db, const QVariant &order)
{
    if (!db.query(QStringLiteral("SELECT 1 FROM tFactorHa fh INNER JOIN tSefareshHa l"
                                 " ON l.SefareshHaSN = fh.SefareshHaID WHERE l.SefareshID = ? LIMIT 1"),
                  {order})
             .isEmpty())
        return QStringLiteral("براي رديفهاي اين سفارش فاكتور ثبت شده است و تامين كننده آن تغيير نمي كند");
    if (permitsRegistered(db, order))
        return QStringLiteral("مجوزهاي خريد اين سفارش ثبت شده است و تامين كننده آن تغيير نمي كند");
    return {};
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    if (passesAsException(db, session, w))
        return;
    requireRight(db, session, kHeaderItem, w);
    const bool decides =
        w.op != GuardedWrite::Delete && w.changes(u"VaziateTaeed") && !w.value(u"VaziateTaeed").isNull();
    if (decides && !Rights::holds(db, session, kDecisionItem, Rights::Enabled))
        WriteGuards::refuseRight(QStringLiteral("وضعيت تاييد سفارش را فقط مديريت تعيين مي كند"));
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
        after.supplier = keyOf(w.value(u"PeymankarID"));
        after.date = w.value(u"Date").toString().trimmed();
        after.master = keyOf(w.value(u"MarjaSefareshID"));
        after.stage = keyOf(w.value(u"MarahelSefareshID"));
        after.flagged = w.value(u"TaeedShavad").toLongLong() == 1;
        if (decides && !after.flagged)
            WriteGuards::refuse(kNotFlagged);
        guardSupplier(db, w, after);
        guardDate(db, w, after);
        guardMaster(db, w, after);
        return;
    }
    StoredOrder stored = requireEditable(db, session, w.key, true);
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
        WriteGuards::refuse(
            QStringLiteral("مديريت در باره اين سفارش تصميم گرفته است و نياز به تاييد آن تغيير نمي كند"));
    if (w.changes(u"MarjaSefareshID"))
        stored.master = keyOf(w.value(u"MarjaSefareshID"));
    if (w.changes(u"MarahelSefareshID"))
        stored.stage = keyOf(w.value(u"MarahelSefareshID"));
    if (w.changes(u"PeymankarID") && keyOf(w.value(u"PeymankarID")) != stored.supplier) {
        if (const QString why = supplierKept(db, w.key); !why.isEmpty())
            WriteGuards::refuse(why);
        stored.supplier = keyOf(w.value(u"PeymankarID"));
    }
    if (w.changes(u"Date"))
        stored.date = w.value(u"Date").toString().trimmed();
    if (w.changes(u"TaeedShavad"))
        stored.flagged = w.value(u"TaeedShavad").toLongLong() == 1;
    if (decides && !stored.flagged)
        WriteGuards::refuse(kNotFlagged);
    guardSupplier(db, w, stored);
    guardDate(db, w, stored);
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

// What the purchase permits copy of a line: once they are registered, a
// line of the order is neither added nor changed in these.
bool changesPermitted(const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert)
        return true;
    for (const auto column : {u"KalaID", u"VahedeSanjeshID", u"Tedad", u"KalaID1", u"VahedeSanjeshID1", u"Tedad1"})
        if (w.changes(column))
            return true;
    return false;
}

// Where a line of `order` stands: a master's lines order request rows; a
// plain order's lines order request rows unless the order stands under a
// master, and then none does; a send-and-receive line orders none.
void guardRequestRow(const StoredOrder &order, bool hasRow)
{
    if (hasRow && order.kind == SendReceive)
        WriteGuards::refuse(QStringLiteral("رديف سفارش ارسال و دريافت به درخواست متصل نمي شود"));
    if (hasRow && order.kind == Plain && order.master)
        WriteGuards::refuse(QStringLiteral("رديف سفارش طبق سفارش مرحله دار به درخواست متصل نمي شود"));
    if (!hasRow && order.kind == Master)
        WriteGuards::refuse(kMasterByRequest);
    if (!hasRow && order.kind == Plain && !order.master)
        WriteGuards::refuse(kPlainByRequest);
}

// A line that invoices took of is not lowered below what they took (its
// goods and unit are kept by the invoices' consumption of it,
// invoices/InvoiceConsumptions.cpp).
void guardInvoiced(Database &db, const GuardedWrite &w, const StoredOrder &order)
{
    const Decimal taken = invoiced(db, w.key);
    if (!(taken > Decimal()))
        return;
    const QStringView quantity = order.kind == SendReceive ? u"Tedad1" : u"Tedad";
    if (w.changes(quantity) && Decimal::fromVariantOrZero(w.value(quantity)) < taken)
        WriteGuards::refuse(QStringLiteral("مقدار اين رديف سفارش از آنچه فاكتورها از آن گرفته اند (%1) كمتر نمي شود")
                                .arg(taken.toString()));
}

void guardLines(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    requireRight(db, session, kLinesItem, w);
    QVariant order = w.value(u"SefareshID");
    if (w.op != GuardedWrite::Insert) {
        if (w.changes(u"SefareshID"))
            WriteGuards::refuse(QStringLiteral("رديف به سفارش ديگري منتقل نمي شود"));
        order = db.scalar(QStringLiteral("SELECT SefareshID FROM tSefareshHa WHERE SefareshHaSN = ?"), {w.key});
        if (order.isNull() || !order.isValid())
            WriteGuards::refuse(kLineGone);
    }
    // The write layer holds the order's header first (its status move waits
    // for this write, and this write reads the status it committed); then
    // the line itself.
    const StoredOrder stored = requireEditable(db, session, order);
    RecordSet line;
    if (w.op != GuardedWrite::Insert) {
        line =
            db.query(QStringLiteral("SELECT SefareshID, DarkhastHaID, KalaID, VahedeSanjeshID, Tedad, KalaID1,"
                                    " VahedeSanjeshID1, Tedad1, NoeAmaliatID FROM tSefareshHa WHERE SefareshHaSN = ?")
                         + forUpdate(db),
                     {w.key});
        if (line.isEmpty())
            WriteGuards::refuse(kLineGone);
    }
    // What the line holds after the write.
    const auto after = [&](QStringView column) {
        return w.op == GuardedWrite::Insert || w.changes(column) ? w.value(column) : line.value(0, column);
    };
    if (w.op == GuardedWrite::Delete) {
        if (const QString why = deleteRefusal(db, order, w.key); !why.isEmpty())
            WriteGuards::refuse(why);
        // An order that is not temporary keeps a line.
        if (stored.status > Temporary
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshID = ?"), {order}).toInt() <= 1)
            WriteGuards::refuse(QStringLiteral("اين سفارش موقت نيست و بايد رديف داشته باشد"));
        return;
    }
    // An operation type the line's list offers, held until the write commits.
    if (const auto operation = keyOf(after(u"NoeAmaliatID"));
        operation && (w.op == GuardedWrite::Insert || w.changes(u"NoeAmaliatID"))) {
        if (!holdReferenced(db, QStringLiteral("tNoeAmaliat"), QStringLiteral("NoeAmaliatSN"),
                            QVariant::fromValue(*operation))
            || db.query(QStringLiteral("SELECT 1 FROM tNoeAmaliat WHERE NoeAmaliatSN = ? AND Res2f = 1"),
                        {QVariant::fromValue(*operation)})
                   .isEmpty())
            WriteGuards::refuse(QStringLiteral("اين نوع عمليات براي رديف سفارش قابل انتخاب نيست"));
    }
    const auto row = keyOf(after(u"DarkhastHaID"));
    guardRequestRow(stored, bool(row));
    if (changesPermitted(w) && permitsRegistered(db, order))
        WriteGuards::refuse(kPermitsTaken);
    if (w.op == GuardedWrite::Update)
        guardInvoiced(db, w, stored);
    if (stored.kind == SendReceive) {
        guardSendReceiveFigures(w);
        return;
    }
    const Decimal quantity = Decimal::fromVariantOrZero(after(u"Tedad"));
    const Decimal storedQuantity = line.isEmpty() ? Decimal() : line.decimal(0, u"Tedad");
    if ((w.op == GuardedWrite::Insert || w.changes(u"Tedad")) && !(quantity > Decimal()))
        WriteGuards::refuse(kNoQuantity);
    if (stored.date > db::serverToday(db))
        WriteGuards::refuse(kLaterThanToday);
    const bool takesRow = w.op == GuardedWrite::Insert || w.changes(u"DarkhastHaID");
    if (!row)
        return;
    // The row as the pickers offer it, read under the lock the over-order
    // rule then judges by; a row no longer offered keeps what it has on
    // order, no more.
    if ((takesRow || quantity > storedQuantity) && !requests::orderable(db, *row, stored.unit, true))
        WriteGuards::refuse(kNotOrderable);
    if (takesRow && stored.date < requestDate(db, *row))
        WriteGuards::refuse(kBeforeRequest);
    // The goods and unit the row offers, whenever the line takes the row or
    // changes them.
    if (takesRow || w.changes(u"KalaID") || w.changes(u"VahedeSanjeshID")) {
        if (const QString why =
                rowGoodsRefusal(db, *row, stored.kind, keyOf(after(u"KalaID")), keyOf(after(u"VahedeSanjeshID")));
            !why.isEmpty())
            WriteGuards::refuse(why);
    }
    if (!takesRow && !w.changes(u"Tedad"))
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
        line = db.scalar(QStringLiteral("SELECT SefareshHaID FROM tZamanBandieErsal WHERE ZamanBandieErsalSN = ?"),
                         {w.key});
    }
    const QVariant order =
        db.scalar(QStringLiteral("SELECT SefareshID FROM tSefareshHa WHERE SefareshHaSN = ?"), {line});
    requireEditable(db, session, order);
}

// A plan row belongs to a master order, whose header the write layer holds
// while it is written. A stage stays in the plan while orders under the
// master name it (another row of the same stage keeps it planned).
void guardStagePlan(Database &db, const GuardedWrite &w)
{
    requireRight(db, loggedIn(db), kStagePlanItem, w);
    if (w.op == GuardedWrite::Insert) {
        const auto master = storedOrder(db, w.value(u"SefareshID"));
        if (!master || master->kind != Master)
            WriteGuards::refuse(QStringLiteral("مراحل سفارش فقط براي سفارش مرحله دار ثبت مي شود"));
        return;
    }
    if (w.changes(u"SefareshID"))
        WriteGuards::refuse(QStringLiteral("مرحله به سفارش ديگري منتقل نمي شود"));
    if (w.op == GuardedWrite::Update && !w.changes(u"MarahelSefareshID"))
        return;
    const RecordSet rs = db.query(
        QStringLiteral("SELECT SefareshID, MarahelSefareshID FROM tSefareshXMarahel WHERE SefareshXMarahelSN = ?"),
        {w.key});
    if (rs.isEmpty())
        WriteGuards::refuse(QStringLiteral("اين مرحله ديگر وجود ندارد"));
    const QVariant master = rs.value(0, u"SefareshID"), stage = rs.value(0, u"MarahelSefareshID");
    if (stage.isNull())
        return;
    const bool named =
        !db.query(QStringLiteral("SELECT 1 FROM tSefaresh WHERE MarjaSefareshID = ? AND MarahelSefareshID = ?"
                                 " LIMIT 1"),
                  {master, stage})
             .isEmpty();
    const bool plannedAgain =
        !db.query(QStringLiteral("SELECT 1 FROM tSefareshXMarahel WHERE SefareshID = ?"
                                 " AND MarahelSefareshID = ? AND SefareshXMarahelSN <> ? LIMIT 1"),
                  {master, stage, w.key})
             .isEmpty();
    if (named && !plannedAgain)
        WriteGuards::refuse(QStringLiteral("سفارشهايي طبق اين مرحله ثبت شده است و مرحله از برنامه حذف نمي شود"));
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
    db.exec(QStringLiteral("UPDATE tSefaresh SET SefareshNO = ? WHERE SefareshSN = ?"),
            {QString::number(*number), w.key});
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
