/*
 * Random write steps on orders and the records around them: purchase requests, order lines,
 * deliveries, stages, invoices, send-and-receive documents and contractor stock. A step typically
 * sets the acting user, picks rows already in the database, and then inserts, updates, deletes or
 * calls a procedure; when nothing suits, it skips with a reason. The steps share no state in
 * memory: what one writes is what later ones find, so approved requests feed order lines and final
 * orders feed invoice lines. all() and openRowDeletes() hand the steps out with their weights.
 * pastTheDemoKeys() raises the key counters to the highest stored keys, because the queries here
 * sort by descending key to put the newest rows first.
 */
#include "support/writes/OrderWrites.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "orders/GroupInsert.h"
#include "orders/OrderRules.h"
#include "requests/RequestPick.h"
#include "suppliers/SupplierLists.h"
#include "support/writes/SupplierWrites.h"

namespace testsupport::orderwrites {

namespace {

using Target = rowkit::RowWriter::Target;

// The fraction that keys written at this site carry. An insert puts this bare fraction in the key
// column, and the full key of the new row comes back in the result, which is why later writes use
// the result's key and not this value. It has to stay above the targets: objects at namespace
// scope are initialised in the order they are defined, and the targets are built from it.
const Key kFraction = Key::parse(u"0.101").value();
// The unit whose orders, invoices and documents the steps work on. Most pickers filter KelvandarID
// by it, so a row moved to unit 2.101 by one of the header edits drops out of their reach for the
// rest of the run.
const Key kUnit = Key::parse(u"1.101").value();
// The drafter, confirmer and approver carry a request through its statuses in approvedRequest; the
// buyers write orders, invoices and documents. The super user and the user without rights are
// mixed into those same steps, so that one write is tried with different rights.
constexpr int kSuper = 55, kDrafter = 101, kConfirmer = 102, kApprover = 103, kBuyer = 104, kNoRights = 107,
              kBuyerTwo = 109;

// A target names the table, its key column and, in the third field, an insert procedure where
// there is one. The key column is also read by deleteOpenRow to find the key in a picked row, so
// it must match the column name its queries select.
const Target kOrders{QStringLiteral("tSefaresh"), QStringLiteral("SefareshSN"), {}, {}, {}, kFraction};
const Target kLines{QStringLiteral("tSefareshHa"), QStringLiteral("SefareshHaSN"), {}, {}, {}, kFraction};
const Target kPlans{QStringLiteral("tZamanBandieErsal"), QStringLiteral("ZamanBandieErsalSN"), {}, {}, {}, kFraction};
const Target kStagePlans{
    QStringLiteral("tSefareshXMarahel"), QStringLiteral("SefareshXMarahelSN"), {}, {}, {}, kFraction};
const Target kStages{QStringLiteral("tMarahelSefaresh"), QStringLiteral("MarahelSefareshSN"), {}, {}, {}, kFraction};
// Requests and their rows name an insert procedure; the other targets here leave that field empty.
const Target kRequests{
    QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), QStringLiteral("tDarkhast_Insert"), {}, {}, kFraction};
const Target kRequestRows{QStringLiteral("tDarkhastHa"),
                          QStringLiteral("DarkhastHaSN"),
                          QStringLiteral("tDarkhastHa_Insert"),
                          {},
                          {},
                          kFraction};
const Target kInvoices{QStringLiteral("tFactor"), QStringLiteral("FactorSN"), {}, {}, {}, kFraction};
const Target kInvoiceLines{QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"), {}, {}, {}, kFraction};
const Target kDocuments{QStringLiteral("tErsalDaryaft"), QStringLiteral("ErsalDaryaftSN"), {}, {}, {}, kFraction};
const Target kDocumentLines{
    QStringLiteral("tErsalDaryaftHa"), QStringLiteral("ErsalDaryaftHaSN"), {}, {}, {}, kFraction};
const Target kNotices{
    QStringLiteral("tElameErsalDaryaft"), QStringLiteral("ElameErsalDaryaftSN"), {}, {}, {}, kFraction};
const Target kStock{QStringLiteral("tMojoodiePeymankar"), QStringLiteral("MojoodiePeymankarSN"), {}, {}, {}, kFraction};
const Target kStockRows{
    QStringLiteral("tMojoodiePeymankarHa"), QStringLiteral("MojoodiePeymankarHaSN"), {}, {}, {}, kFraction};

using db::dv;
using db::kv;
// A null that still has a type: isNull() and isValid() are both true, while a default QVariant is
// not valid either. Columns that are to be written as null get this value, so the binding knows it
// as a null string.
QVariant nullKey()
{
    return QVariant(QMetaType::fromType<QString>());
}
// Brings the two forms of "nothing", an invalid variant and a typed null, down to the single form
// of nullKey(). Other values pass through unchanged. Used where goods and units come from a picked
// row or a scalar query and may be missing.
QVariant optional(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? nullKey() : v;
}

// The day is taken through the step's own connection, so the dates written follow the database's
// day and the steps agree on what today is.
QString today(WriteStep &s)
{
    return db::serverToday(s.db());
}

// Goes by way of the day number, so month and year ends need no care here, and negative days count
// backwards. With the 31 days of the first Jalali month, 14030131 plus 1 gives 14030201. Text that
// does not parse as a date comes back as it was.
QString daysFrom(const QString &date, int days)
{
    const auto d = jalali::parse8(date);
    return d ? jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*d) + days)) : date;
}

// A date a user types: mostly today, some days back, now and then tomorrow.
QString someDate(WriteStep &s)
{
    // Seven draws in ten give today. Case 0 goes back 0 to 39 days, so it can give today too; case
    // 2 goes back 1 to 5 days; case 1 gives the one day in the future.
    switch (s.below(10)) {
    case 0: return daysFrom(today(s), -s.below(40));
    case 1: return daysFrom(today(s), 1);
    case 2: return daysFrom(today(s), -1 - s.below(5));
    default: return today(s);
    }
}

// The acting user's number with an underscore, "104_" for the buyer. It reads the user at the time
// of the call, so the step must choose its user before it builds the values.
QString stamp(WriteStep &s)
{
    return QStringLiteral("%1_").arg(s.user());
}

// A procurement sub-unit: none (both), one of the two, or now and then a
// code of neither.
QVariant subUnit(WriteStep &s)
{
    // The paired labels set the odds: two draws in seven give null, two give each of the real
    // codes, and one gives a code that belongs to neither sub-unit.
    switch (s.below(7)) {
    case 0:
    case 1: return nullKey();
    case 2:
    case 3: return QStringLiteral("ZURURAZUDURIROZA");
    case 4:
    case 5: return QStringLiteral("REVOVOZIVIROZ");
    default: return QStringLiteral("PLASTIC");
    }
}

// A buyer of the Tehran unit mostly; the second buyer at one of his own
// locations, the super user, and a user without rights now and then.
int actAsBuyer(WriteStep &s)
{
    // Nine draws in twelve give the first buyer; the super user, the user without rights and the
    // second buyer get one each. Steps call this before anything that depends on the user, such as
    // stamp(), s.user() or a query with a flag for the super user.
    switch (s.below(12)) {
    case 0: s.actAs(kSuper); break;
    case 1: s.actAs(kNoRights); break;
    case 2: {
        s.actAs(kBuyerTwo);
        const bool saveh = s.chance(50);
        // The location number and its unit belong together, 2 with 3.111 and 23 with 2.111, so
        // both are chosen by the one draw. The session is set after actAs() so that it is the one
        // in force; orderAtAnotherSite passes the same pairs to actAs() directly.
        s.db().setSession(db::Session{kBuyerTwo, saveh ? 2 : 23, Key::parse(saveh ? u"3.111" : u"2.111").value()});
        break;
    }
    default: s.actAs(kBuyer);
    }
    return s.user();
}

// A quantity as typed: whole mostly, with a fraction now and then.
Decimal someQuantity(WriteStep &s)
{
    // The whole part runs from 1 to 300, so the result is positive. Steps that want zero, negative
    // or very large quantities use amountNear() or edgeAmount() instead.
    const Decimal whole = Decimal(1 + s.below(300));
    return s.chance(20) ? whole + Decimal::fromUnits(5000) : whole;
}

// Active goods, each with its unit and group, so that a caller can write goods and unit that
// belong together. goodsActivity switches goods off during a run, so the list changes and callers
// handle an empty result.
std::optional<PickedRow> anyGoods(WriteStep &s)
{
    return s.pick(QStringLiteral("SELECT KalaSN, VahedeSanjeshID, GorooheKalaID FROM vw_aKala WHERE IsActive = 1"
                                 " ORDER BY KalaSN"));
}

// Any unit of measure, whether or not it fits the goods it is written beside; null if there is
// none.
QVariant anyUnit(WriteStep &s)
{
    const auto u = s.pick(QStringLiteral("SELECT VahedeSanjeshSN FROM vw_aVahedeSanjesh ORDER BY VahedeSanjeshSN"));
    return u ? u->value(u"VahedeSanjeshSN") : nullKey();
}

// The condition brings its own SQL and its own parameters. They are the only placeholders in this
// statement, so the list is passed as it is; a further placeholder would need its value put before
// or after them to match its place in the text.
QVariant activeSupplier(WriteStep &s)
{
    const suppliers::Condition active = suppliers::activeInUnit(QStringLiteral("p.PeymankarSN"), kUnit);
    const auto p = s.pick(QStringLiteral("SELECT p.PeymankarSN FROM tPeymankar p WHERE ") + active.sql
                              + QStringLiteral(" ORDER BY p.PeymankarSN"),
                          active.params);
    return p ? p->value(u"PeymankarSN") : nullKey();
}

// No condition on activity or unit, so inactive suppliers and those of other units come up as
// well. Newest first, which brings in suppliers added during the run.
QVariant anySupplier(WriteStep &s)
{
    const auto p = s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN DESC"));
    return p ? p->value(u"PeymankarSN") : nullKey();
}

// What invoices took of an order line, summed here in exact decimals, and
// the largest invoice line of it.
std::pair<Decimal, Decimal> invoicedOf(WriteStep &s, const QVariant &line)
{
    // Invoices whose Res4f is '6' do not count; COALESCE keeps those with a null there, which a
    // plain comparison would drop. Lines of 4, 10 and 6 give 20 and 10; without lines both results
    // stay zero. The same exclusion stands in kLeftToInvoice, so the two must change together.
    const db::RecordSet rs = s.db().query(QStringLiteral("SELECT fh.Tedad FROM tFactorHa fh INNER JOIN tFactor f"
                                                         " ON f.FactorSN = fh.FactorID WHERE fh.SefareshHaID = ?"
                                                         " AND COALESCE(f.Res4f, '') <> '6'"),
                                          {line});
    Decimal sum, largest;
    for (int r = 0; r < rs.rowCount(); ++r) {
        sum += rs.decimal(r, u"Tedad");
        largest = qMax(largest, rs.decimal(r, u"Tedad"));
    }
    return {sum, largest};
}

// --- The request side ----------------------------------------------------------

void moveRequest(WriteStep &s, int user, const QVariant &request, int to, int from)
{
    // The new status comes before the old one in the parameters, and both are plain ints: a call
    // ending in 1, 5 moves a request from 5 to 1. The user is set on the step and also passed to
    // the procedure, so the session and the parameter name the same person.
    s.actAs(user);
    s.call(QStringLiteral("request %1 -> %2").arg(from).arg(to), QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
           {{QStringLiteral("DarkhastSN"), request},
            {QStringLiteral("UserID"), user},
            {QStringLiteral("Date"), today(s)},
            {QStringLiteral("Vaziat"), to},
            {QStringLiteral("OldVaziat"), from}});
}

void closeRow(WriteStep &s)
{
    // Now and then the buyer tries what is otherwise the approver's act.
    s.actAs(s.chance(85) ? kApprover : kBuyer);
    // Open rows of approved purchase requests: status 4, type 1, and not yet closed. A null in
    // TavaghofeSefaresh counts as open, hence the COALESCE.
    const auto row = s.pick(QStringLiteral("SELECT h.DarkhastHaSN FROM tDarkhastHa h INNER JOIN tDarkhast d"
                                           " ON d.DarkhastSN = h.DarkhastID WHERE d.Vaziat = 4 AND d.DarkhastType = 1"
                                           " AND COALESCE(h.TavaghofeSefaresh, 0) <> 1 ORDER BY h.DarkhastHaSN DESC"));
    if (!row)
        return s.skip(QStringLiteral("no open approved row"));
    s.call(QStringLiteral("close request row"), QStringLiteral("_sp_Close_DarkhastHa"),
           {{QStringLiteral("DarkhastHaSN"), row->value(u"DarkhastHaSN")}, {QStringLiteral("Close"), 1}});
}

// --- Orders --------------------------------------------------------------------

std::optional<PickedRow> someOrder(WriteStep &s, const QString &where = {})
{
    // The extra condition is pasted into the SQL text, and the unit is the only parameter, so it
    // must be fixed text without placeholders. The table has no alias, which lets a subquery in
    // the condition refer to the outer row as tSefaresh. The columns are those the callers read
    // afterwards; a caller that needs another one has to add it here.
    return s.pick(QStringLiteral("SELECT SefareshSN, NoeSefaresh, Res2f, Date, MarjaSefareshID, MarahelSefareshID,"
                                 " TaeedShavad, VaziateTaeed, PeymankarID FROM tSefaresh WHERE KelvandarID = ?%1"
                                 " ORDER BY SefareshSN DESC")
                      .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
                  {kv(kUnit)});
}

