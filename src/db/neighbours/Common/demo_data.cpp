// Demo rows of the users database: two companies, the locations of the three
// procurement units and a view-only one, groups by role, menus and tables
// as access items, and the demo users' memberships.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"
#include "db/neighbours/DemoUsers.h"

namespace {

using demo::key;

constexpr int kCode = 111; // fraction of the code tables' keys
// The application's number (SystemNO), by which the procedures find it; rows refer to the
// application by its key, serial 1.
constexpr int kApp = 29;
const QString kEmpty = QStringLiteral(""); // not NULL

// One bit for each of the flag columns Enable, Ins, Upd and Del; they combine by addition, so All
// is 1 + 2 + 4 + 8.
enum Bits { E = 1, I = 2, U = 4, D = 8, All = 15 };

struct Location {
    int serial;
    // 1 is the procurement application, 2 the warehouse system; it also decides whether the
    // location gets a connection row.
    int systemSerial;
    int companySerial;
    // Numbered within one system, so location 5 has number 1 again under system 2.
    int no;
    const char16_t *name;
    int identifier; // fraction of the site identifier; 0: view-only
};

const Location kLocations[] = {
    {1, 1, 1, 1, u"كلوندار مركزي تهران", 101},  {2, 1, 1, 2, u"كلوندار اداري قزوين", 842},
    {3, 1, 2, 3, u"كلوندار كارخانه ساوه", 315}, {4, 1, 1, 4, u"نظارت مالي ستاد (فقط مشاهده)", 0},
    {5, 2, 1, 1, u"انبار مركزي تهران", 101}, // of the warehouse system
};

struct Item {
    const char *name;
    const char16_t *sharh;
    // "Mnu" items are also the ones written with DefaultEnable 1.
    const char *type;
};

// Access items of application 29, numbered from 1 in this order.
const Item kItems[] = {
    {"mnuExit", u"خروج", "Mnu"},
    {"mnuLogin", u"ورود كاربر", "Mnu"},
    {"mnuSystemManage", u"مديريت سيستم", "Mnu"},
    {"mnuChangePassword", u"تغيير رمز ورود", "Mnu"},
    {"mnuRefreshAccess", u"بازخواني دسترسي", "Mnu"},
    {"mnuSelectCurrentSystem", u"انتخاب كلوندار", "Mnu"},
    {"mnuLog", u"Log", "Mnu"},
    {"mnuViewUserAccess", u"مشاهده دسترسي كاربران", "Mnu"},
    {"mnuAccess", u"دسترسيها", "Mnu"},
    {"Logs", u"جدول رويدادهاي سيستم", "Tbl"},
    {"tKelvandar", u"واحدهاي كلونداري", "Tbl"},
    {"tFilterName", u"فيلترهاي ذخيره شده", "Tbl"},
    {"mgAccess", u"مديريت محلها و دسترسي افراد", "Spc"},
    {"cmdReportToExcel", u"گزارش دسترسي كاربران به اكسل", "Spc"},
    {"ZururazudUriroza", u"زيرواحد تداركات ZURURAZUDURIROZA", "Spc"},
    {"RevovozivIroz", u"زيرواحد تداركات REVOVOZIVIROZ", "Spc"},
    {"mnuWindows", u"فرم هاي باز", "Mnu"},
};

// Gives the position of an item in kItems, counted from 1, which is the serial its uAccess row
// gets: "tKelvandar" stands eleventh and gives 11. The comparison is case-sensitive.
int itemSerial(const char *name)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        if (qstrcmp(kItems[i].name, name) == 0)
            return i + 1;
    // Ends the program, so a misspelt name in a rights list shows up while filling and not as a
    // right that points at no item.
    qFatal("demo access item %s", name);
}

// Rights name their items by text, so that reordering kItems does not disturb them; locations are
// Location::serial values, not Location::no.
struct Group {
    int serial;
    const char16_t *name;
    QList<int> locations;
    QList<QPair<const char *, int>> rights;
};

// Every working group may leave, log in again, reload its rights, change
// the unit and move among its open screens.
const QList<QPair<const char *, int>> kBasic = {
    {"mnuExit", E},    {"mnuLogin", E}, {"mnuSystemManage", E}, {"mnuRefreshAccess", E}, {"mnuSelectCurrentSystem", E},
    {"mnuWindows", E},
};

