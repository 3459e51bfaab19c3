// Demo rows of the warehouse permits: the permit menus, tables and row
// closing as access items with the groups' rights, two permit kinds, who
// drafts, confirms and approves permits of each type, the trust warehouse
// 67.101 with the goods it holds, approved transfer requests to draft
// permits from, permits of both types in every status with their rows, and
// the warehouse's issue notes against rows of approved permits.
//
// Roles (company 23), for departments 1.101 and 2.101: 101 drafts, 102
// confirms, 103 approves, 55 holds all three; transfer permits (type 9)
// under kind 51.111, trust permits (type 8) under kind 52.111. 101 may use
// every goods group on trust permits of 1.101 (res2f = 1), none on those of
// 2.101; 55 every group.

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/Numbering.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "permits/PermitNumbers.h"
#include "permits/PermitRules.h"
#include "platform/os/Clock.h"
#include "requests/demo/DemoNumbers.h"
#include "requests/DepartmentPart.h"
#include "requests/RequestRules.h"

#include <algorithm>

namespace {

using demo::insert;
using demo::key;
using namespace permits;

// The second part of most keys here: key(1, kUnit) is 1.101. The kinds use 111 instead.
constexpr int kUnit = 101;
constexpr int kCompany = 23;
constexpr int kTransferKind = 51, kTrustKind = 52;   // .111
constexpr int kTrustWarehouse = 67;                  // .101, code 167
// Keys and numbers past those of the other demo fillers.
constexpr int kFirstItem = 501;
constexpr int kFirstRight = 5000;
// Like the three serials around it that are counted up before use, this is the last number taken,
// not the first one written: the first role is 501.101.
constexpr int kFirstRole = 500;
constexpr int kFirstRequest = 800;
constexpr int kFirstNote = 900;

using enum demo::RightBits;

// fillAccess gives group 1 all rights on each entry, so an item added here reaches the system
// managers without a line in kRights.
const demo::AccessItem kItems[] = {
    {"mnuMojavezHa", u"مجوز", "Mnu"},
    {"mnuMojavezEnteghal", u"مجوز انتقال از انبار به انبار", "Mnu"},
    {"mnuMojavezEnteghalTanzim", u"تنظيم مجوز انتقال", "Mnu"},
    {"mnuMojavezEnteghalTaeed", u"تاييد مجوز انتقال", "Mnu"},
    {"mnuMojavezEnteghalTasvib", u"تصويب مجوز انتقال", "Mnu"},
    {"mnuMojavezEnteghalEjra", u"مجوزهاي انتقال تصويب شده", "Mnu"},
    {"mnuMojavezTahvilAmani", u"مجوز تحويل اماني", "Mnu"},
    {"mnuMojavezTahvilAmaniTanzim", u"تنظيم مجوز تحويل اماني", "Mnu"},
    {"mnuMojavezTahvilAmaniTaeed", u"تاييد مجوز تحويل اماني", "Mnu"},
    {"mnuMojavezTahvilAmaniTasvib", u"تصويب مجوز تحويل اماني", "Mnu"},
    {"mnuMojavezTahvilAmaniEjra", u"مجوزهاي تحويل اماني تصويب شده", "Mnu"},
    {"tMojavez", u"مجوزها", "Tbl"},
    {"tMojavezHa", u"رديفهاي مجوز", "Tbl"},
    {"cmdCloseMojavezHa_8", u"بستن رديف مجوز تحويل اماني", "Spc"},
    {"cmdCloseMojavezHa_9", u"بستن رديف مجوز انتقال", "Spc"},
};

// Groups: 1 system managers, 2 drafters, 3 confirmers, 4 approvers, 5
// procurement experts, 6 storekeepers.
//
// Every group that works with permits opens the menu and both submenus
// (kMenus), every one but the drafters the approved lists; the rest by role.
const char *const kMenus[] = {"mnuMojavezHa", "mnuMojavezEnteghal", "mnuMojavezTahvilAmani"};
const char *const kApprovedLists[] = {"mnuMojavezEnteghalEjra", "mnuMojavezTahvilAmaniEjra"};

// These masks and the stage rules both apply, and the masks are wider in places: confirmers hold
// All on tMojavezHa, though the rules let them only correct existing rows.
const demo::GroupRight kRights[] = {
    {2, "mnuMojavezEnteghalTanzim", E}, {2, "mnuMojavezTahvilAmaniTanzim", E},
    {2, "tMojavez", All},               {2, "tMojavezHa", All},
    {3, "mnuMojavezEnteghalTaeed", E},  {3, "mnuMojavezTahvilAmaniTaeed", E},
    {3, "tMojavez", E | U},             {3, "tMojavezHa", All},
    {4, "mnuMojavezEnteghalTasvib", E}, {4, "mnuMojavezTahvilAmaniTasvib", E},
    {4, "tMojavez", E},                 {4, "tMojavezHa", E | U},
    {4, "cmdCloseMojavezHa_8", E},      {4, "cmdCloseMojavezHa_9", E},
    {5, "tMojavez", E},                 {5, "tMojavezHa", E},
    {6, "tMojavez", E},                 {6, "tMojavezHa", E},
};

void fillAccess(db::Database &d)
{
    // The system managers keep every item.
    std::vector<demo::GroupRight> rights = demo::rightsOnEach(int(std::size(kItems)), {{1, All}});
    // Five groups get the three menus and four of them the two lists as well, which adds 5 × 3 + 4
    // × 2 = 23 rights before the 18 of kRights.
    for (int group : {2, 3, 4, 5, 6}) {
        for (const char *menu : kMenus)
            rights.push_back({group, menu, E});
        if (group != 2)
            for (const char *list : kApprovedLists)
                rights.push_back({group, list, E});
    }
    rights.insert(rights.end(), std::begin(kRights), std::end(kRights));
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight, rights);
}