// A master of the unit and one stage of its plan; now and then a stage of
// no plan, or an order that is no master.
std::pair<QVariant, QVariant> masterAndStage(WriteStep &s, bool currentOnly)
{
    // Ninety-two times in a hundred the pick is limited to masters, NoeSefaresh 1. With
    // currentOnly it is mostly narrowed further to temporary ones, Res2f 1; the callers ask for
    // that when the order is a send-and-receive one.
    const auto master = s.chance(92)
        ? someOrder(s,
                    currentOnly && s.chance(90) ? QStringLiteral("NoeSefaresh = 1 AND Res2f = 1")
                                                : QStringLiteral("NoeSefaresh = 1"))
        : someOrder(s);
    if (!master)
        return {nullKey(), nullKey()};
    // Mostly a stage from the plan of the very order picked above, otherwise one from the whole
    // catalogue. The alias in the second query gives both results the same column name, so the
    // return below can read either. The stage is null when the order has no plan, though the
    // master is still given.
    const auto stage = s.chance(90)
        ? s.pick(QStringLiteral("SELECT MarahelSefareshID FROM tSefareshXMarahel WHERE SefareshID = ?"
                                " ORDER BY SefareshXMarahelSN"),
                 {master->value(u"SefareshSN")})
        : s.pick(QStringLiteral("SELECT MarahelSefareshSN AS MarahelSefareshID FROM tMarahelSefaresh"
                                " ORDER BY MarahelSefareshSN"));
    return {master->value(u"SefareshSN"), stage ? stage->value(u"MarahelSefareshID") : nullKey()};
}

void deleteOrder(WriteStep &s)
{
    // The order is taken whatever its status and whether or not it has lines, so the delete is
    // tried on orders in use as well as on fresh ones.
    actAsBuyer(s);
    const auto order = someOrder(s);
    if (!order)
        return s.skip(QStringLiteral("no order"));
    s.deleteRow(QStringLiteral("delete order"), kOrders, order->value(u"SefareshSN"));
}

// Every column of a header, as the order screens' header views write it
// (also those no screen writes after drafting); values at and past the
// edges of their domains now and then.
void editHeader(WriteStep &s)
{
    actAsBuyer(s);
    // Drawn before the order is picked, because a change of supplier, roll 2, looks for a
    // different kind of order than the other edits. Of the fourteen values, 0 and 1 edit the date,
    // and 12 and 13 fall to the default, a date at an edge.
    const int roll = s.below(14);
    // The supplier: now and then of an order whose lines invoices took, as a
    // buyer who reopened it to correct it.
    const auto order = roll == 2 && s.chance(50)
        ? someOrder(s,
                    QStringLiteral("EXISTS (SELECT 1 FROM tSefareshHa l INNER JOIN tFactorHa fh"
                                   " ON fh.SefareshHaID = l.SefareshHaSN WHERE l.SefareshID = tSefaresh.SefareshSN)"))
        : someOrder(s);
    if (!order)
        return s.skip(QStringLiteral("no order"));
    const QVariant key = order->value(u"SefareshSN");
    QVariantMap changed;
    QString what;
    switch (roll) {
    case 0:
    case 1:
        what = QStringLiteral("order date");
        // Either a date typed afresh or one close to the date the order has now.
        changed.insert(QStringLiteral("Date"), s.chance(70) ? someDate(s) : s.dayNear(order->text(u"Date")));
        break;
    case 2:
        what = QStringLiteral("supplier");
        // One time in five the supplier comes from the unfiltered list, so one who is not active
        // in the unit can be tried.
        changed.insert(QStringLiteral("PeymankarID"), s.chance(80) ? activeSupplier(s) : anySupplier(s));
        break;
    case 3: {
        what = QStringLiteral("master and stage");
        // One time in five both columns are cleared. Otherwise the pair is drawn as for a new
        // order, with temporary masters preferred when this order is a send-and-receive one.
        const auto [master, stage] = s.chance(80)
            ? masterAndStage(s, order->integer(u"NoeSefaresh") == orders::SendReceive)
            : std::pair{nullKey(), nullKey()};
        // A null is written without a draw, so clearing the reference happens in full. Values that
        // are not null are left out now and then, master and stage independently, so that a new
        // master may meet the old stage and the other way round.
        if (s.chance(85) || master.isNull())
            changed.insert(QStringLiteral("MarjaSefareshID"), master);
        if (s.chance(85) || stage.isNull())
            changed.insert(QStringLiteral("MarahelSefareshID"), stage);
        break;
    }
    case 4:
        what = QStringLiteral("management flag");
        // Mostly turns the flag over, with anything other than 1 becoming 1. The rest of the time
        // it writes 2 or -1, which are neither of the flag's two values.
        changed.insert(QStringLiteral("TaeedShavad"),
                       s.chance(90) ? (order->integer(u"TaeedShavad") == 1 ? 0 : 1) : s.oneOf(QList<int>{2, -1}));
        break;
    case 5:
        what = QStringLiteral("estimated price");
        // Near one million as a plausible price, or one time in five an amount at an edge.
        changed.insert(QStringLiteral("GheymateBaravordi"),
                       dv(s.chance(80) ? s.amountNear(Decimal(1000000)) : s.edgeAmount()));
        break;
    case 6:
        what = QStringLiteral("status typed in its frame");
        // The status is written straight into the column here, while orderStatus goes through the
        // procedure. A final order becomes temporary, and one with another status becomes final.
        changed.insert(QStringLiteral("Res2f"),
                       order->integer(u"Res2f") == orders::Final ? orders::Temporary : orders::Final);
        break;
    case 7:
        what = QStringLiteral("kind");
        // Draws 0 to 3. In the queries here 1 is a master and 2 a send-and-receive order, and 3 is
        // a kind that none of them tests for. The order's lines stay as they were written for the
        // old kind.
        changed.insert(QStringLiteral("NoeSefaresh"), s.below(4));
        break;
    case 8:
        what = QStringLiteral("unit");
        // Moves the order to another unit. someOrder filters by kUnit, so a moved order is not
        // picked by the steps that go through it.
        changed.insert(QStringLiteral("KelvandarID"), kv(Key::parse(u"2.101").value()));
        break;
    case 9:
        what = QStringLiteral("sub-unit");
        changed.insert(QStringLiteral("Res1f"), subUnit(s));
        break;
    case 10:
        what = QStringLiteral("number and buyer");
        // Half the time the number is emptied, otherwise it becomes T0 to T999. The numbers are
        // drawn without looking at those in use, so two orders may be given the same one.
        changed.insert(QStringLiteral("SefareshNO"),
                       s.chance(50) ? QString() : QStringLiteral("T%1").arg(s.below(1000)));
        changed.insert(QStringLiteral("MamooreKharidName"), QStringLiteral("خريدار %1").arg(s.below(10)));
        break;
    case 11:
        what = QStringLiteral("registration");
        changed.insert(QStringLiteral("Res5f"), s.chance(50) ? today(s) : s.edgeDay());
        break;
    default:
        what = QStringLiteral("order date at an edge");
        changed.insert(QStringLiteral("Date"), s.edgeDay());
        break;
    }
    // Only the columns in the map are written; the rest of the header keeps its values.
    s.updateRow(QStringLiteral("order %1").arg(what), kOrders, key, changed);
}

// The goods and unit a line names on a request row: what the picker and
// the line's lists give (the row's own goods, a goods of its group, or
// none on a row without coded goods), or now and then any goods or unit.
std::pair<QVariant, QVariant> goodsForRow(WriteStep &s, const PickedRow &row, int kind)
{
    // The row may come from the picker's list or straight from tDarkhastHa; either way it must
    // carry KalaID, GorooheKalaID and VahedeSanjeshID. The checks below run in order: first the
    // rare free choice, then the row's own goods, then no goods, then goods of the group.
    const QVariant goods = row.value(u"KalaID"), group = row.value(u"GorooheKalaID"),
                   unit = row.value(u"VahedeSanjeshID");
    const bool coded = !goods.isNull(), grouped = !group.isNull();
    // Ignores the request row altogether, so goods outside its group are tried. Half the time the
    // unit is drawn separately and need not fit the goods; with no active goods left, the goods
    // are null and the unit alone is drawn.
    if (s.chance(18)) {
        const auto any = anyGoods(s);
        return {any ? any->value(u"KalaSN") : nullKey(),
                s.chance(50) || !any ? anyUnit(s) : any->value(u"VahedeSanjeshID")};
    }
    // A row with coded goods keeps them on a master's line or when it has no group to choose from.
    // Otherwise it keeps them six times in ten, and the rest go on to another goods of the same
    // group.
    if (coded && (kind == orders::Master || !grouped || s.chance(60)))
        return {goods, unit};
    // A row that names no goods may pass that on to the line, which then has only the unit.
    if (!coded && s.chance(15))
        return {nullKey(), unit};
    const auto chosen = grouped
        ? s.pick(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM vw_aKala WHERE IsActive = 1 AND GorooheKalaID = ?"
                                " ORDER BY KalaSN"),
                 {group})
        : anyGoods(s);
    // A group whose goods are all inactive gives nothing to choose, so the row's own values are
    // used, and the goods may be null.
    if (!chosen)
        return {goods, unit};
    return {chosen->value(u"KalaSN"), chosen->value(u"VahedeSanjeshID")};
}

// A line of an order under a master, or of a send-and-receive order: no
// request row; goods from the goods list.
void callOffLine(WriteStep &s, const PickedRow &order)
{
    // The kind decides whether the line has one side or two. A plain order's line fills KalaID,
    // VahedeSanjeshID and Tedad; a send-and-receive line also fills the same columns ending in 1
    // for the goods that come back.
    const bool sendReceive = order.integer(u"NoeSefaresh") == orders::SendReceive;
    const auto sent = anyGoods(s);
    if (!sent)
        return s.skip(QStringLiteral("no goods"));
    // The columns both kinds share. The quantity is near zero one time in ten, so zero and its
    // neighbours are tried. No request row is set at this point, which is what tells these lines
    // from the ones lineFromRequestRow writes.
    QVariantMap values{{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                       {QStringLiteral("SefareshID"), order.value(u"SefareshSN")},
                       {QStringLiteral("KalaID"), sent->value(u"KalaSN")},
                       {QStringLiteral("VahedeSanjeshID"), sent->value(u"VahedeSanjeshID")},
                       {QStringLiteral("Tedad"), dv(s.chance(10) ? s.amountNear(Decimal(0)) : someQuantity(s))},
                       {QStringLiteral("Res3f"), stamp(s)},
                       {QStringLiteral("Res5f"), today(s)}};
    if (sendReceive) {
        // Half the time the goods received are the goods sent. When a separate draw finds none,
        // the sent goods stand in, so received is filled from here on.
        auto received = s.chance(50) ? sent : anyGoods(s);
        if (!received)
            received = sent;
        values.insert(QStringLiteral("KalaID1"), received->value(u"KalaSN"));
        values.insert(QStringLiteral("VahedeSanjeshID1"), received->value(u"VahedeSanjeshID"));
        values.insert(QStringLiteral("Tedad1"), dv(s.chance(10) ? Decimal() : someQuantity(s)));
        // The loss factor is mostly a small one that may be zero, and one time in ten -1. The
        // factor below it starts at one unit, so it is not written as zero here.
        values.insert(QStringLiteral("LossFactor"), dv(s.chance(10) ? Decimal(-1) : Decimal::fromUnits(s.below(500))));
        values.insert(QStringLiteral("SndRcvFactor"), dv(Decimal::fromUnits(1 + s.below(50000))));
    }
    // A request row no screen puts on these lines, now and then.
    if (s.chance(8)) {
        if (const auto row = s.pick(QStringLiteral("SELECT DarkhastHaSN FROM tDarkhastHa ORDER BY DarkhastHaSN DESC")))
            values.insert(QStringLiteral("DarkhastHaID"), row->value(u"DarkhastHaSN"));
    }
    s.insertRow(sendReceive ? QStringLiteral("send-and-receive line") : QStringLiteral("line under a master"), kLines,
                values);
}

// --- Invoices ------------------------------------------------------------------

// A line "h" of a final order "s" that is no master, with something left to
// invoice: the suppliers worth an invoice.
const QString kLeftToInvoice = QStringLiteral(
    "s.Res2f = 4 AND s.NoeSefaresh <> 1 AND s.PeymankarID IS NOT NULL"
    " AND ROUND(COALESCE(CASE WHEN s.NoeSefaresh = 2 THEN h.Tedad1 ELSE h.Tedad END, 0), 4)"
    " > ROUND((SELECT COALESCE(SUM(fh.Tedad), 0) FROM tFactorHa fh INNER JOIN tFactor f2 ON f2.FactorSN = fh.FactorID"
    " WHERE fh.SefareshHaID = h.SefareshHaSN AND COALESCE(f2.Res4f, '') <> '6'), 4)");

// The filled-in fragment speaks of an order s and its line h, so the subquery has to use those two
// aliases. It counts a line as open while invoices have taken less than was ordered: 10 ordered
// with 6 and 3 invoiced still qualifies, 10 with 10 does not. The last parameter, 1 one time in
// five, switches the supplier test off. The values follow the placeholders: unit, the two excluded
// types, then the flag.
std::optional<PickedRow> temporaryInvoice(WriteStep &s)
{
    // Purchase invoices: neither the store invoices' modes nor other families.
    // Mostly one whose supplier has final orders.
    return s.pick(
        QStringLiteral("SELECT f.FactorSN, f.SaderKonandehID, f.Date FROM tFactor f WHERE f.Res2f IS NULL"
                       " AND f.Res4f = '1' AND f.KelvandarID = ? AND f.NoeFactorID NOT IN (?, ?)"
                       " AND (? = 1 OR EXISTS (SELECT 1 FROM tSefaresh s INNER JOIN tSefareshHa h"
                       " ON h.SefareshID = s.SefareshSN WHERE s.PeymankarID = f.SaderKonandehID AND %1))"
                       " ORDER BY f.FactorSN DESC")
            .arg(kLeftToInvoice),
        {kv(kUnit), kv(Key::parse(u"1.842").value()), kv(Key::parse(u"2.842").value()), s.chance(20) ? 1 : 0});
}

void newInvoice(WriteStep &s)
{
    // The buyer stands twice in the list so that he comes up more often than the other two.
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kNoRights});
    // Invoice types not disabled for the unit, with the highest Sefaresh values first.
    const auto type = s.pick(QStringLiteral("SELECT x.NoeFactorID FROM tNoeFactorXKelvandar x WHERE x.KelvandarID = ?"
                                            " AND x.Disabled = 0 ORDER BY x.Sefaresh DESC, x.NoeFactorID"),
                             {kv(kUnit)});
    if (!type)
        return s.skip(QStringLiteral("no invoice type"));
    // Mostly a supplier with final orders to invoice.
    const auto withOrders = s.pick(QStringLiteral("SELECT s.PeymankarID FROM tSefaresh s INNER JOIN tSefareshHa h"
                                                  " ON h.SefareshID = s.SefareshSN WHERE s.KelvandarID = ? AND %1"
                                                  " ORDER BY s.SefareshSN DESC")
                                       .arg(kLeftToInvoice),
                                   {kv(kUnit)});
    // The query above gives one row for each open order line, so a supplier with many open lines
    // has more chances to be drawn. Without any such supplier, or 15 times in a hundred, an active
    // supplier is taken, who may have nothing to invoice.
    const QVariant supplier = withOrders && s.chance(85) ? withOrders->value(u"PeymankarID") : activeSupplier(s);
    // Res2f is left unset and Res4f is '1', which is what temporaryInvoice looks for. A later step
    // can therefore put lines on this invoice, unless its type is one of the two excluded there.
    s.insertRow(QStringLiteral("new purchase invoice"), kInvoices,
                {{QStringLiteral("FactorSN"), kv(kFraction)},
                 {QStringLiteral("KelvandarID"), kv(kUnit)},
                 {QStringLiteral("NoeFactorID"), type->value(u"NoeFactorID")},
                 {QStringLiteral("SaderKonandehID"), supplier},
                 {QStringLiteral("Date"), today(s)},
                 {QStringLiteral("Res3f"), today(s)},
                 {QStringLiteral("darsadehazineh"), 0},
                 {QStringLiteral("Res4f"), QStringLiteral("1")},
                 {QStringLiteral("Res5f"), stamp(s)},
                 {QStringLiteral("DateSabt"), today(s)}});
}

