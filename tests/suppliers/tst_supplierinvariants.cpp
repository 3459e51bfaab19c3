// Random sequences of the writes of suppliers, code tables, price lists
// (entry, approval chain, amendments and their permits, the Excel import's
// insert), local lists and commercial and production contracts, as the
// buyers, the stage users, the approvers and the super user make them and as
// users without those rights try them; every invariant of the suppliers is
// checked after every step.

#include "support/RandomWrites.h"
#include "support/writes/EdgeWrites.h"
#include "support/writes/ProductionContractWrites.h"
#include "support/writes/ReferenceDataWrites.h"
#include "support/TestDb.h"
#include "support/reads/SupplierReads.h"
#include "support/writes/StructureWrites.h"
#include "support/writes/SupplierWrites.h"

#include "db/Database.h"
#include "platform/office/WorkbookReader.h"
#include "suppliers/PriceImport.h"

#include <QtTest>

using namespace testsupport;
using namespace testsupport::writes;
using namespace testsupport::writes::users;
using Target = rowkit::RowWriter::Target;

namespace {

// The slots are the table, its key column, the insert procedure, a slot left empty in these
// targets, the delete procedure and a key fraction. Price lists name a procedure for both insert
// and delete. An empty pair of braces means no procedure is named for that kind of write.
const Target kLists{QStringLiteral("tGharardad"),           QStringLiteral("GharardadSN"),
                    QStringLiteral("SP_tGharardad_Insert"), {},
                    QStringLiteral("SP_tGharardad_Delete"), key(u"0.101")};
// Rows name an insert procedure but no delete procedure. newRow also calls that same insert
// procedure directly by name, so a list row reaches the database by more than one way in this run.
const Target kRows{QStringLiteral("tGharardadHa"),
                   QStringLiteral("GharardadHaSN"),
                   QStringLiteral("SP_tGharardadHa_Insert"),
                   {},
                   {},
                   key(u"0.101")};
const Target kStores{
    QStringLiteral("tGharardadKelvandar"), QStringLiteral("GharardadKelvandarSN"), {}, {}, {}, key(u"0.101")};
const Target kPermits{QStringLiteral("AutomaticDemandsEdits"), QStringLiteral("TableId"), {}, {}, {}, key(u"0.101")};
const Target kStageUsers{QStringLiteral("StatusChanges"), QStringLiteral("StatusChangesId"), {}, {}, {}, key(u"0.101")};
const Target kStages{QStringLiteral("Status"), QStringLiteral("StatusId"), {}, {}, {}, key(u"0.101")};
// Local lists live in tables of their own but repeat the column names of the national ones, so the
// same row maps from rowPrices and the same goodsToName query serve both families.
const Target kLocals{QStringLiteral("tGharardadLocal"),           QStringLiteral("GharardadSN"),
                     QStringLiteral("SP_tGharardadLocal_Insert"), {},
                     QStringLiteral("SP_tGharardadLocal_Delete"), key(u"0.101")};
const Target kLocalRows{QStringLiteral("tGharardadHaLocal"),
                        QStringLiteral("GharardadHaSN"),
                        QStringLiteral("SP_tGharardadHaLocal_Insert"),
                        {},
                        {},
                        key(u"0.101")};
const Target kLocalStores{
    QStringLiteral("tGharardadKelvandarLocal"), QStringLiteral("GharardadKelvandarSN"), {}, {}, {}, key(u"0.101")};
const Target kContracts{QStringLiteral("tContract"), QStringLiteral("ContractID"), {}, {}, {}, key(u"0.101")};
const Target kContractGroups{QStringLiteral("tContractHa"), QStringLiteral("ContractHaID"), {}, {}, {}, key(u"0.101")};
const Target kContractBrands{
    QStringLiteral("tContractHaBrand"), QStringLiteral("ContractHaBrandID"), {}, {}, {}, key(u"0.101")};
// Production contracts share tGharardad with the price lists and are told apart by IsProduction.
// They need a target of their own because no insert procedure is named for them and their delete
// goes through a different procedure. Deleting a contract through kLists would run the price
// lists' delete instead.
const Target kProduction{QStringLiteral("tGharardad"),
                         QStringLiteral("GharardadSN"),
                         {},
                         {},
                         QStringLiteral("SP_tGharardadTolid_Delete"),
                         key(u"0.101")};
// The same table and key as kRows, without its insert procedure. A row of a production contract
// must be written through this target, a row of a price list through kRows.
const Target kProductionRows{
    QStringLiteral("tGharardadHa"), QStringLiteral("GharardadHaSN"), {}, {}, {}, key(u"0.101")};
const Target kServices{
    QStringLiteral("tPeymankarXPKhadamat"), QStringLiteral("PeymankarXPKhadamatSN"), {}, {}, {}, key(u"0.101")};
const Target kCapacities{
    QStringLiteral("tZarfiateTolid"), QStringLiteral("ZarfiateTolidSN"), {}, {}, {}, key(u"0.101")};

// The code tables of the base-data screens: table, key, name column, the
// key's fraction.
struct CodeTable {
    // Plain character pointers keep the table below a simple constant array. They are turned into
    // QString or QLatin1String where they are used, in codeTarget and in the steps that build SQL
    // from them.
    const char *table, *key, *name;
    // Kept as UTF-16 text because key() takes a literal of that kind. It goes both into the target
    // and, for new codes, into the key column of the inserted row.
    const char16_t *fraction;
};
// The order matters: codeStates picks entries by position, 1 for tHazineh, 2 for tNoeAvarez and 5
// for tNoeAmaliat. A new table belongs at the end, otherwise those steps would write their flags
// into the wrong table. The loops over the array and the random pick in codeTables take a new
// entry up by themselves.
const CodeTable kCodeTables[] = {
    {"tPKhadamat", "PKhadamatSN", "Sharh", u"0.111"},       {"tHazineh", "HazinehSN", "Sharh", u"0.111"},
    {"tNoeAvarez", "NoeAvarezSN", "Sharh", u"0.111"},       {"tGharardadParam", "GharardadParamSN", "Sharh", u"0.111"},
    {"tNoeGharardad", "NoeGharardadSN", "Sharh", u"0.111"}, {"tNoeAmaliat", "NoeAmaliatSN", "Sharh", u"0.101"},
    {"tDeparteman", "DepID", "DepName", u"0.101"},
};

// Builds the write target of a code table from its entry. None of these tables names a procedure,
// and the fraction comes from the entry because two different ones occur among them.
Target codeTarget(const CodeTable &c)
{
    // The names are Latin-1 literals, so fromLatin1 converts them without loss.
    return {QString::fromLatin1(c.table), QString::fromLatin1(c.key), {}, {}, {}, key(c.fraction)};
}

// A list type: mostly the three the approval screens know, now and then
// another.
Key listType(WriteStep &s)
{
    // Nine draws in ten give one of the three types that importRows also accepts. The rest fall to
    // 4.111, the type the production contracts use, so price lists of a type outside those three
    // turn up as well.
    if (s.chance(90))
        return s.oneOf(QList<Key>{key(u"1.111"), key(u"2.111"), key(u"3.111")});
    return key(u"4.111");
}

// A goods as a row names it: mostly one of the warehouse, now and then a key
// of none.
QVariant goodsToName(WriteStep &s, const QVariant &list = {}, const QString &rows = {})
{
    // Gives keys with whole parts 90000 to 90099, which stand for goods the warehouse does not
    // hold. A write that names one tests how a dangling goods key is treated.
    if (s.chance(4))
        return kv(Key::compose(90000 + s.below(100), key(u"0.101")));
    // A caller that passes a list must also pass the table of its rows, since that name is put
    // into the query. Both row tables call the parent column GharardadId, so one query serves
    // both. When the list has no rows yet the step falls through to an ordinary goods.
    if (list.isValid() && s.chance(10)) {
        // One the list already names.
        if (const auto held = anyRow(s,
                                     QStringLiteral("SELECT KalaID FROM %1 WHERE GharardadId = ? AND KalaID IS NOT NULL"
                                                    " ORDER BY GharardadHaSN")
                                         .arg(rows),
                                     {list}))
            return kv(held->key(u"KalaID"));
    }
    // The ORDER BY gives the candidates a fixed order. Without it SQL promises none, and the same
    // random number could land on another goods in a repeated run.
    const auto goods = anyRow(s, QStringLiteral("SELECT KalaSN FROM vw_aKala ORDER BY KalaSN"));
    // With no goods in the warehouse an empty value is returned, and the caller then writes the
    // column with no goods rather than skipping its step.
    return goods ? kv(goods->key(u"KalaSN")) : QVariant();
}

// The prices of a row as a user types them: mostly a price with a margin
// the site takes, now and then one below it, none at all, a consumer price
// left out or 0, a percentage out of range, a figure at or past the edge of
// what its column holds (below zero, past the largest), a discount or a
// duty of its own, a discount larger than the price.
QVariantMap rowPrices(WriteStep &s, bool local)
{
    // The price runs from 1000 to 100999 in whole units. The later cases derive the consumer price
    // and discounts from it, so their relation to the price is known even though the figure is
    // random.
    const qint64 price = 1000 + s.below(100000);
    QVariantMap v;
    // One draw from 0 to 26 chooses a single special case, so a row seldom carries two oddities at
    // once. The percentages below are drawn on their own and can be combined with any of the
    // cases.
    const int way = s.below(27);
    // Put in first so that later cases can overwrite or remove it: inserting the same name into
    // the map again replaces the value.
    v.insert(QStringLiteral("Price"), dv(Decimal(price)));
    if (s.chance(30))
        v.insert(QStringLiteral("DiscountPercent"), dv(Decimal(s.below(10))));
    if (s.chance(30))
        v.insert(QStringLiteral("VatPercent"), dv(Decimal(s.below(10))));
    // Local rows are spared this ordinary draw of a sale discount.
    if (!local && s.chance(20))
        v.insert(QStringLiteral("SaleDiscountPercent"), dv(Decimal(s.below(10))));
    if (s.chance(20))
        v.insert(QStringLiteral("PricePercent"), dv(Decimal(s.below(40))));
    // Twelve cases of 27 give a comfortable margin. A price of 10000 gets a consumer price from
    // 15000 to 15999. The next two give at most a twentieth: 10000 / 20 is 500, so the consumer
    // price lies between 10000 and 10500.
    if (way < 12)
        v.insert(QStringLiteral("SalePrice"), dv(Decimal(price + price / 2 + s.below(1000))));
    else if (way < 14)
        v.insert(QStringLiteral("SalePrice"), dv(Decimal(price + s.below(int(price / 20) + 1))));
    else if (way < 16)
        v.remove(QStringLiteral("Price")); // nothing typed but what the list's type shows
    else if (way < 17)
        v.insert(QStringLiteral("SalePrice"), dv(Decimal(0)));
    else if (way < 18)
        v.insert(QStringLiteral("SaleDiscountPercent"), dv(Decimal(100)));
    else if (way < 19)
        v.insert(QStringLiteral("DiscountPercent"), dv(Decimal(150)));
    // The edge cases start from a plain row with a margin of the whole price, so that a refusal
    // comes from the one figure changed afterwards and not from a missing consumer price.
    if (way >= 20) {
        // Doubling keeps the margin positive for any price drawn above. Cases 20 and 21 may
        // overwrite this very figure with an edge amount.
        v.insert(QStringLiteral("SalePrice"), dv(Decimal(price * 2)));
        // Cases 20 and 21 share one branch, which makes edge amounts twice as likely as each of
        // the other cases here. Only 26 is left for the default branch.
        switch (way) {
        case 20:
        case 21:
            v.insert(
                s.oneOf(QList<QString>{QStringLiteral("Price"), QStringLiteral("SalePrice"), QStringLiteral("Discount"),
                                       QStringLiteral("Vat"), QStringLiteral("Tedad")}),
                dv(s.edgeAmount()));
            break;
        case 22:
            v.insert(s.oneOf(QList<QString>{QStringLiteral("PricePercent"), QStringLiteral("DiscountPercent"),
                                            QStringLiteral("VatPercent"), QStringLiteral("AdsPercent"),
                                            QStringLiteral("KasrPercent"), QStringLiteral("SaleDiscountPercent")}),
                     dv(s.edgePercent()));
            break;
        // A discount of two to five times the price, so 10000 gets one from 20000 to 50000. Case
        // 24 is its counterpart with a discount of at most a tenth of the price.
        case 23: v.insert(QStringLiteral("Discount"), dv(Decimal(price * (2 + s.below(4))))); break;
        case 24: v.insert(QStringLiteral("Discount"), dv(Decimal(s.below(int(price / 10) + 1)))); break;
        case 25: v.insert(QStringLiteral("Vat"), dv(Decimal(s.below(int(price / 10) + 1)))); break;
        default: v.insert(QStringLiteral("vDisPercent"), s.below(3)); break;
        }
    }
    // way 19: no consumer price given
    return v;
}

// --- Price lists -------------------------------------------------------------

void newList(WriteStep &s)
{
    // The buyer is named twice and so is drawn twice as often as each of the others. The list also
    // holds users without the right, whose refused attempts are part of the test.
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kConfirmer, kNoRights});
    const QString day = today(s.db());
    // Dates are eight-digit text, year first. Fifteen draws in a hundred move the start back a
    // year by lowering the first four digits and keeping the rest: 14030115 becomes 14020115.
    const QString azDate = s.chance(85) ? day : QStringLiteral("%1%2").arg(day.left(4).toInt() - 1).arg(day.mid(4));
    const Key type = listType(s);
    // The key column is given just the site's fraction. Steps that need the finished key
    // afterwards take it from the result of insertRow. The rent is drawn in whole millions from 0
    // to 4 for type 3.111 and in a tenth of the other cases, and is zero otherwise, so a rent on a
    // type that rarely has one is tried too.
    QVariantMap values{{QStringLiteral("GharardadSN"), kv(siteFraction())},
                       {QStringLiteral("GharardadNO"), 0},
                       {QStringLiteral("Sharh"), QStringLiteral("مصوبه آزمايشي")},
                       {QStringLiteral("NoeGharardadID"), kv(type)},
                       {QStringLiteral("AzDate"), azDate},
                       {QStringLiteral("TaDate"), day.left(4) + QStringLiteral("1229")},
                       {QStringLiteral("LimitId"), kv(s.chance(50) ? key(u"1.101") : key(u"2.101"))},
                       {QStringLiteral("KelvandarID"), kv(siteUnit())},
                       {QStringLiteral("DaysTasvieh"), s.below(60)},
                       {QStringLiteral("HireAmount"),
                        dv(type == key(u"3.111") || s.chance(10) ? Decimal(s.below(5) * 1000000) : Decimal())}};
    // When there is no supplier to name the column is left out and the insert is still tried,
    // which covers a header without a supplier.
    if (const auto supplier = supplierToName(s))
        values.insert(QStringLiteral("TarafeGharardadID"), kv(*supplier));
    s.insertRow(QStringLiteral("new price list"), kLists, values);
}