// The two keys written here are the ones fillRoles and fillPermits store as TKhadamatID, so all
// three must keep using the same constants.
void fillKinds(db::Database &d, const QString &date)
{
    const QStringList cols{QStringLiteral("TKhadamatSN"), QStringLiteral("Sharh"), QStringLiteral("Res2f"),
                           QStringLiteral("IUserid"), QStringLiteral("IDate")};
    insert(d, QStringLiteral("tTKhadamat"), cols,
           {key(kTransferKind, 111), QStringLiteral("مجوز انتقال بين انبارها"), 2, 55, date});
    insert(d, QStringLiteral("tTKhadamat"), cols,
           {key(kTrustKind, 111), QStringLiteral("مجوز تحويل اماني به پروژه ها"), 2, 55, date});
}

void fillRoles(db::Database &d, const QString &date)
{
    const QStringList cols = {QStringLiteral("DastresiDarkhastSN"), QStringLiteral("UserID"), QStringLiteral("TKhadamatID"),
                              QStringLiteral("DepID"), QStringLiteral("DarkhastKonandeh"), QStringLiteral("TaeedKonandeh"),
                              QStringLiteral("TasvibKonandeh"), QStringLiteral("res2f"), QStringLiteral("DarkhastType"),
                              QStringLiteral("Res4f"), QStringLiteral("IUserid"), QStringLiteral("IDate")};
    const struct {
        int user;
        bool draft, confirm, approve;
    } kHolders[] = {{101, true, false, false}, {102, false, true, false}, {103, false, false, true}, {55, true, true, true}};
    // Two types, two departments and four holders make 16 rows, 501.101 to 516.101. Three of them
    // carry res2f = 1: user 55 in both departments and user 101 in 1.101, all on trust permits.
    int serial = kFirstRole;
    for (int type : {int(Trust), int(Transfer)})
        for (int dep : {1, 2})
            for (const auto &h : kHolders) {
                // Every goods group on trust permits: 55 everywhere, 101 in 1.101.
                const bool allGroups = type == Trust && (h.user == 55 || (h.user == 101 && dep == 1));
                insert(d, QStringLiteral("tDastresiDarkhast"), cols,
                       {key(++serial, kUnit), h.user, key(type == Trust ? kTrustKind : kTransferKind, 111),
                        key(dep, kUnit), int(h.draft), int(h.confirm), int(h.approve), int(allGroups), type, kCompany,
                        55, date});
            }
}

