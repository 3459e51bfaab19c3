// Demo rows of the purchase requests: the request menus and tables as access
// items with the groups' rights, who drafts, confirms and approves which
// requests, and purchase requests in every status with their rows and a few
// delivery schedules, all dated in the current year up to today.
//
// Who holds which role (company 23 is Tehran and Qazvin, 2 is Saveh):
//   101 drafts, 102 confirms, 103 approves kinds 1.111 and 2.111 of
//   departments 1.101 and 2.101 in company 23; 55 holds the three roles for
//   kinds 1.111 and 2.111 of departments 1.101 to 4.101 in company 23; 110
//   drafts and confirms kind 1.111 of department 3.101 in company 2.

#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"
#include "requests/demo/DemoNumbers.h"
#include "requests/RequestRules.h"

#include <QHash>
#include <algorithm>

namespace {

using demo::insert;
using demo::key;

constexpr int kCode = 111;                 // fraction of the users database's keys
// Departments, goods groups and warehouses are looked up with this fraction too, so goods group 11
// is 11.101; the request kinds take 111 instead.
constexpr int kUnit = 101;                 // fraction of this demo's main-database keys
const QString kEmpty = QStringLiteral(""); // an unsigned stage: empty, not NULL

// ---------------------------------------------------------------- access

using enum demo::RightBits;
using Item = demo::AccessItem;

// Numbered from 101 so that they never meet the items of the users database's
// own demo (1 onwards).
constexpr int kFirstItem = 101;
// kRights refers to these items by their first field, so a name changed here must change there
// too. The two items for the requesters' access appear in no kRights entry, which leaves them to
// group 1 alone.
const Item kItems[] = {
    {"mnuDarkhastKol", u"درخواست", "Mnu"},
    {"mnuDarkhastKharid", u"درخواست خريد", "Mnu"},
    {"mnuDarkhastMake", u"تنظيم درخواست", "Mnu"},
    {"mnuDarkhastTaeed", u"تاييد درخواست", "Mnu"},
    {"mnuDarkhastTasvib", u"تصويب درخواست", "Mnu"},
    {"mnuDarkhastEjra", u"درخواستهاي تصويب شده", "Mnu"},
    {"mnuDastresiDarkhast", u"دسترسي درخواست كنندگان", "Mnu"},
    {"tDarkhast", u"درخواستها", "Tbl"},
    {"tDarkhastHa", u"رديفهاي درخواست", "Tbl"},
    {"tDarkhastHaHaml", u"برنامه حمل رديفهاي درخواست", "Tbl"},
    {"tTKhadamat", u"انواع درخواست", "Tbl"},
    {"tDastresiDarkhast", u"دسترسي درخواست كنندگان", "Tbl"},
    {"cmdCloseDarkhastHa_1", u"بستن رديف درخواست تصويب شده", "Spc"},
};

// Groups: 2 drafters, 3 confirmers, 4 approvers, 5 procurement experts; each
// opens the request menus.
const demo::GroupRight kRights[] = {
    {2, "mnuDarkhastKol", E},
    {2, "mnuDarkhastKharid", E},
    {2, "mnuDarkhastMake", E},
    {2, "tDarkhast", All},
    {2, "tDarkhastHa", All},
    {2, "tDarkhastHaHaml", All},
    {2, "tTKhadamat", E},
    {3, "mnuDarkhastKol", E},
    {3, "mnuDarkhastKharid", E},
    {3, "mnuDarkhastTaeed", E},
    {3, "tDarkhast", E},
    {3, "tDarkhastHa", E | U},
    {3, "tDarkhastHaHaml", All},
    {3, "tTKhadamat", E},
    {4, "mnuDarkhastKol", E},
    {4, "mnuDarkhastKharid", E},
    {4, "mnuDarkhastTasvib", E},
    {4, "mnuDarkhastEjra", E},
    {4, "tDarkhast", E},
    {4, "tDarkhastHa", E | U},
    {4, "tDarkhastHaHaml", All},
    {4, "tTKhadamat", E},
    {4, "cmdCloseDarkhastHa_1", E},
    {5, "mnuDarkhastKol", E},
    {5, "mnuDarkhastKharid", E},
    {5, "mnuDarkhastEjra", E},
    {5, "tDarkhast", E},
    {5, "tDarkhastHa", E},
    {5, "tDarkhastHaHaml", E},
    {5, "tTKhadamat", E},
};

// Group 1's rights are generated from the number of items, so an item added to kItems is covered
// at once; the other groups get a right on it only through a new line in kRights.
void fillAccess(db::Database &d)
{
    // Numbered from 1001, past the users database's own demo rights; the
    // system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 1000,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
}

// ---------------------------------------------------------------- roles

constexpr int kTehranQazvin = 23; // company numbers
constexpr int kSaveh = 2;

// One record of tDastresiDarkhast. The three flags are independent, so a single record can give a
// user several roles, but only for its own kind, department and company.
struct RoleRow {
    int user;
    // Serial of the request kind; 2 becomes the key 2.111.
    int kind;
    // Serial of the department; 2 becomes the key 2.101.
    int department;
    bool draft, confirm, approve;
    // Stored in Res4f of the role record.
    int company;
};

// Makes 21 records: 12 for users 101 to 103, 8 for user 55 and one for user 110.
QList<RoleRow> roleRows()
{
    QList<RoleRow> rows;
    // Splits the three roles among three users for the same kind and department, so a request can
    // pass through a different person at each step.
    for (int kind : {1, 2})
        for (int dep : {1, 2}) {
            rows.append({101, kind, dep, true, false, false, kTehranQazvin});
            rows.append({102, kind, dep, false, true, false, kTehranQazvin});
            rows.append({103, kind, dep, false, false, true, kTehranQazvin});
        }
    // Overlaps the records above on departments 1 and 2, where each role then has two holders in
    // this company; on departments 3 and 4 user 55 is the only one.
    for (int kind : {1, 2})
        for (int dep : {1, 2, 3, 4})
            rows.append({55, kind, dep, true, true, true, kTehranQazvin});
    // The one record outside company 23. It gives no approval right, so this demo names nobody to
    // approve requests of that company.
    rows.append({110, 1, 3, true, true, false, kSaveh});
    return rows;
}

// Writes the records with serials counting from 1.101, all for the plain purchase type, entered by
// user 55 on the one date passed in.
void fillRoles(db::Database &d, const QString &date)
{
    int serial = 0;
    for (const RoleRow &r : roleRows())
        insert(d, QStringLiteral("tDastresiDarkhast"),
               {QStringLiteral("DastresiDarkhastSN"), QStringLiteral("UserID"), QStringLiteral("TKhadamatID"),
                QStringLiteral("DepID"), QStringLiteral("DarkhastKonandeh"), QStringLiteral("TaeedKonandeh"),
                QStringLiteral("TasvibKonandeh"), QStringLiteral("DarkhastType"), QStringLiteral("Res4f"),
                QStringLiteral("IUserid"), QStringLiteral("IDate")},
               {key(++serial, kUnit), r.user, key(r.kind, 111), key(r.department, kUnit), int(r.draft), int(r.confirm),
                int(r.approve), int(requests::Purchase), r.company, 55, date});
}

// ---------------------------------------------------------------- requests

// Warehouses (Anbar aAnbar serials) and warehouse kinds (aNoeAnbar serials).
enum Warehouse { RawMaterials = 1, BottlesAndCaps = 2, SpareParts = 3, Packaging = 4 };
// Goes to res5f of a request row, beside the warehouse itself in AnbarID. Both enums are turned
// into keys by number, so their values must stay equal to the serials in those tables.
enum WarehouseKind { RawKind = 1, PartsKind = 2, SuppliesKind = 3 };

// One row of a demo request as written in the list below; its row number, dates, warehouse and
// unit are worked out when it is inserted.
struct Line {
    int group;             // goods group code (aGorooheKala key code.101)
    // Looked up by exact text among the group's active goods; a name not found there is replaced
    // by the group's first goods.
    const char16_t *goods; // the goods' name
    int quantity;
    // A negative value means the approver left the quantity alone; 0 would count as a real
    // approved quantity of nothing.
    int approved = -1;   // the approved quantity when the approver lowered it
    // Written to TavaghofeSefaresh.
    bool closed = false; // closed for ordering
    // Sets HamlDafaat on the row and makes fillRequests add two delivery records for it.
    bool inShipments = false;
    // Where the goods will be used; stored in res1f.
    const char16_t *use = u"";
};

// One demo request. Only the state it ended in is given: fillRequests derives from it which stages
// were passed, who signed them and when.
struct Request {
    int kind;
    int department;
    int status;
    // Must be set on a cancelled request, because the stages it passed are read from here; left at
    // 0 it would still count as sent. Ignored for other statuses.
    int cancelledFrom; // status 6: the status it was cancelled at
    // Also recorded as the user who entered the header, its rows and their deliveries.
    int drafter;
    int daysAgo; // request date, counted back from today
    const char16_t *tozih;
    // Read only when the status is Cancelled, so the others leave it null.
    const char16_t *reason; // why it was cancelled
    QList<Line> lines;
};

// In date order, so numbers grow with the dates.
QList<Request> requestList()
{
    using R = requests::Status;
    // Three requests each are approved, confirmed, sent and being drafted; two are cancelled, one
    // after sending and one after confirmation. Numbers are handed out in list order, so a new
    // request belongs at the place its daysAgo gives it. The one lowered quantity (6 to 4) is in
    // the second request and the one closed row in the third.
    return {
        {1,
         1,
         R::Approved,
         0,
         101,
         60,
         u"مواد اوليه توليد فصل جاري خط تزريق",
         nullptr,
         {{11, u"گرانول پلي پروپيلن گريد تزريقي", 10000, -1, false, true, u"خط تزريق"},
          {12, u"مستربچ سفيد پايه پلي پروپيلن", 300, -1, false, false, u"خط تزريق"},
          {31, u"كارتن پنج لايه 40x50x35 چاپدار", 2000, -1, false, false, u"بسته بندي"}}},
        {2,
         2,
         R::Approved,
         0,
         101,
         55,
         u"مواد شيميايي و قطعات تعميرات دوره اي",
         nullptr,
         {{13, u"سديم لوريل اتر سولفات درجه يك", 2000, -1, false, false, u"خط پركن"},
          {41, u"بلبرينگ دستگاه تزريق", 6, 4, false, false, u"تعميرات"},
          {41, u"جك پنوماتيك دستگاه پركن", 2, -1, false, false, u"تعميرات"}}},
        {1,
         2,
         R::Approved,
         0,
         101,
         48,
         u"ظروف و درب سفارش شامپو",
         nullptr,
         {{21, u"بطري پت 500 سي سي شفاف", 30000, -1, false, true, u"خط پركن"},
          {22, u"درب فليپ تاپ 28 ميلي متر سفيد", 30000, -1, true, false, u"خط پركن"},
          {31, u"كارتن سه لايه 30x40x30 ساده", 1500, -1, false, false, u"بسته بندي"}}},
        {1,
         1,
         R::Cancelled,
         R::Sent,
         101,
         42,
         u"گرانول خط بادي",
         u"درخواست تكراري است",
         {{11, u"گرانول پلي اتيلن سنگين گريد بادي", 5000, -1, false, false, u"خط بادي"},
          {12, u"مستربچ آبي پايه پلي اتيلن", 100, -1, false, false, u"خط بادي"}}},
        {1,
         1,
         R::Confirmed,
         0,
         101,
         35,
         u"سفارش مايع ظرفشويي",
         nullptr,
         {{12, u"مستربچ آبي پايه پلي اتيلن", 250, -1, false, false, u"خط بادي"},
          {21, u"بطري پلي اتيلن 1 ليتري سفيد", 15000, -1, false, true, u"خط پركن"}}},
        {2,
         1,
         R::Confirmed,
         0,
         101,
         30,
         u"مواد شيميايي و قطعات خط بادي",
         nullptr,
         {{13, u"گليسيرين درجه يك", 800, -1, false, false, u"خط پركن"},
          {41, u"سنسور القايي دستگاه بادي", 3, -1, false, false, u"تعميرات"},
          {41, u"المنت حرارتي دستگاه بادي", 4, -1, false, false, u"تعميرات"}}},
        {2,
         2,
         R::Cancelled,
         R::Confirmed,
         101,
         25,
         u"قطعات دستگاه پركن",
         u"بودجه اين فصل تمام شده است",
         {{41, u"تسمه دستگاه پركن", 5, -1, false, false, u"تعميرات"},
          {13, u"سود پرك صنعتي", 1000, -1, false, false, u"خط پركن"}}},
        {1,
         2,
         R::Confirmed,
         0,
         101,
         20,
         u"ظروف سفارش مايع دستشويي",
         nullptr,
         {{22, u"درب پمپي 24 ميلي متر سفيد", 10000, -1, false, false, u"خط پركن"},
          {21, u"بطري پلي اتيلن 4 ليتري سفيد", 8000, -1, false, false, u"خط پركن"},
          {31, u"كارتن پنج لايه 50x60x40 ساده", 1000, -1, false, false, u"بسته بندي"}}},
        {1,
         1,
         R::Sent,
         0,
         55,
         15,
         u"گرانول و مستربچ خط بادي پت",
         nullptr,
         {{11, u"گرانول پت گريد بادي", 8000, -1, false, false, u"خط بادي"},
          {12, u"مستربچ سبز پايه پلي اتيلن", 200, -1, false, false, u"خط بادي"}}},
        {2,
         2,
         R::Sent,
         0,
         101,
         10,
         u"قطعات برقي دستگاه تزريق",
         nullptr,
         {{41, u"كنتاكتور دستگاه تزريق", 6, -1, false, false, u"تعميرات"},
          {41, u"رله حرارتي دستگاه تزريق", 6, -1, false, false, u"تعميرات"},
          {41, u"شير برقي دستگاه پركن", 2, -1, false, false, u"تعميرات"}}},
        {1,
         2,
         R::Sent,
         0,
         101,
         8,
         u"كارتن و بطري سفارش نمونه",
         nullptr,
         {{31, u"كارتن سه لايه 20x30x25 ساده", 2500, -1, false, false, u"بسته بندي"},
          {21, u"بطري پلي پروپيلن 250 سي سي شفاف", 12000, -1, false, false, u"خط پركن"}}},
        {1,
         1,
         R::Drafting,
         0,
         101,
         5,
         u"مواد اوليه خط فيلم",
         nullptr,
         {{11, u"گرانول پلي اتيلن سبك گريد فيلم", 3000, -1, false, false, u"خط فيلم"},
          {12, u"مستربچ مشكي پايه پلي اتيلن", 150, -1, false, false, u"خط فيلم"}}},
        {2,
         1,
         R::Drafting,
         0,
         101,
         3,
         u"مواد شيميايي فرمول جديد",
         nullptr,
         {{13, u"اسيد سولفونيك صنعتي", 1200, -1, false, false, u"آزمايشگاه"},
          {13, u"اسانس ليمو درجه يك", 50, -1, false, false, u"آزمايشگاه"},
          {41, u"جك پنوماتيك دستگاه پركن", 2, -1, false, false, u"تعميرات"},
          {13, u"گليسيرين درجه يك", 400, -1, false, false, u"آزمايشگاه"}}},
        {1,
         2,
         R::Drafting,
         0,
         101,
         1,
         u"ظروف سفارش آب معدني",
         nullptr,
         {{22, u"درب پيچي 38 ميلي متر قرمز", 20000, -1, false, false, u"خط پركن"},
          {21, u"بطري پت 1.5 ليتري شفاف", 20000, -1, false, false, u"خط پركن"}}},
    };
}

// Values of one aKala record, the keys kept as the database returned them so that they go into the
// request rows unchanged.
struct Goods {
    QVariant key, unit, group;
    QString name;
};

// The active goods of a group, and the one of that name among them (the
// group's first when that one is out of use).
class Catalogue {
public:
    // Holds a reference, so the database must outlive the catalogue.
    explicit Catalogue(db::Database &d) : m_db(d) {}
    // Reads a group on first use and answers from memory afterwards, so goods added to that group
    // later are not seen by the same catalogue.
    Goods find(int group, const QString &name)
    {
        if (!m_groups.contains(group)) {
            // The order by KalaCode makes the fallback below predictable: the active goods with
            // the lowest code.
            const db::RecordSet rs =
                m_db.query(QStringLiteral("SELECT KalaSN, Dsc, VahedeSanjeshID, GorooheKalaID FROM Anbar.aKala"
                                          " WHERE GorooheKalaID = ? AND IsActive = 1 ORDER BY KalaCode"),
                           {key(group, kUnit)});
            QList<Goods> list;
            for (int r = 0; r < rs.rowCount(); ++r)
                list.append({rs.value(r, u"KalaSN"), rs.value(r, u"VahedeSanjeshID"), rs.value(r, u"GorooheKalaID"),
                             rs.text(r, u"Dsc")});
            // An empty list would leave first() below with nothing to return, so the demo stops
            // here and names the group.
            if (list.isEmpty())
                qFatal("demo requests: goods group %d has no goods", group);
            m_groups.insert(group, list);
        }
        const QList<Goods> &list = m_groups[group];
        // The comparison is character by character. The names here use the Arabic forms of ye and
        // kaf; the same name typed with the Persian forms would not match and would silently
        // become the fallback.
        for (const Goods &g : list)
            if (g.name == name)
                return g;
        // The caller stores this goods' own name, key and unit, so the row stays consistent even
        // when the wanted name was not found.
        return list.first();
    }

private:
    db::Database &m_db;
    QHash<int, QList<Goods>> m_groups;
};

// Dates of the current year, never after today.
class Days {
public:
    // Keeps today and the first day of the year as plain day numbers, so dates are added and
    // clamped as integers. On the 20th day of the year, back(60) gives the 1st day and 30 days
    // after that gives the 20th. Early in the year dates therefore fall together, but a later
    // stage never comes before an earlier one.
    Days()
    {
        const jalali::JDate today = jalali::fromQDate(os::Clock::today());
        m_today = jalali::dayNumber(today);
        m_first = jalali::dayNumber(today.year, 1, 1);
    }
    // `daysAgo` days before today, but not before the year began.
    int back(int daysAgo) const { return std::max(m_first, m_today - daysAgo); }
    // `days` after `day`, but not after today.
    int after(int day, int days) const { return std::min(m_today, day + days); }
    static QString text(int day) { return jalali::compose8(jalali::fromDayNumber(day)); }
    int today() const { return m_today; }

private:
    int m_today = 0, m_first = 0;
};

// Groups 11, 12 and 13 reach the default; a new goods group would land among the raw materials too
// unless it gets a case.
Warehouse warehouseOf(int group)
{
    switch (group) {
    case 21:
    case 22: return BottlesAndCaps;
    case 31: return Packaging;
    case 41: return SpareParts;
    default: return RawMaterials;
    }
}

// Does not run parallel to warehouseOf: bottles and caps (21 and 22) have a warehouse of their own
// but count as the raw kind.
WarehouseKind warehouseKindOf(int group)
{
    switch (group) {
    case 41: return PartsKind;
    case 31: return SuppliesKind;
    default: return RawKind;
    }
}

// Inserts each header before its rows and each row before its deliveries, as every level carries
// the key of the one above. The departments and the goods of the groups used must already be in
// the database.
void fillRequests(db::Database &d)
{
    const Days days;
    // Agrees with the request dates, since Days::back never leaves the current year; the year
    // inside a number is thus the year of its request.
    const int year = jalali::fromDayNumber(days.today()).year;
    // Filled for departments 1 and 2, the ones requestList uses. A request of another department
    // would read a part of 0 here without any error, and so be numbered under the wrong base.
    QHash<int, int> part; // department serial -> number part
    for (int dep : {1, 2})
        part[dep] = requests::departmentPart(
            d.scalar(QStringLiteral("SELECT DepCode FROM tDeparteman WHERE DepID = ?"), {key(dep, kUnit)}).toString());

    // Shared by all the requests, so each goods group is queried once.
    Catalogue goods(d);
    // These count on across requests to keep the keys unique, unlike the row number, which
    // restarts in each request.
    int requestSerial = 0, rowSerial = 0, shipmentSerial = 0;
    const QStringList headerCols = {QStringLiteral("DarkhastSN"),
                                    QStringLiteral("DarkhastNO"),
                                    QStringLiteral("DarkhastType"),
                                    QStringLiteral("TKhadamatID"),
                                    QStringLiteral("DepID"),
                                    QStringLiteral("Date"),
                                    QStringLiteral("DarkhastKonandehID"),
                                    QStringLiteral("TaeedKonandehID"),
                                    QStringLiteral("TasvibKonandehID"),
                                    QStringLiteral("DarkhastKonandehDate"),
                                    QStringLiteral("TaeedKonandehDate"),
                                    QStringLiteral("TasvibKonandehDate"),
                                    QStringLiteral("Tozih"),
                                    QStringLiteral("DalilEbtal"),
                                    QStringLiteral("Vaziat"),
                                    QStringLiteral("IUserid"),
                                    QStringLiteral("IDate"),
                                    QStringLiteral("UUserid"),
                                    QStringLiteral("UDate")};
    const QStringList rowCols = {
        QStringLiteral("DarkhastHaSN"),      QStringLiteral("DarkhastID"), QStringLiteral("Radif"),
        QStringLiteral("GorooheKalaID"),     QStringLiteral("KalaID"),     QStringLiteral("KalaName"),
        QStringLiteral("VahedeSanjeshID"),   QStringLiteral("Tedad"),      QStringLiteral("TedadTasvib"),
        QStringLiteral("NiazDate"),          QStringLiteral("HamlDafaat"), QStringLiteral("AnbarID"),
        QStringLiteral("TavaghofeSefaresh"), QStringLiteral("res1f"),      QStringLiteral("res5f"),
        QStringLiteral("IUserid"),           QStringLiteral("IDate")};
    const QStringList shipmentCols = {QStringLiteral("DarkhastHaHamlSN"),
                                      QStringLiteral("DarkhastHaID"),
                                      QStringLiteral("HamlDate"),
                                      QStringLiteral("HamlTedad"),
                                      QStringLiteral("AnbarID"),
                                      QStringLiteral("IUserid"),
                                      QStringLiteral("IDate")};
    // Binds as NULL: for the signers of stages not reached, and for the reason and the updating
    // user of a request not cancelled.
    const QVariant none;

    for (const Request &r : requestList()) {
        // Requests of the same department share a base. The number is one past the highest already
        // stored, so this header has to be inserted before the loop asks for the next one.
        const qint64 base = requests::numberBase(jalali::twoDigitYear(year), requests::Purchase, part[r.department]);
        const qint64 number = requests::takeDemoNumber(d, base);
        const QVariant requestKey = key(++requestSerial, kUnit);

        // The stages the request went through, a day apart.
        const int drafted = days.back(r.daysAgo);
        // A cancelled request keeps the signatures it had collected. The one cancelled from
        // Confirmed has its sending and confirmation dates but no approval.
        const int reached = r.status == requests::Cancelled ? r.cancelledFrom : r.status;
        const bool sent = reached != requests::Drafting;
        // An approved request was confirmed first, so it counts for both.
        const bool confirmed = reached == requests::Confirmed || reached == requests::Approved;
        const bool approved = reached == requests::Approved;
        // Worked out for every request, but stored only where the matching flag is set.
        const int sentDay = days.after(drafted, 1), confirmedDay = days.after(drafted, 2);
        const int approvedDay = days.after(drafted, 3);
        const bool cancelled = r.status == requests::Cancelled;
        // Cancelling comes a day after the latest possible approval, so it is never dated before a
        // stage the request passed.
        const int lastDay = cancelled ? days.after(drafted, 4) : drafted;
        // The values follow headerCols by position. Date holds the drafting day, while
        // DarkhastKonandehDate holds the day of sending. Users 102 and 103 sign because roleRows
        // makes them the confirmer and the approver; 103 is also recorded as the one who
        // cancelled.
        insert(d, QStringLiteral("tDarkhast"), headerCols,
               {requestKey, number, int(requests::Purchase), key(r.kind, 111), key(r.department, kUnit),
                Days::text(drafted), r.drafter, confirmed ? QVariant(102) : none, approved ? QVariant(103) : none,
                sent ? Days::text(sentDay) : kEmpty, confirmed ? Days::text(confirmedDay) : kEmpty,
                approved ? Days::text(approvedDay) : kEmpty, QString::fromUtf16(r.tozih),
                cancelled ? QVariant(QString::fromUtf16(r.reason)) : none, r.status, r.drafter, Days::text(drafted),
                cancelled ? QVariant(103) : none, cancelled ? Days::text(lastDay) : kEmpty});

        int radif = 0;
        for (const Line &l : r.lines) {
            const Goods g = goods.find(l.group, QString::fromUtf16(l.goods));
            const QVariant rowKey = key(++rowSerial, kUnit);
            // The bearings, 6 asked and 4 approved, give 4; a row with -1 gives its requested
            // quantity. TedadTasvib is filled this way at every status, drafts included.
            const int approvedQuantity = l.approved >= 0 ? l.approved : l.quantity;
            const Warehouse to = warehouseOf(l.group);
            // The braces evaluate from left to right, so ++radif has run before the needed date
            // uses it: the first row is needed 25 days after drafting, the second 30, the third
            // 35. Capped at today, a request drafted 30 days ago gets 5 days ago, today and today.
            insert(d, QStringLiteral("tDarkhastHa"), rowCols,
                   {rowKey, requestKey, ++radif, g.group, g.key, g.name, g.unit, l.quantity, approvedQuantity,
                    Days::text(days.after(drafted, 20 + 5 * radif)), l.inShipments ? 1 : 0, key(to, kUnit),
                    l.closed ? 1 : 0, QString::fromUtf16(l.use), key(warehouseKindOf(l.group), kUnit), r.drafter,
                    Days::text(drafted)});
            if (!l.inShipments)
                continue;
            // Two shipments: most of it first, the rest two weeks later.
            const int first = approvedQuantity * 6 / 10;
            // The second quantity is the remainder, not a rounded 40 percent, so the two add up to
            // the approved quantity whatever the division drops: 10000 splits into 6000 and 4000,
            // and 7 would split into 4 and 3.
            const QList<QPair<int, int>> shipments = {{days.after(drafted, 15), first},
                                                      {days.after(drafted, 30), approvedQuantity - first}};
            // Both deliveries go to the row's own warehouse and are dated as entered on the
            // drafting day.
            for (const auto &[day, quantity] : shipments)
                insert(d, QStringLiteral("tDarkhastHaHaml"), shipmentCols,
                       {key(++shipmentSerial, kUnit), rowKey, Days::text(day), quantity, key(to, kUnit), r.drafter,
                        Days::text(drafted)});
        }
    }
}

// Called through the registration below, whose static initializer runs at program start.
void fill(db::Database &d)
{
    fillAccess(d);
    // Ninety days back puts the roles before the oldest request, which is 60 days old; early in
    // the year both fall on its first day.
    fillRoles(d, Days::text(Days().back(90)));
    fillRequests(d);
}

// After the departments and request kinds (220) and the warehouse kinds (131).
const bool registered = db::DemoData::add({230, QStringLiteral("tDarkhast"), fill});

} // namespace
