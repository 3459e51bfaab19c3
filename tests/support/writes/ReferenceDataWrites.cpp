/*
 * Makes random changes to the data that supplier and request work refers to: parties and their
 * contact data, request kinds and their goods, commission rates, stage users and capacities. Each
 * step chooses a demo user, then a stored row or new values, and sends the write through its
 * WriteStep, skipping with a reason when there is no row to start from. Some steps chain several
 * writes; these use the key that the insert returned, not the site's fraction passed in, and go on
 * only if that insert was accepted. The functions at the end give each step its name and weight.
 */
#include "support/writes/ReferenceDataWrites.h"

#include "support/writes/SupplierWrites.h"

#include "db/Database.h"

namespace testsupport::writes {

namespace {

using namespace users;
using Target = rowkit::RowWriter::Target;

// Sends the supplier and the party shown on the screen as separate parameters, so that the two can
// disagree, as they do when the screen is out of date.
void saveContact(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kAccountant});
    // Mostly a supplier with a party, as the supplier screen shows it.
    const auto supplier = s.chance(85)
        ? s.pick(QStringLiteral("SELECT PeymankarSN, TarafeSanadID FROM tPeymankar WHERE TarafeSanadID IS NOT NULL"
                                " ORDER BY PeymankarSN DESC"))
        : anyRow(s, QStringLiteral("SELECT PeymankarSN, TarafeSanadID FROM tPeymankar ORDER BY PeymankarSN"));
    if (!supplier)
        return s.skip(QStringLiteral("no supplier"));
    // Null when the supplier drawn has no party, which the wider draw above allows; the null is
    // then passed on as it is.
    QVariant shown = supplier->value(u"TarafeSanadID");
    if (s.chance(8)) {
        // The screen showed the party another workstation changed since.
        if (const auto other =
                anyRow(s, QStringLiteral("SELECT TarafeSanadSN FROM vw_aTarafeSanad ORDER BY TarafeSanadSN")))
            shown = kv(other->key(u"TarafeSanadSN"));
    }
    // One number runs through all the texts, so the values of a save can be recognised together.
    // It stays below 1000, which keeps the phone numbers at a fixed length: 7 gives 10000007 after
    // 021 and 1000007 after 0912.
    const int n = s.below(1000);
    const QString name = QStringLiteral("رابط %1").arg(n), family = QStringLiteral("آزمايشي");
    // Masool holds the full name, and the same two parts are sent again in MasoolName and
    // MasoolFamily, so all three must be built from the same strings. The factory's address is
    // left empty in about 30 of 100 saves, and the fax number in each of them.
    s.call(QStringLiteral("contact data of supplier %1").arg(supplier->key(u"PeymankarSN").toString()),
           QStringLiteral("__aTarafeSanad_Update_ForPeymankar"),
           {{QStringLiteral("TarafeSanadID"), shown},
            {QStringLiteral("UserID"), s.user()},
            {QStringLiteral("Daftar"), QStringLiteral("تهران، خيابان آزمايش %1").arg(n)},
            {QStringLiteral("Karkhaneh"), s.chance(30) ? QString() : QStringLiteral("شهرك صنعتي %1").arg(n)},
            {QStringLiteral("Masool"), name + u' ' + family},
            {QStringLiteral("Telephone"), QStringLiteral("021%1").arg(10000000 + n)},
            {QStringLiteral("Fax"), QString()},
            {QStringLiteral("Mobile"), QStringLiteral("0912%1").arg(1000000 + n)},
            {QStringLiteral("PeymankarSN"), kv(supplier->key(u"PeymankarSN"))},
            {QStringLiteral("MasoolName"), name},
            {QStringLiteral("MasoolFamily"), family}});
}

