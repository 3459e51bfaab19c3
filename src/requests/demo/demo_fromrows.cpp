// Demo rows of purchase requests made from warehouse-request rows and of
// procurement's follow-up list: the menus and access items, type-5 roles for
// 101 (drafts), 102 (confirms) and 103 (approves), approved requests from
// the warehouse with open, partly requested, closed and delivered rows,
// type-5 requests in every status, follow-up marks on approved purchase
// requests, and a few order lines.

#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"
#include "requests/demo/DemoNumbers.h"
#include "requests/RequestRules.h"

#include <algorithm>

namespace {

using demo::insert;
using demo::key;
using namespace requests;
using enum demo::RightBits;

// Second part of nearly every key built in this file; TKhadamatID takes 111 instead. The 101 given
// as a user number in fillRoles() and in Writer is a separate value that happens to be equal.
constexpr int kUnit = 101;
constexpr int kCompany = 23;
constexpr int kRawMaterials = 1, kRawKind = 1; // warehouse and warehouse kind (Anbar serials)
const QString kEmpty = QStringLiteral("");     // an unsigned stage: empty, not NULL
// Past the serials of the purchase requests' and the warehouse requests' own
// demos, so that theirs come first.
constexpr int kFirstItem = 170, kFirstRight = 1700, kFirstRole = 300, kFirstRequest = 600;

// fillAccess() grants rights by the names in the first column, so a name changed here has to
// change there too.
const demo::AccessItem kItems[] = {
    {"mnuRefDarkhast", u"درخواست خريد از روي درخواست", "Mnu"},
    {"mnuRefDarkhastMake", u"تنظيم درخواست", "Mnu"},
    {"mnuRefDarkhastTaeed", u"تاييد درخواست", "Mnu"},
    {"mnuRefDarkhastTasvib", u"تصويب درخواست", "Mnu"},
    {"mnuRefDarkhastEjra", u"درخواستهاي تصويب شده", "Mnu"},
    {"mnuDarkhast", u"درخواست هاي خريد", "Mnu"},
    {"AccessSetDoItDarkhast", u"ثبت وضعيت اقدام درخواست خريد", "Spc"},
    {"cmdCloseDarkhastHa_5", u"بستن رديف درخواست خريد از روي درخواست", "Spc"},
};

// Builds one list of rights, the managers' full set first and the single grants after it, and
// hands it over with the items in one call.
void fillAccess(db::Database &d)
{
    // The system managers keep every item; the others open theirs.
    std::vector<demo::GroupRight> rights = demo::rightsOnEach(int(std::size(kItems)), {{1, All}});
    // Groups 2, 3 and 4 each get the parent menu mnuRefDarkhast plus the entry of their own stage:
    // drafting, confirming, approving. Group 4 may also close rows, and groups 4 and 5 both open
    // the approved list.
    rights.insert(rights.end(),
                  {
                      {2, "mnuRefDarkhast", E},
                      {2, "mnuRefDarkhastMake", E},
                      {3, "mnuRefDarkhast", E},
                      {3, "mnuRefDarkhastTaeed", E},
                      {4, "mnuRefDarkhast", E},
                      {4, "mnuRefDarkhastTasvib", E},
                      {4, "mnuRefDarkhastEjra", E},
                      {4, "cmdCloseDarkhastHa_5", E},
                      {5, "mnuRefDarkhast", E},
                      {5, "mnuRefDarkhastEjra", E},
                      {5, "mnuDarkhast", E},
                      {5, "AccessSetDoItDarkhast", E},
                  });
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight, rights);
}

// Writes 16 role rows: two kinds times two departments, with four users for each pair. Their
// serials run from 301 to 316, because the counter is raised before use.
void fillRoles(db::Database &d, const QString &date)
{
    int serial = kFirstRole;
    // Captures serial by reference, so each call takes the next key. The three flags are stored as
    // 0 or 1, and the request type is fixed to PurchaseFromRows, so these roles say nothing about
    // other types.
    const auto role = [&](int user, int kind, int dep, bool draft, bool confirm, bool approve) {
        insert(d, QStringLiteral("tDastresiDarkhast"),
               {QStringLiteral("DastresiDarkhastSN"), QStringLiteral("UserID"), QStringLiteral("TKhadamatID"),
                QStringLiteral("DepID"), QStringLiteral("DarkhastKonandeh"), QStringLiteral("TaeedKonandeh"),
                QStringLiteral("TasvibKonandeh"), QStringLiteral("DarkhastType"), QStringLiteral("Res4f"),
                QStringLiteral("IUserid"), QStringLiteral("IDate")},
               {key(++serial, kUnit), user, key(kind, 111), key(dep, kUnit), int(draft), int(confirm), int(approve),
                int(PurchaseFromRows), kCompany, 55, date});
    };
    for (int kind : {1, 2})
        for (int dep : {1, 2}) {
            role(101, kind, dep, true, false, false);
            role(102, kind, dep, false, true, false);
            role(103, kind, dep, false, false, true);
            // User 55 holds all three stages, so one login can take a request from draft to
            // approval.
            role(55, kind, dep, true, true, true);
        }
}

