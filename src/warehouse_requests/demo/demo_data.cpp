// Demo rows of the requests from the warehouse (type 2), transfer requests
// (3) and production requests (4): their menus and the allowed-goods table as
// access items with the groups' rights, who drafts, confirms and approves
// them, the goods allowed per kind, requests in every status, and the
// warehouse's receipts and issue notes against the approved type-2 rows.
//
// Roles (company 23): 101 drafts, 102 confirms, 103 approves, 55 holds all
// three, 105 (storekeeper) delivers requests from the warehouse (the super
// user does not: the flag decides), for departments 1.101 and 2.101: type 2 under kinds 1.111 and 2.111
// (2.111 allows no goods), type 3 under 3.111, type 4 under 4.111.

#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"
#include "requests/demo/DemoNumbers.h"
#include "requests/RequestRules.h"
#include "requests/TypeRules.h"

#include <QHash>
#include <algorithm>

namespace {

using demo::insert;
using demo::key;
using namespace requests;

// Second part of the keys made here, as in 1.101 for key(1, kUnit). Request kinds are the
// exception: their keys are built with 111.
constexpr int kUnit = 101;
constexpr int kCompany = 23;
// Keys and numbers of these rows start past those of the purchase requests
// and of the other demo fillers.
constexpr int kFirstItem = 401;
constexpr int kFirstRight = 4000;
// The serials below are raised before use, so the first role row is 401.101 and the first request
// 401.101 too, in different tables. Request rows start from ten times kFirstRequest, which makes
// the first one 4001.101.
constexpr int kFirstRole = 400;
constexpr int kFirstRequest = 400;

using enum demo::RightBits;

// Each entry holds a name, a caption and a class. The rights in kRights refer to items by these
// same names, so a name changed here has to be changed there as well.
const demo::AccessItem kItems[] = {
    {"mnuDarkhastKalaAzAnbar", u"درخواست از انبار", "Mnu"},
    {"mnuTanzimDarkhastKala", u"تنظيم درخواست كالا از انبار", "Mnu"},
    {"mnuDarkhastEnteghal", u"درخواست انتقال كالا", "Mnu"},
    {"mnuDarkhastEnteghalMake", u"تنظيم درخواست انتقال", "Mnu"},
    {"mnuDarkhastTFA", u"درخواست توليد از انبار", "Mnu"},
    {"mnuDarkhastTFATanzim", u"تنظيم درخواست توليد از انبار", "Mnu"},
    {"mnuDarkhastKala", u"درخواست/كالا", "Mnu"},
    {"tDarkhastXKala_", u"كالاهاي مجاز انواع درخواست", "Tbl"},
    {"mnuTaeedDarkhastKala", u"تاييد درخواست كالا از انبار", "Mnu"},
    {"mnuDarkhastEnteghalTaeed", u"تاييد درخواست انتقال", "Mnu"},
    {"mnuDarkhastTFATaeed", u"تاييد درخواست توليد از انبار", "Mnu"},
    {"mnuTasvibDarkhastKala", u"تصويب درخواست كالا از انبار", "Mnu"},
    {"mnuDarkhastEnteghalTasvib", u"تصويب درخواست انتقال", "Mnu"},
    {"mnuDarkhastTFATasvib", u"تصويب درخواست توليد از انبار", "Mnu"},
    {"cmdCloseDarkhastHa_2", u"بستن رديف درخواست كالا از انبار", "Spc"},
    {"cmdCloseDarkhastHa_3", u"بستن رديف درخواست انتقال", "Spc"},
    {"cmdCloseDarkhastHa_4", u"بستن رديف درخواست توليد از انبار", "Spc"},
    {"mnuDarkhastKalaEjra", u"درخواستهاي تصويب شده از انبار", "Mnu"},
    {"mnuDarkhastEnteghalEjra", u"درخواستهاي انتقال تصويب شده", "Mnu"},
    {"mnuDarkhastTFAEjra", u"درخواستهاي تصويب شده توليد", "Mnu"},
    {"mnuDarkhastTahvil", u"تحويل از انبار", "Mnu"},
    {"mnuAlertTree", u"كارهاي ارجاعي", "Mnu"},
};

// Groups: 1 system managers, 2 drafters, 3 confirmers, 4 approvers, 5
// procurement experts, 6 storekeepers.
const demo::GroupRight kRights[] = {
    {1, "mnuDarkhastKalaAzAnbar", All},
    {1, "mnuTanzimDarkhastKala", All},
    {1, "mnuDarkhastEnteghal", All},
    {1, "mnuDarkhastEnteghalMake", All},
    {1, "mnuDarkhastTFA", All},
    {1, "mnuDarkhastTFATanzim", All},
    {1, "mnuDarkhastKala", All},
    {1, "tDarkhastXKala_", All},
    {1, "mnuTaeedDarkhastKala", All},
    {1, "mnuDarkhastEnteghalTaeed", All},
    {1, "mnuDarkhastTFATaeed", All},
    // 3 confirmers
    {3, "mnuDarkhastKalaAzAnbar", E},
    {3, "mnuDarkhastEnteghal", E},
    {3, "mnuDarkhastTFA", E},
    {3, "mnuTaeedDarkhastKala", E},
    {3, "mnuDarkhastEnteghalTaeed", E},
    {3, "mnuDarkhastTFATaeed", E},
    {1, "mnuTasvibDarkhastKala", All},
    {1, "mnuDarkhastEnteghalTasvib", All},
    {1, "mnuDarkhastTFATasvib", All},
    {1, "cmdCloseDarkhastHa_2", All},
    {1, "cmdCloseDarkhastHa_3", All},
    {1, "cmdCloseDarkhastHa_4", All},
    // 4 approvers
    {4, "mnuDarkhastKalaAzAnbar", E},
    {4, "mnuDarkhastEnteghal", E},
    {4, "mnuDarkhastTFA", E},
    {4, "mnuTasvibDarkhastKala", E},
    {4, "mnuDarkhastEnteghalTasvib", E},
    {4, "mnuDarkhastTFATasvib", E},
    {4, "cmdCloseDarkhastHa_2", E},
    {4, "cmdCloseDarkhastHa_3", E},
    {4, "cmdCloseDarkhastHa_4", E},
    // The approved lists: every role, and the procurement experts.
    {1, "mnuDarkhastKalaEjra", All},
    {1, "mnuDarkhastEnteghalEjra", All},
    {1, "mnuDarkhastTFAEjra", All},
    {3, "mnuDarkhastKalaEjra", E},
    {3, "mnuDarkhastEnteghalEjra", E},
    {3, "mnuDarkhastTFAEjra", E},
    {4, "mnuDarkhastKalaEjra", E},
    {4, "mnuDarkhastEnteghalEjra", E},
    {4, "mnuDarkhastTFAEjra", E},
    {5, "mnuDarkhastKalaAzAnbar", E},
    {5, "mnuDarkhastEnteghal", E},
    {5, "mnuDarkhastTFA", E},
    {5, "mnuDarkhastKalaEjra", E},
    {5, "mnuDarkhastEnteghalEjra", E},
    {5, "mnuDarkhastTFAEjra", E},
    {2, "mnuDarkhastKalaAzAnbar", E},
    {2, "mnuTanzimDarkhastKala", E},
    {2, "mnuDarkhastEnteghal", E},
    {2, "mnuDarkhastEnteghalMake", E},
    {2, "mnuDarkhastTFA", E},
    {2, "mnuDarkhastTFATanzim", E},
    {2, "tDarkhastXKala_", E},
    {5, "mnuDarkhastKala", E},
    {5, "tDarkhastXKala_", All},
    // Delivery from the warehouse: the storekeepers.
    {1, "mnuDarkhastTahvil", All},
    {6, "mnuDarkhastKalaAzAnbar", E},
    {6, "mnuDarkhastTahvil", E},
    // The menus above the storekeepers' items.
    {6, "mnuDarkhastKol", E},
    {6, "mnuDarkhastEnteghal", E},
    {6, "mnuDarkhastTFA", E},
    // The work referred to those who confirm, approve or deliver.
    {1, "mnuAlertTree", All},
    {3, "mnuAlertTree", E},
    {4, "mnuAlertTree", E},
    {6, "mnuAlertTree", E},
};

void fillAccess(db::Database &d)
{
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight, kRights);
}