void invoiceLineQuantity(WriteStep &s)
{
    // The user is chosen first; the line is then taken from purchase invoices, Res2f null, that
    // rest on an order line. Temporary invoices sort to the front, but others stay in the list, so
    // a change to an invoice further on is tried too.
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kNoRights});
    const auto line = s.pick(QStringLiteral("SELECT fh.FactorHaSN, fh.SefareshHaID, fh.Tedad FROM tFactorHa fh"
                                            " INNER JOIN tFactor f ON f.FactorSN = fh.FactorID"
                                            " WHERE fh.SefareshHaID IS NOT NULL AND f.Res2f IS NULL"
                                            " ORDER BY CASE WHEN f.Res4f = '1' THEN 0 ELSE 1 END, fh.FactorHaSN DESC"));
    if (!line)
        return s.skip(QStringLiteral("no invoice line on an order line"));
    const QVariant orderLine = line->value(u"SefareshHaID");
    // On a send-and-receive order the quantity to invoice is the received one, Tedad1; on the
    // others it is Tedad. invoiceLineOnOrderLine and kLeftToInvoice make the same choice, and the
    // three have to agree.
    const Decimal ordered = Decimal::fromVariantOrZero(s.db().scalar(
        QStringLiteral("SELECT CASE WHEN s.NoeSefaresh = 2 THEN l.Tedad1 ELSE l.Tedad END FROM tSefareshHa l"
                       " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID WHERE l.SefareshHaSN = ?"),
        {orderLine}));
    // The line's own quantity is added back because invoicedOf() has counted it. With 100 ordered
    // and 80 invoiced, 30 of it on this line, the result is 100 - 80 + 30 = 50: the most this line
    // can hold without going over the order.
    const Decimal left = ordered - invoicedOf(s, orderLine).first + line->decimal(u"Tedad");
    if (s.chance(15))
        return (void)s.deleteRow(QStringLiteral("delete invoice line"), kInvoiceLines, line->value(u"FactorHaSN"));
    // The new quantity lands near the limit worked out above or near the present value, so amounts
    // just within and just over the order are both tried.
    s.updateRow(QStringLiteral("invoice line quantity"), kInvoiceLines, line->value(u"FactorHaSN"),
                {{QStringLiteral("Tedad"), dv(s.amountNear(s.chance(50) ? left : line->decimal(u"Tedad")))}});
}

// --- Plans, stages, management, date correction --------------------------------

void deliveryPlan(WriteStep &s)
{
    // Three ways follow. About a third of the runs change or delete an existing delivery; a
    // quarter of the others let the procedure write deliveries from the request row; the rest
    // enter one by hand. The order line is picked first for all three, so without one the step is
    // skipped even where a delivery could have been changed.
    actAsBuyer(s);
    const auto line = s.pick(QStringLiteral("SELECT l.SefareshHaSN, l.Tedad FROM tSefareshHa l INNER JOIN tSefaresh s"
                                            " ON s.SefareshSN = l.SefareshID WHERE s.NoeSefaresh <> 1"
                                            " ORDER BY l.SefareshHaSN DESC"));
    if (!line)
        return s.skip(QStringLiteral("no line"));
    if (s.chance(35)) {
        // The delivery comes from the whole table and need not belong to the line picked above;
        // nor does its order's status matter. If there is no delivery yet, control falls through
        // to the ways of adding one.
        if (const auto plan = s.pick(QStringLiteral("SELECT ZamanBandieErsalSN, fDate, tDate, Meghdar FROM"
                                                    " tZamanBandieErsal ORDER BY ZamanBandieErsalSN DESC"))) {
            const QVariant key = plan->value(u"ZamanBandieErsalSN");
            // One in four each for deleting, moving the from date, moving the to date and changing
            // the quantity. A date moves without regard to the other, so the two can end up in the
            // wrong order.
            switch (s.below(4)) {
            case 0: return (void)s.deleteRow(QStringLiteral("delete delivery"), kPlans, key);
            case 1:
                return (void)s.updateRow(QStringLiteral("delivery from date"), kPlans, key,
                                         {{QStringLiteral("fDate"), s.dayNear(plan->text(u"fDate"))}});
            case 2:
                return (void)s.updateRow(QStringLiteral("delivery to date"), kPlans, key,
                                         {{QStringLiteral("tDate"), s.dayNear(plan->text(u"tDate"))}});
            default:
                return (void)s.updateRow(QStringLiteral("delivery quantity"), kPlans, key,
                                         {{QStringLiteral("Meghdar"), dv(s.amountNear(plan->decimal(u"Meghdar")))}});
            }
        }
    }
    if (s.chance(25)) {
        // The deliveries are derived inside the procedure; the step gives it only the line and the
        // user.
        s.call(QStringLiteral("deliveries from the request row"),
               QStringLiteral("_sp_Darj_DarkhastHamlInSefareshErsal"),
               {{QStringLiteral("SefareshHaSN"), line->value(u"SefareshHaSN")}, {QStringLiteral("UserID"), s.user()}});
        return;
    }
    const auto warehouse = s.pick(QStringLiteral("SELECT AnbarSN FROM vw_aAnbar ORDER BY AnbarSN"));
    // From and to as typed: a span from today, now and then the wrong way
    // round or at an edge.
    const QString from = s.chance(85) ? today(s) : s.edgeDay();
    // The usual end is ten days after today, not after the from date. When the from date was drawn
    // at an edge, the span can therefore be very long or run backwards; one time in five the end
    // lies near the from date instead.
    const QString to = s.chance(80) ? daysFrom(today(s), 10) : s.dayNear(from);
    // The quantity is near what the line orders, without counting deliveries already planned for
    // it, so several runs on one line can add up to more than was ordered. The warehouse is null
    // when there is none to choose.
    s.insertRow(QStringLiteral("delivery"), kPlans,
                {{QStringLiteral("ZamanBandieErsalSN"), kv(kFraction)},
                 {QStringLiteral("SefareshHaID"), line->value(u"SefareshHaSN")},
                 {QStringLiteral("fDate"), from},
                 {QStringLiteral("tDate"), to},
                 {QStringLiteral("Meghdar"), dv(s.amountNear(line->decimal(u"Tedad")))},
                 {QStringLiteral("AnbarID"), warehouse ? warehouse->value(u"AnbarSN") : nullKey()}});
}

// A duration in days as typed: mostly a plausible one, now and then at or
// past the bounds of what a duration holds.
int typedDays(WriteStep &s)
{
    // The usual values are 0 to 59 days. The list holds neighbours, 0 with -1 and 36500 with
    // 36501, so that values on both sides of a bound come up. stageEnteredByMistake uses the same
    // four.
    return s.chance(85) ? s.below(60) : s.oneOf(QList<int>{0, -1, 36500, 36501, 10000});
}

// The stage catalogue (a new stage, its duration changed, a stage deleted,
// those that plans name too) and the stage plans of masters.
void stagePlan(WriteStep &s)
{
    actAsBuyer(s);
    // Twelve values share out the work: 0 and 1 add a stage to the catalogue, 2 deletes one, 3
    // changes a duration, 4 takes a stage out of a plan, 5 changes its place and duration, and 6
    // to 11 put a stage into a plan.
    const int roll = s.below(12);
    if (roll < 2) {
        // The code is a random number from 100 to 999, drawn without a look at those in use. The
        // duration is left null three times in ten; both branches of the choice are wrapped in
        // QVariant because they must have one type.
        s.insertRow(QStringLiteral("new stage"), kStages,
                    {{QStringLiteral("MarahelSefareshSN"), kv(kFraction)},
                     {QStringLiteral("MarahelSefareshCode"), QString::number(100 + s.below(900))},
                     {QStringLiteral("Sharh"), QStringLiteral("مرحله %1").arg(s.below(1000))},
                     {QStringLiteral("ModatStandard"),
                      s.chance(30) ? QVariant(QMetaType::fromType<int>()) : QVariant(typedDays(s))}});
        return;
    }
    if (roll < 4) {
        // Stages that orders or plans still name are in the list as well, so the delete is tried
        // on them too. deleteOpenRow picks only those that neither names.
        const auto stage = s.pick(QStringLiteral("SELECT MarahelSefareshSN FROM tMarahelSefaresh"
                                                 " ORDER BY MarahelSefareshSN DESC"));
        if (!stage)
            return s.skip(QStringLiteral("no stage"));
        if (roll == 2)
            return (void)s.deleteRow(QStringLiteral("delete stage"), kStages, stage->value(u"MarahelSefareshSN"));
        s.updateRow(QStringLiteral("stage duration"), kStages, stage->value(u"MarahelSefareshSN"),
                    {{QStringLiteral("ModatStandard"), typedDays(s)}});
        return;
    }
    if (roll < 6) {
        const auto plan =
            s.pick(QStringLiteral("SELECT SefareshXMarahelSN FROM tSefareshXMarahel ORDER BY SefareshXMarahelSN DESC"));
        if (!plan)
            return s.skip(QStringLiteral("no stage plan"));
        if (roll == 4)
            return (void)s.deleteRow(QStringLiteral("stage out of the plan"), kStagePlans,
                                     plan->value(u"SefareshXMarahelSN"));
        // The place is usually 1 to 9, otherwise -1 or 10000. The other stages of the same plan
        // are not moved to make room.
        s.updateRow(QStringLiteral("stage plan place and duration"), kStagePlans, plan->value(u"SefareshXMarahelSN"),
                    {{QStringLiteral("Tartib"), s.chance(85) ? 1 + s.below(9) : s.oneOf(QList<int>{-1, 10000})},
                     {QStringLiteral("Modat"), typedDays(s)}});
        return;
    }
    // Now and then an order of any kind, so a plan is also tried on one that is no master.
    const auto order = s.chance(85) ? someOrder(s, QStringLiteral("NoeSefaresh = 1")) : someOrder(s);
    const auto stage = s.pick(
        QStringLiteral("SELECT MarahelSefareshSN, ModatStandard FROM tMarahelSefaresh ORDER BY MarahelSefareshSN"));
    if (!order || !stage)
        return s.skip(QStringLiteral("no master or stage"));
    // The duration is asked from standardDuration() for the chosen stage, so a new plan row starts
    // from the catalogue's value and not from a random one. The place is drawn blind, and two
    // stages of a master may be given the same one.
    s.insertRow(QStringLiteral("stage into the plan"), kStagePlans,
                {{QStringLiteral("SefareshXMarahelSN"), kv(kFraction)},
                 {QStringLiteral("SefareshID"), order->value(u"SefareshSN")},
                 {QStringLiteral("MarahelSefareshID"), stage->value(u"MarahelSefareshSN")},
                 {QStringLiteral("Tartib"), 1 + s.below(9)},
                 {QStringLiteral("Modat"), orders::standardDuration(s.db(), stage->value(u"MarahelSefareshSN"))}});
}

void managementDecision(WriteStep &s)
{
    // The approver is listed twice, being the one the decision is expected from; the buyer, the
    // super user and the user without rights are drawn less often.
    s.actAsOneOf({kApprover, kApprover, kBuyer, kSuper, kNoRights});
    // Three times in four an order whose management flag is set; otherwise one whose flag may be
    // off and which asks for no decision.
    const auto order = s.chance(75) ? someOrder(s, QStringLiteral("TaeedShavad = 1")) : someOrder(s);
    if (!order)
        return s.skip(QStringLiteral("no order"));
    // Decisions 1 to 3 are the usual ones. A 0 is written as null, which takes the decision back,
    // while 4 is written as it stands, a value beyond the usual three.
    const int decision = s.chance(85) ? 1 + s.below(3) : s.oneOf(QList<int>{0, 4});
    s.updateRow(
        QStringLiteral("management decides %1").arg(decision), kOrders, order->value(u"SefareshSN"),
        {{QStringLiteral("VaziateTaeed"), decision == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(decision)}});
}

void dateCorrection(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kNoRights});
    // Mostly a temporary plain order; one time in five any order of the unit, so a final one or a
    // master can be tried too.
    const auto order = s.chance(80) ? someOrder(s, QStringLiteral("NoeSefaresh = 0 AND Res2f = 1")) : someOrder(s);
    if (!order)
        return s.skip(QStringLiteral("no order"));
    // Writes the date alone, drawn from someDate(). editHeader can change the same column but also
    // reaches for dates at the edges.
    s.updateRow(QStringLiteral("order date corrected"), kOrders, order->value(u"SefareshSN"),
                {{QStringLiteral("Date"), someDate(s)}});
}