// A temporary list (mostly), newest first.
std::optional<PickedRow> listToWork(WriteStep &s, const QString &also = {})
{
    // The condition on IsProduction keeps production contracts, which share the table, out of the
    // price list steps. The caller's extra text is pasted straight after it, so it must begin with
    // AND. Lists with Vaziyat 1 sort first, then the highest key. The other columns are read
    // because callers need the stage, scope and type without a second query.
    return s.pick(QStringLiteral("SELECT GharardadSN, Vaziyat, StatusId, LimitId, NoeGharardadID FROM tGharardad"
                                 " WHERE IsProduction = 0 %1 ORDER BY CASE WHEN Vaziyat = 1 THEN 0 ELSE 1 END,"
                                 " GharardadSN DESC")
                      .arg(also));
}

void changeList(WriteStep &s)
{
    // The approver is among the users here although not in newList, so a header change by someone
    // from the approval side is tried as well.
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kApprover});
    const auto list = listToWork(s);
    if (!list)
        return s.skip(QStringLiteral("no list"));
    QVariantMap changed;
    // Each step changes a single column, which ties a refusal or a broken invariant to that
    // column. The scope has two numbers out of ten and so comes up twice as often as the others.
    switch (s.below(10)) {
    case 0: changed.insert(QStringLiteral("Sharh"), QStringLiteral("مصوبه اصلاح شده")); break;
    case 1:
    case 2:
        // The scope: national, or a list of some stores.
        changed.insert(
            QStringLiteral("LimitId"),
            kv(Key::fromVariantOrZero(list->value(u"LimitId")) == key(u"1.101") ? key(u"2.101") : key(u"1.101")));
        // The scope is flipped from what the list holds now, so this is a real change: 1.101
        // becomes 2.101, and anything else becomes 1.101.
        break;
    case 3: changed.insert(QStringLiteral("NoeGharardadID"), kv(listType(s))); break;
    case 4:
        // Mostly 0, 1 or 2 million. A zero here takes away a rent the list had, and the remaining
        // draws go to the edges of what the column holds.
        changed.insert(QStringLiteral("HireAmount"), dv(s.chance(70) ? Decimal(s.below(3) * 1000000) : s.edgeAmount()));
        break;
    case 5:
        // This is the one case that can leave the map empty, when no supplier is available. The
        // check after the switch turns that into a skipped step.
        if (const auto supplier = supplierToName(s))
            changed.insert(QStringLiteral("TarafeGharardadID"), kv(*supplier));
        break;
    case 6:
        // Either the middle of the current year or a day near today. Neither looks at the list's
        // own start date, so an end before the start can arise and the database has to answer for
        // it.
        changed.insert(QStringLiteral("TaDate"),
                       s.chance(40) ? today(s.db()).left(4) + QStringLiteral("0630") : s.dayNear(today(s.db())));
        break;
    case 8:
        // The four fixed values stand in pairs on either side of a limit: -1 and 0 at the bottom,
        // 36500 and 36501 at the top.
        changed.insert(QStringLiteral("DaysTasvieh"),
                       s.chance(70) ? s.below(60) : s.oneOf(QList<int>{-1, 0, 36500, 36501}));
        break;
    case 7:
        // Columns only the list's procedures move, typed all the same.
        changed.insert(s.oneOf(QList<QString>{QStringLiteral("Vaziyat"), QStringLiteral("GharardadNO"),
                                              QStringLiteral("Version")}),
                       2);
        break;
    default: changed.insert(QStringLiteral("AzDate"), s.dayNear(today(s.db()))); break;
    }
    // An update without columns would test nothing, so the step is recorded as skipped with its
    // reason.
    if (changed.isEmpty())
        return s.skip(QStringLiteral("no supplier to name"));
    s.updateRow(QStringLiteral("list header"), kLists, list->value(u"GharardadSN"), changed);
}

void deleteList(WriteStep &s)
{
    // The pick puts temporary lists first but does not exclude the others, so the delete of a
    // final list can be tried too.
    s.actAsOneOf({kBuyer, kSuper, kConfirmer});
    const auto list = listToWork(s);
    if (!list)
        return s.skip(QStringLiteral("no list"));
    s.deleteRow(QStringLiteral("delete list"), kLists, list->value(u"GharardadSN"));
}

void newRow(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kConfirmer, kApprover});
    const auto list = listToWork(s);
    if (!list)
        return s.skip(QStringLiteral("no list"));
    // The values are the price map with the key, the parent list and the goods added. The names do
    // not overlap, so the order of these inserts does not matter.
    QVariantMap values = rowPrices(s, false);
    values.insert(QStringLiteral("GharardadHaSN"), kv(siteFraction()));
    values.insert(QStringLiteral("GharardadId"), list->value(u"GharardadSN"));
    // Passing the list lets goodsToName repeat a goods the list already names now and then, which
    // tries the same goods twice in one list.
    values.insert(QStringLiteral("KalaID"),
                  goodsToName(s, list->value(u"GharardadSN"), QStringLiteral("tGharardadHa")));
    if (s.chance(70)) {
        // Seven rows in ten go in as the screen's insert through kRows. The rest call a procedure
        // directly with the very same map, so both ways must uphold the same invariants.
        s.insertRow(QStringLiteral("new list row"), kRows, values);
        return;
    }
    // The import's positional procedures take the same row by name.
    s.call(QStringLiteral("row by the import's procedure"),
           s.chance(50) ? QStringLiteral("tGharardadha_Insert") : QStringLiteral("SP_tGharardadHa_Insert"), values);
}

void changeRow(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kConfirmer, kApprover, kSuper});
    // The join is needed to leave out rows of production contracts, which lie in the same table,
    // and to sort rows of temporary lists to the front. The parent key is read along for the
    // choice of goods.
    const auto row =
        s.pick(QStringLiteral("SELECT h.GharardadHaSN, h.GharardadId FROM tGharardadHa h INNER JOIN tGharardad g"
                              " ON g.GharardadSN = h.GharardadId WHERE g.IsProduction = 0"
                              " ORDER BY CASE WHEN g.Vaziyat = 1 THEN 0 ELSE 1 END, h.GharardadHaSN DESC"));
    if (!row)
        return s.skip(QStringLiteral("no list row"));
    QVariantMap changed;
    // One draw in five changes the goods. Of the rest a tenth move the row to another list, which
    // may turn out to be the one it is in, and the remainder retype the prices. If no list is
    // found for a move, the prices are changed instead.
    if (s.chance(20))
        changed.insert(QStringLiteral("KalaID"),
                       goodsToName(s, row->value(u"GharardadId"), QStringLiteral("tGharardadHa")));
    else if (const auto other = s.chance(10) ? listToWork(s) : std::nullopt)
        changed.insert(QStringLiteral("GharardadId"), other->value(u"GharardadSN"));
    else
        changed = rowPrices(s, false);
    // rowPrices can return nothing at all: its cases 14 and 15 remove the price, and when none of
    // the percentages was drawn no column is left. A consumer price of zero then stands in, so the
    // update still has something to write.
    if (changed.isEmpty())
        changed.insert(QStringLiteral("SalePrice"), dv(Decimal(0)));
    s.updateRow(QStringLiteral("list row"), kRows, row->value(u"GharardadHaSN"), changed);
}

void deleteRow(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kSuper, kConfirmer});
    // Unlike changeRow this does not put temporary lists first. The newest rows lead whatever the
    // state of their list, so deletes from final lists are tried more readily.
    const auto row = s.pick(QStringLiteral("SELECT h.GharardadHaSN FROM tGharardadHa h INNER JOIN tGharardad g"
                                           " ON g.GharardadSN = h.GharardadId WHERE g.IsProduction = 0"
                                           " ORDER BY h.GharardadHaSN DESC"));
    if (!row)
        return s.skip(QStringLiteral("no list row"));
    // The other fifth empties a whole list in one call. That list comes from its own pick and need
    // not be the one that holds the row found above.
    if (s.chance(80))
        s.deleteRow(QStringLiteral("delete list row"), kRows, row->value(u"GharardadHaSN"));
    else if (const auto list = listToWork(s))
        s.call(QStringLiteral("delete every row"), QStringLiteral("SP_DeleteGharardadRows"),
               {{QStringLiteral("GharardadSN"), list->value(u"GharardadSN")}});
}

void changeStores(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kSuper, kApprover});
    // Seven draws in ten add a store and the rest remove one. The list's scope is not looked at,
    // so a store is also added to a list that is national at that moment.
    if (s.chance(70)) {
        const auto list = listToWork(s);
        // Any unit may be named, including one the list already has, so a repeated store is tried
        // as well.
        const auto store = anyRow(s, QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN"));
        if (!list || !store)
            return s.skip(QStringLiteral("no list or store"));
        s.insertRow(QStringLiteral("list store"), kStores,
                    {{QStringLiteral("GharardadKelvandarSN"), kv(siteFraction())},
                     {QStringLiteral("GharardadID"), list->value(u"GharardadSN")},
                     {QStringLiteral("KelvandarID"), kv(store->key(u"KelvandarSN"))}});
        return;
    }
    // No join to the list here: store rows of lists in any state are candidates, the newest first.
    const auto store = s.pick(
        QStringLiteral("SELECT GharardadKelvandarSN FROM tGharardadKelvandar ORDER BY GharardadKelvandarSN DESC"));
    if (!store)
        return s.skip(QStringLiteral("no list store"));
    s.deleteRow(QStringLiteral("delete list store"), kStores, store->value(u"GharardadKelvandarSN"));
}

// The users of a stage, and now and then anyone.
void actAtStage(WriteStep &s, const QVariant &stage)
{
    // A list that has not been sent has a null stage, and there are no stage users to look up for
    // it. Such a list goes to the general choice at the end, as do fifteen draws in a hundred of
    // the others.
    if (s.chance(85) && stage.isValid() && !stage.isNull()) {
        // Takes one of the users entered for the stage, as stageUsers has left them. A stage whose
        // users were all deleted gives no row, and the general choice below applies.
        if (const auto user = anyRow(
                s, QStringLiteral("SELECT Userid FROM StatusChanges WHERE StatusId = ? ORDER BY Userid"), {stage})) {
            s.actAs(int(user->integer(u"Userid")));
            return;
        }
    }
    // All five are equally likely and some have no part in the stage, so moves by the wrong user
    // are tried.
    s.actAsOneOf({kBuyer, kConfirmer, kApprover, kSuper, kNoRights});
}