// The kinds of each type.
QList<int> kindsOf(int type)
{
    // Kind 2 gets role holders but no request and no allowed goods in this filler, so it shows a
    // kind that may be used yet offers nothing. Any type other than the first two is treated as
    // production.
    switch (type) {
    case FromWarehouse: return {1, 2, 31};
    case Transfer: return {3};
    default: return {4};
    }
}

// Writes one role row for each combination of type, kind, department and holder that carries at
// least one right. Requests from the warehouse give 3 kinds x 2 departments x 5 holders = 30 rows;
// transfer and production give 1 x 2 x 4 = 8 each, as the storekeeper drops out. That makes 46
// rows, with keys 401.101 to 446.101.
void fillRoles(db::Database &d, const QString &date)
{
    // The values in the insert below are matched to these names by position. The delivery right
    // goes into res1f and the company into Res4f, so neither can be found by a telling column
    // name.
    const QStringList cols = {QStringLiteral("DastresiDarkhastSN"),
                              QStringLiteral("UserID"),
                              QStringLiteral("TKhadamatID"),
                              QStringLiteral("DepID"),
                              QStringLiteral("DarkhastKonandeh"),
                              QStringLiteral("TaeedKonandeh"),
                              QStringLiteral("TasvibKonandeh"),
                              QStringLiteral("res1f"),
                              QStringLiteral("DarkhastType"),
                              QStringLiteral("Res4f"),
                              QStringLiteral("IUserid"),
                              QStringLiteral("IDate")};
    const struct {
        int user;
        bool draft, confirm, approve, deliver;
    } kHolders[] = {{101, true, false, false, false},
                    {102, false, true, false, false},
                    {103, false, false, true, false},
                    {55, true, true, true, false},
                    {105, false, false, false, true}};
    int serial = kFirstRole;
    for (int type : {int(FromWarehouse), int(Transfer), int(Production)})
        for (int kind : kindsOf(type))
            for (int dep : {1, 2})
                for (const auto &h : kHolders) {
                    // Only requests from the warehouse are delivered.
                    const bool deliver = h.deliver && type == FromWarehouse;
                    // Outside type 2 the storekeeper's row would hold four zeros. It is skipped
                    // before the serial is raised, so the keys run on without gaps.
                    if (!(h.draft || h.confirm || h.approve || deliver))
                        continue;
                    insert(d, QStringLiteral("tDastresiDarkhast"), cols,
                           {key(++serial, kUnit), h.user, key(kind, 111), key(dep, kUnit), int(h.draft), int(h.confirm),
                            int(h.approve), int(deliver), type, kCompany, 55, date});
                }
}