void purchasePermits(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kNoRights});
    // Three times in ten the order is final and has no row in Anbar.aBarnameh, so the call finds
    // permits still to be made. The others are taken as they come, which tries the procedure on
    // temporary orders and a second time on orders that already have permits.
    const auto order = s.chance(30)
        ? someOrder(s,
                    QStringLiteral("Res2f = 4 AND NOT EXISTS (SELECT 1 FROM Anbar.aBarnameh b"
                                   " WHERE b.SefareshID = tSefaresh.SefareshSN)"))
        : someOrder(s);
    if (!order)
        return s.skip(QStringLiteral("no order"));
    s.call(QStringLiteral("purchase permits of kind %1").arg(order->integer(u"NoeSefaresh")),
           QStringLiteral("_sp_Darj_SefareshInMojavezKharid_BaranamehRizi"),
           {{QStringLiteral("SefareshSN"), order->value(u"SefareshSN")}, {QStringLiteral("UserID"), s.user()}});
}

// --- Contractor documents --------------------------------------------------------

// The newest send-and-receive documents of the unit first.
std::optional<PickedRow> someDocument(WriteStep &s)
{
    // Documents of every status are offered; the steps that use this do not first check whether
    // the document is still temporary.
    return s.pick(QStringLiteral("SELECT ErsalDaryaftSN, Res2f, Date FROM tErsalDaryaft WHERE KelvandarID = ?"
                                 " ORDER BY ErsalDaryaftSN DESC"),
                  {kv(kUnit)});
}

// A date as typed on the contractor screens: mostly near today, now and
// then at or past an edge of the calendar.
QString typedDate(WriteStep &s)
{
    // The edge comes up about one time in eight; it is an addition to someDate(), which already
    // gives past days and tomorrow.
    return s.chance(12) ? s.edgeDay() : someDate(s);
}

// A header written, changed or deleted as the send-and-receive screen's
// header view does: every column a user types or chooses, the status in
// its frame and the columns the database fills.
void sendReceiveDocument(WriteStep &s)
{
    actAsBuyer(s);
    // 0 to 3 write a new document, 4 to 8 change one and 9 deletes one. A new one needs nothing to
    // exist beforehand, so that branch runs before any document is picked.
    const int roll = s.below(10);
    if (roll < 4) {
        // Sender and receiver are drawn separately and may turn out to be the same supplier.
        // Status 1 is the usual start; one time in twenty the document is entered as 4 straight
        // away, without going through the status procedure.
        s.insertRow(QStringLiteral("new send-and-receive document"), kDocuments,
                    {{QStringLiteral("ErsalDaryaftSN"), kv(kFraction)},
                     {QStringLiteral("Date"), typedDate(s)},
                     {QStringLiteral("ErsalID"), s.chance(90) ? activeSupplier(s) : anySupplier(s)},
                     {QStringLiteral("DaryaftID"), activeSupplier(s)},
                     {QStringLiteral("ShomarehSanad"), QString::number(1000 + s.below(9000))},
                     {QStringLiteral("KelvandarID"), kv(kUnit)},
                     {QStringLiteral("Res1f"), s.chance(90) ? nullKey() : subUnit(s)},
                     {QStringLiteral("Res2f"), s.chance(95) ? 1 : 4},
                     {QStringLiteral("Res3f"), stamp(s)},
                     {QStringLiteral("DateSabt"), s.chance(95) ? today(s) : s.edgeDay()}});
        return;
    }
    const auto document = someDocument(s);
    if (!document)
        return s.skip(QStringLiteral("no send-and-receive document"));
    const QVariant key = document->value(u"ErsalDaryaftSN");
    // No test of the status comes first, so the delete is tried on final documents too.
    if (roll == 9)
        return (void)s.deleteRow(QStringLiteral("delete send-and-receive document"), kDocuments, key);
    QVariantMap changed;
    QString what;
    // A second, separate draw picks the column to change. The date has two of the eight values,
    // and the default moves the document to another unit, after which someDocument no longer finds
    // it.
    switch (s.below(8)) {
    case 0:
    case 1:
        what = QStringLiteral("date");
        changed.insert(QStringLiteral("Date"), s.dayNear(document->text(u"Date")));
        break;
    case 2:
        what = QStringLiteral("sender");
        changed.insert(QStringLiteral("ErsalID"), s.chance(80) ? activeSupplier(s) : anySupplier(s));
        break;
    case 3:
        what = QStringLiteral("receiver");
        changed.insert(QStringLiteral("DaryaftID"), s.chance(80) ? activeSupplier(s) : anySupplier(s));
        break;
    case 4:
        what = QStringLiteral("receipt number and description");
        // Two columns are changed in one update: the number, emptied one time in five, and the
        // description.
        changed.insert(QStringLiteral("ShomarehSanad"), s.chance(80) ? QString::number(s.below(99999)) : QString());
        changed.insert(QStringLiteral("Res5f"), QStringLiteral("شرح %1").arg(s.below(100)));
        break;
    case 5:
        // The super user's save of a final document stores 1.
        what = QStringLiteral("status typed in its frame");
        // The status is written straight into the column; sendReceiveStatus moves it through the
        // procedure. The list holds 1 twice to make it likelier than 4, 6 and 7.
        changed.insert(QStringLiteral("Res2f"), s.oneOf(QList<int>{1, 1, 4, 6, 7}));
        break;
    case 6:
        what = QStringLiteral("sub-unit");
        changed.insert(QStringLiteral("Res1f"), subUnit(s));
        break;
    default:
        what = QStringLiteral("unit");
        changed.insert(QStringLiteral("KelvandarID"), kv(Key::parse(u"2.101").value()));
        break;
    }
    s.updateRow(QStringLiteral("send-and-receive %1").arg(what), kDocuments, key, changed);
}

// A goods line or a notice of the newest documents, written, changed or
// deleted: what may run beside a status move of the same document.
void sendReceiveLine(WriteStep &s)
{
    actAsBuyer(s);
    const auto document = someDocument(s);
    if (!document)
        return s.skip(QStringLiteral("no send-and-receive document"));
    const QVariant key = document->value(u"ErsalDaryaftSN");
    // 0 to 3 add a goods line, 4 deletes one, 5 changes one, 6 and 7 enter a notice, and 8 and 9
    // change or delete a notice. From 4 on, the document must already have a line.
    const int roll = s.below(10);
    if (roll < 4) {
        // One time in ten inactive goods are let in. goodsActivity writes 1 for active and 2 or 3
        // for inactive, so sorting IsActive downwards puts the inactive ones first.
        const auto goods = s.chance(90)
            ? anyGoods(s)
            : s.pick(QStringLiteral("SELECT KalaSN FROM vw_aKala ORDER BY IsActive DESC, KalaSN"));
        QVariantMap values{{QStringLiteral("ErsalDaryaftHaSN"), kv(kFraction)},
                           {QStringLiteral("ErsalDaryaftID"), key},
                           {QStringLiteral("KalaID"), goods ? goods->value(u"KalaSN") : nullKey()},
                           {QStringLiteral("Meghdar"), dv(s.chance(85) ? someQuantity(s) : s.edgeAmount())},
                           {QStringLiteral("Res1f"), stamp(s)}};
        // Kholoos is left out of most new lines; the branch for changed lines may fill it in
        // later.
        if (s.chance(30))
            values.insert(QStringLiteral("Kholoos"), dv(s.amountNear(Decimal(250))));
        s.insertRow(QStringLiteral("send-and-receive line"), kDocumentLines, values);
        return;
    }
    const auto line =
        s.pick(QStringLiteral("SELECT ErsalDaryaftHaSN, Meghdar FROM tErsalDaryaftHa WHERE ErsalDaryaftID = ?"
                              " ORDER BY ErsalDaryaftHaSN DESC"),
               {key});
    if (!line)
        return s.skip(QStringLiteral("no send-and-receive line"));
    const QVariant lineKey = line->value(u"ErsalDaryaftHaSN");
    switch (roll) {
    case 4: s.deleteRow(QStringLiteral("delete send-and-receive line"), kDocumentLines, lineKey); return;
    case 5: {
        QVariantMap changed;
        // Either the quantity or Kholoos is changed, not both in one update; goods may be changed
        // along with either. The map therefore holds at least one column.
        if (s.chance(50))
            changed.insert(QStringLiteral("Meghdar"), dv(s.amountNear(line->decimal(u"Meghdar"))));
        else
            changed.insert(QStringLiteral("Kholoos"), dv(s.amountNear(Decimal(250))));
        if (s.chance(20)) {
            if (const auto goods = anyGoods(s))
                changed.insert(QStringLiteral("KalaID"), goods->value(u"KalaSN"));
        }
        s.updateRow(QStringLiteral("send-and-receive line changed"), kDocumentLines, lineKey, changed);
        return;
    }
    case 6:
    case 7:
        // The notice hangs on the line, not on the document. IsDaryaft is 0 or 1, with a rare 2
        // that is neither, and the quantity is near that of the line without counting notices
        // entered before.
        s.insertRow(QStringLiteral("notice"), kNotices,
                    {{QStringLiteral("ElameErsalDaryaftSN"), kv(kFraction)},
                     {QStringLiteral("ErsalDaryaftHaID"), lineKey},
                     {QStringLiteral("IsDaryaft"), s.chance(95) ? s.below(2) : 2},
                     {QStringLiteral("Date"), typedDate(s)},
                     {QStringLiteral("Meghdar"), dv(s.amountNear(line->decimal(u"Meghdar")))}});
        return;
    default: {
        // Only notices of the line just picked are looked at, so a step is skipped when that line
        // has none even if other lines do.
        const auto notice = s.pick(QStringLiteral("SELECT ElameErsalDaryaftSN, Date, Meghdar FROM tElameErsalDaryaft"
                                                  " WHERE ErsalDaryaftHaID = ? ORDER BY ElameErsalDaryaftSN DESC"),
                                   {lineKey});
        if (!notice)
            return s.skip(QStringLiteral("no notice"));
        if (s.chance(30))
            return (void)s.deleteRow(QStringLiteral("delete notice"), kNotices, notice->value(u"ElameErsalDaryaftSN"));
        // One column for each update, the date or the quantity. Both branches name QVariantMap
        // because the two sides of the choice need the same type.
        s.updateRow(QStringLiteral("notice changed"), kNotices, notice->value(u"ElameErsalDaryaftSN"),
                    s.chance(50)
                        ? QVariantMap{{QStringLiteral("Date"), s.dayNear(notice->text(u"Date"))}}
                        : QVariantMap{{QStringLiteral("Meghdar"), dv(s.amountNear(notice->decimal(u"Meghdar")))}});
        return;
    }
    }
}

void sendReceiveStatus(WriteStep &s)
{
    // Documents with status 1 or 4 sort to the front of the pick below, since those are the ones
    // with a usual next move; the rest remain in the list.
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kNoRights});
    const auto document =
        s.pick(QStringLiteral("SELECT ErsalDaryaftSN, Res2f FROM tErsalDaryaft WHERE KelvandarID = ?"
                              " ORDER BY CASE WHEN Res2f IN (1, 4) THEN 0 ELSE 1 END, ErsalDaryaftSN DESC"),
               {kv(kUnit)});
    if (!document)
        return s.skip(QStringLiteral("no send-and-receive document"));
    const int status = int(document->integer(u"Res2f"));
    // A document in status 1 moves to 4. From any other status the target is drawn from 6, 1 and
    // 2, without regard to whether such a move fits. The old status passed on is the one just
    // read, unlike in orderStatus, which sometimes gives a wrong one.
    const int to = status == 1 ? 4 : s.oneOf(QList<int>{6, 1, 2});
    s.call(QStringLiteral("send-and-receive %1 -> %2").arg(status).arg(to),
           QStringLiteral("_sp_ChangeVaziyatErsalDaryaft"),
           {{QStringLiteral("ErsalDaryaftSN"), document->value(u"ErsalDaryaftSN")},
            {QStringLiteral("Vaziyat"), to},
            {QStringLiteral("OldVaziyat"), status}});
}

// A stock document or one of its rows, written, changed or deleted as the
// contractor stock screen does; the status is the user's choice in its
// frame.
void contractorStock(WriteStep &s)
{
    actAsBuyer(s);
    // 0 to 2 enter a document, 3 to 5 add a row, 6 and 7 change or delete a row, 8 deletes the
    // document, 9 moves its date, 10 changes its contractor and 11 its status.
    const int roll = s.below(12);
    if (roll < 3) {
        // A new document takes a contractor linked to the unit. The change of contractor further
        // down picks from all contractors, so a document can be moved to one without that link.
        const auto contractor =
            s.pick(QStringLiteral("SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?"
                                  " ORDER BY PeymankarID"),
                   {kv(kUnit)});
        if (!contractor)
            return s.skip(QStringLiteral("no contractor"));
        s.insertRow(QStringLiteral("new stock document"), kStock,
                    {{QStringLiteral("MojoodiePeymankarSN"), kv(kFraction)},
                     {QStringLiteral("PeymankarID"), contractor->value(u"PeymankarID")},
                     {QStringLiteral("Date"), typedDate(s)},
                     {QStringLiteral("Res2f"), s.chance(90) ? 1 : s.oneOf(QList<int>{4, 5})}});
        return;
    }
    // Stock documents are picked without a filter on unit or status, newest first.
    const auto document = s.pick(QStringLiteral("SELECT MojoodiePeymankarSN, Res2f, Date FROM tMojoodiePeymankar"
                                                " ORDER BY MojoodiePeymankarSN DESC"));
    if (!document)
        return s.skip(QStringLiteral("no stock document"));
    const QVariant key = document->value(u"MojoodiePeymankarSN");
    if (roll < 6) {
        const auto goods = anyGoods(s);
        // One row in about seven has a quantity at an edge. The goods are not compared with the
        // rows already there, so the same goods may be entered twice.
        s.insertRow(QStringLiteral("stock row"), kStockRows,
                    {{QStringLiteral("MojoodiePeymankarHaSN"), kv(kFraction)},
                     {QStringLiteral("MojoodiePeymankarID"), key},
                     {QStringLiteral("KalaID"), goods ? goods->value(u"KalaSN") : nullKey()},
                     {QStringLiteral("Meghdar"), dv(s.chance(85) ? someQuantity(s) : s.edgeAmount())}});
        return;
    }
    if (roll < 8) {
        const auto row = s.pick(QStringLiteral("SELECT MojoodiePeymankarHaSN, Meghdar FROM tMojoodiePeymankarHa"
                                               " WHERE MojoodiePeymankarID = ? ORDER BY MojoodiePeymankarHaSN DESC"),
                                {key});
        if (!row)
            return s.skip(QStringLiteral("no stock row"));
        if (s.chance(30))
            return (void)s.deleteRow(QStringLiteral("delete stock row"), kStockRows,
                                     row->value(u"MojoodiePeymankarHaSN"));
        // The new quantity is near the present one, so repeated runs drift from value to value.
        s.updateRow(QStringLiteral("stock row quantity"), kStockRows, row->value(u"MojoodiePeymankarHaSN"),
                    {{QStringLiteral("Meghdar"), dv(s.amountNear(row->decimal(u"Meghdar")))}});
        return;
    }
    if (roll == 8)
        return (void)s.deleteRow(QStringLiteral("delete stock document"), kStock, key);
    if (roll == 9) {
        s.updateRow(QStringLiteral("stock document date"), kStock, key,
                    {{QStringLiteral("Date"), s.dayNear(document->text(u"Date"))}});
        return;
    }
    if (roll == 10) {
        const auto contractor = s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN DESC"));
        if (!contractor)
            return s.skip(QStringLiteral("no contractor"));
        s.updateRow(QStringLiteral("stock document contractor"), kStock, key,
                    {{QStringLiteral("PeymankarID"), contractor->value(u"PeymankarSN")}});
        return;
    }
    // Written straight into the column. The usual values are 1 to 4, in any order and without
    // regard to the present status; one time in ten it is 5.
    s.updateRow(QStringLiteral("stock document status"), kStock, key,
                {{QStringLiteral("Res2f"), s.chance(90) ? s.oneOf(QList<int>{1, 2, 3, 4}) : 5}});
}

