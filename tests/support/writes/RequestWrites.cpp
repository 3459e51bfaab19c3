/*
 * Plays the users of the request screens at random, drawing for each step a target, a user and
 * values, some within the rules and some outside them. The functions at the end return RandomWrite
 * entries whose lambdas run on a WriteStep: they pick a target or skip, switch the user, build a
 * column map or parameters, and hand these to a row write or a procedure call. The user must be
 * switched before keys and stamps are made, since both read s.user(). Steps affect each other
 * through the database: requests, rows and rights left by one are what later ones pick from.
 */
#include "support/writes/RequestWrites.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/ServerToday.h"
#include "db/WriteConsents.h"
#include "requests/RequestRules.h"
#include "requests/StageGoodsLists.h"
#include "requests/TypeRules.h"
#include "requests/WarehouseRowsTaken.h"

namespace testsupport::requestwrites {

namespace {

using namespace requests;

using db::dv;
using db::kv;
QVariant keyOf(const char16_t *text)
{
    // The parse result is unwrapped without a check, so this is for key literals known to be well
    // formed.
    return kv(Key::parse(text).value());
}

QString typeList(const QList<int> &types)
{
    // The numbers go straight into an SQL IN list, {1, 5} becoming "1, 5". An empty list would
    // leave IN (), which PostgreSQL rejects, so `types` must name at least one type.
    QStringList out;
    for (int t : types)
        out << QString::number(t);
    return out.join(QStringLiteral(", "));
}

// The request kinds the screens of a type list, and now and then a permit
// kind no request screen offers.
QVariant kindFor(WriteStep &s, int type)
{
    // Drawn before the type is looked at, so it can strike for each of them. In the switch below,
    // types without a case of their own, the purchase types among them, share the default pair.
    if (s.chance(5))
        return keyOf(u"51.111");
    switch (type) {
    case FromWarehouse: return s.oneOf(QList<QVariant>{keyOf(u"1.111"), keyOf(u"2.111"), keyOf(u"31.111")});
    case Transfer: return keyOf(u"3.111");
    case Production: return keyOf(u"4.111");
    case 8: return keyOf(u"52.111"); // permit kinds
    case 9: return keyOf(u"51.111");
    default: return s.oneOf(QList<QVariant>{keyOf(u"1.111"), keyOf(u"2.111")});
    }
}

QVariant departmentFor(WriteStep &s)
{
    // Falls back to a fixed key when the table has no department, so the caller gets a value
    // either way.
    const auto dep = s.pick(QStringLiteral("SELECT DepID FROM tDeparteman ORDER BY DepID"));
    return dep ? dep->value(u"DepID") : keyOf(u"1.101");
}

QVariant warehouseFor(WriteStep &s)
{
    // A draw of 2 gives the key 3.101. The warehouse is not looked up, so nothing here makes sure
    // that the site has it.
    return kv(Key::parse(QStringLiteral("%1.101").arg(1 + s.below(4))).value());
}

// The next number of the request's base, as the drafting screen fetches it
// before a save: 0 when the department is not known.
qint64 proposedNumber(WriteStep &s, int type, const QVariant &department, const QString &date)
{
    const db::ProcedureResult dep =
        db::Procedures::call(s.db(), QStringLiteral("_sp_GetDepInfo"), {{QStringLiteral("DepID"), department}});
    if (!dep.ok)
        return 0;
    // The base is made from the last two digits of the year, the type and the department's part: a
    // date starting with 1403 gives 1403 % 100 = 3. A header dated in another year therefore asks
    // for its number under another base.
    const qint64 base = numberBase(date.left(4).toInt() % 100, type, dep.output(u"DepPart").toInt());
    const db::ProcedureResult next =
        db::Procedures::call(s.db(), QStringLiteral("_sp_GetLastShomarehDarkhast"), {{QStringLiteral("Base"), base}});
    // A failure of this second call gives 0 as well, so the caller cannot tell it from an unknown
    // department.
    return next.ok ? next.output(u"DarkhastNO").toLongLong() : 0;
}

// A request of `types`, newest first, those at `preferred` statuses first.
std::optional<PickedRow> pickRequest(WriteStep &s, const QList<int> &types, const QString &preferred)
{
    // `preferred` is a comma list pasted into IN: with "5, 1", requests at status 5 or 1 sort as 0
    // and the others as 1. The others stay in the result behind them, so there is still a target
    // when no request stands at a preferred status.
    return s.pick(QStringLiteral("SELECT DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Vaziat,"
                                 " DarkhastKonandehID, Res4f FROM tDarkhast WHERE DarkhastType IN (%1)"
                                 " ORDER BY CASE WHEN Vaziat IN (%2) THEN 0 ELSE 1 END, DarkhastSN DESC")
                      .arg(typeList(types), preferred));
}

// A row of a request of `types`, newest first, rows of requests at
// `preferred` statuses first.
std::optional<PickedRow> pickRow(WriteStep &s, const QList<int> &types, const QString &preferred)
{
    // The header's type, kind, department, status and drafter come along with the row, so callers
    // can choose a user and label the step without a second query.
    return s.pick(
        QStringLiteral("SELECT h.DarkhastHaSN, h.DarkhastID, h.GorooheKalaID, h.KalaID, h.VahedeSanjeshID,"
                       " h.Tedad, h.TedadTasvib, h.DarkhastHaID, h.TavaghofeSefaresh, d.DarkhastType, d.TKhadamatID,"
                       " d.DepID, d.Vaziat, d.DarkhastKonandehID FROM tDarkhastHa h"
                       " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID WHERE d.DarkhastType IN (%1)"
                       " ORDER BY CASE WHEN d.Vaziat IN (%2) THEN 0 ELSE 1 END, h.DarkhastHaSN DESC")
            .arg(typeList(types), preferred));
}

StageConfig draftLists(int type)
{
    // Sets the type, the goods source and the paused-goods switch; the rest of StageConfig keeps
    // its defaults. The approver's change of goods in editRow uses the same lists as drafting
    // does.
    StageConfig lists;
    lists.type = type;
    lists.goodsSource = draftGoodsSource(type);
    lists.offersPausedGoods = draftOffersPausedGoods(type);
    return lists;
}

// Goods, group and unit of a drafted row: mostly from the drafting screen's
// lists for the kind, now and then any group or goods, or none.
void chooseGoods(WriteStep &s, int type, const QVariant &kind, QVariantMap &values)
{
    // Works from the general to the particular: a group, then goods within that group, then the
    // unit. A column that ends up without a value is left out of the map, not set to null.
    const StageConfig lists = draftLists(type);
    const Key k = Key::fromVariantOrZero(kind);
    std::optional<PickedRow> group;
    const Condition groups = groupListOf(lists, k);
    if (s.chance(90) && !groups.text.isEmpty())
        group = s.pick(groups.text, groups.params);
    // Reached in three cases: the 10 in 100 that ignore the kind, a kind whose list gives no SQL,
    // and a list without rows. If there is no group at all the map stays untouched, which editRow
    // may then see as nothing to change.
    if (!group)
        group = s.pick(QStringLiteral("SELECT GorooheKalaSN FROM vw_aGorooheKala ORDER BY GorooheKalaCode"));
    if (!group)
        return;
    const QVariant g = group->value(u"GorooheKalaSN");
    // Leaving the group out does not stop the goods below from being drawn from it, so a row can
    // name goods without naming their group.
    if (!s.chance(3))
        values.insert(QStringLiteral("GorooheKalaID"), g);
    std::optional<PickedRow> goods;
    // Goods come from the offered list in 90 of 100, from all goods in half of the other 10, and
    // otherwise not at all. If both lists have rows, goods are drawn 95 times in 100; the chance
    // of 85 below then keeps about 81 of them (95 × 0.85), except on requests from the warehouse,
    // which keep them all.
    if (s.chance(90)) {
        const Condition offered = goodsListOf(lists, k, g);
        goods = s.pick(offered.text, offered.params);
    } else if (s.chance(50)) {
        goods = s.pick(QStringLiteral("SELECT KalaSN FROM vw_aKala ORDER BY KalaCode"));
    }
    if (goods && (type == FromWarehouse || s.chance(85))) {
        const QVariant kala = goods->value(u"KalaSN");
        values.insert(QStringLiteral("KalaID"), kala);
        // The unit is read from the goods' own record, so the two agree. The return that follows
        // keeps the group-only step below from putting another unit in its place.
        values.insert(QStringLiteral("VahedeSanjeshID"),
                      s.db().scalar(QStringLiteral("SELECT VahedeSanjeshID FROM vw_aKala WHERE KalaSN = ?"), {kala}));
        return;
    }
    // A row naming its group only takes its unit by hand.
    if (const auto unit =
            s.pick(QStringLiteral("SELECT VahedeSanjeshSN FROM vw_aVahedeSanjesh ORDER BY VahedeSanjeshSN")))
        if (!s.chance(10))
            values.insert(QStringLiteral("VahedeSanjeshID"), unit->value(u"VahedeSanjeshSN"));
}

// What a purchase row made from rows takes: a row the picker offers for the
// kind (now and then any warehouse-request row), with what is left of it,
// or more, agreed to as the screen asks.
void chooseSource(WriteStep &s, const QVariant &kind, const QVariant &self, QVariantMap &values)
{
    // `self` is the key of the row being edited, or a null variant for one not yet stored, and is
    // handed on to remainderOf. Source, group, goods, unit and both quantities are set together,
    // so a change of source replaces them all.
    std::optional<PickedRow> source;
    if (s.chance(85)) {
        // The picker's text is a bare condition appended after WHERE, so it can refer to these
        // tables only by the aliases h, d and k; renaming one means checking that text. A source
        // row without a group takes the group of its goods through k.
        const Condition offered = rowstaken::offeredFor(Key::fromVariantOrZero(kind));
        source = s.pick(QStringLiteral("SELECT h.DarkhastHaSN, COALESCE(h.GorooheKalaID, k.GorooheKalaID) AS Gorooh,"
                                       " h.KalaID, h.VahedeSanjeshID FROM tDarkhastHa h"
                                       " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                       " LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID WHERE ")
                            + offered.text + QStringLiteral(" ORDER BY d.DarkhastSN DESC, h.DarkhastHaSN"),
                        offered.params);
    }
    // Runs for the other 15 in 100 and also when the picker offers nothing. It accepts a type 2
    // row whatever its status and however little is left of it.
    if (!source)
        source = s.pick(QStringLiteral("SELECT h.DarkhastHaSN, COALESCE(h.GorooheKalaID, k.GorooheKalaID) AS Gorooh,"
                                       " h.KalaID, h.VahedeSanjeshID FROM tDarkhastHa h"
                                       " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                       " LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                                       " WHERE d.DarkhastType = 2 ORDER BY d.DarkhastSN DESC, h.DarkhastHaSN"));
    if (!source)
        return;
    const QVariant row = source->value(u"DarkhastHaSN");
    values.insert(QStringLiteral("DarkhastHaID"), row);
    values.insert(QStringLiteral("GorooheKalaID"), source->value(u"Gorooh"));
    values.insert(QStringLiteral("KalaID"), source->value(u"KalaID"));
    values.insert(QStringLiteral("VahedeSanjeshID"), source->value(u"VahedeSanjeshID"));
    // If no remainder is found the quantity is drawn around 10, and no consent is given further
    // down because there is nothing to compare with.
    const auto left = rowstaken::remainderOf(s.db(), row, self, false);
    const Decimal quantity = s.amountNear(left ? left->left() : Decimal(10));
    values.insert(QStringLiteral("Tedad"), dv(quantity));
    values.insert(QStringLiteral("TedadTasvib"), dv(quantity));
    // The screen asks before it saves more than is left; Yes records it.
    db::WriteConsents::withdraw(s.db(), rowstaken::kMoreThanLeft, row);
    // Consent is filed under the source row, together with the remainder it was given for. With 10
    // left and 12 typed, 70 in 100 record a consent for 10 and the rest go ahead without one. The
    // withdrawal comes first so that a consent from an earlier step on the same source cannot
    // cover this write.
    if (left && quantity > left->left() && s.chance(70))
        db::WriteConsents::give(s.db(), rowstaken::kMoreThanLeft, row, dv(left->left()));
}

// The need window of a row as typed: from today for a month, a day near
// it, one at or past the calendar's bounds, now and then its end before
// its start.
void needWindow(WriteStep &s, QVariantMap &values)
{
    // When only the start moves, the end stays at today plus 30, so a start drawn later than that
    // already gives a reversed window.
    QString from = today(), to = dayFrom(today(), 30);
    if (s.chance(20))
        from = s.dayNear(from);
    // Works on the start chosen just above. If that text is not a valid date, dayFrom hands it
    // back unchanged and both ends become equal, not one day apart.
    if (s.chance(15))
        to = s.chance(50) ? dayFrom(from, -1) : s.dayNear(to);
    values.insert(QStringLiteral("NiazDate"), from);
    values.insert(QStringLiteral("NiazTDate"), to);
}

// Now and then a column no screen of the stage writes.
void addUnofferedRowColumns(WriteStep &s, QVariantMap &values)
{
    // Called after the regular columns are filled, because inserting into the map replaces a value
    // already there.
    if (!s.chance(8))
        return;
    switch (s.below(3)) {
    case 0: values.insert(QStringLiteral("TavaghofeSefaresh"), 1); break;
    case 1: values.insert(QStringLiteral("Res2f"), 1); break;
    default:
        // There is no filter on type or request, so the row being edited may itself be picked. On
        // a row made from rows this replaces the source set by chooseSource, while goods and
        // quantity stay those of the first source.
        if (const auto other =
                s.pick(QStringLiteral("SELECT DarkhastHaSN FROM tDarkhastHa ORDER BY DarkhastHaSN DESC")))
            values.insert(QStringLiteral("DarkhastHaID"), other->value(u"DarkhastHaSN"));
        break;
    }
}

// ---------------------------------------------------------------- headers

void newRequest(WriteStep &s, const QList<int> &types)
{
    const int type = s.oneOf(types);
    QVariant kind, department;
    int user = 0;
    std::optional<PickedRow> role;
    // When a rights row is found, user, kind and department come from that one row and so fit each
    // other and the type. Otherwise they are drawn separately and fit only by chance.
    if (s.chance(70))
        role = s.pick(QStringLiteral("SELECT UserID, TKhadamatID, DepID FROM tDastresiDarkhast WHERE DarkhastType = ?"
                                     " AND DarkhastKonandeh = 1 AND Disabled = 0 ORDER BY DastresiDarkhastSN DESC"),
                      {type});
    if (role) {
        user = int(role->integer(u"UserID"));
        kind = role->value(u"TKhadamatID");
        department = role->value(u"DepID");
    } else {
        user = s.oneOf(QList<int>{kSuperUser, kDrafter, kDrafter, kBuyer, kNoRights, kSaveh, kNobody});
        kind = kindFor(s, type);
        department = departmentFor(s);
    }
    // Has to come before the values are built: newKeyFraction and insertStamp take the step's
    // current user.
    actAsUser(s, user);
    QString date = today();
    if (s.chance(12))
        date = s.chance(50) ? s.dayNear(date) : s.oneOf(QStringList{dayFrom(date, -3), dayFrom(date, 1), s.edgeDay()});
    // Now and then the header names a drafter other than the user who saves it. The recorded
    // history keeps the two apart, as Drafter and Actor.
    int drafter = user;
    if (s.chance(12))
        drafter = s.oneOf(QList<int>{kDrafter, kConfirmer, kNoRights, kSuperUser, kNobody});
    // The starting status depends on the type. The 8 in 100 that draw a number instead can insert
    // a header as if it had already moved on.
    int status = newHeaderStatus(type);
    if (s.chance(8))
        status = 1 + s.below(6);
    // Asked for once the date is settled, since the year is part of the base. In 8 of 100 cases
    // the number of an existing request then takes its place, which offers a duplicate.
    qint64 number = proposedNumber(s, type, department, date);
    if (s.chance(8))
        if (const auto other = s.pick(QStringLiteral("SELECT DarkhastNO FROM tDarkhast ORDER BY DarkhastSN DESC")))
            number = other->integer(u"DarkhastNO");
    QVariantMap values{{QStringLiteral("DarkhastSN"), kv(newKeyFraction(s))},
                       {QStringLiteral("DarkhastNO"), number},
                       {QStringLiteral("DarkhastType"), type},
                       {QStringLiteral("TKhadamatID"), kind},
                       {QStringLiteral("DepID"), department},
                       {QStringLiteral("Date"), date},
                       {QStringLiteral("DarkhastKonandehID"), drafter},
                       {QStringLiteral("Tozih"), QStringLiteral("درخواست آزمايشي")},
                       {QStringLiteral("Vaziat"), status}};
    values.insert(insertStamp(s));
    // The two warehouses are drawn independently, so a transfer may name the same one twice.
    if (type == Transfer) {
        values.insert(QStringLiteral("FAnbarID"), warehouseFor(s));
        values.insert(QStringLiteral("TAnbarID"), warehouseFor(s));
    } else if (type == Production) {
        values.insert(QStringLiteral("FactoryID"),
                      kv(Key::parse(QStringLiteral("%1.101").arg(1 + s.below(3))).value()));
        values.insert(QStringLiteral("FAnbarID"), warehouseFor(s));
    }
    // A new header that already names a confirmer or an approver, although nobody has moved it
    // yet.
    if (s.chance(4))
        values.insert(s.oneOf(QStringList{QStringLiteral("TaeedKonandehID"), QStringLiteral("TasvibKonandehID")}),
                      kApprover);
    insertNew(s, QStringLiteral("new request of type %1").arg(type), kRequestHeaders, values, 15);
}

void editHeader(WriteStep &s, const QList<int> &types)
{
    const auto r = pickRequest(s, types, QStringLiteral("5, 1"));
    if (!r)
        return s.skip(QStringLiteral("no request"));
    const int type = int(r->integer(u"DarkhastType"));
    const int drafter = int(r->integer(u"DarkhastKonandehID"));
    // Comes to 60 in 100 for the request's own drafter, 20 for a user drawn for the drafting role
    // and 20 for someone from the list, the last two sharing the remaining 40.
    const int user = s.chance(60) ? drafter
        : s.chance(50)
        ? userForRole(s, QStringLiteral("DarkhastKonandeh"), r->value(u"TKhadamatID"), r->value(u"DepID"), type)
        : s.oneOf(QList<int>{kSuperUser, kConfirmer, kApprover, kNoRights, kNobody});
    actAsUser(s, user);
    QVariantMap changed;
    // One column is changed per edit besides the stamp, so a refusal or a broken rule points at
    // that column. Draws without a case of their own go to the request number.
    switch (s.below(9)) {
    case 0: changed.insert(QStringLiteral("Tozih"), QStringLiteral("توضيح اصلاح شده")); break;
    case 1:
        // Yesterday in 70 of 100, two days ahead in 15 and a day near today in 15, as the second
        // chance splits the remaining 30.
        changed.insert(QStringLiteral("Date"),
                       s.chance(70)       ? dayFrom(today(), -1)
                           : s.chance(50) ? dayFrom(today(), 2)
                                          : s.dayNear(today()));
        break;
    case 2: changed.insert(QStringLiteral("DepID"), departmentFor(s)); break;
    // The kind and type the rows were judged against: no screen writes them
    // after drafting.
    case 3: changed.insert(QStringLiteral("TKhadamatID"), kindFor(s, type)); break;
    case 4: changed.insert(QStringLiteral("DarkhastType"), s.oneOf(QList<int>{1, 2, 3, 4, 5, 7})); break;
    // The request's type is not looked at, so a purchase request can be given a warehouse too.
    // FactoryID also gets its key from warehouseFor, whose below(4) reaches further than the
    // below(3) used for factories in newRequest.
    case 5:
        // The warehouses and factory of transfer and production requests.
        changed.insert(
            s.oneOf(QStringList{QStringLiteral("FAnbarID"), QStringLiteral("TAnbarID"), QStringLiteral("FactoryID")}),
            warehouseFor(s));
        break;
    // Column and value are drawn independently, so a status may be given a user's number and a
    // user column a status. The text "5" stands beside the number 5 because Res4f is compared as
    // text, as in the query of delivery().
    case 6:
        // Columns only the procedures, the delivery screen or the super
        // user write.
        changed.insert(s.oneOf(QStringList{QStringLiteral("Vaziat"), QStringLiteral("DarkhastKonandehID"),
                                           QStringLiteral("TaeedKonandehID"), QStringLiteral("Res4f"),
                                           QStringLiteral("Res3f"), QStringLiteral("DarkhastType")}),
                       s.oneOf(QList<QVariant>{1, 2, 4, 5, QStringLiteral("5"), kDrafter}));
        break;
    // Adding at least 1 makes sure that the number differs from the present one.
    default: changed.insert(QStringLiteral("DarkhastNO"), r->integer(u"DarkhastNO") + 1 + s.below(3)); break;
    }
    changed.insert(updateStamp(s));
    s.updateRow(QStringLiteral("request %1 header").arg(r->key(u"DarkhastSN").toString()), kRequestHeaders,
                r->value(u"DarkhastSN"), changed);
}

void deleteRequest(WriteStep &s, const QList<int> &types)
{
    const auto r = pickRequest(s, types, QStringLiteral("5, 1"));
    if (!r)
        return s.skip(QStringLiteral("no request"));
    // The drafter recorded on the request acts in 70 of 100 cases. The list for the rest contains
    // kDrafter, who may turn out to be the same user.
    actAsUser(s,
              s.chance(70) ? int(r->integer(u"DarkhastKonandehID"))
                           : s.oneOf(QList<int>{kSuperUser, kDrafter, kConfirmer, kNoRights}));
    s.deleteRow(QStringLiteral("request %1").arg(r->key(u"DarkhastSN").toString()), kRequestHeaders,
                r->value(u"DarkhastSN"));
}

// The super user sets a status on the approved list, without the procedure.
void superUserStatus(WriteStep &s, const QList<int> &types)
{
    const auto r = pickRequest(s, types, QStringLiteral("4, 6"));
    if (!r)
        return s.skip(QStringLiteral("no request"));
    actAsUser(s, kSuperUser);
    // Only the status and the stamp are written, with no approver's signature, so the history row
    // of such a move to 4 is not marked 'signed'. The status drawn may equal the present one, and
    // then no move is recorded.
    QVariantMap changed{{QStringLiteral("Vaziat"), s.oneOf(QList<int>{1, 2, 4, 5, 6})}};
    changed.insert(updateStamp(s));
    s.updateRow(QStringLiteral("super user sets the status of request %1").arg(r->key(u"DarkhastSN").toString()),
                kRequestHeaders, r->value(u"DarkhastSN"), changed);
}

// ---------------------------------------------------------------- moves

void move(WriteStep &s, const QList<int> &types)
{
    const auto r = pickRequest(s, types, QStringLiteral("5, 1, 2"));
    if (!r)
        return s.skip(QStringLiteral("no request"));
    const int type = int(r->integer(u"DarkhastType"));
    const int status = int(r->integer(u"Vaziat"));
    int to = 0;
    // Draws a target that suits the present status. The default takes the statuses past
    // confirmation, such as approved and cancelled, and tries to go back from them.
    switch (status) {
    case Drafting: to = Sent; break;
    case Sent:
        // Transfer and production requests have no drafting status to go back to.
        to = isWarehouseType(type) && type != FromWarehouse
            ? s.oneOf(QList<int>{Confirmed, Approved, Cancelled})
            : s.oneOf(QList<int>{Drafting, Confirmed, Approved, Cancelled});
        break;
    // Approved stands twice, so approvals come up about twice as often as cancellations from here.
    case Confirmed: to = s.oneOf(QList<int>{Approved, Approved, Cancelled}); break;
    default: to = s.oneOf(QList<int>{Sent, Drafting, Confirmed}); break;
    }
    // Replaces the target without regard to the present status, so a move can skip a stage or ask
    // for the status the request already has.
    if (s.chance(8))
        to = s.oneOf(QList<int>{Sent, Confirmed, Approved, Drafting, Cancelled, Reserved});
    // A pair of statuses for which moveRole names no role still needs somebody to try it; the
    // drafting column is used for that.
    const std::optional<Role> role = moveRole(status, to);
    const QString column = !role || *role == Role::Drafter ? QStringLiteral("DarkhastKonandeh")
        : *role == Role::Confirmer                         ? QStringLiteral("TaeedKonandeh")
                                                           : QStringLiteral("TasvibKonandeh");
    int user = 0;
    // A drafter's move is made by the request's own drafter in 40 of 100 cases. In the others
    // userForRole may bring up a different user with the drafting right, or one without it.
    if (role && *role == Role::Drafter && s.chance(40))
        user = int(r->integer(u"DarkhastKonandehID"));
    else
        user = userForRole(s, column, r->value(u"TKhadamatID"), r->value(u"DepID"), type);
    actAsUser(s, user);
    // The status the user's screen is taken to show, sent as OldVaziat. A different value plays a
    // screen read before somebody else moved the request.
    int shown = status;
    if (s.chance(8))
        shown = s.oneOf(QList<int>{Drafting, Sent, Confirmed, Approved});
    // In 5 of 100 calls UserID names the super user while the step goes on acting as `user`, so
    // parameter and acting user can disagree.
    QVariantMap params{{QStringLiteral("DarkhastSN"), r->value(u"DarkhastSN")},
                       {QStringLiteral("UserID"), s.chance(95) ? user : kSuperUser},
                       {QStringLiteral("Date"), today()},
                       {QStringLiteral("Vaziat"), to},
                       {QStringLiteral("OldVaziat"), shown}};
    // The reason is null in 20 of 100 cancellations. Moves to other statuses do not pass the
    // parameter at all.
    if (to == Cancelled)
        params.insert(QStringLiteral("DalilEbtal"), s.chance(80) ? QStringLiteral("درخواست تكراري است") : QString());
    s.call(QStringLiteral("request %1 of type %2 from %3 to %4")
               .arg(r->key(u"DarkhastSN").toString())
               .arg(type)
               .arg(status)
               .arg(to),
           QStringLiteral("_sp_Change_Vaziyat_Darkhast"), params);
}

// ---------------------------------------------------------------- rows

void newRow(WriteStep &s, const QList<int> &types)
{
    const auto r = pickRequest(s, types, QStringLiteral("5, 1"));
    if (!r)
        return s.skip(QStringLiteral("no request"));
    const int type = int(r->integer(u"DarkhastType"));
    const QVariant kind = r->value(u"TKhadamatID");
    // Comes to 65 in 100 for the request's drafter, 21 for a user drawn for the drafting role (60
    // in 100 of the other 35) and 14 for someone from the list.
    actAsUser(s,
              s.chance(65)       ? int(r->integer(u"DarkhastKonandehID"))
                  : s.chance(60) ? userForRole(s, QStringLiteral("DarkhastKonandeh"), kind, r->value(u"DepID"), type)
                                 : s.oneOf(QList<int>{kSuperUser, kConfirmer, kApprover, kNoRights, kNobody}));
    // pickRequest prefers statuses 5 and 1 but can hand over others, so rows are also tried on
    // requests that are past drafting.
    QVariantMap values{{QStringLiteral("DarkhastHaSN"), kv(newKeyFraction(s))},
                       {QStringLiteral("DarkhastID"), r->value(u"DarkhastSN")},
                       {QStringLiteral("HamlDafaat"), s.chance(97) ? s.below(2) : 2},
                       {QStringLiteral("AnbarID"), warehouseFor(s)},
                       {QStringLiteral("Description"), QStringLiteral("رديف آزمايشي")}};
    needWindow(s, values);
    // A row made from rows takes goods, unit and quantities from its source; `self` is null
    // because the row is not stored yet. For other types goods and quantity are chosen separately.
    if (type == PurchaseFromRows) {
        chooseSource(s, kind, QVariant(), values);
    } else {
        chooseGoods(s, type, kind, values);
        typeQuantity(s, Decimal(100), 8, values);
        if (type == Purchase)
            values.insert(QStringLiteral("res1f"), QStringLiteral("خط توليد"));
    }
    // Runs after goods and source, so that a column put in here has the last word.
    addUnofferedRowColumns(s, values);
    values.insert(insertStamp(s));
    insertNew(s,
              QStringLiteral("new row of request %1 (type %2, status %3)")
                  .arg(r->key(u"DarkhastSN").toString())
                  .arg(type)
                  .arg(r->integer(u"Vaziat")),
              kRequestRows, values, 10);
}

// A row as a stage screen changes it: the drafter anything of it, the
// confirmer the quantity with its approved copy and the texts, the approver
// the approved quantity and instalments (on requests from the warehouse the
// goods), the super user anything, others whatever they try.
void editRow(WriteStep &s, const QList<int> &types)
{
    const auto row = pickRow(s, types, QStringLiteral("5, 1, 2"));
    if (!row)
        return s.skip(QStringLiteral("no request row"));
    const int type = int(row->integer(u"DarkhastType"));
    const QVariant kind = row->value(u"TKhadamatID"), department = row->value(u"DepID");
    const Decimal requested = row->decimal(u"Tedad");
    QVariantMap changed;
    QString stage;
    // actAsRowEditor both switches the user and returns the stage, so the rest of the step runs as
    // that user. The stage is drawn without looking at the row's status: an approver may try his
    // columns on a row still being drafted.
    switch (actAsRowEditor(s, int(row->integer(u"DarkhastKonandehID")), kind, department, type, stage)) {
    case RowEditor::Drafter:
        // Half of a drafter's edits on rows made from rows deal with the source: a new source in
        // 40 of 100, otherwise a new quantity from the same one. The other half falls through to
        // the branches below, where a quantity is typed without any consent.
        if (type == PurchaseFromRows && s.chance(50)) {
            if (s.chance(40)) {
                chooseSource(s, kind, row->value(u"DarkhastHaSN"), changed);
            } else {
                const QVariant source = row->value(u"DarkhastHaID");
                const auto left = rowstaken::remainderOf(s.db(), source, row->value(u"DarkhastHaSN"), false);
                // Drawn around what is left of the source, or around the present quantity when no
                // remainder is found. The 0 keeps the approved quantity equal to the requested
                // one.
                typeQuantity(s, left ? left->left() : requested, 0, changed);
                // typeQuantity returns nothing, so the quantity it drew is read back from the map.
                // It then goes through the same consent steps as in chooseSource.
                const Decimal quantity = Decimal::fromVariantOrZero(changed.value(QStringLiteral("Tedad")));
                db::WriteConsents::withdraw(s.db(), rowstaken::kMoreThanLeft, source);
                if (left && quantity > left->left() && s.chance(70))
                    db::WriteConsents::give(s.db(), rowstaken::kMoreThanLeft, source, dv(left->left()));
            }
        } else if (s.chance(50)) {
            typeQuantity(s, requested, 8, changed);
        } else if (s.chance(30)) {
            needWindow(s, changed);
        } else if (type != PurchaseFromRows) {
            chooseGoods(s, type, kind, changed);
        } else {
            changed.insert(QStringLiteral("Description"), QStringLiteral("اصلاح شده"));
        }
        addUnofferedRowColumns(s, changed);
        break;
    case RowEditor::Confirmer:
        // At 10 in 100 the confirmer's approved quantity differs from the requested one, where his
        // screen would copy it.
        typeQuantity(s, requested, 10, changed);
        if (s.chance(30))
            changed.insert(QStringLiteral("Description"), QStringLiteral("اصلاح تاييد كننده"));
        // Writes the goods back with the value they already have: the column is named in the write
        // although nothing in it changes.
        if (s.chance(5))
            changed.insert(QStringLiteral("KalaID"), row->value(u"KalaID"));
        break;
    case RowEditor::Approver:
        // Only the approved quantity is set, drawn around the requested one, which itself stays
        // out of the map.
        changed.insert(QStringLiteral("TedadTasvib"), dv(s.amountNear(requested)));
        if (s.chance(30))
            changed.insert(QStringLiteral("HamlDafaat"), s.below(2));
        if (type == FromWarehouse && s.chance(20)) {
            // The goods are drawn from the row's own group. Group and unit are not put in the map,
            // so nothing here adjusts the unit to the new goods.
            const Condition goods =
                goodsListOf(draftLists(type), Key::fromVariantOrZero(kind), row->value(u"GorooheKalaID"));
            if (const auto g = s.pick(goods.text, goods.params))
                changed.insert(QStringLiteral("KalaID"), g->value(u"KalaSN"));
        }
        // The requested quantity belongs to the earlier stages; here the approver tries to write
        // it as well.
        if (s.chance(5))
            changed.insert(QStringLiteral("Tedad"), dv(s.amountNear(requested)));
        break;
    case RowEditor::Anyone: typeQuantity(s, requested, 50, changed); break;
    }
    // Has to be tested before the stamp is added, which would make the map non-empty. The map can
    // be empty when a branch found no group or no source row to offer.
    if (changed.isEmpty())
        return s.skip(QStringLiteral("nothing to change"));
    changed.insert(updateStamp(s));
    s.updateRow(QStringLiteral("%1 edits row %2 (type %3, status %4)")
                    .arg(stage, row->key(u"DarkhastHaSN").toString())
                    .arg(type)
                    .arg(row->integer(u"Vaziat")),
                kRequestRows, row->value(u"DarkhastHaSN"), changed);
}

void deleteRow(WriteStep &s, const QList<int> &types)
{
    const auto row = pickRow(s, types, QStringLiteral("5, 1"));
    if (!row)
        return s.skip(QStringLiteral("no request row"));
    // The row has no drafter of its own; the user comes from its header, which pickRow joins in.
    actAsUser(s,
              s.chance(75) ? int(row->integer(u"DarkhastKonandehID"))
                           : s.oneOf(QList<int>{kSuperUser, kConfirmer, kApprover, kNoRights}));
    s.deleteRow(QStringLiteral("row %1 (type %2, status %3)")
                    .arg(row->key(u"DarkhastHaSN").toString())
                    .arg(row->integer(u"DarkhastType"))
                    .arg(row->integer(u"Vaziat")),
                kRequestRows, row->value(u"DarkhastHaSN"));
}

} // namespace

// ---------------------------------------------------------------- shared

void actAsUser(WriteStep &s, int user)
{
    // The two users listed act with a number and a key of their own, the others with the defaults
    // of s.actAs. Switching through this function lets a user act the same way in each step.
    // newKeyFraction singles out the same two, so a user added here may need a case there.
    switch (user) {
    case kStorekeeper: s.actAs(user, 23, Key::parse(u"2.111").value()); break;
    case kSaveh: s.actAs(user, 2, Key::parse(u"3.111").value()); break;
    default: s.actAs(user); break;
    }
}

Key newKeyFraction(const WriteStep &s)
{
    // Depends on the user in force, so it is called after actAsUser. The keys have 0 as their
    // whole part and differ only in the fraction.
    switch (s.user()) {
    case kStorekeeper: return Key::parse(u"0.842").value();
    case kSaveh: return Key::parse(u"0.315").value();
    default: return Key::parse(u"0.101").value();
    }
}

QString today()
{
    return db::clockToday();
}

QString dayFrom(const QString &day, int days)
{
    // Goes through a running day number, so month and year ends carry over: "14030631" plus 1
    // gives "14030701", the sixth Jalali month having 31 days. Text that does not parse comes back
    // as it is, without the shift.
    const auto d = jalali::parse8(day);
    return d ? jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*d) + days)) : day;
}