// Every active and inactive goods of the chemicals (13), packaging (31) and
// spare parts (41) is allowed for kind 1.111; kind 2.111 allows none.
// Kind 31.111 asks for the durable goods (St1), which the property office
// keeps; its requests from the warehouse are listed by that mark.
void fillDurableKind(db::Database &d, const QString &date)
{
    // This is the one request kind that the filler creates itself. It has to exist before the
    // roles, allowed goods and requests that name 31.111, which is why fill calls this function
    // ahead of fillRoles and fillRequests.
    insert(d, QStringLiteral("tTKhadamat"),
           {QStringLiteral("TKhadamatSN"), QStringLiteral("Sharh"), QStringLiteral("Res2f"), QStringLiteral("IUserid"),
            QStringLiteral("IDate")},
           {key(31, 111), QStringLiteral("درخواست اموال از انبار"), 1, 55, date});
    const db::RecordSet goods =
        d.query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE St1 = 1 ORDER BY KalaCode"));
    // These keys start at 901.101, while fillAllowedGoods numbers the same table from 1.101. The
    // two ranges stay apart as long as the three groups there hold no more than 900 goods
    // together.
    for (int r = 0; r < goods.rowCount(); ++r)
        insert(d, QStringLiteral("tDarkhastXKala_"),
               {QStringLiteral("DarkhastKalaSN"), QStringLiteral("TKhadamatID"), QStringLiteral("KalaID"),
                QStringLiteral("IUserID"), QStringLiteral("IDate"), QStringLiteral("IHost")},
               {key(900 + r + 1, kUnit), key(31, 111), goods.value(r, u"KalaSN"), 55, date,
                QStringLiteral("procurement-01")});
}