// ---------------------------------------------------------------- requests

struct Source {
    int group;    // goods group (code.101)
    int quantity; // approved
    int taken;    // approved quantity of the purchase rows made from it
    bool closed;
};

// Writes request headers and their rows with running serials. Call request() first and then row()
// for that request before starting the next one, because the row number is kept here and not
// looked up by request. The returned keys are what links rows to headers and purchase rows to
// warehouse rows.
class Writer {
public:
    // Reads the clock once, so the dates and the year in the numbers agree throughout one Writer.
    explicit Writer(db::Database &d) : m_d(d)
    {
        const jalali::JDate today = jalali::fromQDate(os::Clock::today());
        m_today = jalali::dayNumber(today);
        m_first = jalali::dayNumber(today.year, 1, 1);
        m_year = jalali::twoDigitYear(today.year);
    }
    // Counts back from today but stops at the first day of the current Jalali year, which keeps
    // dates in the year that request() puts in the number. On the 10th day of the year, date(40)
    // gives day 1 and date(3) gives day 7.
    QString date(int daysAgo) const
    {
        return jalali::compose8(jalali::fromDayNumber(std::max(m_first, m_today - daysAgo)));
    }
    // Inserts a header whose signatures follow from its status, and returns its key for row(). An
    // approved request needs daysAgo of at least 3, or its last signature would be dated after
    // today.
    QVariant request(int type, int kind, int dep, int status, int daysAgo, const QString &tozih,
                     const QString &res4f = QString())
    {
        // The base is made of the two-digit year, the request type and the department's code, so
        // the department has to be in tDeparteman before this runs.
        const qint64 base =
            numberBase(m_year, type,
                       departmentPart(m_d.scalar(QStringLiteral("SELECT DepCode FROM tDeparteman WHERE DepID = ?"),
                                                 {key(dep, kUnit)})
                                          .toString()));
        const qint64 number = requests::takeDemoNumber(m_d, base);
        // Raised before use, so the first request gets serial 601.
        const QVariant sn = key(++m_requests, kUnit);
        // An approved request has passed confirmation too, so it carries both signatures. Sent and
        // Cancelled count as neither and show only the drafter's.
        const bool confirmed = status == Confirmed || status == Approved;
        const bool approved = status == Approved;
        const QVariant none;
        // Names and values pair up by position. A stage not reached has a NULL signer and an empty
        // date. With daysAgo 40, an approved request is dated 40 days back and signed 39, 38 and
        // 37 days back, unless the start of the year cuts in.
        insert(m_d, QStringLiteral("tDarkhast"),
               {QStringLiteral("DarkhastSN"), QStringLiteral("DarkhastNO"), QStringLiteral("DarkhastType"),
                QStringLiteral("TKhadamatID"), QStringLiteral("DepID"), QStringLiteral("Date"),
                QStringLiteral("DarkhastKonandehID"), QStringLiteral("TaeedKonandehID"),
                QStringLiteral("TasvibKonandehID"), QStringLiteral("DarkhastKonandehDate"),
                QStringLiteral("TaeedKonandehDate"), QStringLiteral("TasvibKonandehDate"), QStringLiteral("Tozih"),
                QStringLiteral("Vaziat"), QStringLiteral("Res4f"), QStringLiteral("IUserid"), QStringLiteral("IDate")},
               {sn, number, type, key(kind, 111), key(dep, kUnit), date(daysAgo), 101, confirmed ? QVariant(102) : none,
                approved ? QVariant(103) : none, status == Drafting ? kEmpty : date(daysAgo - 1),
                confirmed ? date(daysAgo - 2) : kEmpty, approved ? date(daysAgo - 3) : kEmpty, tozih, status,
                res4f.isEmpty() ? none : QVariant(res4f), 101, date(daysAgo)});
        // The next row() call starts again at 1. Adding a row to an earlier request after this
        // point would number it in the wrong sequence.
        m_radif = 0;
        return sn;
    }
    // A row of the group's n-th goods.
    QVariant row(const QVariant &request, int group, int nth, int quantity, int approved, const QVariant &source,
                 bool closed, int daysAgo)
    {
        // Ordering by KalaCode keeps the n-th goods the same from run to run; nth counts from 0.
        const db::RecordSet goods = m_d.query(
            QStringLiteral(
                "SELECT KalaSN, Dsc, VahedeSanjeshID FROM Anbar.aKala WHERE GorooheKalaID = ? AND IsActive = 1"
                " ORDER BY KalaCode"),
            {key(group, kUnit)});
        // A group with fewer goods than asked for gives its last one: nth 1 in a group of one
        // falls back to index 0. The group needs at least one active item.
        const int g = std::min(nth, goods.rowCount() - 1);
        const QVariant sn = key(++m_rows, kUnit);
        // Tedad is the amount asked for and TedadTasvib the amount approved. DarkhastHaID holds
        // the warehouse row this one was made from, and is NULL for the warehouse rows themselves.
        insert(m_d, QStringLiteral("tDarkhastHa"),
               {QStringLiteral("DarkhastHaSN"), QStringLiteral("DarkhastID"), QStringLiteral("Radif"),
                QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"), QStringLiteral("KalaName"),
                QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("TedadTasvib"),
                QStringLiteral("DarkhastHaID"), QStringLiteral("TavaghofeSefaresh"), QStringLiteral("NiazDate"),
                QStringLiteral("AnbarID"), QStringLiteral("res5f"), QStringLiteral("IUserid"), QStringLiteral("IDate")},
               {sn, request, ++m_radif, key(group, kUnit), goods.value(g, u"KalaSN"), goods.value(g, u"Dsc"),
                goods.value(g, u"VahedeSanjeshID"), quantity, approved, source, closed ? 1 : 0, date(daysAgo),
                key(kRawMaterials, kUnit), key(kRawKind, kUnit), 101, date(daysAgo)});
        // fillRequests() keeps this key to name the row as a source later on.
        return sn;
    }

private:
    db::Database &m_d;
    int m_today = 0, m_first = 0, m_year = 0;
    // The counters belong to the object, so a second Writer that also inserted would repeat the
    // same keys. Row serials start at 6001.
    int m_requests = kFirstRequest, m_rows = kFirstRequest * 10, m_radif = 0;
};