void moveList(WriteStep &s)
{
    // Four steps in five ask for a temporary list outright, because a final one has no further
    // stage to go to. The rest leave the condition off so that moves of lists already final are
    // tried.
    const auto list = listToWork(s, s.chance(80) ? QStringLiteral("AND Vaziyat = 1") : QString());
    if (!list)
        return s.skip(QStringLiteral("no list"));
    const QVariant sn = list->value(u"GharardadSN");
    const QVariant stage = list->value(u"StatusId");
    // The acting user must be set before the calls are built, because each of them passes s.user()
    // as the user who moves the list.
    actAtStage(s, stage);
    // A null stage means the list has not entered the approval chain. The one sensible move is to
    // send it, so nothing about stages is read and the step ends here.
    if (stage.isNull()) {
        s.call(QStringLiteral("send for approval"), QStringLiteral("SP_SendGharardadToKartable"),
               {{QStringLiteral("GharardadSN"), sn}, {QStringLiteral("UserID"), s.user()}});
        return;
    }
    // Stages are ordered by Code and not by their key, so the code is what the search for a
    // neighbouring stage compares against.
    const auto code = s.db().scalar(QStringLiteral("SELECT Code FROM Status WHERE StatusId = ?"), {stage});
    const bool end =
        s.db().scalar(QStringLiteral("SELECT EndStatus FROM Status WHERE StatusId = ?"), {stage}).toInt() == 1;
    const int way = s.below(10);
    // At an end stage six numbers out of ten make the list final. Number 6 tries to go on past the
    // end, which finds a target when another stage has a higher code, and 7 to 9 send it back.
    if (end && way < 6) {
        s.call(QStringLiteral("make final"), QStringLiteral("SP_MakeGharardadFinal_II"),
               {{QStringLiteral("GharardadSN"), sn},
                {QStringLiteral("UserID"), s.user()},
                {QStringLiteral("OldStatusId"), stage}});
        return;
    }
    const bool back = way >= 7;
    // Finds the nearest stage on the chosen side. With codes 10, 20 and 30 and the list at 20,
    // going back sorts downwards and takes 10, going on sorts upwards and takes 30. The sort
    // direction must change with the comparison, otherwise the step would jump to the far end of
    // the chain.
    const QVariant target =
        s.db().scalar(back ? QStringLiteral("SELECT StatusId FROM Status WHERE Code < ? ORDER BY Code DESC LIMIT 1")
                           : QStringLiteral("SELECT StatusId FROM Status WHERE Code > ? ORDER BY Code LIMIT 1"),
                      {code});
    // The first stage has none before it and the last none after it, so there is nothing to send.
    if (!target.isValid() || target.isNull())
        return s.skip(QStringLiteral("no stage that way"));
    // The stage as read at the start of the step goes along as OldStatusId, beside the new one, so
    // the procedure is told both where the list was seen and where it should go.
    QVariantMap params{{QStringLiteral("GharardadSN"), sn},
                       {QStringLiteral("StatusId"), target},
                       {QStringLiteral("UserID"), s.user()},
                       {QStringLiteral("OldStatusId"), stage}};
    // Just the way back carries a reason. One time in ten it is sent without text, which tries a
    // return that gives none.
    if (back)
        params.insert(QStringLiteral("ReasonDsc"), s.chance(90) ? QStringLiteral("قيمتها بررسي شود") : QString());
    s.call(back ? QStringLiteral("back a stage") : QStringLiteral("next stage"),
           QStringLiteral("SP_SendGharardadToStatus"), params);
}

void amendList(WriteStep &s)
{
    // Final lists come first because an amendment starts from one. Those not final follow and give
    // the attempts that should not succeed. The stage is read so that the acting user can be
    // chosen from its users.
    const auto list = s.pick(QStringLiteral("SELECT GharardadSN, StatusId FROM tGharardad WHERE IsProduction = 0"
                                            " ORDER BY CASE WHEN Vaziyat = 2 THEN 0 ELSE 1 END, GharardadSN DESC"));
    if (!list)
        return s.skip(QStringLiteral("no list"));
    actAtStage(s, list->value(u"StatusId"));
    s.call(QStringLiteral("amendment copy"), QStringLiteral("SP_CopyGharardad"),
           {{QStringLiteral("GharardadSN"), list->value(u"GharardadSN")}, {QStringLiteral("UserID"), s.user()}});
}

void dutyDiscount(WriteStep &s)
{
    // The confirmer is included beside the two who edit lists, so the call is also tried by a user
    // from another role.
    s.actAsOneOf({kBuyer, kSuper, kConfirmer});
    const auto list = listToWork(s);
    if (!list)
        return s.skip(QStringLiteral("no list"));
    s.call(QStringLiteral("discount against duties"), QStringLiteral("SP_SetGharardadDutyDiscount"),
           {{QStringLiteral("GharardadSN"), list->value(u"GharardadSN")}});
}

void permit(WriteStep &s)
{
    s.actAsOneOf({kApprover, kApprover, kSuper, kBuyer});
    // Numbers 0 to 5 enter a permit, 6 and 7 change a date of one, 8 and 9 delete one.
    const int way = s.below(10);
    if (way < 6) {
        const auto list = s.pick(QStringLiteral("SELECT GharardadSN FROM tGharardad WHERE IsProduction = 0"
                                                " ORDER BY CASE WHEN Vaziyat = 2 THEN 0 ELSE 1 END, GharardadSN DESC"));
        if (!list)
            return s.skip(QStringLiteral("no list"));
        // InsertUserid is the acting user, so actAsOneOf has to come before this map is built.
        QVariantMap values{{QStringLiteral("TableId"), kv(siteFraction())},
                           {QStringLiteral("GharardadId"), list->value(u"GharardadSN")},
                           {QStringLiteral("Mojavezdate"), today(s.db())},
                           {QStringLiteral("InsertUserid"), s.user()}};
        // One insert in six brings the edit date with it, a permit that arrives already marked
        // with the day of its use.
        if (way == 5)
            values.insert(QStringLiteral("EditDate"), today(s.db()));
        s.insertRow(QStringLiteral("amendment permit"), kPermits, values);
        return;
    }
    // Permits are taken newest first whatever their state, so one with its edit date set can be
    // changed or deleted here as well.
    const auto row = s.pick(QStringLiteral("SELECT TableId FROM AutomaticDemandsEdits ORDER BY TableId DESC"));
    if (!row)
        return s.skip(QStringLiteral("no permit"));
    if (way < 8)
        s.updateRow(QStringLiteral("permit"), kPermits, row->value(u"TableId"),
                    {{s.chance(50) ? QStringLiteral("Mojavezdate") : QStringLiteral("EditDate"), today(s.db())}});
    else
        s.deleteRow(QStringLiteral("delete permit"), kPermits, row->value(u"TableId"));
}

// The cartable's tools: the lists sent to the stores at once, and a goods'
// taxable mark turned over as the screen showed it (now and then as it
// stood before another workstation turned it).
void cartableTools(WriteStep &s)
{
    s.actAsOneOf({kApprover, kSuper, kSuper, kBuyer, kNoRights});
    // The procedure takes no arguments and works on the lists as they stand. Running it at random
    // points between the other steps is what gives it lists in different states.
    if (s.chance(40)) {
        s.call(QStringLiteral("send the lists to the stores"), QStringLiteral("SP_StartReplication"), {});
        return;
    }
    const auto product =
        anyRow(s, QStringLiteral("SELECT ProductId, isTaxable FROM VW_Product_Kala ORDER BY ProductId"));
    if (!product)
        return s.skip(QStringLiteral("no product"));
    const int shown = int(product->integer(u"isTaxable"));
    // The procedure is given the mark as seen, not the mark wanted. A product that shows 1 sends 1
    // nine times in ten. The tenth time 0 is sent, which is what a screen loaded before the last
    // change would hold.
    s.call(QStringLiteral("taxable mark"), QStringLiteral("SP_SetProductTaxable"),
           {{QStringLiteral("KalaID"), kv(product->key(u"ProductId"))},
            {QStringLiteral("IsTaxable"), s.chance(90) ? shown : 1 - shown}});
}

// A stage entered on the stage editor by mistake, by the super user (or a
// buyer, who is refused), and deleted again at once.
void stageEnteredByMistake(WriteStep &s)
{
    s.actAsOneOf({kSuper, kSuper, kBuyer});
    // Codes 60 to 89 lie above those stageUsers writes, which end at 54, so the stage stands
    // behind the ones made there and does not come between two of them. The end mark stays 0.
    const auto added = s.insertRow(QStringLiteral("stage entered by mistake"), kStages,
                                   {{QStringLiteral("StatusId"), kv(siteFraction())},
                                    {QStringLiteral("Code"), 60 + s.below(30)},
                                    {QStringLiteral("Dsc"), QStringLiteral("مرحله اشتباه")},
                                    {QStringLiteral("EndStatus"), 0}});
    // A refused insert leaves no row to delete. When it went through, the key is taken from the
    // result because the map above held just the fraction.
    if (added.ok)
        s.deleteRow(QStringLiteral("delete the stage entered by mistake"), kStages, added.key);
}

void stageUsers(WriteStep &s)
{
    s.actAsOneOf({kSuper, kSuper, kBuyer});
    // A quarter of these steps change the chain itself and the rest its users. Lists already under
    // way keep their stage while this happens, which is how moveList comes to meet altered chains.
    if (s.chance(25)) {
        // The stage editor: a stage added between the others or after the
        // end, one deleted, the end mark set on a stage or cleared, a
        // stage's place in the chain changed.
        const int way = s.below(5);
        // The draw within the second draw widens the range: mostly codes 11 to 35, now and then up
        // to 50. Codes of existing stages are not avoided, so a code may be repeated. Fifteen in a
        // hundred are entered as end stages.
        if (way == 0) {
            s.insertRow(QStringLiteral("new stage"), kStages,
                        {{QStringLiteral("StatusId"), kv(siteFraction())},
                         {QStringLiteral("Code"), 11 + s.below(s.chance(80) ? 25 : 40)},
                         {QStringLiteral("Dsc"), QStringLiteral("مرحله آزمايشي")},
                         {QStringLiteral("EndStatus"), s.chance(15) ? 1 : 0}});
            return;
        }
        // The end mark is read with the key because case 2 below has to write its opposite.
        const auto stage = anyRow(s, QStringLiteral("SELECT StatusId, EndStatus FROM Status ORDER BY Code"));
        if (!stage)
            return s.skip(QStringLiteral("no stage"));
        const QVariant id = kv(stage->key(u"StatusId"));
        // Any stage may be chosen, also one that lists or stage users still name, so the delete is
        // tried against rows that depend on it.
        if (way == 1)
            s.deleteRow(QStringLiteral("delete stage"), kStages, id);
        else if (way == 2)
            s.updateRow(QStringLiteral("stage end mark"), kStages, id,
                        {{QStringLiteral("EndStatus"), stage->integer(u"EndStatus") == 1 ? 0 : 1}});
        else if (way == 3)
            s.updateRow(QStringLiteral("stage order"), kStages, id, {{QStringLiteral("Code"), 5 + s.below(50)}});
        else
            s.updateRow(QStringLiteral("stage name"), kStages, id,
                        {{QStringLiteral("Dsc"), QStringLiteral("مرحله بازبيني")}});
        return;
    }
    // Three in five of the remaining steps add a user to a stage. The pair of stage and user is
    // not checked beforehand, so the same user can be entered for the same stage again.
    if (s.chance(60)) {
        const auto stage = anyRow(s, QStringLiteral("SELECT StatusId FROM Status ORDER BY Code"));
        if (!stage)
            return s.skip(QStringLiteral("no stage"));
        s.insertRow(QStringLiteral("stage user"), kStageUsers,
                    {{QStringLiteral("StatusChangesId"), kv(siteFraction())},
                     {QStringLiteral("StatusId"), kv(stage->key(u"StatusId"))},
                     {QStringLiteral("Userid"), s.oneOf(QList<int>{kBuyer, kConfirmer, kApprover, kOtherBuyer})}});
        return;
    }
    // Rows of user 55 are left out of the candidates, so this step does not take that user off a
    // stage.
    const auto row = anyRow(
        s, QStringLiteral("SELECT StatusChangesId FROM StatusChanges WHERE Userid <> 55 ORDER BY StatusChangesId"));
    if (!row)
        return s.skip(QStringLiteral("no stage user"));
    s.deleteRow(QStringLiteral("delete stage user"), kStageUsers, kv(row->key(u"StatusChangesId")));
}

// The Excel import's insert, from rows as a sheet gives them (no workbook).
void importRows(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kConfirmer});
    // The type decides the layout of the sheet. The condition is needed because listType also
    // makes lists of 4.111, for which this step has no sheet to build.
    const auto list = listToWork(s, QStringLiteral("AND NoeGharardadID IN (1.111, 2.111, 3.111)"));
    if (!list)
        return s.skip(QStringLiteral("no list of an importable type"));
    const suppliers::priceimport::Layout layout =
        suppliers::priceimport::layoutOf(Key::fromVariant(list->value(u"NoeGharardadID")));
    // The sheet is built in memory with the layout's own target keys as its column headings. That
    // makes the step follow the layout: a target added there appears here without a change.
    office::Sheet sheet;
    QStringList keys;
    for (const auto &t : suppliers::priceimport::targets(layout))
        keys << t.key;
    sheet.columns = keys;
    // Each heading is mapped to the target of the same name, which stands for the column choice a
    // user would make on the import screen.
    suppliers::priceimport::ColumnMap map;
    for (const QString &k : keys)
        map.insert(k, k);
    // The sheet names goods by code while the rest of the run uses keys, so the codes are read
    // separately here.
    const db::RecordSet goods = s.db().query(QStringLiteral("SELECT KalaCode FROM vw_aKala ORDER BY KalaSN"));
    const int rows = 1 + s.below(4);
    for (int r = 0; r < rows; ++r) {
        QList<office::Cell> cells;
        // Cells are added in the order of keys, the same order as the columns, so a figure stands
        // under the heading it was drawn for. Changing one order without the other would put
        // prices into percentage columns.
        for (const QString &k : keys) {
            office::Cell c{office::Cell::Number, {}};
            // The code of a goods is the one text cell. One in ten, or all of them when the
            // warehouse is empty, is made of 999999 and a number below 100 so as to name no goods.
            // The check for empty goods comes before the draw, which would otherwise have no range
            // to draw from.
            if (k == u"BarCode") {
                c.kind = office::Cell::Text;
                c.text = s.chance(90) && !goods.isEmpty() ? goods.text(s.below(goods.rowCount()), u"KalaCode")
                                                          : QStringLiteral("999999%1").arg(s.below(100));
            } else if (k == u"SalePrice") {
                // Consumer prices run from 50000 to 99999 and prices from 1000 to 30999, so a
                // filled-in row has a wide margin. The zero in fifteen cases of a hundred stands
                // for a consumer price not given.
                c.text = QString::number(s.chance(85) ? 50000 + s.below(50000) : 0);
            } else if (k == u"Price") {
                c.text = QString::number(1000 + s.below(30000));
            } else {
                // The remaining columns get 0 to 19 in most cells. Five in a hundred draw from 0
                // to 199 and so may pass one hundred.
                c.text = QString::number(s.below(s.chance(95) ? 20 : 200));
            }
            cells << c;
        }
        sheet.rows << cells;
    }
    // Loading and inserting run inside the step, so a refusal by either is recorded like that of
    // any other write. An empty text reports success. That is why a load that fails without a
    // message returns a text of its own, which would otherwise count as success.
    s.other(QStringLiteral("import %1 sheet row(s) into list %2").arg(rows).arg(list->key(u"GharardadSN").toString()),
            [&] {
                suppliers::priceimport::Import import;
                QString error;
                if (!import.load(s.db(), sheet, layout, map, error))
                    return error.isEmpty() ? QStringLiteral("(not loaded)") : error;
                // The rows were kept by the import object when it loaded the sheet, so insert
                // takes just the list and the site's fraction. It must follow a successful load on
                // the same object.
                const auto result = import.insert(s.db(), list->key(u"GharardadSN"), siteFraction());
                return result.ok ? QString() : result.error;
            });
}