void fillAllowedGoods(db::Database &d, const QString &date)
{
    // The three groups are the ones that the requests of kind 1 below draw their goods from. A
    // line added there from another group would ask for goods its kind does not allow, unless the
    // group is added here too. Sorting by code gives the same goods the same key on each fill of
    // the same data.
    const db::RecordSet goods = d.query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE GorooheKalaID IN (?, ?, ?)"
                                                       " ORDER BY KalaCode"),
                                        {key(13, kUnit), key(31, kUnit), key(41, kUnit)});
    for (int r = 0; r < goods.rowCount(); ++r)
        insert(d, QStringLiteral("tDarkhastXKala_"),
               {QStringLiteral("DarkhastKalaSN"), QStringLiteral("TKhadamatID"), QStringLiteral("KalaID"),
                QStringLiteral("IUserID"), QStringLiteral("IDate"), QStringLiteral("IHost")},
               {key(r + 1, kUnit), key(1, 111), goods.value(r, u"KalaSN"), 55, date, QStringLiteral("procurement-01")});
}

// The goods each warehouse holds: its groups' goods.
void fillWarehouseGoods(db::Database &d)
{
    // Each group belongs to a single warehouse in this table, so no goods is entered twice. A
    // group listed under two warehouses would put its goods in both.
    const struct {
        int warehouse;
        QList<int> groups;
    } kHeld[] = {{1, {11, 12, 13}}, {2, {21, 22, 23}}, {3, {41}}, {4, {31}}};
    // One INSERT ... SELECT per group copies all its goods, active or not. A group without goods
    // adds nothing and raises no error here, unlike nthGoods, which stops the program.
    for (const auto &h : kHeld)
        for (int group : h.groups)
            d.exec(QStringLiteral("INSERT INTO Anbar.aKalaAnbar (KalaID, AnbarID)"
                                  " SELECT KalaSN, ? FROM Anbar.aKala WHERE GorooheKalaID = ?"),
                   {key(h.warehouse, kUnit), key(group, kUnit)});
}

// One row of a demo request. The initialisers in requestList are positional, so a new field
// belongs at the end with a default; put in between, it would shift the numbers of the existing
// rows.
struct Line {
    int group; // 0: the goods named below
    // Counted from 1, in order of the goods code. A number past the end of the group takes its
    // last active goods.
    int nth;   // the group's nth active goods
    // Stored as both the requested and the approved quantity, whatever the status of the request.
    // The amounts issued may exceed it, as in the row with 10 asked and 12 issued.
    int quantity;
    int issued = 0;  // issued in force on a final note
    int pending = 0; // issued on a temporary note
    int voided = 0;  // on a void note row
    // When set, it decides the goods and both group and nth are ignored.
    const char16_t *named = nullptr;
    bool closed = false; // closed by the approver
};

// One demo request with its header values and rows. fillRequests derives the signers, their dates
// and the cancellation reason from the status, so they are not repeated here and cannot contradict
// it.
struct Request {
    int type;
    int kind;
    int department;
    int status;
    int daysAgo;
    const char16_t *tozih;
    QList<Line> lines;
    // A 0 means none and is stored as a null key. The first value goes to FAnbarID, the second to
    // TAnbarID and the third to FactoryID.
    int fromWarehouse = 0, toWarehouse = 0, factory = 0; // aAnbar / pFactory serials
    // Writes the delivered mark into Res4f of the request header. It is independent of the issued
    // quantities: a request may be fully issued and still lack the mark.
    bool delivered = false;
};

