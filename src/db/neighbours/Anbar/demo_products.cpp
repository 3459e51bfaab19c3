// Demo products: the detergents that the Saveh factory fills, goods of the
// type "محصول" in a group of their own. Their structures and production plan
// are the structure demo's.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::key;

constexpr int kUnitKeys = 101;
constexpr int kGroup = 61;
constexpr int kType = 3; // "محصول"
constexpr int kUnit = 2; // "عدد"
constexpr int kMadeInHouse = 3;
// Keys past the catalogue's goods, which are numbered from 1 in list order.
constexpr int kFirstSerial = 1001;

const char16_t *const kProducts[] = {
    u"شامپو سر 1 ليتري",     u"شامپو بدن 500 سي سي",    u"مايع ظرفشويي 1 ليتري",
    u"مايع ظرفشويي 4 ليتري", u"مايع دستشويي 500 سي سي", u"سفيد كننده 1 ليتري",
};

void fill(db::Database &d)
{
    demo::insert(d, QStringLiteral("Anbar.aGorooheKala"),
                 {QStringLiteral("GorooheKalaSN"), QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc")},
                 {key(kGroup, kUnitKeys), kGroup, QStringLiteral("محصولات شوينده")});
    int n = 0;
    for (const char16_t *name : kProducts) {
        demo::insert(d, QStringLiteral("Anbar.aKala"),
                     {QStringLiteral("KalaSN"), QStringLiteral("KalaCode"), QStringLiteral("Dsc"),
                      QStringLiteral("VahedeSanjeshID"), QStringLiteral("GorooheKalaID"), QStringLiteral("NoeKalaID"),
                      QStringLiteral("Moshakhasat"), QStringLiteral("ManbaeTahiyeh"), QStringLiteral("IsActive")},
                     {key(kFirstSerial + n, kUnitKeys), qint64(kGroup) * 10000 + n + 1, QString::fromUtf16(name),
                      key(kUnit, kUnitKeys), key(kGroup, kUnitKeys), key(kType, kUnitKeys),
                      QStringLiteral("پركني كارخانه ساوه"), kMadeInHouse, 1});
        ++n;
    }
}

// After the goods (130).
const bool registered = db::DemoData::add({134, QStringLiteral("aKala products"), fill});

} // namespace
