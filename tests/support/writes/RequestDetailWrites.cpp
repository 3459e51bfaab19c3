// The writes around requests that no status governs, for the random runs:
// the follow-up marks of procurement's list, the delivery schedules and exit
// permits of request rows, and the reference data the rows are judged
// against (the goods allowed per kind of request from the warehouse, the
// goods a purchase kind carries), with values at and past what their
// columns hold.

#include "support/writes/RequestWrites.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "requests/RequestRules.h"

namespace testsupport::requestwrites {

namespace {

using db::dv;
using db::kv;

// Names only a table and its key column. The third place, where the permit headers name their
// insert procedure, stays empty here and in the three targets below.
const rowkit::RowWriter::Target kSchedules{
    QStringLiteral("tDarkhastHaHaml"), QStringLiteral("DarkhastHaHamlSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kExitPermits{
    QStringLiteral("tDarkhastHaMojavez"), QStringLiteral("DarkhastHaMojavezSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kAllowedGoods{
    QStringLiteral("tDarkhastXKala_"), QStringLiteral("DarkhastKalaSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kKindGoods{
    QStringLiteral("tTKhadamatXKala"), QStringLiteral("TKhadamatXKalaSN"), {}, {}, {}, {}};

// Takes the parsed key without testing whether the parse worked, so the text must be a well-formed
// key. The callers in this file pass literals only.
QVariant keyOf(const char16_t *text)
{
    return kv(Key::parse(text).value());
}

// A request row of `types`, rows of requests at `preferred` statuses first.
std::optional<PickedRow> pickRow(WriteStep &s, const QString &types, const QString &preferred)
{
    // Both lists are pasted into the SQL as text, so they must be comma-separated numbers written
    // in the code: "1, 5" becomes IN (1, 5). The preferred statuses only sort; a row at another
    // status can still be picked. Both values go into one arg call, which fills the two places
    // together.
    return s.pick(QStringLiteral("SELECT h.DarkhastHaSN, h.DarkhastID, h.KalaID, h.TedadTasvib, h.NiazDate,"
                                 " d.DarkhastType, d.TKhadamatID, d.DepID, d.Vaziat FROM tDarkhastHa h"
                                 " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID WHERE d.DarkhastType IN (%1)"
                                 " ORDER BY CASE WHEN d.Vaziat IN (%2) THEN 0 ELSE 1 END, h.DarkhastHaSN DESC")
                      .arg(types, preferred));
}

QString rowName(const PickedRow &r)
{
    // Reads three columns that pickRow selects, so a row from another query needs them too. Each
    // arg call fills the lowest place still open, which makes the order of the calls matter: the
    // result reads like "row 12.101 (type 1, status 4)".
    return QStringLiteral("row %1 (type %2, status %3)")
        .arg(r.key(u"DarkhastHaSN").toString())
        .arg(r.integer(u"DarkhastType"))
        .arg(r.integer(u"Vaziat"));
}

// A day of a row's need window as typed: its need date, today, or an edge.
QString dayOfRow(WriteStep &s, const PickedRow &r)
{
    // The need date is used only when it has the eight characters of a full day, and then in half
    // of the draws; an empty or shorter text falls back to today. The day is then passed through
    // dayNear, so it need not stay the same.
    const QString need = r.text(u"NiazDate");
    return s.dayNear(need.size() == 8 && s.chance(50) ? need : today());
}

// The follow-up marks of an approved purchase request: mostly the values the
// frames offer, by the buyer who holds the right, now and then a value no
// frame offers or a user without the right.
void followUpMarks(WriteStep &s)
{
    actAsUser(s, s.chance(75) ? kBuyer : s.oneOf(QList<int>{kSuperUser, kApprover, kNoRights, kNobody}));
    // Drawn once before the step chooses between a request and a row, so both paths send an
    // offered value about 80 times in 100.
    const bool offered = s.chance(80);
    if (s.chance(50)) {
        // Status 4 only comes first in the order. Requests at other statuses remain in the list,
        // so the marks are also tried on them.
        const auto r = s.pick(QStringLiteral("SELECT DarkhastSN, DarkhastType, Vaziat FROM tDarkhast"
                                             " WHERE DarkhastType IN (1, 5)"
                                             " ORDER BY CASE WHEN Vaziat = 4 THEN 0 ELSE 1 END, DarkhastSN DESC"));
        if (!r)
            return s.skip(QStringLiteral("no purchase request"));
        QVariantMap changed;
        // Changes one of two marks. Res2f is offered as 0 or 1, and its other values include -1
        // and 2, just outside that range. Res4f is a text from "0" to "4"; its other values are
        // "5", "9", an empty text and the number 12, which is not a text at all.
        if (s.chance(50))
            changed.insert(QStringLiteral("Res2f"),
                           offered ? QVariant(s.below(2)) : s.oneOf(QList<QVariant>{7, -1, 2}));
        else
            changed.insert(QStringLiteral("Res4f"),
                           offered ? QVariant(QString::number(s.below(5)))
                                   : s.oneOf(QList<QVariant>{QStringLiteral("9"), QStringLiteral("5"), QString(), 12}));
        // Merges the stamp's columns into the map; if a name were in both, the stamp's value would
        // win.
        changed.insert(updateStamp(s));
        s.updateRow(QStringLiteral("follow-up marks of request %1 (type %2, status %3)")
                        .arg(r->key(u"DarkhastSN").toString())
                        .arg(r->integer(u"DarkhastType"))
                        .arg(r->integer(u"Vaziat")),
                    kRequestHeaders, r->value(u"DarkhastSN"), changed);
        return;
    }
    const auto row = pickRow(s, QStringLiteral("1, 5"), QStringLiteral("4"));
    if (!row)
        return s.skip(QStringLiteral("no purchase request row"));
    // The same column name as on the request, but with a wider range: a row's mark is offered from
    // 0 to 4, so 5 and -1 lie just outside it, while a request's mark stops at 1.
    QVariantMap changed{{QStringLiteral("Res2f"), offered ? QVariant(s.below(5)) : s.oneOf(QList<QVariant>{9, -1, 5})}};
    changed.insert(updateStamp(s));
    s.updateRow(QStringLiteral("follow-up mark of ") + rowName(*row), kRequestRows, row->value(u"DarkhastHaSN"),
                changed);
}

// A row's delivery schedule, as its screen keeps it: shipments of any date
// and quantity, by the users who hold the right on it and others.
void schedule(WriteStep &s)
{
    // Drawn evenly from six users before it is known whether a shipment will be changed, deleted
    // or added, so each of them meets all three.
    actAsUser(s, s.oneOf(QList<int>{kDrafter, kConfirmer, kApprover, kSuperUser, kBuyer, kNoRights}));
    const auto shipment = s.pick(QStringLiteral("SELECT DarkhastHaHamlSN, HamlTedad FROM tDarkhastHaHaml"
                                                " ORDER BY DarkhastHaHamlSN DESC"));
    // While shipments exist, about 18 of 100 draws delete one, 27 change one and 55 add one.
    // Without any, the step always goes on to add.
    if (shipment && s.chance(45)) {
        const QVariant key = shipment->value(u"DarkhastHaHamlSN");
        const QString name = QStringLiteral("shipment %1").arg(shipment->key(u"DarkhastHaHamlSN").toString());
        // The cast to void drops the delete's result, so that the call can stand in the return of
        // a function without a value.
        if (s.chance(40))
            return void(s.deleteRow(name, kSchedules, key));
        // Either the quantity or the day is changed, never both, so a refusal can be traced to one
        // value.
        QVariantMap changed;
        if (s.chance(50))
            changed.insert(QStringLiteral("HamlTedad"), dv(s.amountNear(shipment->decimal(u"HamlTedad"))));
        else
            changed.insert(QStringLiteral("HamlDate"), s.dayNear(today()));
        changed.insert(updateStamp(s));
        s.updateRow(name, kSchedules, key, changed);
        return;
    }
    // The three statuses share the same rank in pickRow's order, so their sequence in this text
    // has no effect; among their rows the newest key comes first.
    const auto row = pickRow(s, QStringLiteral("1, 5"), QStringLiteral("4, 2, 1"));
    if (!row)
        return s.skip(QStringLiteral("no request row"));
    // The quantity is drawn near the row's approved amount and the day around its need date, so
    // that the shipment falls close to the figures it may be compared with. The warehouse key runs
    // from 1.101 to 4.101.
    QVariantMap values{
        {QStringLiteral("DarkhastHaHamlSN"), kv(newKeyFraction(s))},
        {QStringLiteral("DarkhastHaID"), row->value(u"DarkhastHaSN")},
        {QStringLiteral("HamlDate"), dayOfRow(s, *row)},
        {QStringLiteral("HamlTedad"), dv(s.amountNear(row->decimal(u"TedadTasvib")))},
        {QStringLiteral("AnbarID"), kv(Key::parse(QStringLiteral("%1.101").arg(1 + s.below(4))).value())},
        {QStringLiteral("Description"), QStringLiteral("ارسال آزمايشي")}};
    values.insert(insertStamp(s));
    s.insertRow(QStringLiteral("a shipment of ") + rowName(*row), kSchedules, values);
}

// Exit permit lines of the rows of approved requests, by their approvers
// mostly.
void exitPermit(WriteStep &s)
{
    // The line is read before a user is chosen, because the approver is looked up by the kind,
    // department and type of the line's own request.
    const auto line = s.pick(QStringLiteral("SELECT l.DarkhastHaMojavezSN, l.Meghdar, d.TKhadamatID, d.DepID,"
                                            " d.DarkhastType FROM tDarkhastHaMojavez l"
                                            " INNER JOIN tDarkhastHa h ON h.DarkhastHaSN = l.DarkhastHaID"
                                            " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                            " ORDER BY l.DarkhastHaMojavezSN DESC"));
    // About 40 of 100 draws work on a stored line when there is one; otherwise a new line is
    // added.
    if (line && s.chance(40)) {
        actAsUser(s,
                  s.chance(75) ? userForRole(s, QStringLiteral("TasvibKonandeh"), line->value(u"TKhadamatID"),
                                             line->value(u"DepID"), int(line->integer(u"DarkhastType")))
                               : s.oneOf(QList<int>{kSuperUser, kDrafter, kNoRights}));
        const QVariant key = line->value(u"DarkhastHaMojavezSN");
        const QString name = QStringLiteral("exit permit line %1").arg(line->key(u"DarkhastHaMojavezSN").toString());
        if (s.chance(40))
            return void(s.deleteRow(name, kExitPermits, key));
        // No update stamp is merged in here, unlike for the shipments; the changed quantity or day
        // is all that is sent.
        QVariantMap changed;
        if (s.chance(50))
            changed.insert(QStringLiteral("Meghdar"), dv(s.amountNear(line->decimal(u"Meghdar"))));
        else
            changed.insert(QStringLiteral("MojavezDate"), s.dayNear(today()));
        s.updateRow(name, kExitPermits, key, changed);
        return;
    }
    // All five request types can have exit permit lines here, while shipments are added only for
    // types 1 and 5.
    const auto row = pickRow(s, QStringLiteral("1, 2, 3, 4, 5"), QStringLiteral("4"));
    if (!row)
        return s.skip(QStringLiteral("no request row"));
    // The user is chosen again for this row, since its request may have another approver than the
    // line read above.
    actAsUser(s,
              s.chance(75) ? userForRole(s, QStringLiteral("TasvibKonandeh"), row->value(u"TKhadamatID"),
                                         row->value(u"DepID"), int(row->integer(u"DarkhastType")))
                           : s.oneOf(QList<int>{kSuperUser, kDrafter, kNoRights}));
    // The goods are copied from the request row, so the line names the same goods as the row it
    // belongs to. As with the update, no stamp is added.
    QVariantMap values{{QStringLiteral("DarkhastHaMojavezSN"), kv(newKeyFraction(s))},
                       {QStringLiteral("DarkhastHaID"), row->value(u"DarkhastHaSN")},
                       {QStringLiteral("MojavezDate"), dayOfRow(s, *row)},
                       {QStringLiteral("KalaID"), row->value(u"KalaID")},
                       {QStringLiteral("Meghdar"), dv(s.amountNear(row->decimal(u"TedadTasvib")))},
                       {QStringLiteral("Tozih"), QStringLiteral("خروج آزمايشي")}};
    s.insertRow(QStringLiteral("an exit permit line of ") + rowName(*row), kExitPermits, values);
}

// A shipment of a row's delivery schedule, or an exit permit line, taken
// away on its screen: mostly by a user who holds the right on it.
void detailDelete(WriteStep &s)
{
    if (s.chance(50)) {
        // The last one is left for the other writes (and the edges) to meet.
        const auto shipment =
            s.pick(QStringLiteral("SELECT DarkhastHaHamlSN FROM tDarkhastHaHaml"
                                  " WHERE (SELECT COUNT(*) FROM tDarkhastHaHaml) > 1 ORDER BY DarkhastHaHamlSN DESC"));
        // The count in the query covers the whole table: with one shipment left it returns
        // nothing, while with two either may be picked.
        if (!shipment)
            return s.skip(QStringLiteral("no shipment to spare"));
        // Chosen only after a shipment was found, so a skipped draw changes no user.
        actAsUser(s, s.chance(80) ? kSuperUser : s.oneOf(QList<int>{kDrafter, kApprover, kNoRights}));
        s.deleteRow(QStringLiteral("shipment %1").arg(shipment->key(u"DarkhastHaHamlSN").toString()), kSchedules,
                    shipment->value(u"DarkhastHaHamlSN"));
        return;
    }
    // Also reads the kind, department and type of the request behind the line, which the choice of
    // its approver below needs.
    const auto line = s.pick(QStringLiteral("SELECT l.DarkhastHaMojavezSN, d.TKhadamatID, d.DepID, d.DarkhastType"
                                            " FROM tDarkhastHaMojavez l"
                                            " INNER JOIN tDarkhastHa h ON h.DarkhastHaSN = l.DarkhastHaID"
                                            " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                            " WHERE (SELECT COUNT(*) FROM tDarkhastHaMojavez) > 1"
                                            " ORDER BY l.DarkhastHaMojavezSN DESC"));
    if (!line)
        return s.skip(QStringLiteral("no exit permit line to spare"));
    actAsUser(s,
              s.chance(80) ? userForRole(s, QStringLiteral("TasvibKonandeh"), line->value(u"TKhadamatID"),
                                         line->value(u"DepID"), int(line->integer(u"DarkhastType")))
                           : s.oneOf(QList<int>{kSuperUser, kDrafter, kNoRights}));
    s.deleteRow(QStringLiteral("exit permit line %1").arg(line->key(u"DarkhastHaMojavezSN").toString()), kExitPermits,
                line->value(u"DarkhastHaMojavezSN"));
}

// A request kind of the warehouse requests, and now and then a permit kind.
QVariant warehouseKind(WriteStep &s)
{
    // With an even draw each of the three warehouse kinds comes up about 31 times in 100, and
    // 51.111 the other 8 times.
    return s.chance(92) ? s.oneOf(QList<QVariant>{keyOf(u"1.111"), keyOf(u"2.111"), keyOf(u"31.111")})
                        : keyOf(u"51.111");
}

// The goods allowed for a kind of requests from the warehouse, one by one
// on its screen's grid or by a group or a code range: mostly taken away from
// the goods of waiting requests, so that their moves meet it.
void allowedGoods(WriteStep &s)
{
    actAsUser(s, s.chance(85) ? kSuperUser : s.oneOf(QList<int>{kDrafter, kStorekeeper, kNoRights}));
    // Finds allowances in use: the same kind and goods appear in a request of type 2 at status 5,
    // 1 or 2. Taking one of these away affects requests that still have moves ahead of them. The
    // result is empty when there is none, and the cases below must allow for that.
    const auto used = s.pick(QStringLiteral("SELECT x.DarkhastKalaSN, x.TKhadamatID, x.KalaID, k.GorooheKalaID,"
                                            " k.KalaCode FROM tDarkhastXKala_ x INNER JOIN vw_aKala k"
                                            " ON k.KalaSN = x.KalaID WHERE EXISTS (SELECT 1 FROM tDarkhastHa h"
                                            " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                            " WHERE d.DarkhastType = 2 AND d.Vaziat IN (5, 1, 2)"
                                            " AND d.TKhadamatID = x.TKhadamatID AND h.KalaID = x.KalaID)"
                                            " ORDER BY x.DarkhastKalaSN DESC"));
    // Of five equal draws, two take away a used allowance, one adds one, one moves one to other
    // goods and one works on a whole group. When no allowance is in use, the first two go on to
    // the adding case, which then gets three of five.
    switch (s.below(5)) {
    case 0:
    case 1:
        if (used) {
            const QString name = QStringLiteral("allowance %1 of goods %2")
                                     .arg(used->key(u"DarkhastKalaSN").toString(), used->key(u"KalaID").toString());
            if (s.chance(60)) {
                s.deleteRow(name, kAllowedGoods, used->value(u"DarkhastKalaSN"));
            } else {
                // The code range begins and ends at the same code, so it covers only this
                // allowance's goods, and the group is sent as 0. The group case below does the
                // reverse: a real group and "0" for both codes.
                const QVariant code = used->value(u"KalaCode");
                s.call(QStringLiteral("take away ") + name, QStringLiteral("__SP_GroupDelete_tDarkhastXKala_"),
                       {{QStringLiteral("FromCode"), code},
                        {QStringLiteral("ToCode"), code},
                        {QStringLiteral("GorooheKalaID"), 0},
                        {QStringLiteral("TKhadamatID"), used->value(u"TKhadamatID")}});
            }
            return;
        }
        [[fallthrough]];
    // The braces keep the variables of this case to itself; without them the jumps to the later
    // cases would pass over their initialisation, which C++ does not allow.
    case 2: {
        const QVariant kind = warehouseKind(s);
        const auto goods = s.pick(QStringLiteral("SELECT KalaSN, KalaCode FROM vw_aKala ORDER BY KalaCode"));
        if (!goods)
            return s.skip(QStringLiteral("no goods"));
        // The key is always sent as 0.101, while shipments and exit permit lines ask
        // newKeyFraction for theirs. Nothing here checks whether the kind already allows these
        // goods, so the insert may repeat a stored pair.
        QVariantMap values{{QStringLiteral("DarkhastKalaSN"), keyOf(u"0.101")},
                           {QStringLiteral("TKhadamatID"), kind},
                           {QStringLiteral("KalaID"), goods->value(u"KalaSN")},
                           {QStringLiteral("IUserID"), s.user()},
                           {QStringLiteral("IDate"), s.chance(90) ? today() : s.edgeDay()}};
        s.insertRow(QStringLiteral("allow goods %1").arg(goods->key(u"KalaSN").toString()), kAllowedGoods, values);
        return;
    }
    case 3: {
        // The grid's goods changed on an allowance, used or not.
        const auto allowance = used ? used
                                    : s.pick(QStringLiteral("SELECT DarkhastKalaSN, KalaID FROM tDarkhastXKala_"
                                                            " ORDER BY DarkhastKalaSN DESC"));
        const auto goods = s.pick(QStringLiteral("SELECT KalaSN FROM vw_aKala ORDER BY KalaCode"));
        // The allowance may come from either of two queries, and only DarkhastKalaSN and KalaID
        // are in both, so nothing else may be read from it here.
        if (!allowance || !goods)
            return s.skip(QStringLiteral("no allowance or goods"));
        // The allowance keeps its kind and changes only its goods. These are drawn without a
        // comparison, so they may be the goods it already has.
        s.updateRow(QStringLiteral("allowance %1 moved to goods %2")
                        .arg(allowance->key(u"DarkhastKalaSN").toString(), goods->key(u"KalaSN").toString()),
                    kAllowedGoods, allowance->value(u"DarkhastKalaSN"),
                    {{QStringLiteral("KalaID"), goods->value(u"KalaSN")},
                     {QStringLiteral("UUserID"), s.user()},
                     {QStringLiteral("UDate"), today()}});
        return;
    }
    default: {
        const auto group = s.pick(QStringLiteral("SELECT GorooheKalaSN FROM vw_aGorooheKala ORDER BY GorooheKalaCode"));
        if (!group)
            return s.skip(QStringLiteral("no goods group"));
        // Decides three things that must agree: the name of the write, the procedure called and
        // the parameters sent.
        const bool add = s.chance(60);
        QVariantMap params{{QStringLiteral("FromCode"), QStringLiteral("0")},
                           {QStringLiteral("ToCode"), QStringLiteral("0")},
                           {QStringLiteral("GorooheKalaID"), group->value(u"GorooheKalaSN")},
                           {QStringLiteral("TKhadamatID"), warehouseKind(s)}};
        // Only the insert procedure is given a key, a user and a day; the delete procedure gets
        // just the codes, the group and the kind.
        if (add) {
            params.insert(QStringLiteral("Identifier"), keyOf(u"0.101"));
            params.insert(QStringLiteral("IUserID"), s.user());
            params.insert(QStringLiteral("IDate"), s.chance(90) ? today() : s.edgeDay());
        }
        s.call(QStringLiteral("%1 the goods of group %2")
                   .arg(add ? QStringLiteral("allow") : QStringLiteral("take away"),
                        group->key(u"GorooheKalaSN").toString()),
               add ? QStringLiteral("__SP_GroupInsert_tDarkhastXKala_")
                   : QStringLiteral("__SP_GroupDelete_tDarkhastXKala_"),
               params);
        return;
    }
    }
}

// The goods a purchase kind carries, kept by the super user: mostly taken
// away from the goods of waiting purchase requests, or put back.
void kindGoods(WriteStep &s)
{
    // No other user is tried here, so this step does not test the right to keep these goods.
    actAsUser(s, kSuperUser);
    // The same search as for the warehouse allowances, but for requests of type 1: goods of a kind
    // that a request at status 5, 1 or 2 holds under that same kind.
    const auto used = s.pick(QStringLiteral("SELECT c.TKhadamatXKalaSN, c.KalaID FROM tTKhadamatXKala c"
                                            " WHERE EXISTS (SELECT 1 FROM tDarkhastHa h"
                                            " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                            " WHERE d.DarkhastType = 1 AND d.Vaziat IN (5, 1, 2)"
                                            " AND d.TKhadamatID = c.TKhadamatID AND h.KalaID = c.KalaID)"
                                            " ORDER BY c.TKhadamatXKalaSN DESC"));
    // When no waiting request uses such a row nothing is deleted, and each draw adds one instead.
    if (used && s.chance(60)) {
        s.deleteRow(QStringLiteral("kind goods %1").arg(used->key(u"TKhadamatXKalaSN").toString()), kKindGoods,
                    used->value(u"TKhadamatXKalaSN"));
        return;
    }
    const auto goods = s.pick(QStringLiteral("SELECT KalaSN, GorooheKalaID FROM vw_aKala ORDER BY KalaCode"));
    if (!goods)
        return s.skip(QStringLiteral("no goods"));
    // The goods are drawn from the full list, not from those deleted earlier, so a deleted pair
    // returns only by chance. The group is read from the same goods row, which keeps the two in
    // agreement.
    QVariantMap values{{QStringLiteral("TKhadamatXKalaSN"), keyOf(u"0.101")},
                       {QStringLiteral("TKhadamatID"), s.oneOf(QList<QVariant>{keyOf(u"1.111"), keyOf(u"2.111")})},
                       {QStringLiteral("GorooheKalaID"), goods->value(u"GorooheKalaID")},
                       {QStringLiteral("KalaID"), goods->value(u"KalaSN")}};
    values.insert(insertStamp(s));
    s.insertRow(QStringLiteral("the kind carries goods %1").arg(goods->key(u"KalaSN").toString()), kKindGoods, values);
}

} // namespace

// All six writes below have the fixed weight 2, so none is favoured over another, and each makes
// at most one write per draw.
RandomWrite followUp()
{
    return {QStringLiteral("follow-up marks"), 2, true, followUpMarks};
}

RandomWrite schedules()
{
    return {QStringLiteral("delivery schedule"), 2, true, schedule};
}

// Besides this step, the schedule and exit permit steps delete lines too, but without sparing the
// last one.
RandomWrite detailDeletes()
{
    return {QStringLiteral("shipment or exit permit line taken away"), 2, true, detailDelete};
}

RandomWrite exitPermits()
{
    return {QStringLiteral("exit permit line"), 2, true, exitPermit};
}

// Covers single allowances as well as whole groups, so one draw can change many rows through a
// single procedure call.
RandomWrite allowedGoodsEdit()
{
    return {QStringLiteral("goods allowed per kind"), 2, true, allowedGoods};
}

// Works on tTKhadamatXKala, the table of goods per request kind, whereas the write above works on
// tDarkhastXKala_.
RandomWrite kindGoodsEdit()
{
    return {QStringLiteral("goods a purchase kind carries"), 2, true, kindGoods};
}

} // namespace testsupport::requestwrites