// Changes a single column of one party per draw. The party is found through the view
// vw_aTarafeSanad, but the update goes to the table Anbar.aTarafeSanad under the same key.
void editParty(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuper, kBuyer});
    const auto party = anyRow(s, QStringLiteral("SELECT TarafeSanadSN FROM vw_aTarafeSanad ORDER BY TarafeSanadSN"));
    if (!party)
        return s.skip(QStringLiteral("no party"));
    QVariantMap changed;
    switch (s.below(3)) {
    case 0: changed.insert(QStringLiteral("Dsc"), QStringLiteral("طرف سند ويرايش شده %1").arg(s.below(100))); break;
    case 1:
        // The mark and its new value are drawn without reading the stored one, so the update may
        // write the value that is already there.
        changed.insert(s.oneOf(QList<QString>{QStringLiteral("IsVahedeSherkat"), QStringLiteral("IsForooshandeh"),
                                              QStringLiteral("IsTabadol"), QStringLiteral("IsMoshtari"),
                                              QStringLiteral("IsProjeh")}),
                       s.below(2));
        break;
    default: {
        // A kind of unit of the combo's list, now and then a key of none.
        const auto kind = s.chance(85)
            ? anyRow(s, QStringLiteral("SELECT NoeVahedSN FROM Anbar.aNoeVahed ORDER BY NoeVahedSN"))
            : std::nullopt;
        // The made-up key joins a number from 90 to 99 to the site's fraction, and counts on no
        // unit kind having such a number. It is also used when the table of unit kinds is empty.
        changed.insert(QStringLiteral("NoeVahedID"),
                       kind ? kv(kind->key(u"NoeVahedSN")) : kv(Key::compose(90 + s.below(10), siteFraction())));
        break;
    }
    }
    s.updateRow(QStringLiteral("party %1").arg(party->key(u"TarafeSanadSN").toString()),
                plainTarget("Anbar.aTarafeSanad", "TarafeSanadSN"), kv(party->key(u"TarafeSanadSN")), changed);
}

// A party added on the party editor under a code no party has, and now and
// then deleted again as entered by mistake; or a party deleted, mostly one
// that no supplier or warehouse document names (the others are kept).
void addOrDeleteParty(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kAccountant, kSuper, kBuyer});
    const Target target = plainTarget("Anbar.aTarafeSanad", "TarafeSanadSN");
    if (s.chance(60)) {
        // Takes the number after the highest code, but never less than 9001. An empty table gives
        // 0 and so 9001, a highest code of 120 also gives 9001, and 9450 gives 9451.
        const qint64 code =
            qMax<qint64>(
                s.db().scalar(QStringLiteral("SELECT MAX(TarafeSanadCode) FROM Anbar.aTarafeSanad")).toLongLong(), 9000)
            + 1;
        const auto added = s.insertRow(QStringLiteral("party %1").arg(code), target,
                                       {{QStringLiteral("TarafeSanadSN"), kv(siteFraction())},
                                        {QStringLiteral("TarafeSanadCode"), code},
                                        {QStringLiteral("Dsc"), QStringLiteral("طرف سند %1").arg(code)},
                                        {QStringLiteral("IsForooshandeh"), s.below(2)}});
        // A refused insert leaves no row to take away, so the delete depends on its result and
        // uses the key it returned.
        if (added.ok && s.chance(50))
            s.deleteRow(QStringLiteral("the party entered by mistake"), target, added.key);
        return;
    }
    // The CASE sorts parties that no supplier or document names first (0) and the others after
    // them (1), with the newest key first in each group. The named ones stay in the list, so a
    // delete that must be turned down can be drawn as well.
    const auto party = s.pick(QStringLiteral(
        "SELECT t.TarafeSanadSN FROM Anbar.aTarafeSanad t ORDER BY CASE WHEN EXISTS (SELECT 1 FROM tPeymankar p"
        " WHERE p.TarafeSanadID = t.TarafeSanadSN) OR EXISTS (SELECT 1 FROM Anbar.aSanad d"
        " WHERE d.TarafeSanadID = t.TarafeSanadSN) THEN 1 ELSE 0 END, t.TarafeSanadSN DESC"));
    if (!party)
        return s.skip(QStringLiteral("no party"));
    s.deleteRow(QStringLiteral("party %1").arg(party->key(u"TarafeSanadSN").toString()), target,
                kv(party->key(u"TarafeSanadSN")));
}

