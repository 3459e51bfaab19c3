// Demo local price lists of the Tehran unit: the two Tehran stores as
// locations of the stores' own system, where the super user and the
// procurement experts work, so that their local lists may name them; a final
// firm-purchase local list for both stores and a temporary one for Vanak;
// the rights on the local lists and on the reports of approved goods and
// suppliers (and the reports menu above them).

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::insert;
using demo::key;
using enum demo::RightBits;

constexpr int kFirstItem = 2951;
constexpr int kFirstRight = 29500;
constexpr int kSerial = 291; // keys of the stores' system, locations and group

const demo::AccessItem kItems[] = {
    {"mnutGharardadLocal", u"مصوبه هاي محلي", "Mnu"},
    {"tGharardadLocal", u"مصوبه هاي محلي", "Tbl"},
    {"tGharardadHaLocal", u"رديفهاي مصوبه محلي", "Tbl"},
    {"tGharardadKelvandarLocal", u"فروشگاههاي مصوبه محلي", "Tbl"},
    {"mnuGozareshha", u"گزارش ها", "Mnu"},
    {"mnuR01GharardadKala", u"01- گزارش مصوبه هاي كالاها", "Mnu"},
    {"mnuR21KalaPaymankar", u"22-گزارش کالاهاي تامين كننده", "Mnu"},
    {"mnuRptShenasnameh", u"05 - گزارش شناسنامه كالاها", "Mnu"},
};

// Groups: 1 system managers, 5 procurement experts; the approvers (4) and
// the storekeepers (6) open the reports menu for the warehouse and permit
// reports they hold.
const demo::GroupRight kRights[] = {
    {1, "mnutGharardadLocal", All},  {1, "tGharardadLocal", All},
    {1, "tGharardadHaLocal", All},   {1, "tGharardadKelvandarLocal", All},
    {5, "mnutGharardadLocal", E},    {5, "tGharardadLocal", All},
    {5, "tGharardadHaLocal", All},   {5, "tGharardadKelvandarLocal", All},
    {1, "mnuGozareshha", All},       {1, "mnuR01GharardadKala", All},
    {1, "mnuR21KalaPaymankar", All}, {1, "mnuRptShenasnameh", All},
    {5, "mnuGozareshha", E},         {5, "mnuR01GharardadKala", E},
    {5, "mnuR21KalaPaymankar", E},   {5, "mnuRptShenasnameh", E},
    {4, "mnuGozareshha", E},         {6, "mnuGozareshha", E},
};

// Store locations: the store unit's serial (.101) and site identifier.
struct StorePlace {
    int storeSerial;
    int identifier;
    const char16_t *name;
    std::initializer_list<int> users;
};

const StorePlace kPlaces[] = {
    {31, 401, u"فروشگاه ونك", {55, 104, 109}},
    {32, 402, u"فروشگاه صادقيه", {55, 104}},
};

struct LocalList {
    int serial;
    qint64 number;
    const char16_t *title;
    int vaziyat;
    std::initializer_list<int> stores;
};

const LocalList kLists[] = {
    {1, 4100001, u"مصوبه محلي لبنيات فروشگاههاي تهران", 2, {31, 32}},
    {2, 4100002, u"مصوبه محلي نوشيدني فروشگاه ونك", 1, {31}},
};

// Goods of supplier 1's national list (.101), price, discount, duties, consumer price.
const int kRows[][5] = {{1, 980, 40, 88, 1200}, {2, 2450, 0, 220, 3100}};

constexpr const char *kDate = "14040210";

void fillPlaces(db::Database &d)
{
    insert(d, QStringLiteral("Common.uSystem"),
           {QStringLiteral("SystemSN"), QStringLiteral("SystemNO"), QStringLiteral("Sharh")},
           {key(kSerial, 111), 31, QStringLiteral("سيستم فروشگاهها")});
    insert(d, QStringLiteral("Common.uUserGroup"),
           {QStringLiteral("UserGroupSN"), QStringLiteral("SystemID"), QStringLiteral("UserGroupNO"),
            QStringLiteral("Sharh")},
           {key(kSerial, 111), key(kSerial, 111), 1, QStringLiteral("كاركنان فروشگاه")});
    int place = kSerial, member = kSerial;
    for (const StorePlace &p : kPlaces) {
        insert(d, QStringLiteral("Common.uSystemLocation"),
               {QStringLiteral("SystemLocationSN"), QStringLiteral("SystemID"), QStringLiteral("CompanyID"),
                QStringLiteral("SystemLocationNO"), QStringLiteral("Sharh"), QStringLiteral("Identifier")},
               {key(place, 111), key(kSerial, 111), key(1, 111), p.storeSerial, QString::fromUtf16(p.name),
                demo::identifier(p.identifier)});
        insert(d, QStringLiteral("Common.uSystemLocationGroup"),
               {QStringLiteral("SystemLocationGroupSN"), QStringLiteral("SystemLocationID"),
                QStringLiteral("UserGroupID")},
               {key(place, 111), key(place, 111), key(kSerial, 111)});
        for (int user : p.users)
            insert(d, QStringLiteral("Common.uGroupUser"),
                   {QStringLiteral("GroupUserSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID"),
                    QStringLiteral("UserID")},
                   {key(member++, 111), key(place, 111), key(kSerial, 111), user});
        ++place;
    }
}

void fillLists(db::Database &d)
{
    int rowSerial = 0, storeSerial = 0;
    for (const LocalList &l : kLists) {
        insert(d, QStringLiteral("tGharardadLocal"),
               {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO"), QStringLiteral("Sharh"),
                QStringLiteral("NoeGharardadID"), QStringLiteral("TarafeGharardadID"), QStringLiteral("AzDate"),
                QStringLiteral("TaDate"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"),
                QStringLiteral("DaysTasvieh"), QStringLiteral("iUserid"), QStringLiteral("iDate")},
               {key(l.serial, 101), l.number, QString::fromUtf16(l.title), key(1, 111), key(1, 101), kDate,
                QStringLiteral("14041229"), l.vaziyat, key(1, 101), 15, 104, kDate});
        for (const auto &r : kRows)
            insert(d, QStringLiteral("tGharardadHaLocal"),
                   {QStringLiteral("GharardadHaSN"), QStringLiteral("GharardadId"), QStringLiteral("KalaID"),
                    QStringLiteral("Price"), QStringLiteral("Discount"), QStringLiteral("Vat"),
                    QStringLiteral("SalePrice"), QStringLiteral("iUserid"), QStringLiteral("idate")},
                   {key(++rowSerial, 101), key(l.serial, 101), key(r[0], 101), r[1], r[2], r[3], r[4], 104, kDate});
        for (int store : l.stores)
            insert(
                d, QStringLiteral("tGharardadKelvandarLocal"),
                {QStringLiteral("GharardadKelvandarSN"), QStringLiteral("KelvandarID"), QStringLiteral("GharardadID")},
                {key(++storeSerial, 101), key(store, 101), key(l.serial, 101)});
    }
    d.exec(QStringLiteral("INSERT INTO tGharardadLocalNumberBase (Base, Uses) VALUES (4, 2)"));
}

void fill(db::Database &d)
{
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight, kRights);
    fillPlaces(d);
    fillLists(d);
}

const bool registered = db::DemoData::add({257, QStringLiteral("tGharardadLocal"), fill});

} // namespace
