// Demo rows of the warehouse database: goods types, units, groups, about
// three hundred goods, the warehouses, the kinds of company unit and the
// document parties.

#include "db/DemoData.h"
#include "db/neighbours/Anbar/DemoGoods.h"
#include "db/neighbours/DemoRows.h"

#include <QHash>

namespace {

using demo::key;

constexpr int kUnitKeys = 101; // warehouse codes take the fraction 0.101

struct Warehouse {
    // Must stay above 100 and be unique, because the key is made from code - 100.
    int code;
    const char16_t *name;
    const char16_t *address;
    int atContractor;
};

const Warehouse kWarehouses[] = {
    {101, u"انبار مواد اوليه", u"قزوين، شهرك صنعتي البرز، خيابان ابن سينا، پلاك 12", 0},
    {102, u"انبار بطري و درب", u"قزوين، شهرك صنعتي البرز، خيابان ابن سينا، پلاك 12", 0},
    {103, u"انبار قطعات يدكي", u"ساوه، شهرك صنعتي كاوه، خيابان نهم", 0},
    {104, u"انبار ملزومات بسته بندي", u"تهران، جاده قديم كرج، كيلومتر 9", 0},
    {105, u"انبار اماني نزد پيمانكار تزريق نگين", u"اشتهارد، شهرك صنعتي، فاز دو", 1},
};

// The kinds of company unit a party may be (aNoeVahed).
struct UnitKind {
    // Serves as the code column and as the whole part of the key, which Party::unitKind refers to.
    int code;
    const char16_t *name;
};

const UnitKind kUnitKinds[] = {
    {1, u"كارخانه"},
    {2, u"واحد خدماتي"},
    {3, u"فروشگاه"},
    {4, u"دفتر مركزي"},
};

struct Party {
    int code;
    const char16_t *name;
    // Each flag is 0 or 1 and goes to its own column, so a party can play several parts: 1008 is
    // both seller and exchange.
    int unit, seller, exchange, customer, project;
    int unitKind; // aNoeVahed code of a company unit; 0: none
};

// Keys follow the row order, not the code: 2001 stands twelfth and gets serial 12. A row put in
// the middle shifts the keys of all rows after it, so new parties belong at the end.
const Party kParties[] = {
    {1001, u"شركت پتروشيمي اراك", 0, 1, 0, 0, 0, 0},
    {1002, u"شركت پتروشيمي تبريز", 0, 1, 0, 0, 0, 0},
    {1003, u"شركت چاپ و بسته بندي نقش آفرين", 0, 1, 0, 0, 0, 0},
    {1004, u"شركت كارتن سازي پارس", 0, 1, 0, 0, 0, 0},
    {1005, u"شركت مواد شيميايي شيمي تك", 0, 1, 0, 0, 0, 0},
    {1006, u"فروشگاه لوازم صنعتي مهر", 0, 1, 0, 0, 0, 0},
    {1007, u"شركت قالب سازي دقيق ابزار", 0, 1, 0, 0, 0, 0},
    {1008, u"شركت تزريق پلاستيك نگين", 0, 1, 1, 0, 0, 0},
    {1009, u"بازرگاني آريا تجارت", 0, 1, 1, 0, 0, 0},
    {1010, u"شركت پخش سراسري البرز", 0, 0, 0, 1, 0, 0},
    {1011, u"فروشگاه هاي زنجيره اي رفاه", 0, 0, 0, 1, 0, 0},
    {2001, u"واحد توليد كارخانه قزوين", 1, 0, 0, 0, 0, 1},
    {2002, u"واحد توليد كارخانه ساوه", 1, 0, 0, 0, 0, 1},
    {2003, u"واحد تعميرات و نگهداري", 1, 0, 0, 0, 0, 2},
    {3001, u"پروژه توسعه خط بادي", 0, 0, 0, 0, 1, 0},
    {3002, u"پروژه ساختمان اداري جديد", 0, 0, 0, 0, 1, 0},
};

// Rows that others point at go in first: types, units and groups before the goods, kinds of unit
// before the parties. References are not read back but built again with key() from the same code
// and fraction, so both sides must keep using kUnitKeys.
void fill(db::Database &d)
{
    using demo::insert;
    for (const demo::NamedCode &t : demo::goodsTypes())
        insert(d, QStringLiteral("Anbar.aNoeKala"),
               {QStringLiteral("NoeKalaSN"), QStringLiteral("NoeKalaCode"), QStringLiteral("Dsc")},
               {key(t.code, kUnitKeys), t.code, t.name});
    for (const demo::NamedCode &u : demo::units())
        insert(d, QStringLiteral("Anbar.aVahedeSanjesh"),
               {QStringLiteral("VahedeSanjeshSN"), QStringLiteral("VahedeSanjeshCode"), QStringLiteral("Dsc")},
               {key(u.code, kUnitKeys), u.code, u.name});
    for (const demo::GoodsGroup &g : demo::goodsGroups())
        insert(d, QStringLiteral("Anbar.aGorooheKala"),
               {QStringLiteral("GorooheKalaSN"), QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc")},
               {key(g.code, kUnitKeys), g.code, g.name});

    // The value list in the loop below follows this order, and a new column needs its value at the
    // same place there.
    const QStringList kalaCols = {QStringLiteral("KalaSN"),        QStringLiteral("KalaCode"),
                                  QStringLiteral("Dsc"),           QStringLiteral("VahedeSanjeshID"),
                                  QStringLiteral("GorooheKalaID"), QStringLiteral("NoeKalaID"),
                                  QStringLiteral("NoeAmaliat"),    QStringLiteral("Moshakhasat"),
                                  QStringLiteral("ManbaeTahiyeh"), QStringLiteral("IsActive")};
    // Counts the goods of each group; operator[] starts a group not seen before at 0, so its first
    // goods gets number 1.
    QHash<int, int> perGroup;
    int serial = 0;
    for (const demo::Goods &k : demo::goods()) {
        // The position in demo::goods() fixes the key, so reordering that list renumbers the
        // goods. The demo products take serials from 1001 on, which leaves 1000 for this list.
        ++serial;
        // A few goods are out of use for a while, a few for good.
        const int state = serial % 37 == 0 ? 3 : serial % 23 == 0 ? 2 : 1;
        // The goods code is the group number followed by four digits: the second goods of group 12
        // gets 120002. More than 9999 goods in one group would run into the codes of the next. The
        // state tests 37 before 23, so serial 37 gets 3, serial 46 gets 2, and a serial divisible
        // by both would get 3.
        insert(d, QStringLiteral("Anbar.aKala"), kalaCols,
               {key(serial, kUnitKeys), qint64(k.group) * 10000 + ++perGroup[k.group], k.name, key(k.unit, kUnitKeys),
                key(k.group, kUnitKeys), key(k.type, kUnitKeys), 1,
                k.moshakhasat.isEmpty() ? QStringLiteral("") : k.moshakhasat, k.manbaeTahiyeh, state});
    }

    // Warehouse 103 gets serial 3, while its code column keeps 103.
    for (const Warehouse &w : kWarehouses)
        insert(d, QStringLiteral("Anbar.aAnbar"),
               {QStringLiteral("AnbarSN"), QStringLiteral("AnbarCode"), QStringLiteral("Dsc"),
                QStringLiteral("Address"), QStringLiteral("ISPeymankari")},
               {key(w.code - 100, kUnitKeys), w.code, QString::fromUtf16(w.name), QString::fromUtf16(w.address),
                w.atContractor});

    for (const UnitKind &k : kUnitKinds)
        insert(d, QStringLiteral("Anbar.aNoeVahed"),
               {QStringLiteral("NoeVahedSN"), QStringLiteral("NoeVahedCode"), QStringLiteral("Dsc")},
               {key(k.code, kUnitKeys), k.code, QString::fromUtf16(k.name)});

    // The counter is used again for the parties, whose keys start from 1 in their own table.
    serial = 0;
    // A party without a unit kind gets an invalid QVariant, that is NULL, because a key built from
    // 0 would point at no row of aNoeVahed.
    for (const Party &p : kParties)
        insert(d, QStringLiteral("Anbar.aTarafeSanad"),
               {QStringLiteral("TarafeSanadSN"), QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"),
                QStringLiteral("IsVahedeSherkat"), QStringLiteral("IsForooshandeh"), QStringLiteral("IsTabadol"),
                QStringLiteral("IsMoshtari"), QStringLiteral("IsProjeh"), QStringLiteral("NoeVahedID")},
               {key(++serial, kUnitKeys), p.code, QString::fromUtf16(p.name), p.unit, p.seller, p.exchange, p.customer,
                p.project, p.unitKind ? key(p.unitKind, kUnitKeys) : QVariant()});
}

// The step numbered 132 marks goods by name with an UPDATE, which would match nothing if these
// rows were not there yet.
const bool registered = db::DemoData::add({130, QStringLiteral("Anbar"), fill});

} // namespace