// The trust warehouse and the goods it holds: spare parts, electrical
// goods, oils and tools.
void fillTrustWarehouse(db::Database &d)
{
    insert(d, QStringLiteral("Anbar.aAnbar"),
           {QStringLiteral("AnbarSN"), QStringLiteral("AnbarCode"), QStringLiteral("Dsc"), QStringLiteral("Address"),
            QStringLiteral("ISPeymankari")},
           {key(kTrustWarehouse, kUnit), 100 + kTrustWarehouse, QStringLiteral("انبار ابزار و تجهيزات اماني"),
            QStringLiteral("قزوين، شهرك صنعتي البرز، خيابان ابن سينا، پلاك 14"), 0});
    // The trust permits of permitList draw their lines from these four groups; a line from another
    // group would name goods that this warehouse does not hold. Inactive goods are left out, as
    // nthGoods leaves them out too.
    for (int group : {41, 42, 43, 51})
        d.exec(QStringLiteral("INSERT INTO Anbar.aKalaAnbar (KalaID, AnbarID)"
                              " SELECT KalaSN, ? FROM Anbar.aKala WHERE GorooheKalaID = ? AND IsActive = 1"),
               {key(kTrustWarehouse, kUnit), key(group, kUnit)});
}

// Turns "so many days ago" into date text. The clock is read once, in the constructor, so all
// dates taken from one object count from the same day even if the fill runs past midnight.
class Days {
public:
    Days() : m_today(jalali::dayNumber(jalali::fromQDate(os::Clock::today())))
    {
        // The first day of the current Jalali year is the lower bound for back(): on the 6th day
        // of the year, back(20) gives day 1 and not a date of last year. A negative count gives
        // today.
        m_first = jalali::dayNumber(jalali::fromDayNumber(m_today).year, 1, 1);
    }
    // A day `daysAgo` before today, within this year up to today.
    QString back(int daysAgo) const { return text(std::clamp(m_today - daysAgo, m_first, m_today)); }
    // Matches every date from back(), because those never leave the current year; a number built
    // on this year therefore agrees with the date stored beside it.
    int twoDigitYear() const { return jalali::twoDigitYear(jalali::fromDayNumber(m_today).year); }

private:
    static QString text(int day) { return jalali::compose8(jalali::fromDayNumber(day)); }
    int m_today = 0, m_first = 0;
};

// Both values stay variants because they are only passed on as query parameters.
struct Goods {
    QVariant key, group;
};

// Picks an active item of a group by its place in KalaCode order, counted from 1. A place past the
// end gives the last item: with three goods, nth 5 becomes min(5, 3) - 1 = row 2. So two lines of
// a small group may name the same goods. nth must be at least 1, since 0 would ask for row -1.
Goods nthGoods(db::Database &d, int group, int nth)
{
    const db::RecordSet rs = d.query(QStringLiteral("SELECT KalaSN, GorooheKalaID FROM Anbar.aKala"
                                                    " WHERE GorooheKalaID = ? AND IsActive = 1 ORDER BY KalaCode"),
                                     {key(group, kUnit)});
    // Stops the program, because a permit row without goods would leave the demo data useless and
    // the cause hard to find.
    if (rs.rowCount() == 0)
        qFatal("demo permits: goods group %d has no goods", group);
    const int r = std::min(nth, rs.rowCount()) - 1;
    return {rs.value(r, u"KalaSN"), rs.value(r, u"GorooheKalaID")};
}

struct Line {
    int group, nth;
    int quantity;
    // A negative mark is needed because 0 is itself a possible approved quantity.
    int approved = -1;   // -1: the quantity
    bool closed = false;
    int issued = 0;      // on a final issue note in force
    int pending = 0;     // on a temporary issue note
    int voided = 0;      // on a void row of a final note
};