// The check box holds 0 and 1; now and then a mark it does not.
int disabledMark(WriteStep &s)
{
    // With even draws, 0 and 1 come up about 40 times in 100 each, and -1 and 2, the neighbours on
    // either side, about 10 times each.
    return s.chance(80) ? s.below(2) : s.oneOf(QList<int>{-1, 2});
}

// About 40 of 100 draws add goods to a request kind, and the rest change the mark of a stored row.
void markKindGoods(WriteStep &s)
{
    s.actAs(s.chance(85) ? kSuper : kBuyer);
    const Target target = plainTarget("tTKhadamatXKala", "TKhadamatXKalaSN");
    if (s.chance(40)) {
        // The goods' group is read together with the goods, so that the GorooheKalaID and KalaID
        // of the new row belong together. Nothing here looks whether the kind already carries
        // these goods, so a pair can be sent twice.
        const auto goods = anyRow(s, QStringLiteral("SELECT KalaSN, GorooheKalaID FROM vw_aKala ORDER BY KalaSN"));
        const auto kind = anyRow(s, QStringLiteral("SELECT TKhadamatSN FROM tTKhadamat ORDER BY TKhadamatSN"));
        if (!goods || !kind)
            return s.skip(QStringLiteral("no goods or request kind"));
        const auto added = s.insertRow(QStringLiteral("request kind %1 carries goods %2")
                                           .arg(kind->key(u"TKhadamatSN").toString(), goods->key(u"KalaSN").toString()),
                                       target,
                                       {{QStringLiteral("TKhadamatXKalaSN"), kv(siteFraction())},
                                        {QStringLiteral("TKhadamatID"), kv(kind->key(u"TKhadamatSN"))},
                                        {QStringLiteral("GorooheKalaID"), goods->value(u"GorooheKalaID")},
                                        {QStringLiteral("KalaID"), kv(goods->key(u"KalaSN"))},
                                        {QStringLiteral("Disabled"), disabledMark(s)}});
        // Now and then the wrong goods: deleted at once.
        if (added.ok && s.chance(40))
            s.deleteRow(QStringLiteral("delete the goods given by mistake"), target, added.key);
        return;
    }
    const auto row =
        s.pick(QStringLiteral("SELECT TKhadamatXKalaSN, Disabled FROM tTKhadamatXKala ORDER BY TKhadamatXKalaSN DESC"));
    if (!row)
        return s.skip(QStringLiteral("no goods of a request kind"));
    // Turns the stored mark over: 1 - 0 gives 1 and 1 - 1 gives 0. In the other 15 of 100 draws
    // the mark is drawn afresh and may equal the stored one.
    const int mark = s.chance(85) ? 1 - int(row->integer(u"Disabled")) : disabledMark(s);
    s.updateRow(QStringLiteral("goods of a request kind marked %1").arg(mark), target,
                kv(row->key(u"TKhadamatXKalaSN")), {{QStringLiteral("Disabled"), mark}});
}