QVariantMap insertStamp(const WriteStep &s)
{
    // Holds the user and day at the time of the call, so it must follow actAsUser. The history
    // triggers read IUserid as the actor of 'new' and 'row' events.
    return {{QStringLiteral("IUserid"), s.user()}, {QStringLiteral("IDate"), today()}};
}

QVariantMap updateStamp(const WriteStep &s)
{
    // Belongs in each update of a request or its rows: the history triggers read UUserid as the
    // actor, and without it the change would be credited to whoever was stamped before.
    return {{QStringLiteral("UUserid"), s.user()}, {QStringLiteral("UDate"), today()}};
}

int userForRole(WriteStep &s, const QString &role, const QVariant &kind, const QVariant &department, int type)
{
    // `role` is pasted into the SQL as a column name, so it must be one of the three role columns
    // of the rights table. A holder counts only with a right that is not disabled on exactly this
    // kind, department and type.
    if (s.chance(65)) {
        const auto holder = s.pick(QStringLiteral("SELECT UserID FROM tDastresiDarkhast WHERE %1 = 1 AND Disabled = 0"
                                                  " AND TKhadamatID = ? AND DepID = ? AND DarkhastType = ?"
                                                  " ORDER BY DastresiDarkhastSN DESC")
                                       .arg(role),
                                   {kind, department, type});
        // If nobody holds the right, the draw goes on below, so the caller gets a user in either
        // case, possibly one without the role.
        if (holder)
            return int(holder->integer(u"UserID"));
    }
    // With a holder on record the shares are 65 in 100 for the holder and 17.5 each for the role's
    // usual user and the list; without one the last two get half each. A name other than the first
    // two tested leads to kApprover.
    if (s.chance(50))
        return role == u"DarkhastKonandeh" ? kDrafter : role == u"TaeedKonandeh" ? kConfirmer : kApprover;
    return s.oneOf(
        QList<int>{kSuperUser, kDrafter, kConfirmer, kApprover, kBuyer, kStorekeeper, kNoRights, kSaveh, kNobody});
}