// The result is a new list and kBasic stays as it is. An item of kBasic should not be given again,
// since each pair becomes a uGroupAccess row of its own.
QList<QPair<const char *, int>> basicAnd(QList<QPair<const char *, int>> more)
{
    return kBasic + more;
}

// Builds the list anew at each call. Serials must run from 1 without a gap, because fill() takes
// the list's size plus one as the serial of the warehouse system's group.
QList<Group> groups()
{
    // The administrators' rights come from kItems itself, so a new access item reaches them
    // without a change here.
    QList<QPair<const char *, int>> everything;
    for (const Item &i : kItems)
        everything.append({i.name, All});
    return {
        {1, u"مديران سيستم", {1, 2, 3}, everything},
        {2, u"تنظيم كنندگان درخواست", {1, 2, 3}, basicAnd({{"tFilterName", All}, {"ZururazudUriroza", E}})},
        {3, u"تاييد كنندگان درخواست", {1, 2, 3}, basicAnd({{"tFilterName", All}})},
        {4, u"تصويب كنندگان درخواست", {1, 2, 3}, basicAnd({{"tFilterName", All}})},
        {5,
         u"كارشناسان خريد",
         {1, 2, 3},
         basicAnd({{"tFilterName", All}, {"tKelvandar", E}, {"ZururazudUriroza", E}, {"RevovozivIroz", E}})},
        {6, u"انبارداران", {1, 2, 3}, basicAnd({{"tFilterName", All}})},
        {7, u"حسابداري", {1, 2, 3}, basicAnd({{"tFilterName", All}, {"tKelvandar", E}})},
        {8, u"ناظران (فقط مشاهده)", {4}, basicAnd({{"tFilterName", E}, {"tKelvandar", E}, {"Logs", E}, {"mnuLog", E}})},
        {9, u"بدون دسترسي", {1}, {}},
    };
}

// (user, location, group) memberships.
struct Member {
    int user;
    int location;
    int group;
};

// The rows cover the cases the rights procedures must handle: 107 belongs to a group without
// rights, 109 works at two locations, and 110 is in two groups at one location, whose rights
// combine. Each location and group paired here is also paired in groups().
const Member kMembers[] = {
    {55, 1, 1},  {55, 2, 1},  {55, 3, 1},  {101, 1, 2}, {102, 1, 3}, {103, 1, 4}, {104, 1, 5}, {105, 2, 6},
    {106, 1, 7}, {107, 1, 9}, {108, 4, 8}, {109, 2, 5}, {109, 3, 5}, {110, 3, 2}, {110, 3, 3}, {112, 1, 2},
};