// Sends either one update of a stored row or two inserts, the first with all rates at an edge and
// the second with one of them moved past it.
void commissionRates(WriteStep &s)
{
    s.actAs(s.chance(85) ? kSuper : kBuyer);
    const Target target = plainTarget("PoorsantPercent", "PoorsantPercentSN");
    const QStringList rates{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4"),
                            QStringLiteral("P5")};
    if (s.chance(40)) {
        // A rate of a stored row typed over in the grid: at an edge, or
        // (refused) just past it.
        const auto row =
            anyRow(s, QStringLiteral("SELECT PoorsantPercentSN FROM PoorsantPercent ORDER BY PoorsantPercentSN"));
        if (!row)
            return s.skip(QStringLiteral("no commission rates"));
        const QString rate = s.oneOf(rates);
        // Works out to about 35 in 100 for 0, the same for 100, and 15 in 100 each for a little
        // over 100 and a little under 0.
        const Decimal value = s.chance(70)
            ? (s.chance(50) ? Decimal() : Decimal(100))
            : (s.chance(50) ? Decimal(100) + Decimal::fromUnits(100) : -Decimal::fromUnits(100));
        s.updateRow(QStringLiteral("commission rate %1 changed").arg(rate), target, kv(row->key(u"PoorsantPercentSN")),
                    {{rate, dv(value)}});
        return;
    }
    QVariantMap values{{QStringLiteral("PoorsantPercentSN"), kv(siteFraction())}};
    // Each rate is drawn by itself, so one row can mix both edges, such as P1 at 0 and P2 at 100.
    for (const QString &rate : rates)
        values.insert(rate, dv(s.chance(50) ? Decimal() : Decimal(100)));
    s.insertRow(QStringLiteral("commission rates at their edges"), target, values);
    // One rate just past its edge: refused, nothing written.
    const QString past = s.oneOf(rates);
    // Inserting under a name the map already holds replaces its value. The other four rates keep
    // their edge values, so this one is the only rate out of range in the second row.
    values.insert(past, dv(s.chance(50) ? Decimal(100) + Decimal::fromUnits(100) : -Decimal::fromUnits(100)));
    s.insertRow(QStringLiteral("commission rate %1 past its edge").arg(past), target, values);
}