RowEditor actAsRowEditor(WriteStep &s, int drafter, const QVariant &kind, const QVariant &department, int type,
                         QString &name)
{
    // Two of the five cases go to the drafter, since changes at drafting cover the widest set of
    // columns. The returned stage says which columns the caller should try, not what the user may
    // do: userForRole can return somebody without the role.
    switch (s.below(5)) {
    case 0:
    case 1:
        name = QStringLiteral("drafter");
        actAsUser(s,
                  s.chance(75) ? drafter : userForRole(s, QStringLiteral("DarkhastKonandeh"), kind, department, type));
        return RowEditor::Drafter;
    case 2:
        name = QStringLiteral("confirmer");
        actAsUser(s, userForRole(s, QStringLiteral("TaeedKonandeh"), kind, department, type));
        return RowEditor::Confirmer;
    case 3:
        name = QStringLiteral("approver");
        actAsUser(s, userForRole(s, QStringLiteral("TasvibKonandeh"), kind, department, type));
        return RowEditor::Approver;
    default:
        name = QStringLiteral("super user or another user");
        // kSuperUser stands twice to raise his share of this draw.
        actAsUser(s, s.oneOf(QList<int>{kSuperUser, kSuperUser, kBuyer, kNoRights, kStorekeeper, kNobody}));
        return RowEditor::Anyone;
    }
}