// The order counts, because request keys, row keys and request numbers are handed out while
// walking this list. A request put in the middle moves the keys of all that follow; one added at
// the end leaves them as they are.
QList<Request> requestList()
{
    return {
        {FromWarehouse,
         1,
         1,
         Approved,
         40,
         u"ملزومات آزمايشگاه كنترل كيفيت",
         {{13, 1, 200, 120, 30, 50}, {13, 2, 80, 80}, {31, 1, 500}}},
        {FromWarehouse, 1, 2, Approved, 30, u"قطعات يدكي خط پركن", {{41, 1, 6, 2, 0, 4}, {41, 2, 4, 4}}},
        {FromWarehouse, 1, 1, Confirmed, 20, u"كارتن بسته بندي سفارش صادراتي", {{31, 2, 1200}}},
        {FromWarehouse, 1, 2, Sent, 12, u"مواد شوينده تعميرات", {{13, 3, 60}, {41, 3, 2}}},
        {FromWarehouse, 1, 1, Cancelled, 9, u"درخواست تكراري كارتن", {{31, 1, 300}}},
        {FromWarehouse, 1, 1, Drafting, 2, u"مواد اوليه آزمايش فرمول جديد", {{13, 4, 25}}},
        {Transfer, 3, 1, Sent, 15, u"انتقال قطعات به انبار قطعات يدكي", {{41, 1, 3}, {41, 4, 2}}, 3, 1},
        {Transfer, 3, 2, Confirmed, 18, u"انتقال بطري به انبار ملزومات", {{21, 1, 5000}}, 4, 2},
        {Transfer, 3, 1, Approved, 25, u"انتقال كارتن به انبار بطري و درب", {{31, 3, 800}}, 2, 4},
        {Transfer, 3, 2, Cancelled, 28, u"انتقال اشتباه ثبت شده", {{13, 1, 40}}, 1, 3},
        {Production, 4, 2, Sent, 6, u"توليد درب براي خط پركن", {{22, 1, 20000}}, 2, 0, 1},
        {Production, 4, 1, Confirmed, 14, u"توليد بطري سفارش شامپو", {{21, 2, 15000}}, 2, 0, 1},
        {Production, 4, 2, Approved, 33, u"توليد ظروف آزمايشي", {{21, 3, 500}}, 1, 0, 2},
        {Production, 4, 1, Cancelled, 36, u"توليد لغو شده", {{23, 1, 100}}, 1, 0, 2},
        // Durable goods (marked St1) under their own kind; a delivered request.
        {FromWarehouse,
         31,
         1,
         Approved,
         16,
         u"ابزار تعميرات خط تزريق",
         {{0, 0, 1, 0, 0, 0, u"دريل شارژي"}, {0, 0, 2, 0, 0, 0, u"كوليس ديجيتال 15 سانتي"}}},
        {FromWarehouse, 31, 2, Confirmed, 5, u"جك يدكي دستگاه بادي", {{0, 0, 1, 0, 0, 0, u"جك پنوماتيك دستگاه بادي"}}},
        {FromWarehouse, 1, 1, Approved, 22, u"مواد شوينده خط پركن", {{13, 3, 40, 40}}, 0, 0, 0, true},
        // Issued above the approved quantity, issued only on a void row, and
        // closed before it was fully issued.
        {FromWarehouse,
         1,
         2,
         Approved,
         26,
         u"ملزومات ايمني كارگاه",
         {{13, 2, 10, 12}, {13, 4, 8, 0, 0, 8}, {41, 2, 5, 1, 0, 0, nullptr, true}}},
        {Production,
         4,
         1,
         Approved,
         19,
         u"توليد درب سفارش صادراتي",
         {{22, 2, 3000, 1000, 500}, {22, 3, 2000, 2000}},
         2,
         0,
         1},
    };
}