// Systems, companies, users, locations, items and groups are written before the memberships that
// tie them together. No key is read back: both ends of a reference call key() with the same serial
// and kCode, so a changed serial must change everywhere it is used.
void fill(db::Database &d)
{
    using demo::insert;
    insert(d, QStringLiteral("Common.uSystem"),
           {QStringLiteral("SystemSN"), QStringLiteral("SystemNO"), QStringLiteral("Sharh")},
           {key(1, kCode), kApp, QStringLiteral("سيستم تداركات كلوندار")});
    insert(d, QStringLiteral("Common.uSystem"),
           {QStringLiteral("SystemSN"), QStringLiteral("SystemNO"), QStringLiteral("Sharh")},
           {key(2, kCode), 12, QStringLiteral("سيستم انبار")});

    const QStringList companyCols{QStringLiteral("CompanySN"), QStringLiteral("CompanyNO"), QStringLiteral("Sharh")};
    insert(d, QStringLiteral("Common.uCompany"), companyCols,
           {key(1, kCode), 23, QStringLiteral("شركت صنايع بسته بندي كلوندار")});
    insert(d, QStringLiteral("Common.uCompany"), companyCols,
           {key(2, kCode), 2, QStringLiteral("شركت ظروف پلاستيكي سپهر البرز")});

    // User ids are stored as plain numbers without a fraction, and the membership and own-right
    // rows below therefore pass them without key().
    for (const demo::DemoUser &u : demo::users())
        insert(d, QStringLiteral("Common.tUsers"),
               {QStringLiteral("UserID"), QStringLiteral("UserName"), QStringLiteral("Personelid")},
               {u.id, u.name, u.personelId});

    for (const Location &l : kLocations) {
        insert(d, QStringLiteral("Common.uSystemLocation"),
               {QStringLiteral("SystemLocationSN"), QStringLiteral("SystemID"), QStringLiteral("CompanyID"),
                QStringLiteral("SystemLocationNO"), QStringLiteral("Sharh"), QStringLiteral("Identifier")},
               {key(l.serial, kCode), key(l.systemSerial, kCode), key(l.companySerial, kCode), l.no,
                QString::fromUtf16(l.name), demo::identifier(l.identifier)});
        // Locations of the warehouse system get no connection row, so _sp_GetConnectionInfo
        // answers for location 5 with an empty description.
        if (l.systemSerial != 1)
            continue;
        // The location's serial is also the connection's own key, which works as long as a
        // location has one connection. Server, user name and password are empty texts, not NULL.
        // The ini name is built from the location number: number 3 gives Kelvandar3.
        insert(d, QStringLiteral("Common.uConnection"),
               {QStringLiteral("ConnectionSN"), QStringLiteral("SystemLocationID"), QStringLiteral("ConnectionName"),
                QStringLiteral("Sharh"), QStringLiteral("ServerName"), QStringLiteral("DatabaseName"),
                QStringLiteral("UserName"), QStringLiteral("Password"), QStringLiteral("ConnectionTimeout"),
                QStringLiteral("CommandTimeout"), QStringLiteral("Flag"), QStringLiteral("IniFileName")},
               {key(l.serial, kCode), key(l.serial, kCode), QStringLiteral("Main"),
                QStringLiteral("پايگاه داده اصلي ") + QString::fromUtf16(l.name), kEmpty, QStringLiteral("Kelvandar"),
                kEmpty, kEmpty, 60, 300, 0, QStringLiteral("Kelvandar%1").arg(l.no)});
    }

    const QStringList itemCols{QStringLiteral("AccessSN"),     QStringLiteral("SystemID"), QStringLiteral("AccessNO"),
                               QStringLiteral("Name"),         QStringLiteral("Sharh"),    QStringLiteral("Type"),
                               QStringLiteral("DefaultEnable")};
    // AccessSN and AccessNO both take i + 1, the numbering itemSerial() returns, so the rights
    // written later find their items.
    for (int i = 0; i < int(std::size(kItems)); ++i)
        insert(d, QStringLiteral("Common.uAccess"), itemCols,
               {key(i + 1, kCode), key(1, kCode), i + 1, QString::fromLatin1(kItems[i].name),
                QString::fromUtf16(kItems[i].sharh), QString::fromLatin1(kItems[i].type),
                QString::fromLatin1(kItems[i].type) == QLatin1String("Mnu") ? 1 : 0});
    // The key continues after the items of kItems, 17 + 1 = 18, because both systems share the
    // uAccess table. AccessNO starts again from 1, being counted within a system.
    const int warehouseExit = int(std::size(kItems)) + 1;
    insert(d, QStringLiteral("Common.uAccess"), itemCols,
           {key(warehouseExit, kCode), key(2, kCode), 1, QStringLiteral("mnuExit"), QStringLiteral("خروج"),
            QStringLiteral("Mnu"), 1});

    const QStringList groupCols{QStringLiteral("UserGroupSN"), QStringLiteral("SystemID"),
                                QStringLiteral("UserGroupNO"), QStringLiteral("Sharh")};
    const QStringList rightCols{QStringLiteral("GroupAccessSN"),
                                QStringLiteral("UserGroupID"),
                                QStringLiteral("AccessID"),
                                QStringLiteral("Enable"),
                                QStringLiteral("Ins"),
                                QStringLiteral("Upd"),
                                QStringLiteral("Del")};
    const QStringList placeCols{QStringLiteral("SystemLocationGroupSN"), QStringLiteral("SystemLocationID"),
                                QStringLiteral("UserGroupID")};
    // Spreads a bit set into the four flag values in the order Enable, Ins, Upd, Del: E gives 1,
    // 0, 0, 0. The column lists that use it must end with these four in the same order.
    const auto flags = [](int bits) {
        return QVariantList{(bits & E) ? 1 : 0, (bits & I) ? 1 : 0, (bits & U) ? 1 : 0, (bits & D) ? 1 : 0};
    };
    // Both counters run on across the groups and are not reset, since they number rows of whole
    // tables: the first group uses right serials 1 to 17 and the second begins at 18.
    int rightSerial = 0, placeSerial = 0;
    for (const Group &g : groups()) {
        insert(d, QStringLiteral("Common.uUserGroup"), groupCols,
               {key(g.serial, kCode), key(1, kCode), g.serial, QString::fromUtf16(g.name)});
        for (int loc : g.locations)
            insert(d, QStringLiteral("Common.uSystemLocationGroup"), placeCols,
                   {key(++placeSerial, kCode), key(loc, kCode), key(g.serial, kCode)});
        // Three keys and the four flags make the seven values of rightCols. A group with an empty
        // rights list writes nothing here but keeps its group and location rows.
        for (const auto &[item, bits] : g.rights)
            insert(d, QStringLiteral("Common.uGroupAccess"), rightCols,
                   QVariantList{key(++rightSerial, kCode), key(g.serial, kCode), key(itemSerial(item), kCode)}
                       + flags(bits));
    }
    // The warehouse system's own group, at its own location.
    const int warehouseGroup = int(groups().size()) + 1;
    // With nine groups before it this one gets serial 10, while its UserGroupNO is 1, counted
    // within system 2.
    insert(d, QStringLiteral("Common.uUserGroup"), groupCols,
           {key(warehouseGroup, kCode), key(2, kCode), 1, QStringLiteral("انبارداران سيستم انبار")});
    insert(d, QStringLiteral("Common.uSystemLocationGroup"), placeCols,
           {key(++placeSerial, kCode), key(5, kCode), key(warehouseGroup, kCode)});
    // itemSerial("mnuExit") would give the procurement application's item, so the warehouse item
    // is named by its own serial.
    insert(d, QStringLiteral("Common.uGroupAccess"), rightCols,
           QVariantList{key(++rightSerial, kCode), key(warehouseGroup, kCode), key(warehouseExit, kCode)} + flags(E));

    const QStringList memberCols{QStringLiteral("GroupUserSN"), QStringLiteral("SystemLocationID"),
                                 QStringLiteral("UserGroupID"), QStringLiteral("UserID")};
    int memberSerial = 0;
    for (const Member &m : kMembers)
        insert(d, QStringLiteral("Common.uGroupUser"), memberCols,
               {key(++memberSerial, kCode), key(m.location, kCode), key(m.group, kCode), m.user});
    // Serial 5 is the warehouse system's location in kLocations; user 111 is thus a member in
    // system 2 and has no location in application 29.
    insert(d, QStringLiteral("Common.uGroupUser"), memberCols,
           {key(++memberSerial, kCode), key(5, kCode), key(warehouseGroup, kCode), 111});

    // The accountant may also read the activity log at the central unit.
    const QStringList ownCols{QStringLiteral("UserAccessSN"), QStringLiteral("SystemLocationID"),
                              QStringLiteral("UserID"),       QStringLiteral("AccessID"),
                              QStringLiteral("Enable"),       QStringLiteral("Ins"),
                              QStringLiteral("Upd"),          QStringLiteral("Del")};
    // Rights given to one user add to those of his groups, because the procedures take the highest
    // value of each flag. Group 7, to which 106 belongs, holds neither of these two items.
    insert(d, QStringLiteral("Common.uUserAccess"), ownCols,
           QVariantList{key(1, kCode), key(1, kCode), 106, key(itemSerial("mnuLog"), kCode)} + flags(E));
    // The serials of these two rows are written by hand, so a further own right takes 3.
    insert(d, QStringLiteral("Common.uUserAccess"), ownCols,
           QVariantList{key(2, kCode), key(1, kCode), 106, key(itemSerial("Logs"), kCode)} + flags(E));
}

// Stands last because kEmpty and kBasic are built at program start in the order of the file, and
// fill() needs both.
const bool registered = db::DemoData::add({110, QStringLiteral("Common"), fill});

} // namespace
