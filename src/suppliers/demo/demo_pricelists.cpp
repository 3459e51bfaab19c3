// Demo approved price lists: three store units with their own servers, the
// national scope and the store scope, the stages 10, 20 and 30 (the end)
// with their users, and lists in every state: a national final list and its
// amendment (its permit used), a two-store consignment list waiting at stage
// 20, a booth list not yet sent, and a second final list with an unused
// permit.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

#include <span>

namespace {

using demo::insert;
using demo::key;

// Fills the price lists and all they refer to, from the constant tables below: store units, scopes
// and stages go in first, then per list its header, goods rows, stores and referrals, and last the
// permits and the number base. The tables refer to one another by serial, which demo::key turns
// into the stored key, so a serial changed in one table must be changed wherever it is used. Unit
// 1 and the contract types 1 to 3 are not inserted here but by the data sets 210 and 220.
struct Store {
    int serial, identifier;
    const char16_t *name, *server;
};

// Serials 31 to 33 stay clear of the units 1, 2 and 19 already in tKelvandar. The Tehran
// consignment list names 31 and 32, as do the local lists, so these two must keep their serials.
const Store kStores[] = {
    {31, 401, u"كلوندار فروشگاه ونك", u"pos-vanak"},
    {32, 402, u"كلوندار فروشگاه صادقيه", u"pos-sadeghieh"},
    {33, 403, u"كلوندار فروشگاه قزوين", u"pos-qazvin"},
};

// Serials must run from 1 without gaps in the order of the stages, because the referral loop in
// fill counts from 1 to the list's stage and uses the counter itself as the stage's serial.
struct StageRow {
    int serial, code;
    const char16_t *name;
    int end;
    std::initializer_list<int> users;
};

const StageRow kStages[] = {
    {1, 10, u"كارشناس تداركات", 0, {104, 55}},
    {2, 20, u"مدير تداركات", 0, {102, 55}},
    {3, 30, u"مدير عامل", 1, {103, 55}},
};

// Stage and parent use 0 for none, which fill stores as null. The stage also decides the
// referrals: a list at stage 2 gets two Cycle rows, for stages 1 and 2, and one at stage 0 gets
// none.
struct List {
    int serial;
    qint64 number;
    const char16_t *title;
    int type;     // tNoeGharardad serial (.111)
    int supplier; // tPeymankar serial (.101)
    int scope;    // tlimit serial (.101)
    int stage;    // Status serial (.101); 0: none
    int vaziyat;
    int parent; // 0: none
    int version;
    int hire;
    std::initializer_list<int> stores; // store serials
};

// The two lists at the end stage 3 have vaziyat 2, the others 1. List 5 amends list 1: it names it
// as parent, has version 2 and keeps its supplier, so its rows cover the same goods.
const List kLists[] = {
    {1, 4100000, u"مصوبه ملي مواد اوليه پتروشيمي", 1, 1, 1, 3, 2, 0, 1, 0, {}},
    {2, 4100001, u"مصوبه اماني فروشگاههاي تهران", 2, 5, 2, 2, 1, 0, 1, 0, {31, 32}},
    {3, 4100002, u"مصوبه غرفه فروشگاهي", 3, 4, 1, 0, 1, 0, 1, 25000000, {}},
    {4, 4100003, u"مصوبه ملي پتروشيمي تبريز", 1, 2, 1, 3, 2, 0, 1, 0, {}},
    {5, 4100004, u"مصوبه ملي مواد اوليه پتروشيمي - اصلاحيه", 1, 1, 1, 0, 1, 1, 2, 0, {}},
};

// Rows: goods serial, price, discount, duties, consumer price, percents.
struct Row {
    // Counted from the supplier, not the final goods serial: fill stores goods + supplier - 1.
    // Goods 1 stays 1 for supplier 1 and becomes 2 for supplier 2; goods 4 becomes 8 for supplier
    // 5.
    int goods;
    int price, discount, vat, salePrice;
    int pricePercent, adsPercent, kasrPercent;
};

// Rows of the lists of type 1, priced by amount. The duties are 9 percent of the price before
// discount: 90 of 1000, 225 of 2500 and 72 of 800. Nothing computes them, so change them together
// with the price.
const Row kFirmRows[] = {
    {1, 1000, 50, 90, 1200, 0, 0, 0},
    {2, 2500, 0, 225, 3100, 0, 0, 0},
    {3, 800, 40, 72, 990, 0, 0, 0},
};
// Rows of the lists of the other types: no purchase price, only a consumer price and the three
// percents.
const Row kPercentRows[] = {
    {4, 0, 0, 0, 450000, 12, 2, 1},
    {5, 0, 0, 0, 380000, 15, 3, 2},
};

// Serves both as the first day of every list's validity and as the audit date of the rows.
constexpr const char *kDate = "14040105";

void fill(db::Database &d)
{
    const QStringList units = {QStringLiteral("KelvandarSN"), QStringLiteral("KelvandarNO"), QStringLiteral("Sharh"),
                               QStringLiteral("Identifier"),  QStringLiteral("Res1f"),       QStringLiteral("IUserid"),
                               QStringLiteral("IDate")};
    for (const Store &s : kStores)
        insert(d, QStringLiteral("tKelvandar"), units,
               {key(s.serial, 101), s.serial, QString::fromUtf16(s.name), demo::identifier(s.identifier),
                QString::fromUtf16(s.server), 55, kDate});

    const QStringList scopes = {QStringLiteral("LimitId"), QStringLiteral("LimitDesc")};
    // Serials 1 and 2 are what List::scope refers to; the one list with scope 2 is also the one
    // that names stores.
    insert(d, QStringLiteral("tlimit"), scopes, {key(1, 101), QStringLiteral("مصوبه ملي")});
    insert(d, QStringLiteral("tlimit"), scopes, {key(2, 101), QStringLiteral("مصوبه فروشگاهي")});

    // Runs on across the stages, since the serial has to be unique in the whole StatusChanges
    // table: three stages with two users give 1 to 6.
    int userRow = 0;
    for (const StageRow &s : kStages) {
        insert(d, QStringLiteral("Status"),
               {QStringLiteral("StatusId"), QStringLiteral("Code"), QStringLiteral("Dsc"), QStringLiteral("EndStatus"),
                QStringLiteral("IUserID"), QStringLiteral("IDate")},
               {key(s.serial, 101), s.code, QString::fromUtf16(s.name), s.end, 55, kDate});
        for (int user : s.users)
            insert(d, QStringLiteral("StatusChanges"),
                   {QStringLiteral("StatusChangesId"), QStringLiteral("StatusId"), QStringLiteral("Userid"),
                    QStringLiteral("IUserID"), QStringLiteral("IDate")},
                   {key(++userRow, 101), key(s.serial, 101), user, 55, kDate});
    }

    // Declared outside the loop so that the keys stay unique over all lists: the five lists make
    // 13 goods rows, 2 store rows and 8 referrals.
    int rowSerial = 0, storeSerial = 0, cycleSerial = 0;
    for (const List &l : kLists) {
        insert(d, QStringLiteral("tGharardad"),
               {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO"), QStringLiteral("Sharh"),
                QStringLiteral("NoeGharardadID"), QStringLiteral("TarafeGharardadID"), QStringLiteral("AzDate"),
                QStringLiteral("TaDate"), QStringLiteral("LimitId"), QStringLiteral("StatusId"),
                QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"), QStringLiteral("DaysTasvieh"),
                QStringLiteral("HireAmount"), QStringLiteral("ParentId"), QStringLiteral("Version"),
                QStringLiteral("iUserid"), QStringLiteral("iDate")},
               {key(l.serial, 101), l.number, QString::fromUtf16(l.title), key(l.type, 111), key(l.supplier, 101),
                kDate, QStringLiteral("14041229"), key(l.scope, 101), l.stage ? key(l.stage, 101) : QVariant(),
                l.vaziyat, key(1, 101), 30, l.hire, l.parent ? key(l.parent, 101) : QVariant(), l.version, 104, kDate});
        // Types 2 and 3, consignment and booth, both take the percent rows.
        const bool firm = l.type == 1;
        // The two arrays differ in length and so in type; wrapping both in a span gives the
        // conditional one common type.
        const auto rows = firm ? std::span<const Row>(kFirmRows) : std::span<const Row>(kPercentRows);
        for (const Row &r : rows)
            insert(d, QStringLiteral("tGharardadHa"),
                   {QStringLiteral("GharardadHaSN"), QStringLiteral("GharardadId"), QStringLiteral("KalaID"),
                    QStringLiteral("Price"), QStringLiteral("Discount"), QStringLiteral("Vat"),
                    QStringLiteral("SalePrice"), QStringLiteral("PricePercent"), QStringLiteral("AdsPercent"),
                    QStringLiteral("KasrPercent"), QStringLiteral("iUserid"), QStringLiteral("idate")},
                   {key(++rowSerial, 101), key(l.serial, 101), key(r.goods + l.supplier - 1, 101), r.price, r.discount,
                    r.vat, r.salePrice, r.pricePercent, r.adsPercent, r.kasrPercent, 104, kDate});
        // Does nothing for the lists with an empty store list.
        for (int store : l.stores)
            insert(
                d, QStringLiteral("tGharardadKelvandar"),
                {QStringLiteral("GharardadKelvandarSN"), QStringLiteral("KelvandarID"), QStringLiteral("GharardadID")},
                {key(++storeSerial, 101), key(store, 101), key(l.serial, 101)});
        // The referrals up to the list's stage.
        for (int stage = 1; stage <= l.stage; ++stage)
            insert(d, QStringLiteral("Cycle"),
                   {QStringLiteral("CycleId"), QStringLiteral("GharardadID"), QStringLiteral("StatusId"),
                    QStringLiteral("UserId"), QStringLiteral("Priority"), QStringLiteral("iUserid"),
                    QStringLiteral("iDate")},
                   {key(++cycleSerial, 101), key(l.serial, 101), key(stage, 101), stage == 1 ? 104 : 55, stage,
                    stage == 1 ? 104 : 55, kDate});
    }
    const QStringList permits = {QStringLiteral("TableId"),      QStringLiteral("GharardadId"),
                                 QStringLiteral("Mojavezdate"),  QStringLiteral("EditDate"),
                                 QStringLiteral("InsertUserid"), QStringLiteral("EditUserId")};
    // The used permit belongs to list 1, whose amendment is list 5; user 103 is recorded as the
    // one who used it.
    insert(d, QStringLiteral("AutomaticDemandsEdits"), permits,
           {key(1, 101), key(1, 101), QStringLiteral("14040301"), QStringLiteral("14040305"), 55, 103});
    // The unused permit belongs to list 4, the other final list, and its EditUserId stays null.
    insert(d, QStringLiteral("AutomaticDemandsEdits"), permits,
           {key(2, 101), key(4, 101), QStringLiteral("14040310"), QStringLiteral(""), 55, QVariant()});
    // Uses equals the number of lists in kLists; keep the two in step when a list is added.
    d.exec(QStringLiteral("INSERT INTO tGharardadNumberBase (Base, Uses) VALUES (4, 5)"));
}

const bool registered = db::DemoData::add({255, QStringLiteral("tGharardad"), fill});

} // namespace