// --- Local lists ---------------------------------------------------------------

std::optional<PickedRow> localToWork(WriteStep &s)
{
    // The counterpart of listToWork for local lists. The supplier is read too, because localList
    // offers goods by it, and the state because the final step sends it back.
    return s.pick(QStringLiteral("SELECT GharardadSN, Vaziyat, TarafeGharardadID FROM tGharardadLocal"
                                 " ORDER BY CASE WHEN Vaziyat = 1 THEN 0 ELSE 1 END, GharardadSN DESC"));
}

// A store as the local list's store picker offers it: one of the stores at
// the user's locations; now and then any unit.
std::optional<Key> localStore(WriteStep &s)
{
    // The view is filtered by the acting user, so the user has to be chosen before this is called.
    // Fifteen draws in a hundred take any unit, which tries a store outside the user's locations.
    // The alias gives both queries the same column name, so one read below serves either.
    const auto store = s.chance(85)
        ? anyRow(s, QStringLiteral("SELECT KelvandarId FROM VW_LocalKelvandar WHERE Userid = ? ORDER BY KelvandarId"),
                 {s.user()})
        : anyRow(s, QStringLiteral("SELECT KelvandarSN AS KelvandarId FROM tKelvandar ORDER BY KelvandarSN"));
    // Nothing is returned when the user has no location at all. The caller decides whether to skip
    // or to put another unit in its place.
    if (!store)
        return std::nullopt;
    return store->key(u"KelvandarId");
}

void localList(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kConfirmer});
    // Numbers 0 to 2 make a new list, 3 to 5 a row, 6 a store, 7 and 8 make a list final and 9
    // deletes one. Everything but the new list needs an existing one, so the pick comes after the
    // first branch.
    const int way = s.below(10);
    if (way < 3) {
        QVariantMap values{{QStringLiteral("GharardadSN"), kv(siteFraction())},
                           {QStringLiteral("GharardadNO"), 0},
                           {QStringLiteral("Sharh"), QStringLiteral("مصوبه محلي آزمايشي")},
                           {QStringLiteral("NoeGharardadID"), kv(listType(s))},
                           {QStringLiteral("AzDate"), today(s.db())},
                           {QStringLiteral("TaDate"), today(s.db()).left(4) + QStringLiteral("1229")},
                           {QStringLiteral("KelvandarID"), kv(siteUnit())},
                           {QStringLiteral("HireAmount"), dv(Decimal(s.chance(20) ? 1000000 : 0))}};
        // As with the national lists, the header is still tried without a supplier when there is
        // none to name.
        if (const auto supplier = supplierToName(s))
            values.insert(QStringLiteral("TarafeGharardadID"), kv(*supplier));
        s.insertRow(QStringLiteral("new local list"), kLocals, values);
        return;
    }
    const auto list = localToWork(s);
    if (!list)
        return s.skip(QStringLiteral("no local list"));
    const QVariant sn = list->value(u"GharardadSN");
    if (way < 6) {
        // The flag leaves out the ordinary sale discount draw for local rows. The key, the list
        // and the goods are added to the prices afterwards.
        QVariantMap values = rowPrices(s, true);
        values.insert(QStringLiteral("GharardadHaSN"), kv(siteFraction()));
        values.insert(QStringLiteral("GharardadId"), sn);
        // The goods of the supplier's lists, as the screen's list offers.
        const auto offered = s.chance(85)
            ? anyRow(s,
                     QStringLiteral("SELECT KalaID FROM vw_KalaPeymankar WHERE TarafeGharardadId = ?"
                                    " ORDER BY KalaID"),
                     {list->value(u"TarafeGharardadID")})
            : std::nullopt;
        // When the supplier's lists offer nothing, or in the fifteen draws of a hundred that do
        // not ask, the goods comes from the whole warehouse. That tries a goods the supplier has
        // no price list for.
        values.insert(QStringLiteral("KalaID"),
                      offered ? kv(offered->key(u"KalaID")) : goodsToName(s, sn, QStringLiteral("tGharardadHaLocal")));
        s.insertRow(QStringLiteral("new local row"), kLocalRows, values);
    } else if (way < 7) {
        // The user was chosen at the top of the step, so the picker sees the stores of that user.
        const auto store = localStore(s);
        if (!store)
            return s.skip(QStringLiteral("no store"));
        s.insertRow(QStringLiteral("local store"), kLocalStores,
                    {{QStringLiteral("GharardadKelvandarSN"), kv(siteFraction())},
                     {QStringLiteral("GharardadID"), sn},
                     {QStringLiteral("KelvandarID"), kv(*store)}});
    } else if (way < 9) {
        // The state is sent as it was read. Lists that are no longer temporary are not excluded by
        // the pick, so the call is also made on one already final.
        s.call(QStringLiteral("make local final"), QStringLiteral("SP_MakeGharardadLocalFinal_II"),
               {{QStringLiteral("GharardadSN"), sn},
                {QStringLiteral("UserID"), s.user()},
                {QStringLiteral("Vaziyat"), list->integer(u"Vaziyat")}});
    } else {
        s.deleteRow(QStringLiteral("delete local list"), kLocals, sn);
    }
}

// A local list's rows and stores as its screen edits them: a row's prices
// typed again (now and then at or past the edges of their columns), a row or
// a store deleted; those of temporary lists first.
void changeLocalRows(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kConfirmer});
    // One ending shared by two queries, with the key column filled in for each. It relies on both
    // giving the list the alias g and the edited table the alias x.
    const QString temporaryFirst = QStringLiteral(" ORDER BY CASE WHEN g.Vaziyat = 1 THEN 0 ELSE 1 END, x.%1 DESC");
    // Numbers 0 to 4 retype a row's prices, 5 and 6 delete a row, and 7 to 9 delete a store.
    const int way = s.below(10);
    if (way < 7) {
        const auto row = s.pick(QStringLiteral("SELECT x.GharardadHaSN FROM tGharardadHaLocal x INNER JOIN"
                                               " tGharardadLocal g ON g.GharardadSN = x.GharardadId")
                                + temporaryFirst.arg(QStringLiteral("GharardadHaSN")));
        if (!row)
            return s.skip(QStringLiteral("no local row"));
        if (way < 5)
            s.updateRow(QStringLiteral("local row"), kLocalRows, row->value(u"GharardadHaSN"), rowPrices(s, true));
        else
            s.deleteRow(QStringLiteral("delete local row"), kLocalRows, row->value(u"GharardadHaSN"));
        return;
    }
    const auto store = s.pick(QStringLiteral("SELECT x.GharardadKelvandarSN FROM tGharardadKelvandarLocal x INNER JOIN"
                                             " tGharardadLocal g ON g.GharardadSN = x.GharardadID")
                              + temporaryFirst.arg(QStringLiteral("GharardadKelvandarSN")));
    if (!store)
        return s.skip(QStringLiteral("no local store"));
    s.deleteRow(QStringLiteral("delete local store"), kLocalStores, store->value(u"GharardadKelvandarSN"));
}

// A local list's header changed as its screen saves it: its supplier (one
// whose price lists carry some of its rows' goods, or any), its type, its
// dates, its rent.
void changeLocal(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kConfirmer});
    const auto list = localToWork(s);
    if (!list)
        return s.skip(QStringLiteral("no local list"));
    const QVariant sn = list->value(u"GharardadSN");
    QVariantMap changed;
    // The supplier has two numbers of six and so is changed twice as often as any other column. It
    // is the change that touches the rows below the header, since their goods depend on whose
    // lists offer them.
    switch (s.below(6)) {
    case 0:
    case 1: {
        // A supplier that sells one of the rows' goods, or any.
        const auto seller = s.chance(60)
            ? anyRow(s,
                     QStringLiteral("SELECT DISTINCT v.TarafeGharardadId FROM vw_KalaPeymankar v"
                                    " INNER JOIN tGharardadHaLocal h ON h.KalaID = v.Kalaid"
                                    " WHERE h.GharardadId = ? ORDER BY v.TarafeGharardadId"),
                     {sn})
            : std::nullopt;
        // Without a seller of one of the rows' goods, either by the draw or because the list has
        // no such rows, any supplier is taken. That second way is what gives a local list a
        // supplier that may carry none of its goods.
        if (seller)
            changed.insert(QStringLiteral("TarafeGharardadID"), kv(seller->key(u"TarafeGharardadId")));
        else if (const auto supplier = supplierToName(s))
            changed.insert(QStringLiteral("TarafeGharardadID"), kv(*supplier));
        break;
    }
    case 2: changed.insert(QStringLiteral("NoeGharardadID"), kv(listType(s))); break;
    case 3: changed.insert(QStringLiteral("AzDate"), s.dayNear(today(s.db()))); break;
    // The day is drawn near the end of the current year, around the date new local lists are
    // given, where the start date above is drawn near today.
    case 4: changed.insert(QStringLiteral("TaDate"), s.dayNear(today(s.db()).left(4) + QStringLiteral("1229"))); break;
    default:
        changed.insert(QStringLiteral("HireAmount"), dv(s.chance(60) ? Decimal(s.below(3) * 1000000) : s.edgeAmount()));
        break;
    }
    // The map stays empty just when a supplier was to be named and there was none.
    if (changed.isEmpty())
        return s.skip(QStringLiteral("no supplier to name"));
    s.updateRow(QStringLiteral("local list header"), kLocals, sn, changed);
}

// --- Contracts -------------------------------------------------------------------