void typeQuantity(WriteStep &s, Decimal now, int otherPercent, QVariantMap &changed)
{
    // The approved quantity repeats the requested one unless the chance of `otherPercent` comes
    // up; it is then drawn around the new quantity, not around `now`. A caller passing 0 wants the
    // two equal.
    const Decimal quantity = s.amountNear(now);
    changed.insert(QStringLiteral("Tedad"), dv(quantity));
    changed.insert(QStringLiteral("TedadTasvib"), dv(s.chance(otherPercent) ? s.amountNear(quantity) : quantity));
}

void insertNew(WriteStep &s, const QString &what, const rowkit::RowWriter::Target &target, const QVariantMap &values,
               int directPercent)
{
    // The direct route calls the target's insert procedure with the same columns, without going
    // through insertRow. `values` must therefore be complete by now, stamp included.
    if (s.chance(directPercent))
        s.call(what, target.insertProcedure, values);
    else
        s.insertRow(what, target, values);
}

QList<RandomWrite> requestWrites(const QList<int> &types)
{
    // Each lambda copies `types`, since it runs after this function has returned and the caller's
    // list may be gone. A write that finds no target skips its step, so these can be drawn in
    // whatever order, even on a site without requests.
    return {
        {QStringLiteral("new request"), 3, false, [types](WriteStep &s) { newRequest(s, types); }},
        {QStringLiteral("request header edit"), 2, true, [types](WriteStep &s) { editHeader(s, types); }},
        {QStringLiteral("request delete"), 1, true, [types](WriteStep &s) { deleteRequest(s, types); }},
        {QStringLiteral("new request row"), 6, true, [types](WriteStep &s) { newRow(s, types); }},
        {QStringLiteral("request row edit"), 5, true, [types](WriteStep &s) { editRow(s, types); }},
        {QStringLiteral("request row delete"), 2, true, [types](WriteStep &s) { deleteRow(s, types); }},
        {QStringLiteral("request status move"), 8, true, [types](WriteStep &s) { move(s, types); }},
        {QStringLiteral("super user's status"), 1, false, [types](WriteStep &s) { superUserStatus(s, types); }},
    };
}