// The deletes users make of rows their status leaves open to them: a
// delivery of a temporary order's line, a goods line of a temporary
// send-and-receive document or the document itself, a row of a temporary
// stock document, and a stage no order or plan names. Rarer than the
// writes around them, so given a weight of their own.
void deleteOpenRow(WriteStep &s)
{
    actAsBuyer(s);
    // Picks one row by the given query and deletes it, or skips with the same description in the
    // message. The query must select the target's key column under its own name. The parameters
    // default to the unit, which suits queries with one placeholder; a query without any has to
    // pass an empty list, as the last case does.
    const auto remove = [&s](const QString &what, const Target &target, const QString &sql,
                             const QVariantList &params = {kv(kUnit)}) {
        const auto row = s.pick(sql, params);
        if (!row)
            return s.skip(QStringLiteral("no %1").arg(what));
        s.deleteRow(QStringLiteral("delete %1").arg(what), target, row->value(target.keyColumn));
    };
    // The five kinds are equally likely. If the chosen one has no open row, the step is skipped
    // and no other kind is tried in its place.
    switch (s.below(5)) {
    case 0:
        return remove(QStringLiteral("delivery of a temporary order"), kPlans,
                      QStringLiteral("SELECT p.ZamanBandieErsalSN FROM tZamanBandieErsal p INNER JOIN tSefareshHa l"
                                     " ON l.SefareshHaSN = p.SefareshHaID INNER JOIN tSefaresh o"
                                     " ON o.SefareshSN = l.SefareshID WHERE o.KelvandarID = ? AND o.Res2f = 1"
                                     " ORDER BY p.ZamanBandieErsalSN DESC"));
    case 1:
        return remove(QStringLiteral("line of a temporary send-and-receive document"), kDocumentLines,
                      QStringLiteral("SELECT h.ErsalDaryaftHaSN FROM tErsalDaryaftHa h INNER JOIN tErsalDaryaft d"
                                     " ON d.ErsalDaryaftSN = h.ErsalDaryaftID WHERE d.KelvandarID = ? AND d.Res2f = 1"
                                     " ORDER BY h.ErsalDaryaftHaSN DESC"));
    case 2:
        return remove(QStringLiteral("temporary send-and-receive document"), kDocuments,
                      QStringLiteral("SELECT ErsalDaryaftSN FROM tErsalDaryaft WHERE KelvandarID = ? AND Res2f = 1"
                                     " ORDER BY ErsalDaryaftSN DESC"));
    case 3:
        // The document is tied to the unit by its contractor's link in tKelvandarXPeymankar; that
        // is why the unit is tested in a subquery here and not on the document.
        return remove(
            QStringLiteral("row of a temporary stock document"), kStockRows,
            QStringLiteral("SELECT h.MojoodiePeymankarHaSN FROM tMojoodiePeymankarHa h"
                           " INNER JOIN tMojoodiePeymankar m ON m.MojoodiePeymankarSN = h.MojoodiePeymankarID"
                           " WHERE m.Res2f = 1 AND m.PeymankarID IN (SELECT PeymankarID FROM"
                           " tKelvandarXPeymankar WHERE KelvandarID = ?) ORDER BY h.MojoodiePeymankarHaSN DESC"));
    default:
        // Both places that can name a stage are checked, the plans and the order headers; with one
        // check missing, a stage still in use could be picked. Stages belong to no unit, hence the
        // empty parameter list.
        return remove(QStringLiteral("stage no order names"), kStages,
                      QStringLiteral("SELECT m.MarahelSefareshSN FROM tMarahelSefaresh m"
                                     " WHERE NOT EXISTS (SELECT 1 FROM tSefareshXMarahel x"
                                     " WHERE x.MarahelSefareshID = m.MarahelSefareshSN)"
                                     " AND NOT EXISTS (SELECT 1 FROM tSefaresh o"
                                     " WHERE o.MarahelSefareshID = m.MarahelSefareshSN)"
                                     " ORDER BY m.MarahelSefareshSN DESC"),
                      {});
    }
}

// A price, weight, tolerance or factor of a temporary order's line (the
// buyer), or a delivery's quantity (the super user), typed at or past the
// edge of what the column holds.
void lineFigureAtEdge(WriteStep &s)
{
    if (s.chance(50)) {
        // The super user corrects a final order's delivery too.
        s.actAs(kSuper);
        // No condition on the order's status, unlike the buyer's branch further down, which takes
        // lines of temporary orders only.
        const auto plan =
            s.pick(QStringLiteral("SELECT p.ZamanBandieErsalSN FROM tZamanBandieErsal p INNER JOIN"
                                  " tSefareshHa l ON l.SefareshHaSN = p.SefareshHaID INNER JOIN tSefaresh o"
                                  " ON o.SefareshSN = l.SefareshID WHERE o.KelvandarID = ?"
                                  " ORDER BY p.ZamanBandieErsalSN DESC"),
                   {kv(kUnit)});
        if (!plan)
            return s.skip(QStringLiteral("no delivery"));
        // Half the time the edge comes from edgeAmount(); otherwise it is one of two fixed values,
        // one just below zero and one of twelve digits. parse() is dereferenced without a check,
        // which holds because both texts are plain numbers; any text added here must parse as
        // well.
        return (void)s.updateRow(QStringLiteral("delivery quantity at its edge"), kPlans,
                                 plan->value(u"ZamanBandieErsalSN"),
                                 {{QStringLiteral("Meghdar"),
                                   dv(s.chance(50) ? s.edgeAmount()
                                                   : *Decimal::parse(s.oneOf(QList<QString>{
                                                       QStringLiteral("-0.0001"), QStringLiteral("100000000000")})))}});
    }
    s.actAs(kBuyer);
    const auto line = s.pick(QStringLiteral("SELECT l.SefareshHaSN, s.NoeSefaresh FROM tSefareshHa l INNER JOIN"
                                            " tSefaresh s ON s.SefareshSN = l.SefareshID WHERE s.KelvandarID = ?"
                                            " AND s.Res2f = 1 ORDER BY l.SefareshHaSN DESC"),
                             {kv(kUnit)});
    if (!line)
        return s.skip(QStringLiteral("no line of a temporary order"));
    // The price belongs to both kinds. The loss and send-and-receive factors are tried on
    // send-and-receive lines, weight and tolerance on the others. changeLine draws from the same
    // two lists.
    const QString column = int(line->integer(u"NoeSefaresh")) == orders::SendReceive
        ? s.oneOf(QStringList{QStringLiteral("Gheymat"), QStringLiteral("LossFactor"), QStringLiteral("SndRcvFactor")})
        : s.oneOf(QStringList{QStringLiteral("Gheymat"), QStringLiteral("Vazn"), QStringLiteral("Taghrib")});
    s.updateRow(QStringLiteral("line %1 at its edge").arg(column), kLines, line->value(u"SefareshHaSN"),
                {{column, dv(s.edgeAmount())}});
}

// A stage entered in the catalogue by mistake and deleted again, its
// duration typed at or past what a duration holds; now and then by a user
// without rights (refused, nothing written).
void stageEnteredByMistake(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kBuyer, kNoRights});
    // One time in five the duration is an ordinary 1 to 60 days; otherwise it is 0, 36500, -1 or
    // 36501.
    const auto stage = s.insertRow(
        QStringLiteral("stage entered by mistake"), kStages,
        {{QStringLiteral("MarahelSefareshSN"), kv(kFraction)},
         {QStringLiteral("MarahelSefareshCode"), QString::number(100 + s.below(900))},
         {QStringLiteral("Sharh"), QStringLiteral("مرحله %1").arg(s.below(1000))},
         {QStringLiteral("ModatStandard"), s.chance(20) ? 1 + s.below(60) : s.oneOf(QList<int>{0, 36500, -1, 36501})}});
    // A refused insert leaves no key, so there is nothing to delete and the step ends here.
    if (!stage.ok)
        return;
    // One time in five the delete is first tried by the user without rights. Its result is not
    // looked at, because the buyer's delete follows in either case.
    if (s.chance(20)) {
        s.actAs(kNoRights);
        s.deleteRow(QStringLiteral("the stage deleted without the right"), kStages, stage.key);
    }
    // The user has to be set again, as the branch above may have left the one without rights in
    // place.
    s.actAs(kBuyer);
    s.deleteRow(QStringLiteral("the stage deleted"), kStages, stage.key);
}

// A delivery entered on an order line by mistake, one of its dates or its
// quantity typed at or past its edges now and then, and deleted again: by
// the buyer on a temporary order, or by the super user, who corrects final
// orders too.
void deliveryEnteredByMistake(WriteStep &s)
{
    // A template for two queries: the placeholder %1 takes an extra condition just before the
    // sort. It has to be filled even when there is none, as with the empty string below, or the
    // marker would stay in the SQL. Masters, NoeSefaresh 1, are left out.
    const QString lines = QStringLiteral("SELECT l.SefareshHaSN, l.Tedad FROM tSefareshHa l INNER JOIN tSefaresh o"
                                         " ON o.SefareshSN = l.SefareshID WHERE o.KelvandarID = ?"
                                         " AND o.NoeSefaresh <> 1%1 ORDER BY l.SefareshHaSN DESC");
    s.actAs(kBuyer);
    auto line = s.pick(lines.arg(QStringLiteral(" AND o.Res2f = 1")), {kv(kUnit)});
    // The super user takes over when the buyer has no temporary order to work on, and three times
    // in ten even if he has. His query has no status condition, so the line found first is
    // replaced by one that may belong to a final order.
    if (!line || s.chance(30)) {
        s.actAs(kSuper);
        line = s.pick(lines.arg(QString()), {kv(kUnit)});
    }
    if (!line)
        return s.skip(QStringLiteral("no order line"));
    const auto warehouse = s.pick(QStringLiteral("SELECT AnbarSN FROM vw_aAnbar ORDER BY AnbarSN"));
    // Starts from values that fit together: from today to ten days later, for the full quantity of
    // the line.
    QVariantMap values{{QStringLiteral("ZamanBandieErsalSN"), kv(kFraction)},
                       {QStringLiteral("SefareshHaID"), line->value(u"SefareshHaSN")},
                       {QStringLiteral("fDate"), today(s)},
                       {QStringLiteral("tDate"), daysFrom(today(s), 10)},
                       {QStringLiteral("Meghdar"), dv(line->decimal(u"Tedad"))},
                       {QStringLiteral("AnbarID"), warehouse ? warehouse->value(u"AnbarSN") : nullKey()}};
    // Three draws in five put one field at an edge, and two leave the delivery as it is. At most
    // one field is off, so a refusal can be put down to that field.
    switch (s.below(5)) {
    case 0: values.insert(QStringLiteral("fDate"), s.edgeDay()); break;
    case 1: values.insert(QStringLiteral("tDate"), s.edgeDay()); break;
    case 2: values.insert(QStringLiteral("Meghdar"), dv(s.edgeAmount())); break;
    default: break;
    }
    const auto plan = s.insertRow(QStringLiteral("delivery entered by mistake"), kPlans, values);
    // Deleting needs the key the insert returned, and there is one only if the delivery was
    // written.
    if (plan.ok)
        s.deleteRow(QStringLiteral("the delivery deleted"), kPlans, plan.key);
}