void commercialContract(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kAccountant});
    // Numbers 0 and 1 enter a contract, 2 to 4 change its header, 5 and 6 add a goods group, 7 and
    // 8 a brand, 9 takes it back to temporary, 10 and 11 delete it.
    const int way = s.below(12);
    if (way < 2) {
        // New contracts start with status 1, the temporary state, and end on the last date used
        // for the current year. The margin is a whole number from 0 to 29.
        QVariantMap values{{QStringLiteral("ContractID"), kv(siteFraction())},
                           {QStringLiteral("NoeGharardadid"), kv(listType(s))},
                           {QStringLiteral("SDate"), today(s.db())},
                           {QStringLiteral("EDate"), today(s.db()).left(4) + QStringLiteral("1229")},
                           {QStringLiteral("Margin"), dv(Decimal(s.below(30)))},
                           {QStringLiteral("Status"), 1}};
        if (const auto supplier = supplierToName(s))
            values.insert(QStringLiteral("Tarafegharardadid"), kv(*supplier));
        // A bank is optional: half of the contracts name one, and when the table is empty the
        // column is simply left out.
        if (s.chance(50))
            if (const auto bank = anyRow(s, QStringLiteral("SELECT BankID FROM tBank ORDER BY BankID")))
                values.insert(QStringLiteral("BankID"), kv(bank->key(u"BankID")));
        s.insertRow(QStringLiteral("new contract"), kContracts, values);
        return;
    }
    // Temporary contracts come first, then the newest. Contracts in another state stay in the
    // pick, so changes to them and their deletion are tried as well.
    const auto contract = s.pick(QStringLiteral("SELECT ContractID, Status FROM tContract"
                                                " ORDER BY CASE WHEN Status = 1 THEN 0 ELSE 1 END, ContractID DESC"));
    if (!contract)
        return s.skip(QStringLiteral("no contract"));
    const QVariant id = contract->value(u"ContractID");
    if (way < 5) {
        QVariantMap changed;
        switch (s.below(6)) {
        case 0:
        // Mostly 0, 1 or 2, with one draw in ten sending 3, a value past those. The current status
        // is not looked at, so the same status may be written again.
        case 1: changed.insert(QStringLiteral("Status"), s.chance(90) ? s.below(3) : 3); break;
        case 2:
            changed.insert(s.oneOf(QList<QString>{QStringLiteral("AdsPercent"), QStringLiteral("Margin"),
                                                  QStringLiteral("EshPercent"), QStringLiteral("KasriPercent"),
                                                  QStringLiteral("DiscountPercent"), QStringLiteral("NoMamorPercent")}),
                           dv(s.chance(60) ? Decimal(s.below(20)) : s.edgePercent()));
            break;
        case 3: changed.insert(QStringLiteral("SDate"), s.dayNear(today(s.db()))); break;
        case 4:
            changed.insert(QStringLiteral("EDate"), s.dayNear(today(s.db()).left(4) + QStringLiteral("1229")));
            break;
        default:
            // The three counts share one set of limits here: ordinary values from 0 to 89, and the
            // pairs -1 and 0, 36500 and 36501 on either side of a boundary.
            changed.insert(s.oneOf(QList<QString>{QStringLiteral("TasviehDays"), QStringLiteral("DeliveryDays"),
                                                  QStringLiteral("CountMamor")}),
                           s.chance(70) ? s.below(90) : s.oneOf(QList<int>{-1, 0, 36500, 36501}));
            break;
        }
        s.updateRow(QStringLiteral("contract"), kContracts, id, changed);
    } else if (way < 7) {
        // Nine in ten take an existing group. The rest compose a key from a number between 800 and
        // 819 and the site's fraction to stand for a group that is not there. With no groups at
        // all the value is empty and the insert is tried so.
        const QVariant group = s.chance(90) ? [&] {
            const auto g = anyRow(s, QStringLiteral("SELECT GorooheKalaSN FROM vw_aGorooheKala ORDER BY GorooheKalaSN"));
            return g ? kv(g->key(u"GorooheKalaSN")) : QVariant();
        }()
                                            : kv(Key::compose(800 + s.below(20), siteFraction()));
        s.insertRow(QStringLiteral("contract goods group"), kContractGroups,
                    {{QStringLiteral("ContractHaID"), kv(siteFraction())},
                     {QStringLiteral("ContractID"), id},
                     {QStringLiteral("GorooheKalaID"), group},
                     {QStringLiteral("EshPercent"), dv(Decimal(s.below(10)))}});
    } else if (way < 9) {
        // Chosen the same way as the goods group above, from its own view.
        const QVariant brand = s.chance(90) ? [&] {
            const auto b = anyRow(s, QStringLiteral("SELECT BrandId FROM vw_Brand ORDER BY BrandId"));
            return b ? kv(b->key(u"BrandId")) : QVariant();
        }()
                                            : kv(Key::compose(800 + s.below(20), siteFraction()));
        s.insertRow(QStringLiteral("contract brand"), kContractBrands,
                    {{QStringLiteral("ContractHaBrandID"), kv(siteFraction())},
                     {QStringLiteral("ContractID"), id},
                     {QStringLiteral("BrandId"), brand}});
    } else if (way < 10) {
        // The user drawn at the top is replaced for this call: mostly the super user, one time in
        // five the buyer. The call is thus made by a user with the right in most cases and still
        // tried by one without it.
        s.actAs(s.chance(80) ? kSuper : kBuyer);
        s.call(QStringLiteral("contract back to temporary"), QStringLiteral("__SP_tContract_Temporary"),
               {{QStringLiteral("ContractId"), id}});
    } else {
        s.deleteRow(QStringLiteral("delete contract"), kContracts, id);
    }
}

// A commercial contract's goods groups and brands as its screen edits
// them: a group's percentages typed again (now and then past 100), a brand
// changed, either deleted; those of temporary contracts first.
void contractGroupsAndBrands(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kAccountant});
    // Used by both queries below, so the contract must have the alias c and the edited table the
    // alias x in each of them.
    const QString temporaryFirst = QStringLiteral(" ORDER BY CASE WHEN c.Status = 1 THEN 0 ELSE 1 END, x.%1 DESC");
    // The one draw decides the query, the target, the key column and the messages of the whole
    // step. These must agree, because a key of one table sent to the other target would hit an
    // unrelated row or none.
    const bool brands = s.chance(50);
    const auto row = brands
        ? s.pick(QStringLiteral("SELECT x.ContractHaBrandID FROM tContractHaBrand x INNER JOIN tContract c"
                                " ON c.ContractID = x.ContractID")
                 + temporaryFirst.arg(QStringLiteral("ContractHaBrandID")))
        : s.pick(QStringLiteral("SELECT x.ContractHaID FROM tContractHa x INNER JOIN tContract c"
                                " ON c.ContractID = x.ContractID")
                 + temporaryFirst.arg(QStringLiteral("ContractHaID")));
    if (!row)
        return s.skip(brands ? QStringLiteral("no contract brand") : QStringLiteral("no contract goods group"));
    const Target &target = brands ? kContractBrands : kContractGroups;
    const QVariant id = row->value(brands ? u"ContractHaBrandID" : u"ContractHaID");
    // The cast discards the result of the delete so that the step can end in one statement: the
    // function itself returns nothing.
    if (s.chance(30))
        return void(s.deleteRow(brands ? QStringLiteral("delete contract brand")
                                       : QStringLiteral("delete contract goods group"),
                                target, id));
    if (brands) {
        const auto brand = anyRow(s, QStringLiteral("SELECT BrandId FROM vw_Brand ORDER BY BrandId"));
        if (!brand)
            return s.skip(QStringLiteral("no brand"));
        s.updateRow(QStringLiteral("contract brand"), target, id,
                    {{QStringLiteral("BrandId"), kv(brand->key(u"BrandId"))}});
        return;
    }
    // One percentage is retyped at a time, mostly from 0 to 29, and in the remaining three of ten
    // cases at or past the edge of its range.
    s.updateRow(QStringLiteral("contract goods group"), target, id,
                {{s.oneOf(QList<QString>{QStringLiteral("EshPercent"), QStringLiteral("KasriPercent"),
                                         QStringLiteral("DiscountPercent")}),
                  dv(s.chance(70) ? Decimal(s.below(30)) : s.edgePercent())}});
}

void productionContract(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kSuper, kConfirmer});
    // Numbers 0 to 2 enter a contract, 3 changes its header, 4 and 5 its amounts, 6 to 8 add a row
    // and 9 deletes the contract.
    const int way = s.below(10);
    if (way < 3) {
        // The number is typed here, while price lists send 0. Usually it lies between 500 and
        // 10499, but one draw in ten takes it from 500 to 502, so that a number already in use
        // comes up. IsProduction must be 1, otherwise the row would count as a price list and the
        // queries of those steps would pick it up.
        QVariantMap values{{QStringLiteral("GharardadSN"), kv(siteFraction())},
                           {QStringLiteral("KelvandarID"), kv(siteUnit())},
                           {QStringLiteral("GharardadNO"), 500 + s.below(s.chance(10) ? 3 : 10000)},
                           {QStringLiteral("Sharh"), QStringLiteral("قرارداد توليد آزمايشي")},
                           {QStringLiteral("NoeGharardadID"), kv(key(u"4.111"))},
                           {QStringLiteral("AzDate"), today(s.db())},
                           {QStringLiteral("TaDate"), today(s.db()).left(4) + QStringLiteral("1229")},
                           {QStringLiteral("JameKol"), dv(Decimal(s.below(1000) * 100000))},
                           {QStringLiteral("Takhfif"), dv(Decimal(s.below(100) * 10000))},
                           {QStringLiteral("Vaziyat"), 1 + s.below(4)},
                           {QStringLiteral("IsProduction"), 1}};
        if (const auto supplier = supplierToName(s))
            values.insert(QStringLiteral("TarafeGharardadID"), kv(*supplier));
        s.insertRow(QStringLiteral("new production contract"), kProduction, values);
        return;
    }
    // The newest contract leads and the state is not considered, so contracts that are void or
    // closed are changed as well.
    const auto contract =
        s.pick(QStringLiteral("SELECT GharardadSN FROM tGharardad WHERE IsProduction = 1 ORDER BY GharardadSN DESC"));
    if (!contract)
        return s.skip(QStringLiteral("no production contract"));
    const QVariant sn = contract->value(u"GharardadSN");
    if (way < 4) {
        // Its status (void, terminated, closed, open again; now and then
        // one the box does not hold), its supplier, its dates or its
        // settlement days.
        QVariantMap changed;
        // The status has two of the five numbers. The edge values 0 and 5 lie just outside the
        // four states that 1 + s.below(4) can give.
        switch (s.below(5)) {
        case 0:
        case 1:
            changed.insert(QStringLiteral("Vaziyat"), s.chance(85) ? 1 + s.below(4) : s.oneOf(QList<int>{0, 5}));
            break;
        case 2:
            if (const auto supplier = supplierToName(s))
                changed.insert(QStringLiteral("TarafeGharardadID"), kv(*supplier));
            break;
        case 3:
            // Either end of the period may move by itself and may land on an edge day of the
            // calendar, so the two can end up in the wrong order.
            changed.insert(s.chance(50) ? QStringLiteral("AzDate") : QStringLiteral("TaDate"),
                           s.chance(60) ? s.dayNear(today(s.db())) : s.edgeDay());
            break;
        default:
            changed.insert(QStringLiteral("DaysTasvieh"),
                           s.chance(70) ? s.below(60) : s.oneOf(QList<int>{-1, 0, 36500, 36501}));
            break;
        }
        if (changed.isEmpty())
            return s.skip(QStringLiteral("no supplier to name"));
        s.updateRow(QStringLiteral("production contract header"), kProduction, sn, changed);
    } else if (way < 6) {
        // The total, the discount and the net amount are drawn independently, so an update may
        // carry one, two or all three. This tries how the stored amounts are kept in step when
        // just part of them is typed.
        QVariantMap changed;
        if (s.chance(50))
            changed.insert(QStringLiteral("JameKol"), dv(Decimal(s.below(1000) * 100000)));
        // An ordinary discount is at most 990000. A tenth of the discounts drawn are edge amounts
        // and another tenth are 2000000000, more than the largest total typed here, 999 times
        // 100000 or 99900000.
        if (s.chance(60))
            changed.insert(QStringLiteral("Takhfif"),
                           dv(s.chance(80)       ? Decimal(s.below(100) * 10000)
                                  : s.chance(50) ? s.edgeAmount()
                                                 : Decimal(2000000000)));
        // The net amount is typed when neither of the others was, which also guarantees that the
        // update is not empty. In a fifth of the other cases it comes along with them and need not
        // match them.
        if (changed.isEmpty() || s.chance(20))
            changed.insert(QStringLiteral("Mablagh"), dv(Decimal(s.below(1000) * 100000)));
        s.updateRow(QStringLiteral("production amounts"), kProduction, sn, changed);
    } else if (way < 9) {
        // A production row carries a quantity and a rate instead of the prices of a list row: 1 to
        // 1000 for the first, 1000 to 10999 for the second. The goods may repeat one already in
        // the contract.
        s.insertRow(QStringLiteral("production row"), kProductionRows,
                    {{QStringLiteral("GharardadHaSN"), kv(siteFraction())},
                     {QStringLiteral("GharardadId"), sn},
                     {QStringLiteral("KalaID"), goodsToName(s, sn, QStringLiteral("tGharardadHa"))},
                     {QStringLiteral("Tedad"), dv(Decimal(1 + s.below(1000)))},
                     {QStringLiteral("Ojrat"), dv(Decimal(1000 + s.below(10000)))}});
    } else {
        s.deleteRow(QStringLiteral("delete production contract"), kProduction, sn);
    }
}