// Turns "so many days ago" into Jalali dates that stay between the first day of the current Jalali
// year and today. It works on running day numbers, so adding and subtracting needs no care for
// month lengths; text makes the eight-digit form that is stored.
class Days {
public:
    Days() : m_today(jalali::dayNumber(jalali::fromQDate(os::Clock::today())))
    {
        // Start of the current year, the lower bound in back. The request numbers are built from
        // today's year, and this bound keeps the drafting dates in that same year.
        m_first = jalali::dayNumber(jalali::fromDayNumber(m_today).year, 1, 1);
    }
    // On the tenth day of the year, back(40) would fall into the year before, so it returns the
    // first day instead. Early in the year many demo requests therefore share one date.
    int back(int daysAgo) const { return std::max(m_first, m_today - daysAgo); }
    // Keeps later steps out of the future: for a request drafted today, the confirmation a day
    // later is also dated today.
    int after(int day, int days) const { return std::min(m_today, day + days); }
    static QString text(int day) { return jalali::compose8(jalali::fromDayNumber(day)); }
    int today() const { return m_today; }

private:
    int m_today = 0, m_first = 0;
};

// What a request row and a warehouse document row need to know of a goods. Both lookups below fill
// it by position in the order key, unit, group, name, so their return lists depend on the order of
// these fields.
struct Goods {
    QVariant key, unit, group;
    QString name;
};

// Finds a goods by its exact description. No match ends the program, so a demo goods renamed
// elsewhere shows up at once and does not leave a request row without goods.
Goods namedGoods(db::Database &d, const char16_t *name)
{
    const db::RecordSet rs =
        d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID, GorooheKalaID, Dsc FROM Anbar.aKala"
                               " WHERE Dsc = ?"),
                {QString::fromUtf16(name)});
    if (rs.rowCount() == 0)
        qFatal("demo warehouse requests: no goods %s", qPrintable(QString::fromUtf16(name)));
    return {rs.value(0, u"KalaSN"), rs.value(0, u"VahedeSanjeshID"), rs.value(0, u"GorooheKalaID"), rs.text(0, u"Dsc")};
}

Goods nthGoods(db::Database &d, int group, int nth)
{
    const db::RecordSet rs =
        d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID, GorooheKalaID, Dsc FROM Anbar.aKala"
                               " WHERE GorooheKalaID = ? AND IsActive = 1 ORDER BY KalaCode"),
                {key(group, kUnit)});
    // This test must stand before the index below: with no rows, min(nth, 0) - 1 would give -1.
    if (rs.rowCount() == 0)
        qFatal("demo warehouse requests: goods group %d has no goods", group);
    // Turns the count from 1 into a row index and holds it inside the result. With two active
    // goods, nth 4 gives min(4, 2) - 1 = 1, the second one. Two rows of a request that both ask
    // past the end would get the same goods.
    const int r = std::min(nth, rs.rowCount()) - 1;
    return {rs.value(r, u"KalaSN"), rs.value(r, u"VahedeSanjeshID"), rs.value(r, u"GorooheKalaID"), rs.text(r, u"Dsc")};
}