// An approved transfer request of the demo; `closedLine` of its lines is
// closed (0: none).
struct TransferRequest {
    int department;
    int daysAgo;
    const char16_t *tozih;
    int fromWarehouse, toWarehouse;   // the requesting warehouse and the one asked
    QList<Line> lines;
    // Counted from 1 like Radif, which is why 0 can stand for none.
    int closedLine = 0;
};

// A permit: a transfer permit names a request of transferRequests() by its
// index and copies its open rows; a trust permit has its own lines.
struct Permit {
    int type;
    int department;
    int status;
    int daysAgo;
    const char16_t *tozih;
    // A position in transferRequests(), from 0. Trust permits keep -1, and fillPermits does not
    // use it for them.
    int request = -1;
    int party = 0;               // aTarafeSanad code
    QList<Line> lines{};         // trust permits; on transfer permits the approver's changes by line
};

// The order is part of the data: permitList names these entries by position, so inserting one in
// the middle would shift the permits onto other requests. Add new ones at the end.
QList<TransferRequest> transferRequests()
{
    return {
        {1, 32, u"قطعات يدكي براي تعميرات خط مواد اوليه", 1, 3, {{41, 1, 4}, {41, 2, 2}}},
        {2, 27, u"كارتن براي بسته بندي سفارش صادراتي", 2, 4, {{31, 1, 600}, {31, 4, 150}}},
        {1, 24, u"مواد شيميايي براي انبار ملزومات", 4, 1, {{13, 2, 30}, {13, 5, 12}, {11, 1, 500}}},
        {2, 21, u"بطري براي انبار قطعات", 3, 2, {{21, 2, 2000}}},
        // Drafted from by nobody yet: the approver registers its permit.
        {2, 11, u"درب و بطري براي خط پركن دوم", 1, 2, {{22, 2, 10000}, {21, 1, 3000}, {21, 3, 400}}, 3},
    };
}

// A permit's department is written out here and not taken from its request, so the two must be
// kept equal by hand. In a line the values follow the fields of Line: {51, 4, 10, 8, false, 0, 4,
// 2} is the fourth item of group 51, quantity 10, approved 8, open, nothing finally issued, 4 on a
// temporary note and 2 on a void row. The zeros that open a transfer permit's lines are
// placeholders, as group, item and quantity come from the request.
QList<Permit> permitList()
{
    return {
        {Transfer, 1, NotConfirmed, 20, u"انتقال قطعات يدكي به انبار مواد اوليه", 0},
        {Transfer, 2, Confirmed, 17, u"انتقال كارتن به انبار بطري و درب", 1},
        // The approver lowered the second line and closed the third.
        {Transfer, 1, Approved, 14, u"انتقال مواد شيميايي", 2, 0,
         {{0, 0, 0}, {0, 0, 0, 10, false, 6}, {0, 0, 0, -1, true}}},
        {Transfer, 2, Cancelled, 10, u"انتقال بطري", 3},
        {Trust, 1, NotConfirmed, 8, u"ابزار براي پروژه توسعه خط بادي", -1, 3001, {{51, 1, 2}, {41, 3, 1}}},
        {Trust, 1, Confirmed, 12, u"ابزار برقي پروژه ساختمان اداري", -1, 3002, {{51, 2, 5}}},
        {Trust, 2, Approved, 19, u"تجهيزات نصب خط بادي", -1, 3001,
         {{51, 3, 3, -1, false, 3}, {51, 4, 10, 8, false, 0, 4, 2}, {43, 1, 20, -1, true, 20}}},
        {Trust, 1, Approved, 6, u"لوازم برقي ساختمان اداري", -1, 3002, {{42, 1, 6}}},
        {Trust, 2, Cancelled, 4, u"ابزار پروژه متوقف شده", -1, 3001, {{51, 5, 1}}},
    };
}