// What a production contract's screen keeps under it and under its rows:
// the contract's parameters, payment schedule and duties, a row's
// parameters and delivery schedule, with figures and days at and past the
// edges of their columns now and then.
void productionDetails(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kConfirmer, kNoRights});
    // Mostly a contract with rows, whose rows' parameters and schedules the
    // screen shows.
    const auto contract = s.pick(
        QStringLiteral("SELECT g.GharardadSN FROM tGharardad g WHERE g.IsProduction = 1 ORDER BY CASE WHEN EXISTS"
                       " (SELECT 1 FROM tGharardadHa h WHERE h.GharardadId = g.GharardadSN) THEN 0 ELSE 1 END,"
                       " g.GharardadSN DESC"));
    if (!contract)
        return s.skip(QStringLiteral("no production contract"));
    const QVariant sn = contract->value(u"GharardadSN");
    // The five detail tables differ just in name and key column, so their targets are made where
    // they are used instead of standing with the constants at the top.
    const auto target = [](const char *table, const char *keyColumn) {
        return Target{QString::fromLatin1(table), QString::fromLatin1(keyColumn), {}, {}, {}, key(u"0.101")};
    };
    // Half of the amounts are edge values, a larger share than in the header steps. The days drawn
    // below are split the same way.
    const auto amount = [&s] { return dv(s.chance(50) ? Decimal(s.below(1000) * 10000) : s.edgeAmount()); };
    const auto day = [&s] { return s.chance(50) ? today(s.db()) : s.edgeDay(); };
    // The return type is written out because the two branches give different kinds of value. With
    // no parameter defined the column is sent empty.
    const auto param = [&s]() -> QVariant {
        const auto p =
            anyRow(s, QStringLiteral("SELECT GharardadParamSN FROM tGharardadParam ORDER BY GharardadParamSN"));
        return p ? kv(p->key(u"GharardadParamSN")) : QVariant();
    };
    // Number 0 writes a contract parameter, 1 a payment and 2 a duty. 3 and 4 need a row of the
    // contract and look one up first.
    const int way = s.below(5);
    if (way == 0) {
        s.insertRow(QStringLiteral("contract parameter"), target("tGharardadXParam", "GharardadXParamSN"),
                    {{QStringLiteral("GharardadXParamSN"), kv(siteFraction())},
                     {QStringLiteral("GharardadID"), sn},
                     {QStringLiteral("GharardadParamID"), param()},
                     {QStringLiteral("Meghdar"), QStringLiteral("مقدار %1").arg(s.below(100))}});
    } else if (way == 1) {
        // The way of payment is 0 or 1, and 2 in one case of ten. It is read back from the map
        // below, so the cheque columns depend on the value really sent.
        QVariantMap values{{QStringLiteral("ZamanbandiePardakhtSN"), kv(siteFraction())},
                           {QStringLiteral("GharardadID"), sn},
                           {QStringLiteral("Date"), day()},
                           {QStringLiteral("NahvehPardakht"), s.chance(90) ? s.below(2) : 2},
                           {QStringLiteral("Mablagh"), amount()}};
        // The condition narrows the costs to those marked for contracts. Since codeStates changes
        // these very flags, the set may shrink to nothing, and the payment is then written without
        // a cost.
        if (const auto cost = anyRow(s,
                                     QStringLiteral("SELECT HazinehSN FROM tHazineh WHERE Res2f = 1"
                                                    " AND IN_Gharardad = 1 ORDER BY HazinehSN")))
            values.insert(QStringLiteral("HazinehID"), kv(cost->key(u"HazinehSN")));
        // A cheque number and its date go with way 0. The date has its own draw and so may come
        // before the payment's day or lie at an edge.
        if (values.value(QStringLiteral("NahvehPardakht")).toInt() == 0) {
            values.insert(QStringLiteral("ShomarehCheque"), QString::number(100000 + s.below(900000)));
            values.insert(QStringLiteral("ChequeDate"), day());
        }
        s.insertRow(QStringLiteral("payment schedule"), target("tZamanbandiePardakht", "ZamanbandiePardakhtSN"),
                    values);
    } else if (way == 2) {
        QVariantMap values{{QStringLiteral("AvarezeGharardadSN"), kv(siteFraction())},
                           {QStringLiteral("GharardadID"), sn},
                           {QStringLiteral("Mablagh"), amount()}};
        if (const auto duty = anyRow(s, QStringLiteral("SELECT NoeAvarezSN FROM tNoeAvarez ORDER BY NoeAvarezSN")))
            values.insert(QStringLiteral("NoeAvarezID"), kv(duty->key(u"NoeAvarezSN")));
        s.insertRow(QStringLiteral("contract duty"), target("tAvarezeGharardad", "AvarezeGharardadSN"), values);
    } else {
        // Contracts with rows are sorted first above but not required, so the one picked may have
        // none and the step is then skipped.
        const auto row = anyRow(
            s, QStringLiteral("SELECT GharardadHaSN FROM tGharardadHa WHERE GharardadId = ? ORDER BY GharardadHaSN"),
            {sn});
        if (!row)
            return s.skip(QStringLiteral("no contract row"));
        const QVariant r = kv(row->key(u"GharardadHaSN"));
        // A row's parameter; or its delivery schedule, now and then with a
        // parameter.
        if (way == 3 || s.chance(50))
            s.insertRow(QStringLiteral("contract row parameter"), target("tGharardadHaXParam", "GharardadHaXParamSN"),
                        {{QStringLiteral("GharardadHaXParamSN"), kv(siteFraction())},
                         {QStringLiteral("GharardadHaID"), r},
                         {QStringLiteral("GharardadParamID"), param()},
                         {QStringLiteral("Meghdar"), QStringLiteral("مقدار %1").arg(s.below(100))}});
        // Number 4 reaches this after a row parameter was written in half of the cases, so a
        // single step may do two inserts on the same contract row.
        if (way == 4)
            s.insertRow(QStringLiteral("delivery schedule"), target("tZamanbandieTahvil", "ZamanbandieTahvilSN"),
                        {{QStringLiteral("ZamanbandieTahvilSN"), kv(siteFraction())},
                         {QStringLiteral("GharardadHaID"), r},
                         {QStringLiteral("Dately"), day()},
                         {QStringLiteral("Tedad"), amount()}});
    }
}

// The procurement units' screen: a unit added, renamed or deleted (the
// units documents name first), a request kind added with its type (now and
// then one the frame does not offer) and given to a unit.
void procurementUnits(WriteStep &s)
{
    s.actAsOneOf({kSuper, kSuper, kBuyer});
    // Request kinds use the site's fraction in their target, while units and the links between the
    // two use 0.101.
    const Target units{QStringLiteral("tKelvandar"), QStringLiteral("KelvandarSN"), {}, {}, {}, key(u"0.101")};
    const Target kinds{QStringLiteral("tTKhadamat"), QStringLiteral("TKhadamatSN"), {}, {}, {}, siteFraction()};
    const Target unitKinds{
        QStringLiteral("tKelvandarXTKhadamat"), QStringLiteral("KelvandarXTKhadamatSN"), {}, {}, {}, key(u"0.101")};
    // Numbers 0 and 1 add a unit, 2 to 4 a request kind, 5 and 6 give a kind to a unit, 7 and 8
    // rename a unit and 9 deletes one.
    const int way = s.below(10);
    if (way < 2) {
        // One number from 700 to 899 serves the unit's number, its name and its identifier, so the
        // three agree. Number 750 gives the identifier 750.101. A number may come up again in a
        // later step.
        const int number = 700 + s.below(200);
        s.insertRow(QStringLiteral("new procurement unit"), units,
                    {{QStringLiteral("KelvandarSN"), kv(siteFraction())},
                     {QStringLiteral("KelvandarNO"), number},
                     {QStringLiteral("Sharh"), QStringLiteral("واحد آزمايشي %1").arg(number)},
                     {QStringLiteral("Identifier"), kv(Key::compose(number, key(u"0.101")))}});
        return;
    }
    if (way < 5) {
        // The type is 1 or 2 in three cases of four. The others send 0 or 3, one below and one
        // above that pair.
        s.insertRow(QStringLiteral("new request kind"), kinds,
                    {{QStringLiteral("TKhadamatSN"), kv(siteFraction())},
                     {QStringLiteral("Sharh"), QStringLiteral("نوع درخواست آزمايشي")},
                     {QStringLiteral("Res2f"), s.chance(75) ? 1 + s.below(2) : s.oneOf(QList<int>{0, 3})}});
        return;
    }
    // Not the run's own unit: its lists and documents stand on it.
    const auto unit =
        s.pick(QStringLiteral("SELECT KelvandarSN FROM tKelvandar WHERE KelvandarSN <> ? ORDER BY KelvandarSN DESC"),
               {kv(siteUnit())});
    if (!unit)
        return s.skip(QStringLiteral("no unit"));
    // The same unit serves the three branches below. Newer units lead, so those added by this step
    // are the likelier ones to be renamed or deleted, while older ones that documents name remain
    // possible.
    const QVariant u = unit->value(u"KelvandarSN");
    if (way < 7) {
        const auto kind = anyRow(s, QStringLiteral("SELECT TKhadamatSN FROM tTKhadamat ORDER BY TKhadamatSN"));
        if (!kind)
            return s.skip(QStringLiteral("no request kind"));
        s.insertRow(QStringLiteral("unit's request kind"), unitKinds,
                    {{QStringLiteral("KelvandarXTKhadamatSN"), kv(siteFraction())},
                     {QStringLiteral("KelvandarID"), u},
                     {QStringLiteral("TKhadamatID"), kv(kind->key(u"TKhadamatSN"))}});
    } else if (way < 9) {
        s.updateRow(QStringLiteral("unit renamed"), units, u,
                    {{QStringLiteral("Sharh"), QStringLiteral("واحد بازنام %1").arg(s.below(100))}});
    } else {
        s.deleteRow(QStringLiteral("delete procurement unit"), units, u);
    }
}

// --- Suppliers' services and capacity, code tables ----------------------------

void servicesAndCapacity(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kConfirmer});
    // Services and capacities hang on the link between a supplier and a unit, not on the supplier.
    // Without a link there is nothing to attach them to. It is looked up for every case, also for
    // the delete, which does not use it.
    const auto link = anyRow(
        s, QStringLiteral("SELECT KelvandarXPeymankarSN FROM tKelvandarXPeymankar ORDER BY KelvandarXPeymankarSN"));
    if (!link)
        return s.skip(QStringLiteral("no unit link"));
    const QVariant l = kv(link->key(u"KelvandarXPeymankarSN"));
    switch (s.below(5)) {
    case 0: {
        const auto service = anyRow(s, QStringLiteral("SELECT PKhadamatSN FROM tPKhadamat ORDER BY PKhadamatSN"));
        if (!service)
            return s.skip(QStringLiteral("no service"));
        s.insertRow(QStringLiteral("supplier service"), kServices,
                    {{QStringLiteral("PeymankarXPKhadamatSN"), kv(siteFraction())},
                     {QStringLiteral("KelvandarXPeymankarID"), l},
                     {QStringLiteral("PKhadamatID"), kv(service->key(u"PKhadamatSN"))}});
        return;
    }
    case 1:
    case 2:
        // The goods is chosen without a list, so the branch of goodsToName that repeats a list's
        // goods does not apply. The capacity is mostly below 20000, and it and the start day each
        // go to an edge one time in five.
        s.insertRow(QStringLiteral("supplier capacity"), kCapacities,
                    {{QStringLiteral("ZarfiateTolidSN"), kv(siteFraction())},
                     {QStringLiteral("KelvandarXPeymankarID"), l},
                     {QStringLiteral("KalaID"), goodsToName(s)},
                     {QStringLiteral("Zarfiat"), dv(s.chance(80) ? Decimal(s.below(20000)) : s.edgeAmount())},
                     {QStringLiteral("StartDate"), s.chance(80) ? today(s.db()) : s.edgeDay()}});
        return;
    case 3: {
        const auto row =
            anyRow(s, QStringLiteral("SELECT ZarfiateTolidSN FROM tZarfiateTolid ORDER BY ZarfiateTolidSN"));
        if (!row)
            return s.skip(QStringLiteral("no capacity"));
        // The new link is drawn without regard to the present one, so the capacity may stay where
        // it is or pass to another supplier or unit.
        s.updateRow(QStringLiteral("capacity moved to a link"), kCapacities, kv(row->key(u"ZarfiateTolidSN")),
                    {{QStringLiteral("KelvandarXPeymankarID"), l}});
        return;
    }
    default: {
        const auto row = anyRow(
            s, QStringLiteral("SELECT PeymankarXPKhadamatSN FROM tPeymankarXPKhadamat ORDER BY PeymankarXPKhadamatSN"));
        if (!row)
            return s.skip(QStringLiteral("no service"));
        s.deleteRow(QStringLiteral("delete supplier service"), kServices, kv(row->key(u"PeymankarXPKhadamatSN")));
    }
    }
}

void codeTables(WriteStep &s)
{
    s.actAsOneOf({kSuper, kSuper, kBuyer, kAccountant});
    // The size is taken from the array itself, so each entry has the same chance and a new one is
    // included without a change here.
    const CodeTable &c = kCodeTables[s.below(int(std::size(kCodeTables)))];
    const Target target = codeTarget(c);
    if (s.chance(40)) {
        QVariantMap values{{QString::fromLatin1(c.key), kv(key(c.fraction))},
                           {QString::fromLatin1(c.name), QStringLiteral("كد آزمايشي")}};
        // Departments get a key with a whole part from 500 to 599 in place of the bare fraction.
        // The insert replaces the value put in above, since the key column of that table is the
        // same DepID.
        if (QLatin1String(c.table) == QLatin1String("tDeparteman"))
            values.insert(QStringLiteral("DepID"), kv(Key::compose(500 + s.below(100), siteFraction())));
        s.insertRow(QStringLiteral("new code of %1").arg(QLatin1String(c.table)), target, values);
        return;
    }
    // The key column stands for both places of the first marker, as the selected column and as the
    // sort order. The names come from the constant array, never from data.
    const auto row =
        anyRow(s, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(c.key), QLatin1String(c.table)));
    if (!row)
        return s.skip(QStringLiteral("no code"));
    // A code's figure or state as its grid edits it, now and then past its
    // bounds.
    const QLatin1String table(c.table);
    // The tables without a figure or state to edit go on to the delete below even when the draw
    // succeeds. For the three named here the delete follows in the other six cases of ten.
    if (s.chance(40)
        && (table == QLatin1String("tNoeAvarez") || table == QLatin1String("tHazineh")
            || table == QLatin1String("tNoeAmaliat"))) {
        // tNoeAvarez has a percentage, which goes to the edges four times in ten. The other two
        // have a state of 1 or 2, and one time in five get 0 or 3, just outside that pair.
        const QVariantMap changed = table == QLatin1String("tNoeAvarez")
            ? QVariantMap{{QStringLiteral("Darsad"), dv(s.chance(60) ? Decimal(s.below(20)) : s.edgePercent())}}
            : QVariantMap{{QStringLiteral("Res2f"), s.chance(80) ? 1 + s.below(2) : s.oneOf(QList<int>{0, 3})}};
        s.updateRow(QStringLiteral("code of %1").arg(table), target, kv(row->key(QString::fromLatin1(c.key))), changed);
        return;
    }
    // Existing codes are candidates whether or not other rows name them, so this also tries to
    // delete a code in use.
    s.deleteRow(QStringLiteral("delete code of %1").arg(QLatin1String(c.table)), target,
                kv(row->key(QString::fromLatin1(c.key))));
}