// The warehouse documents: one receipt per goods issued (so that stock is
// there to issue), a final and a temporary issue note per approved request,
// and a final note whose row was voided.
class Documents {
public:
    // One object has to serve the whole fill: the document and row serials live in it and start at
    // 0, so a second object would hand out the same keys again.
    Documents(db::Database &d, int day) : m_db(d), m_day(day) {}
    void receipt(const Goods &g, int quantity)
    {
        // A receipt belongs to no request, so both its request key and its request row key stay
        // null. It is stored with status 4, the same as a final issue note.
        row(document(warehouse::PurchaseReceipt, 4, 1, 1), g, quantity, 0, {});
    }
    void issue(const QVariant &requestRow, const Goods &g, int quantity, bool final, bool voided,
               const QVariant &request)
    {
        // The document is stored first because its row carries the document's key. Status 4 makes
        // the note final and 1 temporary. Voiding touches only the row, so a voided issue still
        // sits on a final document, and a sum that looks at the document status alone would count
        // it.
        const QVariant doc = document(warehouse::ConsumptionIssue, final ? 4 : 1, 1, 12, request);
        row(doc, g, 0, quantity, requestRow, voided);
    }

private:
    QVariant document(int kind, int status, int warehouse, int party, const QVariant &request = {})
    {
        const QVariant sn = key(++m_sanad, kUnit);
        // Spreads the documents over five days in turn: the first is dated one day after m_day,
        // the fourth four days after, and the fifth falls on m_day itself.
        const QString date = Days::text(m_day + m_sanad % 5);
        insert(m_db, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"),
                QStringLiteral("MoaserDate"), QStringLiteral("TarakoneshID"), QStringLiteral("NoeAnbarID"),
                QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat"),
                QStringLiteral("DarkhastID")},
               {sn, 7000 + m_sanad, date, date, kind, key(1, kUnit), key(warehouse, kUnit), key(party, kUnit), status,
                request});
        return sn;
    }
    void row(const QVariant &doc, const Goods &g, int in, int out, const QVariant &requestRow, bool voided = false)
    {
        // One of the two quantities is 0, depending on the direction: receipts fill
        // MeghdareVaredeh, issues MeghdareSadereh. A row in force has a null ESVaziyat and a
        // voided one has 1.
        insert(m_db, QStringLiteral("Anbar.aRadifeSanad"),
               {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                QStringLiteral("GoroohekalaID"), QStringLiteral("MeghdareVaredeh"), QStringLiteral("MeghdareSadereh"),
                QStringLiteral("ESVaziyat"), QStringLiteral("DarkhastHaID")},
               {key(++m_radif, kUnit), doc, g.key, g.group, in, out, voided ? QVariant(1) : QVariant(), requestRow});
    }

    db::Database &m_db;
    int m_day;
    int m_sanad = 0, m_radif = 0;
};