RandomWrite rowClosing(const QList<int> &types)
{
    return {QStringLiteral("request row closing"), 3, true, [types](WriteStep &s) {
                // Rows of requests at status 4 sort first. The query does not look at
                // TavaghofeSefaresh, so a row already closed can be picked again.
                const auto row = pickRow(s, types, QStringLiteral("4"));
                if (!row)
                    return s.skip(QStringLiteral("no request row"));
                const int type = int(row->integer(u"DarkhastType"));
                actAsUser(s,
                          s.chance(60) ? userForRole(s, QStringLiteral("TasvibKonandeh"), row->value(u"TKhadamatID"),
                                                     row->value(u"DepID"), type)
                                       : s.oneOf(QList<int>{kSuperUser, kApprover, kConfirmer, kDrafter, kNoRights}));
                // Close is 1 in 95 of 100 calls and 0 in the others, whatever the row's present
                // state.
                s.call(QStringLiteral("close row %1 (type %2, status %3)")
                           .arg(row->key(u"DarkhastHaSN").toString())
                           .arg(type)
                           .arg(row->integer(u"Vaziat")),
                       QStringLiteral("_sp_Close_DarkhastHa"),
                       {{QStringLiteral("DarkhastHaSN"), row->value(u"DarkhastHaSN")},
                        {QStringLiteral("Close"), s.chance(95) ? 1 : 0}});
            }};
}