// What a permit needs from its request once that is stored. `rows` and `lines` run in parallel:
// the key at index i belongs to the line at index i, so both must be appended together.
struct StoredRequest {
    QVariant key;
    QVariant fromWarehouse, toWarehouse, department;
    QList<QVariant> rows;   // DarkhastHaSN of the open rows, in line order
    QList<Line> lines;      // those rows' lines
};

QVariant warehouseKey(int serial)
{
    return key(serial, kUnit);
}

// Writes an approved request with its lines and returns the part that a transfer permit copies.
// All lines are written, but only the open ones are returned.
StoredRequest insertRequest(db::Database &d, const Days &days, int serial, const TransferRequest &r)
{
    const QVariant sn = key(serial, kUnit);
    const QVariant dep = key(r.department, kUnit);
    const qint64 base = requests::numberBase(days.twoDigitYear(), requests::Transfer,
                                             requests::partOfDepartment(d, dep));
    // The signatures follow on later days: a request drafted 32 days ago is confirmed 31 and
    // approved 30 days ago, unless the start of the year cuts the dates off.
    const QString date = days.back(r.daysAgo);
    insert(d, QStringLiteral("tDarkhast"),
           {QStringLiteral("DarkhastSN"), QStringLiteral("DarkhastNO"), QStringLiteral("DarkhastType"),
            QStringLiteral("TKhadamatID"), QStringLiteral("DepID"), QStringLiteral("Date"),
            QStringLiteral("DarkhastKonandehID"), QStringLiteral("TaeedKonandehID"), QStringLiteral("TasvibKonandehID"),
            QStringLiteral("DarkhastKonandehDate"), QStringLiteral("TaeedKonandehDate"),
            QStringLiteral("TasvibKonandehDate"), QStringLiteral("Tozih"), QStringLiteral("Vaziat"),
            QStringLiteral("FAnbarID"), QStringLiteral("TAnbarID"), QStringLiteral("IUserid"), QStringLiteral("IDate")},
           {sn, requests::takeDemoNumber(d, base), int(requests::Transfer), key(3, 111), dep, date, 101, 102, 103, date,
            days.back(r.daysAgo - 1), days.back(r.daysAgo - 2), QString::fromUtf16(r.tozih), int(requests::Approved),
            warehouseKey(r.fromWarehouse), warehouseKey(r.toWarehouse), 101, date});
    StoredRequest stored{sn, warehouseKey(r.fromWarehouse), warehouseKey(r.toWarehouse), dep, {}, {}};
    int radif = 0;
    for (const Line &l : r.lines) {
        const Goods g = nthGoods(d, l.group, l.nth);
        // Row keys are built from the request's serial: 801 gives 8011, 8012 and so on. An
        // eleventh line would be 8021, which is already the first row of request 802.
        const QVariant row = key(serial * 10 + ++radif, kUnit);
        const bool closed = radif == r.closedLine;
        // Group, unit and name are copied from the goods record, so the row agrees with it. The
        // quantity is bound twice, as asked for and as approved.
        d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID,"
                              " VahedeSanjeshID, KalaName, Tedad, TedadTasvib, NiazDate, AnbarID, TavaghofeSefaresh, IUserid, IDate)"
                              " SELECT ?, ?, ?, GorooheKalaID, KalaSN, VahedeSanjeshID, Dsc, ?, ?, ?, ?, ?, 101, ?"
                              " FROM Anbar.aKala WHERE KalaSN = ?"),
               {row, sn, radif, l.quantity, l.quantity, date, warehouseKey(r.fromWarehouse), int(closed), date, g.key});
        // A closed row is not offered to a permit. The copied line takes only group, item and
        // quantity, so its remaining fields fall back to their defaults and the approved quantity
        // equals the requested one.
        if (!closed) {
            stored.rows << row;
            stored.lines << Line{l.group, l.nth, l.quantity};
        }
    }
    return stored;
}