// Writes each request with its rows and, for rows with issued amounts, the warehouse documents
// behind them. The header comes first, since the rows carry its key, and a row comes before its
// documents, since the issue notes carry the keys of both.
void fillRequests(db::Database &d)
{
    const Days days;
    const int yy = jalali::twoDigitYear(jalali::fromDayNumber(days.today()).year);
    QHash<int, int> part;
    // The department's part of the request number comes from its code in the database, not from
    // its serial. It is read once per department here and looked up for each request; only
    // departments 1 and 2 are covered, so a request for another would get a part of 0.
    for (int dep : {1, 2})
        part[dep] = departmentPart(
            d.scalar(QStringLiteral("SELECT DepCode FROM tDeparteman WHERE DepID = ?"), {key(dep, kUnit)}).toString());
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
                                    QStringLiteral("FAnbarID"),
                                    QStringLiteral("TAnbarID"),
                                    QStringLiteral("FactoryID"),
                                    QStringLiteral("Res4f"),
                                    QStringLiteral("IUserid"),
                                    QStringLiteral("IDate")};
    // Names are matched to the values by position. TavaghofeSefaresh takes the closed flag of the
    // line, the mark by which the printed request leaves a row out.
    const QStringList rowCols = {
        QStringLiteral("DarkhastHaSN"),  QStringLiteral("DarkhastID"), QStringLiteral("Radif"),
        QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"),     QStringLiteral("VahedeSanjeshID"),
        QStringLiteral("KalaName"),      QStringLiteral("Tedad"),      QStringLiteral("TedadTasvib"),
        QStringLiteral("NiazDate"),      QStringLiteral("AnbarID"),    QStringLiteral("TavaghofeSefaresh"),
        QStringLiteral("IUserid"),       QStringLiteral("IDate")};
    const QVariant none;
    const QString empty = QStringLiteral("");
    int requestSerial = kFirstRequest, rowSerial = kFirstRequest * 10;
    Documents docs(d, days.back(45));
    for (const Request &r : requestList()) {
        // The base is made of year, type and department part, and takeDemoNumber then gives the
        // number for that base. The call belongs inside the loop, once per request.
        const qint64 base = numberBase(yy, r.type, part[r.department]);
        const qint64 number = requests::takeDemoNumber(d, base);
        const QVariant sn = key(++requestSerial, kUnit);
        const int drafted = days.back(r.daysAgo);
        // The status decides which steps have been signed. A cancelled request counts as sent but
        // neither confirmed nor approved, so it has the drafter's date, no later signers, and a
        // reason. An approved one counts as confirmed too and gets all three, dated on the
        // drafting day and one and two days later.
        const bool sent = r.status != Drafting;
        const bool confirmed = r.status == Confirmed || r.status == Approved;
        const bool approved = r.status == Approved;
        const bool cancelled = r.status == Cancelled;
        const auto warehouse = [](int serial) { return serial ? key(serial, kUnit) : QVariant(); };
        insert(d, QStringLiteral("tDarkhast"), headerCols,
               {sn,
                number,
                r.type,
                key(r.kind, 111),
                key(r.department, kUnit),
                Days::text(drafted),
                101,
                confirmed ? QVariant(102) : none,
                approved ? QVariant(103) : none,
                sent ? Days::text(drafted) : empty,
                confirmed ? Days::text(days.after(drafted, 1)) : empty,
                approved ? Days::text(days.after(drafted, 2)) : empty,
                QString::fromUtf16(r.tozih),
                cancelled ? QVariant(QStringLiteral("درخواست تكراري يا اشتباه است")) : none,
                r.status,
                warehouse(r.fromWarehouse),
                warehouse(r.toWarehouse),
                warehouse(r.factory),
                r.delivered ? QVariant(QString::fromUtf16(kDeliveredMark)) : none,
                101,
                Days::text(drafted)});
        int radif = 0;
        for (const Line &l : r.lines) {
            // A named goods wins over the group and number. Either lookup ends the program if it
            // finds nothing, so g is filled from here on.
            const Goods g = l.named ? namedGoods(d, l.named) : nthGoods(d, l.group, l.nth);
            const QVariant rowKey = key(++rowSerial, kUnit);
            // The values in braces are evaluated from left to right, so radif is already raised
            // when 7 * radif is worked out: row 1 is needed 7 days after drafting and row 2 after
            // 14, but no later than today. Moving the date ahead of the row number would shift
            // every date by a week.
            insert(d, QStringLiteral("tDarkhastHa"), rowCols,
                   {rowKey, sn, ++radif, g.group, g.key, g.unit, g.name, l.quantity, l.quantity,
                    Days::text(days.after(drafted, 7 * radif)), key(1, kUnit), l.closed ? 1 : 0, 101,
                    Days::text(drafted)});
            // Rows with nothing issued get no documents at all, not even a receipt.
            if (l.issued + l.pending + l.voided == 0)
                continue;
            // The receipt covers every amount to be issued, the temporary and voided ones
            // included, and 100 more. For the row with 120 issued, 30 pending and 50 voided it
            // brings in 300. Each amount above 0 then gets an issue note of its own, so this row
            // ends up with one receipt and three notes.
            docs.receipt(g, l.issued + l.pending + l.voided + 100);
            if (l.issued)
                docs.issue(rowKey, g, l.issued, true, false, sn);
            if (l.pending)
                docs.issue(rowKey, g, l.pending, false, false, sn);
            if (l.voided)
                docs.issue(rowKey, g, l.voided, true, true, sn);
        }
    }
}

// Runs the parts in order of need: the durable kind before the roles, allowed goods and requests
// that refer to it. They share one entry date, 90 days back or the first day of the year if that
// is later; the requests work out their own dates.
void fill(db::Database &d)
{
    const QString date = Days::text(Days().back(90));
    fillAccess(d);
    fillDurableKind(d, date);
    fillRoles(d, date);
    fillAllowedGoods(d, date);
    fillWarehouseGoods(d);
    fillRequests(d);
}

// After the purchase requests (230) and the departments' rights (240).
const bool registered = db::DemoData::add({250, QStringLiteral("warehouse requests"), fill});

} // namespace