RandomWrite delivery()
{
    return {
        QStringLiteral("delivery mark"), 3, true, [](WriteStep &s) {
            // The approved requests not yet delivered first, newest
            // first, as the rows a purchase request takes are offered:
            // the two meet.
            const auto r =
                s.pick(QStringLiteral("SELECT DarkhastSN, Vaziat, Res4f FROM tDarkhast WHERE DarkhastType = 2"
                                      " ORDER BY CASE WHEN Vaziat = 4 AND COALESCE(Res4f, '') <> '5' THEN 0"
                                      " WHEN Vaziat = 4 THEN 1 ELSE 2 END, DarkhastSN DESC"));
            if (!r)
                return s.skip(QStringLiteral("no request from the warehouse"));
            actAsUser(s, s.chance(70) ? kStorekeeper : s.oneOf(QList<int>{kSuperUser, kDrafter, kApprover, kNoRights}));
            const bool delivered = isDelivered(r->text(u"Res4f"));
            // In 80 of 100 cases the mark is turned over: 5 for a request not yet delivered, 0 for
            // a delivered one. In the other 20 the request is sent the mark it already has.
            const int mark = s.chance(80) ? (delivered ? 0 : 5) : (delivered ? 5 : 0);
            s.call(QStringLiteral("mark request %1 (status %2) %3")
                       .arg(r->key(u"DarkhastSN").toString())
                       .arg(r->integer(u"Vaziat"))
                       .arg(mark == 5 ? QStringLiteral("delivered") : QStringLiteral("not delivered")),
                   QStringLiteral("_sp_Tahvil_Darkhast"),
                   {{QStringLiteral("DarkhastSN"), r->value(u"DarkhastSN")}, {QStringLiteral("Tahvil"), mark}});
        }};
}