// A send-and-receive document entered by mistake, now and then one of its
// fields typed at or past its edges, with a goods line, and deleted again
// while it is temporary: its line first, or with it.
void documentEnteredByMistake(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kBuyer, kSuper, kNoRights});
    QVariantMap values{{QStringLiteral("ErsalDaryaftSN"), kv(kFraction)},
                       {QStringLiteral("Date"), today(s)},
                       {QStringLiteral("ErsalID"), activeSupplier(s)},
                       {QStringLiteral("DaryaftID"), activeSupplier(s)},
                       {QStringLiteral("ShomarehSanad"), QString::number(1000 + s.below(9000))},
                       {QStringLiteral("KelvandarID"), kv(kUnit)},
                       {QStringLiteral("Res1f"), subUnit(s)},
                       {QStringLiteral("Res2f"), 1},
                       {QStringLiteral("Res3f"), stamp(s)},
                       {QStringLiteral("DateSabt"), today(s)}};
    // Half the draws spoil one field of the document; the other half leave it as built above. With
    // another status than 1, the delete at the end is tried on a document that is not temporary.
    switch (s.below(8)) {
    case 0: values.insert(QStringLiteral("Date"), s.edgeDay()); break;
    case 1: values.insert(QStringLiteral("DateSabt"), s.edgeDay()); break;
    case 2: values.insert(QStringLiteral("Res2f"), s.oneOf(QList<int>{0, 7, 6})); break;
    case 3: values.insert(QStringLiteral("Res1f"), QStringLiteral("PLASTIC")); break;
    default: break;
    }
    const auto document =
        s.insertRow(QStringLiteral("send-and-receive document entered by mistake"), kDocuments, values);
    // Without a document there is no key for the line to refer to, so nothing more is tried. This
    // is also where a refusal for the user without rights ends the step.
    if (!document.ok)
        return;
    const auto goods = anyGoods(s);
    // The line refers to the key returned for the document, not to the bare fraction the document
    // was entered with. Its goods are null when no active goods are left.
    QVariantMap line{{QStringLiteral("ErsalDaryaftHaSN"), kv(kFraction)},
                     {QStringLiteral("ErsalDaryaftID"), document.key},
                     {QStringLiteral("KalaID"), goods ? goods->value(u"KalaSN") : nullKey()},
                     {QStringLiteral("Meghdar"), dv(someQuantity(s))},
                     {QStringLiteral("Res1f"), stamp(s)}};
    if (s.chance(40))
        line.insert(QStringLiteral("Kholoos"), dv(s.chance(50) ? s.edgeAmount() : Decimal(250)));
    const auto written = s.insertRow(QStringLiteral("its goods line"), kDocumentLines, line);
    // Half the time a written line is deleted on its own first; otherwise it is still there when
    // the document is deleted, so both orders of deleting are tried.
    if (written.ok && s.chance(50))
        s.deleteRow(QStringLiteral("its goods line deleted"), kDocumentLines, written.key);
    // Runs whether or not the goods line was written, so the document entered above is not left
    // behind on purpose.
    s.deleteRow(QStringLiteral("the document deleted"), kDocuments, document.key);
}

// The second buyer, working at the factory or the administration office,
// orders for the Tehran unit there: under a master's stage, the order and
// its line take that site's keys. He makes it final and registers its
// purchase permits: the warehouse's first keys of that site.
void orderAtAnotherSite(WriteStep &s)
{
    // One draw settles three things that belong together: location 2 with unit 3.111 and key
    // fraction 0.315, or location 23 with unit 2.111 and key fraction 0.842. Drawing them
    // separately would mix two sites.
    const bool saveh = s.chance(50);
    s.actAs(kBuyerTwo, saveh ? 2 : 23, Key::parse(saveh ? u"3.111" : u"2.111").value());
    // Used in place of kFraction in the keys of the order and its line. The order's unit stays
    // kUnit; only the keys and the user's location belong to the other site.
    const Key site = Key::parse(saveh ? u"0.315" : u"0.842").value();
    // The join gives one row for each planned stage, so the master and the stage found always
    // belong together, and masters without a plan do not appear.
    const auto master =
        s.pick(QStringLiteral("SELECT o.SefareshSN, x.MarahelSefareshID FROM tSefaresh o INNER JOIN tSefareshXMarahel x"
                              " ON x.SefareshID = o.SefareshSN WHERE o.KelvandarID = ? AND o.NoeSefaresh = 1"
                              " AND x.MarahelSefareshID IS NOT NULL ORDER BY o.SefareshSN DESC, x.SefareshXMarahelSN"),
               {kv(kUnit)});
    const auto goods = anyGoods(s);
    if (!master || !goods)
        return s.skip(QStringLiteral("no master with a planned stage, or no goods"));
    // Entered as temporary, since its line is still to come and the status is moved by the
    // procedure afterwards. The supplier is one active in the Tehran unit.
    const auto order = s.insertRow(QStringLiteral("order at another site"), kOrders,
                                   {{QStringLiteral("SefareshSN"), kv(site)},
                                    {QStringLiteral("KelvandarID"), kv(kUnit)},
                                    {QStringLiteral("Date"), today(s)},
                                    {QStringLiteral("PeymankarID"), activeSupplier(s)},
                                    {QStringLiteral("MamooreKharidName"), QStringLiteral("خريدار %1").arg(s.user())},
                                    {QStringLiteral("NoeSefaresh"), orders::Plain},
                                    {QStringLiteral("MarjaSefareshID"), master->value(u"SefareshSN")},
                                    {QStringLiteral("MarahelSefareshID"), master->value(u"MarahelSefareshID")},
                                    {QStringLiteral("Res2f"), orders::Temporary},
                                    {QStringLiteral("Res3f"), stamp(s)},
                                    {QStringLiteral("Res5f"), today(s)},
                                    {QStringLiteral("TaeedShavad"), 0}});
    if (!order.ok)
        return;
    // The result is not checked: if the line is refused, the order is still made final and the
    // permits are still asked for, now for an order without lines.
    s.insertRow(QStringLiteral("its line"), kLines,
                {{QStringLiteral("SefareshHaSN"), kv(site)},
                 {QStringLiteral("SefareshID"), order.key},
                 {QStringLiteral("KalaID"), goods->value(u"KalaSN")},
                 {QStringLiteral("VahedeSanjeshID"), goods->value(u"VahedeSanjeshID")},
                 {QStringLiteral("Tedad"), dv(someQuantity(s))},
                 {QStringLiteral("Res3f"), stamp(s)},
                 {QStringLiteral("Res5f"), today(s)}});
    // The old status is given as temporary because the insert above wrote it so; nothing is read
    // back. This comes before the permits, which are asked for on the final order.
    s.call(QStringLiteral("the order made final"), QStringLiteral("_sp_Change_Vaziyat_Sefaresh"),
           {{QStringLiteral("SefareshSN"), order.key},
            {QStringLiteral("Vaziat"), orders::Final},
            {QStringLiteral("OldVaziat"), orders::Temporary}});
    s.call(QStringLiteral("its purchase permits"), QStringLiteral("_sp_Darj_SefareshInMojavezKharid_BaranamehRizi"),
           {{QStringLiteral("SefareshSN"), order.key}, {QStringLiteral("UserID"), s.user()}});
}

// The warehouse makes goods inactive now and then (or finally inactive), or
// active again: the lists of the order and contractor screens follow it.
void goodsActivity(WriteStep &s)
{
    const auto goods = s.pick(QStringLiteral("SELECT KalaSN, IsActive FROM vw_aKala ORDER BY KalaSN"));
    if (!goods)
        return s.skip(QStringLiteral("no goods"));
    // Active goods go to 2 or 3, and goods in another state go back to 1, so the list of active
    // goods shrinks and grows in the course of a run instead of running dry in one direction.
    const int to = goods->integer(u"IsActive") == 1 ? s.oneOf(QList<int>{2, 3}) : 1;
    // This write is not made by the order screens, so it is run as someone else's act: read
    // through the view and written to the warehouse's own table. anyGoods() and the group queries
    // filter on IsActive 1 and feel the change at once.
    s.other(QStringLiteral("warehouse: goods %1 state %2").arg(goods->key(u"KalaSN").toString()).arg(to), [&] {
        s.db().exec(QStringLiteral("UPDATE Anbar.aKala SET IsActive = ? WHERE KalaSN = ?"),
                    {to, goods->value(u"KalaSN")});
        return QString();
    });
}

} // namespace

void pastTheDemoKeys(db::Database &db)
{
    // The demo types some keys by hand, far above the counters: a site in
    // use for a while has its counters past them, and the newest rows are
    // those with the highest keys.
    const struct {
        // The tables and key columns of the targets defined at the top, all fourteen of them. A
        // new target that steps insert into needs its entry here as well, or its new rows may get
        // lower keys than the demo's and no longer sort first.
        const char *table, *key;
    } tables[] = {
        {"tSefaresh", "SefareshSN"},
        {"tSefareshHa", "SefareshHaSN"},
        {"tZamanBandieErsal", "ZamanBandieErsalSN"},
        {"tSefareshXMarahel", "SefareshXMarahelSN"},
        {"tMarahelSefaresh", "MarahelSefareshSN"},
        {"tDarkhast", "DarkhastSN"},
        {"tDarkhastHa", "DarkhastHaSN"},
        {"tFactor", "FactorSN"},
        {"tFactorHa", "FactorHaSN"},
        {"tErsalDaryaft", "ErsalDaryaftSN"},
        {"tErsalDaryaftHa", "ErsalDaryaftHaSN"},
        {"tElameErsalDaryaft", "ElameErsalDaryaftSN"},
        {"tMojoodiePeymankar", "MojoodiePeymankarSN"},
        {"tMojoodiePeymankarHa", "MojoodiePeymankarHaSN"},
    };
    // The remainder after whole units leaves the part behind the point, the 0.101 of the site, as
    // the integer by which KeySerials tells the sites apart.
    const qint64 fraction = kFraction.units() % Key::One;
    // The changes to all the counters are committed together at the end, so a failure part of the
    // way through does not commit a table whose counter is deleted and not yet written again.
    db::Transaction t(db);
    for (const auto &table : tables) {
        const QString name = QString::fromLatin1(table.table);
        // The serial is the part of a key before the point: a highest key of 5012.101 gives 5012.
        // The maximum is taken over keys of all sites, so a 9000.842 would raise this site's
        // counter to 9000 too. An empty table gives null, read as a zero key and so serial 0.
        const qint64 serial =
            Key::fromVariantOrZero(
                db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QString::fromLatin1(table.key), name)))
                .serial();
        // Deleting first lets the insert below work whether or not the table had a counter. The
        // table name is put in lower case in both statements; they must use the same spelling to
        // meet the same row.
        db.exec(QStringLiteral("DELETE FROM KeySerials WHERE TableName = ? AND FractionUnits = ?"),
                {name.toLower(), fraction});
        db.exec(QStringLiteral("INSERT INTO KeySerials (TableName, FractionUnits, LastSerial) VALUES (?, ?, ?)"),
                {name.toLower(), fraction, serial});
    }
    t.commit();
}

// Gives other files the target used here, by reference and for the life of the program. It is
// built when the program starts, so code that runs in another file's static initialisers must not
// rely on it.
const Target &orders()
{
    return kOrders;
}
const Target &orderLines()
{
    return kLines;
}
const Target &invoiceLines()
{
    return kInvoiceLines;
}