// Issue notes of the warehouse against permit rows: one document per note.
class Notes {
public:
    explicit Notes(db::Database &d) : m_db(d) {}
    // Writes one document with one row that points at the permit row through MojavezHaID. `final`
    // decides the document's status, 4 or 1, while `voided` marks the row alone, so a void row can
    // stand on a final note.
    void issue(int kind, const QVariant &warehouse, const QVariant &party, const QString &date, const Goods &g,
               const QVariant &permitRow, int quantity, bool final, bool voided)
    {
        // Document and row share this serial, which works only because each note has a single row.
        // The first note gets key 901.101 and number 9901.
        const QVariant doc = key(++m_serial, kUnit);
        insert(m_db, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                QStringLiteral("TarakoneshID"), QStringLiteral("NoeAnbarID"), QStringLiteral("AnbarID"),
                QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
               {doc, 9000 + m_serial, date, date, kind, key(1, kUnit), warehouse, party, final ? 4 : 1});
        insert(m_db, QStringLiteral("Anbar.aRadifeSanad"),
               {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                QStringLiteral("GoroohekalaID"), QStringLiteral("MeghdareSadereh"), QStringLiteral("ESVaziyat"),
                QStringLiteral("MojavezHaID")},
               {key(m_serial, kUnit), doc, g.key, g.group, quantity, voided ? QVariant(1) : QVariant(), permitRow});
    }

private:
    // Held by reference, so the database must outlive this object.
    db::Database &m_db;
    int m_serial = kFirstNote;
};