// A request kind entered on the units' screen, given to a unit, the unit's
// kind changed to another and the kind renamed or its type changed, then both
// deleted again as entered by mistake; now and then a kind that documents
// name is deleted (kept).
void changeKinds(WriteStep &s)
{
    s.actAsOneOf({kSuper, kSuper, kSuper, kBuyer});
    const Target kinds = plainTarget("tTKhadamat", "TKhadamatSN");
    const Target unitKinds = plainTarget("tKelvandarXTKhadamat", "KelvandarXTKhadamatSN");
    // The query takes any kind, whether documents name it or not, so the delete can meet either
    // case.
    if (s.chance(15)) {
        const auto used = anyRow(s, QStringLiteral("SELECT TKhadamatSN FROM tTKhadamat ORDER BY TKhadamatSN"));
        if (!used)
            return s.skip(QStringLiteral("no request kind"));
        s.deleteRow(QStringLiteral("request kind %1 deleted").arg(used->key(u"TKhadamatSN").toString()), kinds,
                    kv(used->key(u"TKhadamatSN")));
        return;
    }
    const auto kind = s.insertRow(QStringLiteral("request kind entered"), kinds,
                                  {{QStringLiteral("TKhadamatSN"), kv(siteFraction())},
                                   {QStringLiteral("Sharh"), QStringLiteral("نوع اشتباه")},
                                   {QStringLiteral("Res2f"), 1}});
    // All that follows works on the new kind's key, so a refused insert ends the step here.
    if (!kind.ok)
        return;
    const auto unit = anyRow(s, QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN"));
    // The new kind itself is left out, since changing the unit's kind to the one it already has
    // would test nothing.
    const auto other = anyRow(s,
                              QStringLiteral("SELECT TKhadamatSN FROM tTKhadamat WHERE TKhadamatSN <> ?"
                                             " ORDER BY TKhadamatSN"),
                              {kind.key});
    // Without a unit or a second kind only this part is left out; the new kind is still changed
    // and deleted below.
    if (unit && other) {
        const auto link = s.insertRow(QStringLiteral("unit's kind"), unitKinds,
                                      {{QStringLiteral("KelvandarXTKhadamatSN"), kv(siteFraction())},
                                       {QStringLiteral("KelvandarID"), kv(unit->key(u"KelvandarSN"))},
                                       {QStringLiteral("TKhadamatID"), kind.key}});
        if (link.ok) {
            s.updateRow(QStringLiteral("unit's kind changed"), unitKinds, link.key,
                        {{QStringLiteral("TKhadamatID"), kv(other->key(u"TKhadamatSN"))}});
            // The unit's row goes before the kind does, so that it does not stand in the way of
            // the kind's own delete at the end.
            s.deleteRow(QStringLiteral("unit's kind deleted"), unitKinds, link.key);
        }
    }
    // Changes either the text or the type, which was entered as 1 and becomes 2. The result is not
    // looked at, so the delete is tried even after a refused change.
    s.updateRow(QStringLiteral("request kind changed"), kinds, kind.key,
                s.chance(50) ? QVariantMap{{QStringLiteral("Sharh"), QStringLiteral("نوع بازنام")}}
                             : QVariantMap{{QStringLiteral("Res2f"), 2}});
    s.deleteRow(QStringLiteral("request kind deleted"), kinds, kind.key);
}

// A stage's user changed to another in the grid (the super user alone holds
// the right).
void changeStageUser(WriteStep &s)
{
    s.actAsOneOf({kSuper, kSuper, kBuyer});
    // Rows of user 55 are left out of the draw, and so are rows without a user, because in SQL a
    // comparison with NULL is not true.
    const auto row = anyRow(
        s, QStringLiteral("SELECT StatusChangesId FROM StatusChanges WHERE Userid <> 55 ORDER BY StatusChangesId"));
    if (!row)
        return s.skip(QStringLiteral("no stage user"));
    // The new user is drawn without looking at the present one, so the row may be given the user
    // it already has.
    s.updateRow(QStringLiteral("stage user changed"), plainTarget("StatusChanges", "StatusChangesId"),
                kv(row->key(u"StatusChangesId")),
                {{QStringLiteral("Userid"), s.oneOf(QList<int>{kBuyer, kConfirmer, kApprover, kOtherBuyer})}});
}

// A capacity deleted on the suppliers' screen.
void deleteCapacity(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kAccountant});
    // Nothing in this step puts a capacity back, so once the table is empty it can only skip.
    const auto row = anyRow(s, QStringLiteral("SELECT ZarfiateTolidSN FROM tZarfiateTolid ORDER BY ZarfiateTolidSN"));
    if (!row)
        return s.skip(QStringLiteral("no capacity"));
    s.deleteRow(QStringLiteral("capacity deleted"), plainTarget("tZarfiateTolid", "ZarfiateTolidSN"),
                kv(row->key(u"ZarfiateTolidSN")));
}

} // namespace

// One draw makes up to six writes: the kind's insert, the three on the unit's row, then the kind's
// change and delete.
RandomWrite kindsChangedAndDeleted(int weight)
{
    return {QStringLiteral("request kinds changed and deleted"), weight, false, changeKinds};
}

RandomWrite stageUserChanged(int weight)
{
    return {QStringLiteral("stage user changed"), weight, false, changeStageUser};
}

RandomWrite capacityDeleted(int weight)
{
    return {QStringLiteral("capacity deleted"), weight, false, deleteCapacity};
}

RandomWrite supplierContact(int weight)
{
    return {QStringLiteral("supplier's contact data"), weight, false, saveContact};
}

RandomWrite partyEdited(int weight)
{
    return {QStringLiteral("party edited"), weight, false, editParty};
}

// One draw makes one write, or two when the party just added is deleted again.
RandomWrite partyAddedOrDeleted(int weight)
{
    return {QStringLiteral("party added or deleted"), weight, false, addOrDeleteParty};
}

RandomWrite kindGoodsMarked(int weight)
{
    return {QStringLiteral("goods of a request kind"), weight, false, markKindGoods};
}

RandomWrite commissionRatesAtTheirEdges(int weight)
{
    return {QStringLiteral("commission rates at their edges"), weight, false, commissionRates};
}

} // namespace testsupport::writes