// A flag or state of the code screens and the supplier master as their
// check boxes and frames write it: mostly one they offer (at the edges of
// the column's set), now and then one past it; a code renamed; the
// commission rates typed at and past their edges.
void codeStates(WriteStep &s)
{
    s.actAsOneOf({kSuper, kSuper, kBuyer});
    // Written for flags of 0 and 1: three cases in four stay inside, the rest give -1, 2 or 3.
    // Columns whose states are 1 and 2 add one to it, which turns the outside values into 0, 3 and
    // 4.
    const auto state = [&s] { return s.chance(75) ? s.below(2) : s.oneOf(QList<int>{-1, 2, 3}); };
    // Numbers 0 to 5 each change one kind of record, while 6 and 7 both fall to the renaming at
    // the end.
    const int way = s.below(8);
    if (way == 0) {
        const auto cost = anyRow(s, QStringLiteral("SELECT HazinehSN FROM tHazineh ORDER BY HazinehSN"));
        if (!cost)
            return s.skip(QStringLiteral("no cost"));
        const QString column = s.oneOf(QList<QString>{QStringLiteral("IN_Factor"), QStringLiteral("IN_Gharardad"),
                                                      QStringLiteral("IN_Ghaleb"), QStringLiteral("IN_DarkhastCheck"),
                                                      QStringLiteral("Res2f")});
        // The entry is taken by its position in kCodeTables, so that array must keep its order.
        // Res2f counts from 1 while the other four columns are plain flags, hence the shift by
        // one.
        s.updateRow(QStringLiteral("cost flag"), codeTarget(kCodeTables[1]), kv(cost->key(u"HazinehSN")),
                    {{column, column == u"Res2f" ? 1 + state() : state()}});
    } else if (way == 1) {
        const auto duty = anyRow(s, QStringLiteral("SELECT NoeAvarezSN FROM tNoeAvarez ORDER BY NoeAvarezSN"));
        if (!duty)
            return s.skip(QStringLiteral("no duty type"));
        s.updateRow(QStringLiteral("duty type flag"), codeTarget(kCodeTables[2]), kv(duty->key(u"NoeAvarezSN")),
                    {{QStringLiteral("Res2f"), state()}});
    } else if (way == 2) {
        const auto operation = anyRow(s, QStringLiteral("SELECT NoeAmaliatSN FROM tNoeAmaliat ORDER BY NoeAmaliatSN"));
        if (!operation)
            return s.skip(QStringLiteral("no operation type"));
        s.updateRow(QStringLiteral("operation type state"), codeTarget(kCodeTables[5]),
                    kv(operation->key(u"NoeAmaliatSN")), {{QStringLiteral("Res2f"), 1 + state()}});
    } else if (way == 3) {
        QVariantMap values{{QStringLiteral("PoorsantPercentSN"), kv(siteFraction())}};
        // The five rates are drawn one by one and half of them go to an edge, so most inserts
        // carry at least one unusual rate.
        for (const char *column : {"P1", "P2", "P3", "P4", "P5"})
            values.insert(QString::fromLatin1(column), dv(s.chance(50) ? Decimal(s.below(30)) : s.edgePercent()));
        s.insertRow(
            QStringLiteral("commission rates"),
            Target{QStringLiteral("PoorsantPercent"), QStringLiteral("PoorsantPercentSN"), {}, {}, {}, key(u"0.101")},
            values);
    } else if (way == 4) {
        const auto supplier = anyRow(s, QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN"));
        if (!supplier)
            return s.skip(QStringLiteral("no supplier"));
        const QString column = s.oneOf(QList<QString>{QStringLiteral("IsPeymankar"), QStringLiteral("IsECoder"),
                                                      QStringLiteral("IsPaidVat"), QStringLiteral("IsDiscountEqualVat"),
                                                      QStringLiteral("SalePriceWithVat"),
                                                      QStringLiteral("TedadeDastgah"), QStringLiteral("Res1f")});
        // Set for the flag columns first and replaced below for the two that are no flags. A
        // column added to the list above is written as a flag unless it gets a branch here.
        QVariant value = state();
        // A count with its limits at 0 and 1000000000: -1 and 1000000001 lie one step outside, and
        // 3 is an ordinary value.
        if (column == u"TedadeDastgah")
            value = s.oneOf(QList<int>{0, 3, 1000000000, -1, 1000000001});
        else if (column == u"Res1f")
            value = s.chance(70) ? s.edgeDay() : today(s.db());
        s.updateRow(QStringLiteral("supplier's %1").arg(column), suppliersTarget(), kv(supplier->key(u"PeymankarSN")),
                    {{column, value}});
    } else if (way == 5) {
        const auto link = anyRow(
            s, QStringLiteral("SELECT KelvandarXPeymankarSN FROM tKelvandarXPeymankar ORDER BY KelvandarXPeymankarSN"));
        if (!link)
            return s.skip(QStringLiteral("no unit link"));
        // The one draw selects both the column and its range, res3f as a flag from 0 and Res2f as
        // a state from 1. Drawing them separately would mix the ranges.
        const bool compare = s.chance(50);
        s.updateRow(QStringLiteral("unit link's state"), unitLinksTarget(), kv(link->key(u"KelvandarXPeymankarSN")),
                    {{compare ? QStringLiteral("res3f") : QStringLiteral("Res2f"), compare ? state() : 1 + state()}});
    } else {
        // A code of each code screen renamed on its grid.
        for (const CodeTable &c : kCodeTables) {
            const auto row = anyRow(
                s, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(c.key), QLatin1String(c.table)));
            // An empty table is passed over without a skip, because the step goes on with the
            // others. This branch therefore does up to seven updates in one step.
            if (row)
                s.updateRow(QStringLiteral("code of %1 renamed").arg(QLatin1String(c.table)), codeTarget(c),
                            kv(row->key(QString::fromLatin1(c.key))),
                            {{QString::fromLatin1(c.name), QStringLiteral("كد ويرايش شده %1").arg(s.below(100))}});
        }
    }
}