// The warehouse requests have to come first, since the purchase rows store the keys of their rows.
// The last two parts work on purchase requests of type 1, which are already in the database.
void fillRequests(db::Database &d)
{
    Writer w(d);
    const QVariant none;
    // Approved requests from the warehouse.
    const QVariant w1 = w.request(FromWarehouse, 1, 2, Approved, 40, QStringLiteral("مواد اوليه خط تزريق از انبار"));
    const QVariant open = w.row(w1, 11, 0, 4000, 4000, none, false, 40);
    // 500 approved here and 200 taken by the approved purchase request below leave 300 still to
    // request.
    const QVariant partly = w.row(w1, 12, 0, 500, 500, none, false, 40);
    w.row(w1, 21, 0, 6000, 6000, none, true, 40); // closed
    const QVariant w2 = w.request(FromWarehouse, 1, 1, Approved, 38, QStringLiteral("ظروف خط پركن از انبار"));
    // Asked 9000 but approved 8000, so the two amounts can be told apart on screen. It is the
    // second goods of group 21, hence nth 1.
    const QVariant bottles = w.row(w2, 21, 1, 9000, 8000, none, false, 38);
    const QVariant caps = w.row(w2, 22, 0, 9000, 9000, none, false, 38);
    const QVariant w3 =
        w.request(FromWarehouse, 1, 2, Approved, 36, QStringLiteral("كارتن تحويل شده از انبار"), QStringLiteral("5"));
    w.row(w3, 31, 0, 800, 800, none, false, 36); // delivered

    // Purchase requests made from those rows, in every status.
    const struct {
        // The source is both the link stored in the new row and the value by which the loop finds
        // the goods group. The two lines for caps add up to 13000 against 9000 approved, but 9000
        // of that is on the cancelled request.
        int status, daysAgo;
        const char16_t *tozih;
        QVariant source;
        int quantity;
    } made[] = {
        {Approved, 30, u"خريد مستربچ از روي درخواست انبار", partly, 200},
        {Confirmed, 25, u"خريد بطري از روي درخواست انبار", bottles, 3000},
        {Sent, 20, u"خريد درب از روي درخواست انبار", caps, 4000},
        {Cancelled, 18, u"خريد درب تكراري", caps, 9000},
        {Drafting, 5, u"خريد گرانول از روي درخواست انبار", open, 1000},
    };
    for (const auto &m : made) {
        // All five requests go to department 2, even those whose source rows belong to department
        // 1.
        const QVariant r = w.request(PurchaseFromRows, 1, 2, m.status, m.daysAgo, QString::fromUtf16(m.tozih));
        // The purchase row must name the same goods as its source, so group and nth repeat what
        // the source row was given. Any unlisted source falls through to group 11; a new one needs
        // its own branch here.
        const int group = m.source == partly ? 12 : m.source == bottles ? 21 : m.source == caps ? 22 : 11;
        const int nth = m.source == bottles ? 1 : 0;
        // The amount is written as both asked and approved, whatever the status, so the status has
        // to be read from the header.
        w.row(r, group, nth, m.quantity, m.quantity, m.source, false, m.daysAgo);
        // Only the source of the approved request is marked, which here is the 500 row with 200
        // taken.
        if (m.status == Approved)
            d.exec(QStringLiteral("UPDATE tDarkhastHa SET Res4f = '1' WHERE DarkhastHaSN = ?"), {m.source});
    }

    // Follow-up marks on the approved purchase requests of type 1: the first
    // acted on and bought, the second acted on.
    const db::RecordSet approved = d.query(
        QStringLiteral("SELECT DarkhastSN FROM tDarkhast WHERE DarkhastType = ? AND Vaziat = ? ORDER BY DarkhastNO"),
        {int(Purchase), int(Approved)});
    // With fewer than two such requests no marks are set at all, while the order below still needs
    // just one.
    if (approved.rowCount() >= 2) {
        d.exec(QStringLiteral("UPDATE tDarkhast SET Res2f = 1, Res4f = '1' WHERE DarkhastSN = ?"),
               {approved.value(0, u"DarkhastSN")});
        d.exec(QStringLiteral("UPDATE tDarkhastHa SET Res2f = 1 WHERE DarkhastID = ?"),
               {approved.value(0, u"DarkhastSN")});
        d.exec(QStringLiteral("UPDATE tDarkhast SET Res2f = 1 WHERE DarkhastSN = ?"),
               {approved.value(1, u"DarkhastSN")});
    }

    // Order lines on the rows of the first approved request: half of its
    // first row, all of its second.
    if (!approved.isEmpty()) {
        // Closed rows are left out, and the Radif order decides which row is ordered by half and
        // which in full.
        const db::RecordSet rows = d.query(
            QStringLiteral("SELECT DarkhastHaSN, KalaID, KalaName, VahedeSanjeshID, TedadTasvib FROM tDarkhastHa"
                           " WHERE DarkhastID = ? AND TavaghofeSefaresh = 0 ORDER BY Radif"),
            {approved.value(0, u"DarkhastSN")});
        // The header takes key 1, which both order lines below refer to.
        insert(d, QStringLiteral("tSefaresh"),
               {QStringLiteral("SefareshSN"), QStringLiteral("SefareshNO"), QStringLiteral("KelvandarID"),
                QStringLiteral("Date"), QStringLiteral("MamooreKharidName"), QStringLiteral("NoeSefaresh"),
                QStringLiteral("Res2f"), QStringLiteral("Res3f"), QStringLiteral("Res5f"), QStringLiteral("IUserid"),
                QStringLiteral("IDate")},
               {key(1, kUnit), QStringLiteral("1001"), key(1, kUnit), w.date(20), QStringLiteral("زهرا محمدي"), 0, 4,
                QStringLiteral("104_زهرا محمدي"), w.date(20), 104, w.date(20)});
        for (int r = 0; r < std::min(2, rows.rowCount()); ++r) {
            const Decimal whole = rows.decimal(r, u"TedadTasvib");
            // If the first row has 500 approved, 250 are ordered and 250 stay open; the second row
            // is ordered whole and leaves nothing.
            const Decimal quantity = r == 0 ? Decimal::fromUnits(whole.units() / 2) : whole;
            insert(d, QStringLiteral("tSefareshHa"),
                   {QStringLiteral("SefareshHaSN"), QStringLiteral("SefareshID"), QStringLiteral("DarkhastHaID"),
                    QStringLiteral("KalaID"), QStringLiteral("KalaName"), QStringLiteral("VahedeSanjeshID"),
                    QStringLiteral("Tedad"), QStringLiteral("Res5f"), QStringLiteral("IUserid"),
                    QStringLiteral("IDate")},
                   {key(r + 1, kUnit), key(1, kUnit), rows.value(r, u"DarkhastHaSN"), rows.value(r, u"KalaID"),
                    rows.value(r, u"KalaName"), rows.value(r, u"VahedeSanjeshID"), QVariant::fromValue(quantity),
                    w.date(20), 104, w.date(20)});
        }
    }
}

// The temporary Writer only lends its date(); it inserts nothing, so its counters do not clash
// with the one in fillRequests(). At 90 days back the roles are no later than the oldest request,
// which is 40 days back.
void fill(db::Database &d)
{
    fillAccess(d);
    fillRoles(d, Writer(d).date(90));
    fillRequests(d);
}

// After the purchase requests (230).
const bool registered = db::DemoData::add({235, QStringLiteral("tDarkhast from rows"), fill});

} // namespace