void approvedRequest(WriteStep &s)
{
    s.actAs(kDrafter);
    // A kind and department for which the drafter may draft and the approver may approve, both
    // rights enabled, and whose kind belongs to the unit. The second right is tested now because a
    // request without it could not be expected to get through the last move. The values follow the
    // placeholders: drafter, approver, unit.
    const auto pair = s.pick(
        QStringLiteral(
            "SELECT r.TKhadamatID, r.DepID FROM tDastresiDarkhast r WHERE r.UserID = ? AND r.DarkhastType = 1"
            " AND r.DarkhastKonandeh = 1 AND r.Disabled = 0"
            " AND EXISTS (SELECT 1 FROM tDastresiDarkhast a WHERE a.UserID = ? AND a.DarkhastType = 1"
            " AND a.TasvibKonandeh = 1 AND a.Disabled = 0 AND a.TKhadamatID = r.TKhadamatID AND a.DepID = r.DepID)"
            " AND r.TKhadamatID IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x WHERE x.KelvandarID = ?)"
            " ORDER BY r.TKhadamatID, r.DepID"),
        {kDrafter, kApprover, kv(kUnit)});
    if (!pair)
        return s.skip(QStringLiteral("no kind and department to draft"));
    const QString date = s.chance(80) ? today(s) : daysFrom(today(s), -s.below(20));
    // The request starts in status 5 and is moved to 1 once its rows are in.
    const auto header = s.insertRow(QStringLiteral("new purchase request"), kRequests,
                                    {{QStringLiteral("DarkhastSN"), kv(kFraction)},
                                     {QStringLiteral("DarkhastType"), 1},
                                     {QStringLiteral("TKhadamatID"), pair->value(u"TKhadamatID")},
                                     {QStringLiteral("DepID"), pair->value(u"DepID")},
                                     {QStringLiteral("Date"), date},
                                     {QStringLiteral("DarkhastKonandehID"), kDrafter},
                                     {QStringLiteral("Vaziat"), 5},
                                     {QStringLiteral("Res2f"), 0}});
    if (!header.ok)
        return;
    const QVariant request = header.key;
    QList<QVariant> rows;
    // One to three rows. If goods or a group run out, the loop is left early, and the request goes
    // on with the rows it has, possibly none.
    for (int n = 1 + s.below(3); n > 0; --n) {
        QVariantMap values{{QStringLiteral("DarkhastHaSN"), kv(kFraction)},
                           {QStringLiteral("DarkhastID"), request},
                           {QStringLiteral("NiazDate"), today(s)},
                           {QStringLiteral("NiazTDate"), daysFrom(today(s), 30)},
                           {QStringLiteral("HamlDafaat"), 0}};
        const Decimal quantity = someQuantity(s);
        values.insert(QStringLiteral("Tedad"), dv(quantity));
        // The approved quantity starts equal to the one asked for; the approver may lower it
        // further down.
        values.insert(QStringLiteral("TedadTasvib"), dv(quantity));
        if (s.chance(60)) {
            // Coded goods, with their group and unit.
            const auto goods = anyGoods(s);
            if (!goods)
                break;
            values.insert(QStringLiteral("KalaID"), goods->value(u"KalaSN"));
            values.insert(QStringLiteral("GorooheKalaID"), goods->value(u"GorooheKalaID"));
            values.insert(QStringLiteral("VahedeSanjeshID"), goods->value(u"VahedeSanjeshID"));
        } else {
            // A group and a goods name alone.
            const auto group =
                s.pick(QStringLiteral("SELECT g.GorooheKalaSN FROM vw_aGorooheKala g WHERE EXISTS"
                                      " (SELECT 1 FROM vw_aKala k WHERE k.GorooheKalaID = g.GorooheKalaSN"
                                      " AND k.IsActive = 1) ORDER BY g.GorooheKalaSN"));
            if (!group)
                break;
            // KalaID stays unset on such a row. goodsForRow() later sees a row without coded goods
            // and picks goods of this group for the order line.
            values.insert(QStringLiteral("GorooheKalaID"), group->value(u"GorooheKalaSN"));
            values.insert(QStringLiteral("KalaName"), QStringLiteral("كالاي گروه %1").arg(s.below(100)));
            values.insert(QStringLiteral("VahedeSanjeshID"), anyUnit(s));
        }
        const auto row = s.insertRow(QStringLiteral("request row"), kRequestRows, values);
        // Only rows that were written are remembered, so the approver's change below finds a real
        // row.
        if (row.ok)
            rows << row.key;
    }
    moveRequest(s, kDrafter, request, 1, 5);
    int status = 1;
    // Four times in ten the confirmer is left out and the approver acts on status 1 directly. The
    // variable keeps the status reached, because the last move has to name it as the old one: 2 to
    // 4 with the confirmer, 1 to 4 without.
    if (s.chance(60)) {
        moveRequest(s, kConfirmer, request, 2, 1);
        status = 2;
        // The approver lowers an approved quantity before approving.
        if (!rows.isEmpty() && s.chance(40)) {
            s.actAs(kApprover);
            const QVariant row = rows.at(s.below(int(rows.size())));
            // The quantity asked for is read back from the stored row, and the approver allows
            // half of it, rounded down: 10 becomes 5. Order lines written from this row are then
            // measured against the lower figure.
            const Decimal asked = Decimal::fromVariantOrZero(
                s.db().scalar(QStringLiteral("SELECT Tedad FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row}));
            s.updateRow(
                QStringLiteral("approved quantity"), kRequestRows, row,
                {{QStringLiteral("TedadTasvib"), dv(Decimal::mulDiv(asked, Decimal(1), Decimal(2), Rounding::Down))}});
        }
    }
    moveRequest(s, kApprover, request, 4, status);
}

void newOrder(WriteStep &s)
{
    actAsBuyer(s);
    // Six rolls in ten give a plain order, two a master and two a send-and-receive order.
    const int roll = s.below(10);
    const int kind = roll < 6 ? orders::Plain : roll < 8 ? orders::Master : orders::SendReceive;
    // About three orders in a hundred are entered as final at once, without lines and without the
    // status procedure. The management flag is set only on masters, two times in five.
    QVariantMap values{{QStringLiteral("SefareshSN"), kv(kFraction)},
                       {QStringLiteral("KelvandarID"), kv(kUnit)},
                       {QStringLiteral("Date"), someDate(s)},
                       {QStringLiteral("PeymankarID"), s.chance(88) ? activeSupplier(s) : anySupplier(s)},
                       {QStringLiteral("MamooreKharidName"), QStringLiteral("خريدار %1").arg(s.user())},
                       {QStringLiteral("NoeSefaresh"), kind},
                       {QStringLiteral("Res2f"), s.chance(97) ? orders::Temporary : orders::Final},
                       {QStringLiteral("Res3f"), stamp(s)},
                       {QStringLiteral("Res5f"), today(s)},
                       {QStringLiteral("TaeedShavad"), kind == orders::Master && s.chance(40) ? 1 : 0}};
    if (s.chance(10))
        values.insert(QStringLiteral("SefareshNO"), QStringLiteral("T%1").arg(s.below(100000)));
    // A master gets no reference to another order. A plain order gets one three times in ten,
    // which later sends most of its lines through callOffLine(); a send-and-receive order gets one
    // nearly every time, and the rare one without it is tried too.
    if ((kind == orders::Plain && s.chance(30)) || (kind == orders::SendReceive && s.chance(95))) {
        const auto [master, stage] = masterAndStage(s, kind == orders::SendReceive);
        values.insert(QStringLiteral("MarjaSefareshID"), master);
        // One time in twenty the stage is dropped while the master stays, so a reference with only
        // its first half filled is tried.
        values.insert(QStringLiteral("MarahelSefareshID"), s.chance(95) ? stage : nullKey());
    }
    s.insertRow(QStringLiteral("new order of kind %1").arg(kind), kOrders, values);
}

void lineFromRequestRow(WriteStep &s)
{
    actAsBuyer(s);
    // Temporary orders come first, as they are the ones still open to lines, but the others remain
    // in the list behind them.
    const auto order = s.pick(QStringLiteral("SELECT SefareshSN, NoeSefaresh, MarjaSefareshID, Res2f FROM tSefaresh"
                                             " WHERE KelvandarID = ?"
                                             " ORDER BY CASE WHEN Res2f = 1 THEN 0 ELSE 1 END, SefareshSN DESC"),
                              {kv(kUnit)});
    if (!order)
        return s.skip(QStringLiteral("no order"));
    const int kind = int(order->integer(u"NoeSefaresh"));
    const bool underMaster = !order->value(u"MarjaSefareshID").isNull();
    // Send-and-receive orders take no request row, so they leave here in every case. Plain orders
    // under a master do so 88 times in a hundred; the others go on and get a request row although
    // they have a master. Masters themselves go on as well.
    if (kind == orders::SendReceive || (kind == orders::Plain && underMaster && s.chance(88)))
        return callOffLine(s, *order);
    // The picker's list for this order, or now and then any request row.
    requests::PickFilter filter;
    filter.unit = kUnit;
    // The list is asked for this order in particular, with the unit as the only filter set.
    const db::RecordSet offered =
        requests::openRows(s.db(), requests::PickSource::OrderRows, filter, order->key(u"SefareshSN"));
    std::optional<PickedRow> row;
    Decimal left;
    if (!offered.isEmpty() && s.chance(82)) {
        // Drawn evenly from the offered rows. What is left to order on the row is in
        // SefaresheJadid and becomes the basis for the quantity.
        row.emplace(offered, s.below(offered.rowCount()));
        left = row->decimal(u"SefaresheJadid");
    } else {
        // Any request row, including those of requests not approved and rows already ordered in
        // full. The columns are the ones goodsForRow() reads, and the approved quantity stands in
        // for what is left.
        row = s.pick(QStringLiteral("SELECT DarkhastHaSN, GorooheKalaID, KalaID, VahedeSanjeshID, TedadTasvib"
                                    " FROM tDarkhastHa ORDER BY DarkhastHaSN DESC"));
        if (!row)
            return s.skip(QStringLiteral("no request row"));
        left = row->decimal(u"TedadTasvib");
    }
    const auto [goods, unit] = goodsForRow(s, *row, kind);
    // Mostly near what is left, so amounts just below, at and just over the limit come up;
    // otherwise a quantity with no relation to the row.
    const Decimal quantity = s.chance(80) ? s.amountNear(left) : someQuantity(s);
    if (s.chance(15)) {
        // "درج گروهي": the picked rows become lines through the line insert.
        orders::PickedRow picked;
        // The same row, goods, unit and quantity as the single insert below would write, handed
        // over as a group of one.
        picked.requestRow = row->key(u"DarkhastHaSN");
        picked.goods = Key::fromVariant(goods);
        picked.unit = Key::fromVariant(unit);
        picked.quantity = quantity;
        s.other(QStringLiteral("group insert of request row %1 (%2) into order %3")
                    .arg(picked.requestRow.toString(), quantity.toString(), order->key(u"SefareshSN").toString()),
                [&] { return orders::insertLines(s.db(), order->value(u"SefareshSN"), kFraction, {picked}); });
        return;
    }
    // The goods and unit may be missing when the row had none; optional() turns that into the one
    // null the other writes use.
    s.insertRow(QStringLiteral("line from request row"), kLines,
                {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                 {QStringLiteral("SefareshID"), order->value(u"SefareshSN")},
                 {QStringLiteral("DarkhastHaID"), row->value(u"DarkhastHaSN")},
                 {QStringLiteral("KalaID"), optional(goods)},
                 {QStringLiteral("VahedeSanjeshID"), optional(unit)},
                 {QStringLiteral("Tedad"), dv(quantity)},
                 {QStringLiteral("Res3f"), stamp(s)},
                 {QStringLiteral("Res5f"), today(s)}});
}

namespace {

void changeLine(WriteStep &s)
{
    // Must come before the pick, whose first flag depends on who is acting.
    actAsBuyer(s);
    const auto line = s.pick(
        QStringLiteral(
            "SELECT l.SefareshHaSN, l.SefareshID, l.DarkhastHaID, l.KalaID, l.VahedeSanjeshID, l.Tedad, l.Tedad1,"
            " s.NoeSefaresh, r.GorooheKalaID, r.KalaID AS RowKalaID, r.VahedeSanjeshID AS RowUnit, r.TedadTasvib"
            " FROM tSefareshHa l INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
            " LEFT OUTER JOIN tDarkhastHa r ON r.DarkhastHaSN = l.DarkhastHaID"
            " ORDER BY CASE WHEN s.Res2f = 1 OR ? = 1 THEN 0 ELSE 1 END,"
            " CASE WHEN ? = 1 AND EXISTS (SELECT 1 FROM tFactorHa fh WHERE fh.SefareshHaID = l.SefareshHaSN) THEN 0 ELSE 1 END,"
            " l.SefareshHaSN DESC"),
        // The super user corrects final orders as well.
        {s.user() == kSuper ? 1 : 0, s.chance(45) ? 1 : 0});
    // The query sorts and does not filter. Lines of temporary orders come first, except for the
    // super user, for whom the status makes no difference; 45 times in a hundred, lines already
    // invoiced are put ahead within that. The order's unit is not tested.
    if (!line)
        return s.skip(QStringLiteral("no line"));
    const QVariant key = line->value(u"SefareshHaSN");
    const int kind = int(line->integer(u"NoeSefaresh"));
    QVariantMap changed;
    QString what;
    // 0 to 4 change the quantity, 5 to 7 the goods, 8 the unit and 9 the request row; 10 and 11
    // are handled first and return by themselves.
    const int roll = s.below(12);
    if (roll == 10) {
        // A price, weight, tolerance or factor, near a plausible one or at
        // an edge.
        const QString column = kind == orders::SendReceive
            ? s.oneOf(
                QStringList{QStringLiteral("Gheymat"), QStringLiteral("LossFactor"), QStringLiteral("SndRcvFactor")})
            : s.oneOf(QStringList{QStringLiteral("Gheymat"), QStringLiteral("Vazn"), QStringLiteral("Taghrib")});
        // Seven times in ten near 120, otherwise at an edge. The column was chosen by the order's
        // kind, so a plain line is not given a loss factor here.
        changed.insert(column, dv(s.chance(70) ? s.amountNear(Decimal(120)) : s.edgeAmount()));
        return (void)s.updateRow(QStringLiteral("line %1").arg(column), kLines, key, changed);
    }
    if (roll == 11) {
        // The operation type: one its list offers, any, or a key of none.
        const auto operation = s.chance(70)
            ? s.pick(QStringLiteral("SELECT NoeAmaliatSN FROM tNoeAmaliat WHERE Res2f = 1 ORDER BY NoeAmaliatSN"))
            : s.pick(QStringLiteral("SELECT NoeAmaliatSN FROM tNoeAmaliat ORDER BY NoeAmaliatSN DESC"));
        changed.insert(QStringLiteral("NoeAmaliatID"),
                       operation && s.chance(90) ? operation->value(u"NoeAmaliatSN")
                                                 : kv(Key::parse(u"98765.101").value()));
        return (void)s.updateRow(QStringLiteral("line operation"), kLines, key, changed);
    }
    if (roll < 5) {
        // The quantity, near what it is, what invoices took of it (all of
        // them, or all but the largest), or what the request row approved.
        const bool received = kind == orders::SendReceive && s.chance(60);
        // The draw above decides once for the received side, and the same answer picks the column
        // read here and the column written below.
        const Decimal now = line->decimal(received ? u"Tedad1" : u"Tedad");
        // Both figures are needed: with invoices of 40 and 60 on the line, the new quantity is
        // tried near 100, what they took in all, or near 100 - 60 = 40, what is left without the
        // largest. The first tests a quantity just under what is invoiced, the second one well
        // under it.
        const auto [invoiced, largest] = invoicedOf(s, key);
        Decimal near = now;
        if (invoiced > Decimal() && s.chance(50))
            near = s.chance(60) ? invoiced : invoiced - largest;
        else if (s.chance(30) && !line->value(u"DarkhastHaID").isNull())
            near = line->decimal(u"TedadTasvib");
        what = QStringLiteral("quantity");
        changed.insert(received ? QStringLiteral("Tedad1") : QStringLiteral("Tedad"), dv(s.amountNear(near)));
    } else if (roll < 8) {
        // Other goods: of the row's group, or any.
        what = QStringLiteral("goods");
        std::optional<PickedRow> goods;
        if (!line->value(u"GorooheKalaID").isNull() && s.chance(60))
            goods = s.pick(
                QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM vw_aKala WHERE IsActive = 1 AND GorooheKalaID = ?"
                               " ORDER BY KalaSN"),
                {line->value(u"GorooheKalaID")});
        else
            goods = anyGoods(s);
        if (!goods)
            return s.skip(QStringLiteral("no goods"));
        // A line that is not send-and-receive has only the sent side. On the other kind, one of
        // the two sides is changed and the other stays as it was.
        const bool sentSide = kind != orders::SendReceive || s.chance(50);
        changed.insert(sentSide ? QStringLiteral("KalaID") : QStringLiteral("KalaID1"), goods->value(u"KalaSN"));
        // One time in five the old unit stays beside the new goods, so a unit that does not belong
        // to the goods is tried.
        if (s.chance(80))
            changed.insert(sentSide ? QStringLiteral("VahedeSanjeshID") : QStringLiteral("VahedeSanjeshID1"),
                           goods->value(u"VahedeSanjeshID"));
    } else if (roll < 9) {
        what = QStringLiteral("unit");
        // RowUnit is the unit of the line's request row and is null when the line has none, since
        // the row was joined with an outer join; in that case the unit is cleared.
        changed.insert(QStringLiteral("VahedeSanjeshID"), s.chance(30) ? line->value(u"RowUnit") : anyUnit(s));
    } else {
        // Another request row: one the picker offers, or any.
        what = QStringLiteral("request row");
        requests::PickFilter filter;
        filter.unit = kUnit;
        // Asked for the order the line belongs to, so the rows offered are those its own picker
        // would show.
        const db::RecordSet offered =
            requests::openRows(s.db(), requests::PickSource::OrderRows, filter, line->key(u"SefareshID"));
        if (!offered.isEmpty() && s.chance(70)) {
            const PickedRow row(offered, s.below(offered.rowCount()));
            changed.insert(QStringLiteral("DarkhastHaID"), row.value(u"DarkhastHaSN"));
            // Goods and unit follow the new request row. In the branch below, only the reference
            // changes, so the line may keep goods that the row does not cover.
            const auto [goods, unit] = goodsForRow(s, row, kind);
            changed.insert(QStringLiteral("KalaID"), optional(goods));
            changed.insert(QStringLiteral("VahedeSanjeshID"), optional(unit));
        } else if (const auto any =
                       s.pick(QStringLiteral("SELECT DarkhastHaSN FROM tDarkhastHa ORDER BY DarkhastHaSN DESC"))) {
            changed.insert(QStringLiteral("DarkhastHaID"), any->value(u"DarkhastHaSN"));
        } else {
            return s.skip(QStringLiteral("no request row"));
        }
    }
    s.updateRow(QStringLiteral("line %1").arg(what), kLines, key, changed);
}

void deleteLine(WriteStep &s)
{
    actAsBuyer(s);
    // Lines of temporary orders come first, then the newest order and its newest line. Lines of
    // final orders are still in the list, so their delete is tried as well.
    const auto line = s.pick(QStringLiteral("SELECT l.SefareshHaSN FROM tSefareshHa l INNER JOIN tSefaresh s"
                                            " ON s.SefareshSN = l.SefareshID"
                                            " ORDER BY CASE WHEN s.Res2f = 1 THEN 0 ELSE 1 END, l.SefareshID DESC,"
                                            " l.SefareshHaSN DESC"));
    if (!line)
        return s.skip(QStringLiteral("no line"));
    s.deleteRow(QStringLiteral("delete line"), kLines, line->value(u"SefareshHaSN"));
}

} // namespace

void orderStatus(WriteStep &s)
{
    // The buyer is listed three times; the approver and the user without rights are there to try
    // the move without being the ones who usually make it.
    s.actAsOneOf({kBuyer, kBuyer, kBuyer, kSuper, kNoRights, kApprover});
    // Mostly an order the move suits: a temporary one with lines, a final
    // one without purchase permits.
    // Now and then an invoiced one first: a buyer reopens an order to
    // correct it after its invoices.
    const auto order = s.pick(
        QStringLiteral("SELECT s.SefareshSN, s.Res2f, s.NoeSefaresh FROM tSefaresh s WHERE s.KelvandarID = ?"
                       " ORDER BY CASE WHEN ? = 1 AND EXISTS (SELECT 1 FROM tSefareshHa l INNER JOIN tFactorHa fh"
                       " ON fh.SefareshHaID = l.SefareshHaSN WHERE l.SefareshID = s.SefareshSN) THEN 0 ELSE 1 END,"
                       " CASE WHEN ? = 1 OR (s.Res2f = 1 AND EXISTS (SELECT 1 FROM tSefareshHa l"
                       " WHERE l.SefareshID = s.SefareshSN)) OR (s.Res2f = 4 AND NOT EXISTS (SELECT 1"
                       " FROM Anbar.aBarnameh b WHERE b.SefareshID = s.SefareshSN)) THEN 0 ELSE 1 END,"
                       " s.SefareshSN DESC"),
        {kv(kUnit), s.chance(40) ? 1 : 0, s.chance(25) ? 1 : 0});
    if (!order)
        return s.skip(QStringLiteral("no order"));
    const int status = int(order->integer(u"Res2f"));
    // The usual move turns the status over: temporary to final, and anything else back to
    // temporary. About one time in twelve the target is drawn from a list instead, which can name
    // the status the order already has, or 2 or 6.
    int to = status == orders::Temporary ? orders::Final : orders::Temporary;
    if (s.chance(8))
        to = s.oneOf(QList<int>{orders::Temporary, orders::Final, 2, 6});
    // The status the caller claims to have seen. Eight times in a hundred it is not the real one,
    // as on a screen opened before somebody else moved the order.
    const int shown = s.chance(92) ? status : (status == orders::Final ? orders::Temporary : orders::Final);
    // The label carries the status read from the database, while the procedure gets the claimed
    // one, so the two can differ in the record of a run.
    s.call(QStringLiteral("order of kind %1: %2 -> %3").arg(order->integer(u"NoeSefaresh")).arg(status).arg(to),
           QStringLiteral("_sp_Change_Vaziyat_Sefaresh"),
           {{QStringLiteral("SefareshSN"), order->value(u"SefareshSN")},
            {QStringLiteral("Vaziat"), to},
            {QStringLiteral("OldVaziat"), shown}});
}

void invoiceLineOnOrderLine(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kBuyer, kSuper, kNoRights});
    // A purchase invoice mostly; now and then a unit petty-cash invoice
    // (its screens take order lines through the same picker).
    const bool unitCash = s.chance(20);
    // The unit petty-cash invoices are told by Res2f '2' or '3', the purchase ones by a null
    // there; both must be temporary, Res4f '1'. The two queries return the supplier and the date
    // under the same names, which the picker's call below relies on.
    const auto invoice = unitCash
        ? s.pick(QStringLiteral("SELECT FactorSN, SaderKonandehID, Date, Res2f FROM tFactor"
                                " WHERE Res2f IN ('2', '3') AND Res4f = '1' AND KelvandarID = ?"
                                " ORDER BY FactorSN DESC"),
                 {kv(kUnit)})
        : temporaryInvoice(s);
    if (!invoice)
        return s.skip(QStringLiteral("no temporary invoice"));
    // The order picker's list for the invoice's supplier, or now and then
    // any order line.
    const db::ProcedureResult offered = db::Procedures::callPositional(
        s.db(), QStringLiteral("_sp_GhabeleFactor"),
        {kv(kUnit), 0, QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
         invoice->value(u"SaderKonandehID"), invoice->text(u"Date")});
    QVariant line, goods;
    Decimal left;
    // A call that failed is treated like an empty list.
    const bool listed = offered.ok && !offered.rows.isEmpty();
    // With nothing on offer, half the runs stop here. The other half go on and take an order line
    // the picker did not show.
    if (!listed && s.chance(50))
        return s.skip(QStringLiteral("the order picker lists nothing for the invoice's supplier"));
    if (listed && s.chance(85)) {
        // The list runs by order date: the orders of the run come last.
        const int n = offered.rows.rowCount();
        // Six times in ten one of the last three rows: with 10 rows, index 9 less 0 to 2, so 7 to
        // 9. qMin() keeps the index from going below zero when the list has only one or two rows.
        const PickedRow row(offered.rows, s.chance(60) ? n - 1 - s.below(qMin(n, 3)) : s.below(n));
        line = row.value(u"SefareshHaSN");
        goods = row.value(u"KalaID");
        left = row.decimal(u"Mandeh");
    } else {
        const auto any =
            s.pick(QStringLiteral("SELECT l.SefareshHaSN, CASE WHEN s.NoeSefaresh = 2 THEN l.KalaID1 ELSE l.KalaID END"
                                  " AS KalaID, CASE WHEN s.NoeSefaresh = 2 THEN l.Tedad1 ELSE l.Tedad END AS Ordered"
                                  " FROM tSefareshHa l INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                                  " ORDER BY CASE WHEN s.Res2f = 4 AND (s.PeymankarID = ? OR ? = 1) THEN 0 ELSE 1 END,"
                                  " l.SefareshHaSN DESC"),
                   {invoice->value(u"SaderKonandehID"), s.chance(25) ? 1 : 0});
        if (!any)
            return s.skip(QStringLiteral("no order line"));
        line = any->value(u"SefareshHaSN");
        goods = any->value(u"KalaID");
        // The picker's list comes with its remainder in Mandeh; here it has to be worked out as
        // ordered less invoiced. For a send-and-receive order the query gives the received goods
        // and quantity.
        left = any->decimal(u"Ordered") - invoicedOf(s, line).first;
        // When the line is used up, half the runs try the full ordered quantity again, which would
        // invoice it a second time; the others keep the remainder of zero or less.
        if (!(left > Decimal()) && s.chance(50))
            left = any->decimal(u"Ordered");
    }
    // An order line may have no coded goods, but the invoice line is to name some, so any active
    // goods are taken.
    if (goods.isNull()) {
        const auto g = anyGoods(s);
        goods = g ? g->value(u"KalaSN") : nullKey();
    }
    // The unit is looked up for the goods and not taken from the order line. There is no test for
    // active goods, so goods made inactive after the order still find their unit.
    const QVariant unit = goods.isNull()
        ? nullKey()
        : s.db().scalar(QStringLiteral("SELECT VahedeSanjeshID FROM vw_aKala WHERE KalaSN = ?"), {goods});
    // What is left, or a part of it: an order line is often invoiced by
    // several invoices.
    const Decimal quantity =
        s.amountNear(s.chance(50) ? Decimal::mulDiv(left, Decimal(1), Decimal(1 + s.below(3)), Rounding::Down) : left);
    const Decimal fee = Decimal(1000 + s.below(9000));
    const auto operation =
        s.pick(QStringLiteral("SELECT NoeAmaliatSN FROM tNoeAmaliat WHERE Res2f = 1 ORDER BY NoeAmaliatSN"));
    // GheymateVahed is written as quantity times fee: 12 at 1500 gives 18000. With a quantity of
    // zero or less, the fee itself is written, so the amount stays positive even though the
    // quantity is not.
    QVariantMap values{{QStringLiteral("FactorHaSN"), kv(kFraction)},
                       {QStringLiteral("FactorID"), invoice->value(u"FactorSN")},
                       {QStringLiteral("SefareshHaID"), line},
                       {QStringLiteral("KalaID"), goods},
                       {QStringLiteral("VahedeSanjeshID"), optional(unit)},
                       {QStringLiteral("Tedad"), dv(quantity)},
                       {QStringLiteral("Fee"), dv(fee)},
                       {QStringLiteral("GheymateVahed"), dv(quantity > Decimal() ? quantity * fee : fee)}};
    if (unitCash) {
        // The location and asset type the unit's lines carry.
        values.insert(QStringLiteral("res2f"), QStringLiteral("L01"));
        values.insert(QStringLiteral("Res4f"), QStringLiteral("A03"));
    } else {
        // A purchase line carries an operation type where a unit petty-cash line carries a
        // location and an asset type; res2f is used by both, with different content.
        values.insert(QStringLiteral("res2f"), QStringLiteral("1"));
        values.insert(QStringLiteral("NoeAmaliatID"), operation ? operation->value(u"NoeAmaliatSN") : nullKey());
    }
    s.insertRow(unitCash ? QStringLiteral("unit petty-cash line on order line")
                         : QStringLiteral("invoice line on order line"),
                kInvoiceLines, values);
}