RandomWrite purchaseStep()
{
    return {QStringLiteral("purchase step"), 1, true, [](WriteStep &s) {
                // Takes no `types`, as the step concerns only requests made from rows. Those at
                // status 4 sort first, but the others remain as targets when there are none.
                const auto r =
                    s.pick(QStringLiteral("SELECT DarkhastSN, TKhadamatID, DepID FROM tDarkhast WHERE DarkhastType = 5"
                                          " ORDER BY CASE WHEN Vaziat = 4 THEN 0 ELSE 1 END, DarkhastSN DESC"));
                if (!r)
                    return s.skip(QStringLiteral("no purchase request made from rows"));
                // Drawn for the approving role on the kind and department of the very request
                // picked, though userForRole may still return somebody without that right.
                actAsUser(s,
                          userForRole(s, QStringLiteral("TasvibKonandeh"), r->value(u"TKhadamatID"), r->value(u"DepID"),
                                      PurchaseFromRows));
                s.call(QStringLiteral("purchase step of request %1").arg(r->key(u"DarkhastSN").toString()),
                       QStringLiteral("_sp_Purchase"), {{QStringLiteral("DarkhastSN"), r->value(u"DarkhastSN")}});
            }};
}

RandomWrite rightsEdit(const QList<int> &types)
{
    return {
        QStringLiteral("requester rights"), 2, false, [types](WriteStep &s) {
            // The rights table written here is the one newRequest and userForRole read, so who may
            // do what shifts in the course of a run.
            actAsUser(s, s.chance(85) ? kSuperUser : s.oneOf(QList<int>{kBuyer, kDrafter, kNoRights}));
            const auto existing =
                s.pick(QStringLiteral(
                           "SELECT DastresiDarkhastSN, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res1f"
                           " FROM tDastresiDarkhast WHERE DarkhastType IN (%1)"
                           " ORDER BY DastresiDarkhastSN DESC")
                           .arg(typeList(types)));
            // When the table has no row of these types the step goes on to add one.
            if (existing && s.chance(45)) {
                const QString column = s.oneOf(
                    QStringList{QStringLiteral("DarkhastKonandeh"), QStringLiteral("TaeedKonandeh"),
                                QStringLiteral("TasvibKonandeh"), QStringLiteral("Disabled"), QStringLiteral("res1f")});
                // Going through Decimal accepts the flag in whatever numeric form the database
                // returns it. Zero becomes 1 and anything else becomes 0, so the chosen flag is
                // switched over.
                const int now = int(Decimal::fromVariantOrZero(existing->value(column)).wholePart());
                QVariantMap changed{{column, now ? 0 : 1}};
                changed.insert(updateStamp(s));
                // The change prepared above is dropped in favour of a delete. With a row to work
                // on, that is 10 in 100 of 45, or about 4.5 in 100 steps.
                if (s.chance(10)) {
                    s.deleteRow(QStringLiteral("rights row %1").arg(existing->key(u"DastresiDarkhastSN").toString()),
                                kRequesterRights, existing->value(u"DastresiDarkhastSN"));
                    return;
                }
                s.updateRow(QStringLiteral("rights row %1").arg(existing->key(u"DastresiDarkhastSN").toString()),
                            kRequesterRights, existing->value(u"DastresiDarkhastSN"), changed);
                return;
            }
            const int type = s.oneOf(types);
            const bool draft = s.chance(60);
            // The three roles are drawn independently, so one row may carry several or, in about
            // 17 of 100 (0.4 × 0.65 × 0.65), none. The key 0.101 is written out because the users
            // this step acts as fall under the default of newKeyFraction. Existing rights are not
            // looked up, so a second row for the same user, kind, department and type may be
            // offered.
            QVariantMap values{
                {QStringLiteral("DastresiDarkhastSN"), kv(Key::parse(u"0.101").value())},
                {QStringLiteral("UserID"),
                 s.oneOf(QList<int>{kDrafter, kConfirmer, kApprover, kBuyer, kStorekeeper, kNoRights, kSaveh})},
                {QStringLiteral("TKhadamatID"), kindFor(s, type)},
                {QStringLiteral("DepID"),
                 s.chance(80) ? s.oneOf(QList<QVariant>{keyOf(u"1.101"), keyOf(u"2.101")}) : departmentFor(s)},
                {QStringLiteral("DarkhastKonandeh"), int(draft)},
                {QStringLiteral("TaeedKonandeh"), int(s.chance(35))},
                {QStringLiteral("TasvibKonandeh"), int(s.chance(35))},
                {QStringLiteral("res1f"), int(s.chance(20))},
                {QStringLiteral("res2f"), int(s.chance(30))},
                {QStringLiteral("DarkhastType"), type},
                {QStringLiteral("Res4f"), s.chance(85) ? 23 : 2},
                {QStringLiteral("Disabled"), int(s.chance(10))}};
            values.insert(insertStamp(s));
            s.insertRow(QStringLiteral("new rights row of type %1").arg(type), kRequesterRights, values);
        }};
}

} // namespace testsupport::requestwrites