// A record entered by mistake and deleted at once on its screen: a unit
// link of a supplier, a production contract with what it holds, a local
// list's store, a commercial contract's goods group. Nothing names it yet,
// so its delete goes through as the rules allow.
void enteredAndDeleted(WriteStep &s)
{
    // One user makes all the writes of the step, so whoever entered the record is also the one who
    // deletes it.
    s.actAsOneOf({kSuper, kBuyer, kBuyer});
    // Half of the steps take the unit link. Of the rest, 40 in a hundred take the production
    // contract, then 30 in a hundred of what remains the local list, which leaves about a fifth of
    // all steps for the commercial contract.
    if (s.chance(50)) {
        const auto supplier = anyRow(s, QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN"));
        const auto unit = anyRow(s, QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN"));
        if (!supplier || !unit)
            return s.skip(QStringLiteral("no supplier or unit"));
        // Supplier and unit are drawn separately, so the pair may be linked already. The insert is
        // then the one that is tested and no delete follows if it is refused.
        const auto added = s.insertRow(QStringLiteral("link supplier to unit"), unitLinksTarget(),
                                       {{QStringLiteral("KelvandarXPeymankarSN"), kv(siteFraction())},
                                        {QStringLiteral("KelvandarID"), kv(unit->key(u"KelvandarSN"))},
                                        {QStringLiteral("PeymankarID"), kv(supplier->key(u"PeymankarSN"))},
                                        {QStringLiteral("Res2f"), 1}});
        if (added.ok)
            s.deleteRow(QStringLiteral("delete the link entered by mistake"), unitLinksTarget(), added.key);
        return;
    }
    // The numbers 20000 to 29999 lie above those productionContract gives, which end at 10499, so
    // the two steps do not compete for a number.
    if (s.chance(40)) {
        // A production contract with a row, a payment and a duty, deleted
        // with all it holds.
        const auto added = s.insertRow(QStringLiteral("new production contract"), kProduction,
                                       {{QStringLiteral("GharardadSN"), kv(siteFraction())},
                                        {QStringLiteral("KelvandarID"), kv(siteUnit())},
                                        {QStringLiteral("GharardadNO"), 20000 + s.below(10000)},
                                        {QStringLiteral("Sharh"), QStringLiteral("قرارداد توليد اشتباهي")},
                                        {QStringLiteral("NoeGharardadID"), kv(key(u"4.111"))},
                                        {QStringLiteral("AzDate"), today(s.db())},
                                        {QStringLiteral("TaDate"), today(s.db()).left(4) + QStringLiteral("1229")},
                                        {QStringLiteral("JameKol"), dv(Decimal(1000000))},
                                        {QStringLiteral("Takhfif"), dv(Decimal())},
                                        {QStringLiteral("Vaziyat"), 1},
                                        {QStringLiteral("IsProduction"), 1}});
        // The details below need the new contract's key, which exists only after a successful
        // insert.
        if (!added.ok)
            return;
        // Its payment due on the last day the calendar takes, its duty of
        // nothing and one below nothing.
        s.insertRow(QStringLiteral("payment schedule"),
                    Target{QStringLiteral("tZamanbandiePardakht"),
                           QStringLiteral("ZamanbandiePardakhtSN"),
                           {},
                           {},
                           {},
                           key(u"0.101")},
                    {{QStringLiteral("ZamanbandiePardakhtSN"), kv(siteFraction())},
                     {QStringLiteral("GharardadID"), added.key},
                     {QStringLiteral("Date"), QStringLiteral("14991229")},
                     {QStringLiteral("NahvehPardakht"), 1},
                     {QStringLiteral("Mablagh"), dv(Decimal(500000))}});
        // ... and one of less than nothing, refused.
        s.insertRow(QStringLiteral("payment schedule"),
                    Target{QStringLiteral("tZamanbandiePardakht"),
                           QStringLiteral("ZamanbandiePardakhtSN"),
                           {},
                           {},
                           {},
                           key(u"0.101")},
                    {{QStringLiteral("ZamanbandiePardakhtSN"), kv(siteFraction())},
                     {QStringLiteral("GharardadID"), added.key},
                     {QStringLiteral("Date"), today(s.db())},
                     {QStringLiteral("NahvehPardakht"), 1},
                     {QStringLiteral("Mablagh"), dv(-Decimal::fromUnits(1))}});
        // Zero is the lowest amount meant to be taken and one unit below it the first to be
        // refused, so the two values test both sides of the limit. No duty type is given in either
        // case.
        for (const Decimal &duty : {Decimal(), -Decimal::fromUnits(1)})
            s.insertRow(QStringLiteral("contract duty"),
                        Target{QStringLiteral("tAvarezeGharardad"),
                               QStringLiteral("AvarezeGharardadSN"),
                               {},
                               {},
                               {},
                               key(u"0.101")},
                        {{QStringLiteral("AvarezeGharardadSN"), kv(siteFraction())},
                         {QStringLiteral("GharardadID"), added.key},
                         {QStringLiteral("Mablagh"), dv(duty)}});
        // The payments and duties are not deleted one by one. The contract's delete procedure is
        // left to deal with those that went in, and the check after the step shows whether any
        // stayed behind.
        s.deleteRow(QStringLiteral("delete the production contract entered by mistake"), kProduction, added.key);
        return;
    }
    if (s.chance(30)) {
        // A local list given a store by mistake: the store goes, then the list.
        QVariantMap values{{QStringLiteral("GharardadSN"), kv(siteFraction())},
                           {QStringLiteral("GharardadNO"), 0},
                           {QStringLiteral("Sharh"), QStringLiteral("مصوبه محلي اشتباهي")},
                           {QStringLiteral("NoeGharardadID"), kv(key(u"1.111"))},
                           {QStringLiteral("AzDate"), today(s.db())},
                           {QStringLiteral("TaDate"), today(s.db()).left(4) + QStringLiteral("1229")},
                           {QStringLiteral("KelvandarID"), kv(siteUnit())},
                           {QStringLiteral("HireAmount"), dv(Decimal())}};
        if (const auto supplier = supplierToName(s))
            values.insert(QStringLiteral("TarafeGharardadID"), kv(*supplier));
        const auto list = s.insertRow(QStringLiteral("new local list"), kLocals, values);
        // A refused header ends the step, since neither the store nor the later deletes would have
        // a list to refer to.
        if (!list.ok)
            return;
        // When the user has no store to choose, the run's own unit is used, so the insert is still
        // tried.
        const auto place = localStore(s);
        const auto store = s.insertRow(QStringLiteral("local store"), kLocalStores,
                                       {{QStringLiteral("GharardadKelvandarSN"), kv(siteFraction())},
                                        {QStringLiteral("GharardadID"), list.key},
                                        {QStringLiteral("KelvandarID"), kv(place.value_or(siteUnit()))}});
        if (store.ok)
            s.deleteRow(QStringLiteral("delete the local store entered by mistake"), kLocalStores, store.key);
        // Done even when the store was refused, so that the list does not stay behind. If a store
        // was entered, it has been deleted just before.
        s.deleteRow(QStringLiteral("delete the local list entered by mistake"), kLocals, list.key);
        return;
    }
    QVariantMap values{{QStringLiteral("ContractID"), kv(siteFraction())},
                       {QStringLiteral("NoeGharardadid"), kv(listType(s))},
                       {QStringLiteral("SDate"), today(s.db())},
                       {QStringLiteral("EDate"), today(s.db()).left(4) + QStringLiteral("1229")},
                       {QStringLiteral("Status"), 1}};
    if (const auto supplier = supplierToName(s))
        values.insert(QStringLiteral("Tarafegharardadid"), kv(*supplier));
    // Entered as temporary, the state in which a contract is still open to changes and to
    // deletion.
    const auto added = s.insertRow(QStringLiteral("new contract"), kContracts, values);
    if (!added.ok)
        return;
    // A goods group given by mistake goes first.
    if (const auto g = anyRow(s, QStringLiteral("SELECT GorooheKalaSN FROM vw_aGorooheKala ORDER BY GorooheKalaSN"))) {
        // The group's key comes from its own result. The contract below is deleted with its own
        // key, so the two results must be kept apart.
        const auto group = s.insertRow(QStringLiteral("contract goods group"), kContractGroups,
                                       {{QStringLiteral("ContractHaID"), kv(siteFraction())},
                                        {QStringLiteral("ContractID"), added.key},
                                        {QStringLiteral("GorooheKalaID"), kv(g->key(u"GorooheKalaSN"))},
                                        {QStringLiteral("EshPercent"), dv(Decimal(5))}});
        if (group.ok)
            s.deleteRow(QStringLiteral("delete the goods group entered by mistake"), kContractGroups, group.key);
    }
    s.deleteRow(QStringLiteral("delete the contract entered by mistake"), kContracts, added.key);
}

// A procurement unit, a supplier, a supplier's service in a unit, a code of
// each code screen, a stage of the approval chain, an amendment permit of a
// final list and a brand of a temporary contract, each entered by mistake
// and deleted at once on its screen: nothing names it yet, so its delete
// goes through as the rules allow.
void codesEnteredAndDeleted(WriteStep &s)
{
    // The step changes its user twice further down, because permits and contract brands belong to
    // other roles. Each time about one case in seven uses a user who is not the usual one.
    s.actAs(s.chance(85) ? kSuper : kBuyer);
    // From 900 to 989, above the 700 to 899 of procurementUnits. The supplier below adds 3000 to
    // it and gets 3900 to 3989.
    const int number = 900 + s.below(90);
    const Target units{QStringLiteral("tKelvandar"), QStringLiteral("KelvandarSN"), {}, {}, {}, key(u"0.101")};
    const auto unit = s.insertRow(QStringLiteral("new procurement unit"), units,
                                  {{QStringLiteral("KelvandarSN"), kv(siteFraction())},
                                   {QStringLiteral("KelvandarNO"), number},
                                   {QStringLiteral("Sharh"), QStringLiteral("واحد اشتباهي %1").arg(number)},
                                   {QStringLiteral("Identifier"), kv(Key::compose(number, key(u"0.101")))}});
    // Each record is deleted before the next is entered. This matters for the supplier that
    // follows, which names the run's own unit and not this one.
    if (unit.ok)
        s.deleteRow(QStringLiteral("delete the unit entered by mistake"), units, unit.key);
    const auto supplier = s.insertRow(QStringLiteral("new supplier"), suppliersTarget(),
                                      {{QStringLiteral("PeymankarSN"), kv(siteFraction())},
                                       {QStringLiteral("PeymankarNo"), 3000 + number},
                                       {QStringLiteral("Sharh"), QStringLiteral("تامين كننده اشتباهي %1").arg(number)},
                                       {QStringLiteral("KelvandarID"), kv(siteUnit())},
                                       {QStringLiteral("IsPeymankar"), 1},
                                       {QStringLiteral("IsForooshandeh"), 0},
                                       {QStringLiteral("Res1f"), today(s.db())}});
    if (supplier.ok)
        s.deleteRow(QStringLiteral("delete the supplier entered by mistake"), suppliersTarget(), supplier.key);
    const auto link = anyRow(
        s, QStringLiteral("SELECT KelvandarXPeymankarSN FROM tKelvandarXPeymankar ORDER BY KelvandarXPeymankarSN"));
    const auto service = anyRow(s, QStringLiteral("SELECT PKhadamatSN FROM tPKhadamat ORDER BY PKhadamatSN"));
    // A service needs both a link and a service code. When either is missing this part is left out
    // and the step goes on with the codes.
    if (link && service) {
        const auto added =
            s.insertRow(QStringLiteral("supplier service"), kServices,
                        {{QStringLiteral("PeymankarXPKhadamatSN"), kv(siteFraction())},
                         {QStringLiteral("KelvandarXPeymankarID"), kv(link->key(u"KelvandarXPeymankarSN"))},
                         {QStringLiteral("PKhadamatID"), kv(service->key(u"PKhadamatSN"))}});
        if (added.ok)
            s.deleteRow(QStringLiteral("delete the service entered by mistake"), kServices, added.key);
    }
    for (const CodeTable &c : kCodeTables) {
        const QLatin1String table(c.table);
        QVariantMap values{{QString::fromLatin1(c.key), kv(key(c.fraction))},
                           {QString::fromLatin1(c.name), QStringLiteral("كد اشتباهي")}};
        // Whole parts from 600 to 699 keep these departments apart from the 500 to 599 that
        // codeTables enters and may leave in place.
        if (table == QLatin1String("tDeparteman"))
            values.insert(QStringLiteral("DepID"), kv(Key::compose(600 + s.below(100), siteFraction())));
        const auto added = s.insertRow(QStringLiteral("new code of %1").arg(table), codeTarget(c), values);
        if (added.ok)
            s.deleteRow(QStringLiteral("delete the code of %1 entered by mistake").arg(table), codeTarget(c),
                        added.key);
    }
    // A stage after the last one.
    const int code = s.db().scalar(QStringLiteral("SELECT COALESCE(MAX(Code), 0) FROM Status")).toInt() + 1;
    const auto stage = s.insertRow(QStringLiteral("new stage"), kStages,
                                   {{QStringLiteral("StatusId"), kv(siteFraction())},
                                    {QStringLiteral("Code"), code + s.below(3)},
                                    {QStringLiteral("Dsc"), QStringLiteral("مرحله اشتباهي")},
                                    {QStringLiteral("EndStatus"), 0}});
    if (stage.ok)
        s.deleteRow(QStringLiteral("delete the stage entered by mistake"), kStages, stage.key);

    // The switch has to come before the permit is built, because s.user() is written into it as
    // the one who entered it.
    s.actAs(s.chance(85) ? kApprover : kBuyer);
    // Unlike the permit step, this asks strictly for a final list. If there is none, just this
    // part is passed over.
    if (const auto list = s.pick(QStringLiteral("SELECT GharardadSN FROM tGharardad WHERE IsProduction = 0"
                                                " AND Vaziyat = 2 ORDER BY GharardadSN DESC"))) {
        const auto permit = s.insertRow(QStringLiteral("amendment permit"), kPermits,
                                        {{QStringLiteral("TableId"), kv(siteFraction())},
                                         {QStringLiteral("GharardadId"), list->value(u"GharardadSN")},
                                         {QStringLiteral("Mojavezdate"), today(s.db())},
                                         {QStringLiteral("InsertUserid"), s.user()}});
        if (permit.ok)
            s.deleteRow(QStringLiteral("delete the permit entered by mistake"), kPermits, permit.key);
    }

    s.actAs(s.chance(85) ? kBuyer : kSuper);
    // A temporary contract is required here, because the brand is to be accepted and deleted
    // again. Without one, or without any brand, the step ends with what was done so far.
    const auto contract =
        s.pick(QStringLiteral("SELECT ContractID FROM tContract WHERE Status = 1 ORDER BY ContractID DESC"));
    const auto brand = anyRow(s, QStringLiteral("SELECT BrandId FROM vw_Brand ORDER BY BrandId"));
    if (!contract || !brand)
        return;
    const auto added = s.insertRow(QStringLiteral("contract brand"), kContractBrands,
                                   {{QStringLiteral("ContractHaBrandID"), kv(siteFraction())},
                                    {QStringLiteral("ContractID"), contract->value(u"ContractID")},
                                    {QStringLiteral("BrandId"), kv(brand->key(u"BrandId"))}});
    if (added.ok)
        s.deleteRow(QStringLiteral("delete the brand entered by mistake"), kContractBrands, added.key);
}

// Puts together what the runner needs: a name for its messages, the invariants to check, the reads
// and the table of writes. A step function written above takes part in the run only once it is
// entered here.
RandomRun supplierRun()
{
    RandomRun run;
    run.subsystem = QStringLiteral("suppliers, price lists and contracts");
    run.invariants = supplierInvariants();
    run.reads = supplierReads();
    // Entries pair a name with the step function. deleteSupplier takes a second argument, so it is
    // wrapped in a lambda to fit the form of the others, which take the step alone. Entries that
    // name one function may do several kinds of write, chosen by a draw inside it.
    run.writes = {
        {QStringLiteral("new supplier"), 1, false, newSupplier},
        {QStringLiteral("delete supplier"), 2, true, [](WriteStep &s) { deleteSupplier(s, true); }},
        {QStringLiteral("unit link"), 3, false, changeUnitLink},
        {QStringLiteral("mould maker"), 1, true, changeMouldMaker},
        {QStringLiteral("services and capacity"), 3, true, servicesAndCapacity},
        {QStringLiteral("code table"), 3, false, codeTables},
        {QStringLiteral("code states"), 3, true, codeStates},
        {QStringLiteral("procurement units"), 2, true, procurementUnits},
        {QStringLiteral("new list"), 3, false, newList},
        {QStringLiteral("list header"), 4, true, changeList},
        {QStringLiteral("delete list"), 1, true, deleteList},
        {QStringLiteral("new list row"), 6, true, newRow},
        {QStringLiteral("list row"), 3, true, changeRow},
        {QStringLiteral("delete list row"), 2, true, deleteRow},
        {QStringLiteral("list stores"), 3, true, changeStores},
        {QStringLiteral("list move"), 5, true, moveList},
        {QStringLiteral("amendment copy"), 2, true, amendList},
        {QStringLiteral("discount against duties"), 1, true, dutyDiscount},
        {QStringLiteral("amendment permit"), 2, false, permit},
        {QStringLiteral("stages and their users"), 2, true, stageUsers},
        {QStringLiteral("stage entered by mistake"), 1, false, stageEnteredByMistake},
        {QStringLiteral("cartable tools"), 2, true, cartableTools},
        {QStringLiteral("import"), 2, true, importRows},
        {QStringLiteral("local list"), 4, true, localList},
        {QStringLiteral("local list header"), 2, true, changeLocal},
        {QStringLiteral("local rows and stores"), 4, true, changeLocalRows},
        {QStringLiteral("commercial contract"), 4, true, commercialContract},
        {QStringLiteral("contract groups and brands"), 3, true, contractGroupsAndBrands},
        {QStringLiteral("production contract"), 3, true, productionContract},
        {QStringLiteral("production contract details"), 3, true, productionDetails},
    };
    // Writes shared with other runs come from the support code and are added after the table. The
    // two that enter and delete at once are added here as well, so the run's writes must be read
    // from both places.
    run.writes << testsupport::writes::edgeWrite(QStringLiteral("suppliers"))
               << testsupport::writes::edgeSweep(QStringLiteral("suppliers"))
               << RandomWrite{QStringLiteral("entered and deleted"), 2, false, enteredAndDeleted}
               << RandomWrite{QStringLiteral("codes entered and deleted"), 1, false, codesEnteredAndDeleted}
               << testsupport::writes::contractRowReceipts() << testsupport::writes::schedulesAtTheirEdges()
               << testsupport::writes::supplierContact() << testsupport::writes::partyEdited()
               << testsupport::writes::partyAddedOrDeleted() << testsupport::writes::kindGoodsMarked()
               << testsupport::writes::commissionRatesAtTheirEdges() << testsupport::writes::kindsChangedAndDeleted()
               << testsupport::writes::stageUserChanged() << testsupport::writes::capacityDeleted();
    return run;
}

} // namespace

// A thin Qt test class: the randomness, the checks and the reporting are left to the support
// functions, and it holds no state between rows.
class TestSupplierInvariants : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before randomWrites because of the _data ending, and then runs that test
    // once for each row added. Renaming one of the two without the other would leave the test
    // without its rows.
    void randomWrites_data() { addRandomRunRows(5, 150); }
    // The run is put together afresh for each row, so no row starts with a description left over
    // from the one before.
    void randomWrites() { runRandomWritesRow(supplierRun()); }
};

// Gives the test a main function without a graphical application, which suffices because no
// windows are used. The moc file has to be included at the end because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSupplierInvariants)
#include "tst_supplierinvariants.moc"