// Stores all requests first and then walks permitList, writing for each permit its header, its
// rows and the notes against those rows. The order matters: permits need the request's row keys,
// and notes need the permit's.
void fillPermits(db::Database &d)
{
    const Days days;
    QList<StoredRequest> stored;
    int requestSerial = kFirstRequest;
    for (const TransferRequest &r : transferRequests())
        stored << insertRequest(d, days, ++requestSerial, r);

    const QStringList headerCols = {
        QStringLiteral("MojavezSN"), QStringLiteral("MojavezNO"), QStringLiteral("TKhadamatID"), QStringLiteral("Date"),
        QStringLiteral("DarkhastID"), QStringLiteral("DepID"), QStringLiteral("TanzimKonandehID"),
        QStringLiteral("TaeedKonandehID"), QStringLiteral("TasvibKonandehID"), QStringLiteral("Tozih"),
        QStringLiteral("DalilEbtal"), QStringLiteral("Vaziat"), QStringLiteral("MojavezType"), QStringLiteral("FAnbarID"),
        QStringLiteral("TAnbarID"), QStringLiteral("TarafeSanadID"), QStringLiteral("IUserid"), QStringLiteral("IDate")};
    const QStringList rowCols = {QStringLiteral("MojavezHaSN"), QStringLiteral("MojavezID"), QStringLiteral("GorooheKalaID"),
                                 QStringLiteral("KalaID"), QStringLiteral("Tedad"), QStringLiteral("TedadTasvib"),
                                 QStringLiteral("DarkhastHaID"), QStringLiteral("Res1f"), QStringLiteral("IUserid"),
                                 QStringLiteral("IDate")};
    // A null variant, bound wherever a column is to stay NULL.
    const QVariant none;
    Notes notes(d);
    int permitSerial = 0, rowSerial = 0;
    for (const Permit &p : permitList()) {
        const bool transfer = p.type == Transfer;
        // Points into `stored`, which is complete by now; appending to it inside this loop could
        // leave the pointer dangling.
        const StoredRequest *request = transfer ? &stored.at(p.request) : nullptr;
        const QVariant dep = key(p.department, kUnit);
        // The series depends on year, type and department. The number is fetched before the insert
        // because the header stores it, and an approved transfer writes it to its request as well.
        const db::Numbering::Series series = permitSeries(permitBase(d, days.twoDigitYear(), p.type, dep));
        const qint64 number = db::Numbering::confirm(d, series, 0).value();
        const QVariant sn = key(++permitSerial, kUnit);
        const QString date = days.back(p.daysAgo);
        // Approval implies confirmation, so an approved permit carries both signatures. A
        // cancelled one carries neither here, only its reason.
        const bool confirmed = p.status == Confirmed || p.status == Approved;
        const QVariant party =
            transfer ? none
                     : d.scalar(QStringLiteral("SELECT TarafeSanadSN FROM Anbar.aTarafeSanad WHERE TarafeSanadCode = ?"),
                                {p.party});
        // Goes into FAnbarID: the asking warehouse on a transfer, the sending trust warehouse
        // otherwise.
        const QVariant from = transfer ? request->fromWarehouse : key(kTrustWarehouse, kUnit);
        insert(d, QStringLiteral("tMojavez"), headerCols,
               {sn, QString::number(number), key(transfer ? kTransferKind : kTrustKind, 111), date,
                transfer ? request->key : none, dep, 101, confirmed ? QVariant(102) : none,
                p.status == Approved ? QVariant(103) : none, QString::fromUtf16(p.tozih),
                p.status == Cancelled ? QVariant(QStringLiteral("پروژه يا انتقال متوقف شده است")) : none, p.status,
                int(p.type), from, transfer ? request->toWarehouse : none, party, 101, date});
        // A transfer permit approved from its request marks the request.
        if (transfer && p.status == Approved)
            d.exec(QStringLiteral("UPDATE tDarkhast SET Res3f = ? WHERE DarkhastSN = ?"),
                   {QString::number(number), request->key});

        // Transfer rows repeat the request's open lines, so the permit row and the request row at
        // the same index describe the same goods.
        const QList<Line> lines = transfer ? request->lines : p.lines;
        for (int i = 0; i < lines.size(); ++i) {
            const Line &l = lines.at(i);
            // On a transfer, p.lines holds only the approver's changes, matched by position; lines
            // beyond its end stay unchanged. Goods and quantity are still read from `l`, so the
            // zero item numbers in those changes never reach nthGoods.
            const Line change = transfer && i < p.lines.size() ? p.lines.at(i) : l;
            const Goods g = nthGoods(d, l.group, l.nth);
            // For the approved transfer the second line asks for 12 and gets 10, while the third
            // has -1 and keeps its 500.
            const int approved = change.approved >= 0 ? change.approved : l.quantity;
            const QVariant row = key(++rowSerial, kUnit);
            insert(d, QStringLiteral("tMojavezHa"), rowCols,
                   {row, sn, g.group, g.key, l.quantity, approved, transfer ? request->rows.at(i) : none,
                    change.closed ? QVariant(1) : none, 101, date});
            const int kind = transfer ? warehouse::TransferIssue : warehouse::ConsumptionIssue;
            // Goods of a transfer leave the warehouse that was asked, which the request holds as
            // toWarehouse, and not the one in FAnbarID. Using `from` for both types would issue
            // them from the receiving side.
            const QVariant sending = transfer ? request->toWarehouse : from;
            // Each kind of note gets its own day after the permit: for the one made 19 days ago
            // the final note is 16 days back, the temporary one 15 and the void one 14. A quantity
            // of 0 writes no note.
            if (change.issued)
                notes.issue(kind, sending, party, days.back(p.daysAgo - 3), g, row, change.issued, true, false);
            if (change.pending)
                notes.issue(kind, sending, party, days.back(p.daysAgo - 4), g, row, change.pending, false, false);
            if (change.voided)
                notes.issue(kind, sending, party, days.back(p.daysAgo - 5), g, row, change.voided, true, true);
        }
    }
}

void fill(db::Database &d)
{
    // One date for all kinds and roles, 90 days back or the first day of the year if that is
    // later.
    const QString date = Days().back(90);
    // Kinds precede the roles and permits that name them, and the trust warehouse precedes the
    // permits and notes that send from it, so a key is stored before another row refers to it.
    fillAccess(d);
    fillKinds(d, date);
    fillRoles(d, date);
    fillTrustWarehouse(d);
    fillPermits(d);
}

// After the warehouse requests (250), whose request numbers it continues.
const bool registered = db::DemoData::add({252, QStringLiteral("permits"), fill});

} // namespace