QList<RandomWrite> all()
{
    // The number beside a name is the step's weight. The weights here add up to 56, and lines from
    // request rows, with 6, and invoice lines on order lines, with 5, are the heaviest, as they
    // work on quantities that depend on each other. The supplier's delete is wrapped in a lambda
    // because it takes a second argument, which is drawn anew at each run.
    return {
        {QStringLiteral("approved request"), 3, false, approvedRequest},
        {QStringLiteral("request row closed"), 1, false, closeRow},
        {QStringLiteral("new order"), 3, true, newOrder},
        {QStringLiteral("order header"), 3, true, editHeader},
        {QStringLiteral("order deleted"), 1, false, deleteOrder},
        {QStringLiteral("line from a request row"), 6, true, lineFromRequestRow},
        {QStringLiteral("line changed"), 4, true, changeLine},
        {QStringLiteral("line deleted"), 3, true, deleteLine},
        {QStringLiteral("order status"), 4, true, orderStatus},
        {QStringLiteral("purchase permits"), 1, false, purchasePermits},
        {QStringLiteral("delivery plan"), 1, true, deliveryPlan},
        {QStringLiteral("stage plan"), 2, false, stagePlan},
        {QStringLiteral("management decision"), 1, false, managementDecision},
        {QStringLiteral("date correction"), 1, false, dateCorrection},
        {QStringLiteral("new invoice"), 2, false, newInvoice},
        {QStringLiteral("invoice line on an order line"), 5, true, invoiceLineOnOrderLine},
        {QStringLiteral("invoice line quantity"), 2, true, invoiceLineQuantity},
        {QStringLiteral("send-and-receive document"), 2, true, sendReceiveDocument},
        {QStringLiteral("send-and-receive line or notice"), 3, true, sendReceiveLine},
        {QStringLiteral("send-and-receive status"), 2, true, sendReceiveStatus},
        {QStringLiteral("contractor stock"), 2, true, contractorStock},
        // The reference data orders name, edited beside them.
        {QStringLiteral("supplier's unit link"), 1, false, writes::changeUnitLink},
        {QStringLiteral("supplier added"), 1, false, writes::newSupplier},
        {QStringLiteral("supplier deleted"), 1, true, [](WriteStep &s) { writes::deleteSupplier(s, s.chance(40)); }},
        {QStringLiteral("goods activity"), 1, false, goodsActivity},
    };
}

QList<RandomWrite> openRowDeletes()
{
    // A list apart from all(): a run that wants these steps has to add them. The weights are 4, 3
    // and four times 2, together 15.
    return {{QStringLiteral("open row deleted"), 4, true, deleteOpenRow},
            {QStringLiteral("line figure at its edge"), 3, true, lineFigureAtEdge},
            {QStringLiteral("stage entered by mistake"), 2, false, stageEnteredByMistake},
            {QStringLiteral("delivery entered by mistake"), 2, false, deliveryEnteredByMistake},
            {QStringLiteral("send-and-receive document entered by mistake"), 2, false, documentEnteredByMistake},
            {QStringLiteral("order at another site"), 2, false, orderAtAnotherSite}};
}

} // namespace testsupport::orderwrites
