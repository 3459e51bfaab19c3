// The write guards of requests: whatever a screen showed, a data view may
// write a request's header or rows only while the stored status lets one of
// the logged-in user's roles edit them (the stage rules of RequestRules),
// under a lock on the request's header (the write layer's for its rows), and only the status procedure moves
// a request between statuses. What the screens check before a save is
// checked again here: the request's date and number, a drafted row's group,
// goods and quantities, and the warehouse row a purchase row is taken from.
// Past drafting, rows change only in the columns that the confirmation or
// approval stage writes. A request keeps its type, and a new one starts at
// its type's first status; a row is closed only by the row-closing
// procedure, and only the rows of purchase requests made from rows name a
// warehouse-request row.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/JalaliCalendar.h"
#include "db/Rights.h"
#include "db/RowLock.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "requests/RequestRights.h"
#include "requests/RequestRules.h"
#include "requests/RowWrites.h"
#include "requests/StageRowGuard.h"
#include "requests/TypeRules.h"

namespace {

using namespace db;
using namespace requests;

const QString kGone = QStringLiteral("اين درخواست ديگر وجود ندارد");
const QString kNotNow = QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است و اين تغيير مجاز نيست");
const QString kNoDraftRight = QStringLiteral("شما مجاز به ثبت درخواست از اين نوع براي اين واحد نيستيد");

struct StoredRequest {
    int status = 0;
    Key kind, department;
    int type = 0;
    bool hasKind = false;
    int drafter = 0; // DarkhastKonandehID
};

// The request as stored. A header write holds its row until the write's
// transaction ends (`lock`), so that a status move and the write are made one
// after the other; a row write finds it held by the write layer already
// (db/HeaderRelations.h).
std::optional<StoredRequest> storedRequest(Database &db, const QVariant &key, bool lock)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT Vaziat, TKhadamatID, DepID, DarkhastType, DarkhastKonandehID"
                                                 " FROM tDarkhast WHERE DarkhastSN = ?")
                                      + forUpdate(db, lock),
                                  {key});
    if (rs.isEmpty())
        return std::nullopt;
    StoredRequest r;
    r.status = int(rs.integer(0, u"Vaziat"));
    r.type = int(rs.integer(0, u"DarkhastType"));
    r.drafter = int(rs.integer(0, u"DarkhastKonandehID"));
    r.hasKind = !rs.value(0, u"TKhadamatID").isNull() && !rs.value(0, u"DepID").isNull();
    if (r.hasKind) {
        r.kind = rs.key(0, u"TKhadamatID");
        r.department = rs.key(0, u"DepID");
    }
    return r;
}

Roles rolesOn(Database &db, const Session &session, Key kind, Key department, int type)
{
    return rolesOf(db, session.userId, kind, department, type, session.companyId).roles;
}

// What the user may edit of a request at its stored status on the drafting
// stage (everything, on the approved list, for the super user). Transfer,
// production and purchase requests are their own drafter's to edit.
EditRights draftRightsOf(Database &db, const Session &session, const StoredRequest &r)
{
    if (session.superUser())
        return editRightsOfType(r.type, Stage::ApprovedList, r.status, true);
    if (!r.hasKind || !rolesOn(db, session, r.kind, r.department, r.type).draft
        || !draftsAsDrafter(r.type, r.drafter, session.userId))
        return {};
    return editRightsOfType(r.type, Stage::Draft, r.status, false);
}

// A holder of "AccessSetDoItDarkhast" changing only the follow-up marks of
// an approved purchase request.
bool followUpOnly(Database &db, const Session &session, const StoredRequest &r, const GuardedWrite &w, bool header)
{
    if (w.op != GuardedWrite::Update || r.status != Approved || (r.type != Purchase && r.type != PurchaseFromRows))
        return false;
    if (!onlyFollowUpMarks(w.values.keys(), header))
        return false;
    if (!Rights::holds(db, session, QStringLiteral("AccessSetDoItDarkhast"), Rights::Enabled))
        return false;
    w.rightHeldByGuard = true; // the marks' own right, not the table's
    return true;
}

const Session &loggedIn(Database &db)
{
    if (!db.session().loggedIn())
        WriteGuards::refuseRight(QStringLiteral("كاربري وارد سيستم نشده است"));
    return db.session();
}

// The kind, department and type a header names after the write.
std::optional<StoredRequest> named(const GuardedWrite &w, const StoredRequest &before)
{
    StoredRequest r = before;
    const auto keyOf = [&w](QStringView column, Key &out) {
        const auto k = Key::fromVariant(w.value(column));
        if (!k)
            return false;
        out = *k;
        return true;
    };
    if (w.changes(u"TKhadamatID") && !keyOf(u"TKhadamatID", r.kind))
        return std::nullopt;
    if (w.changes(u"DepID") && !keyOf(u"DepID", r.department))
        return std::nullopt;
    if (w.changes(u"DarkhastType"))
        r.type = int(Decimal::fromVariantOrZero(w.value(u"DarkhastType")).wholePart());
    r.hasKind = true;
    return r;
}

bool filled(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty();
}

// The date and number a header write sets, as the drafting screen lets them
// be: a date of the calendar, not after today; a whole number above 0.
void guardDateAndNumber(const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert || w.changes(u"Date")) {
        const QString date = w.value(u"Date").toString().trimmed();
        if (!jalali::parse8(date))
            WriteGuards::refuse(QStringLiteral("تاريخ درخواست نادرست است"));
        if (date > db::clockToday())
            WriteGuards::refuse(QStringLiteral("تاريخ درخواست از تاريخ روز جلوتر است"));
    }
    if (w.changes(u"DarkhastNO") && filled(w.value(u"DarkhastNO"))) {
        const auto number = Decimal::fromVariant(w.value(u"DarkhastNO"));
        if (!number || *number <= Decimal() || *number != Decimal::fromWhole(number->wholePart()))
            WriteGuards::refuse(QStringLiteral("شماره درخواست بايد عدد صحيح بزرگتر از صفر باشد"));
    }
}

// Columns that only the status procedure, the delivery screen and the
// follow-up marks write (the super user corrects them by hand).
const char *const kNotByHand[] = {"Vaziat",
                                  "DarkhastNO",
                                  "DarkhastKonandehID",
                                  "DarkhastKonandehDate",
                                  "TaeedKonandehID",
                                  "TaeedKonandehDate",
                                  "TasvibKonandehID",
                                  "TasvibKonandehDate",
                                  "Res2f",
                                  "Res3f",
                                  "Res4f"};

// The follow-up marks a write sets are among the options their frames
// offer: the action mark and purchase status of a purchase request, the
// purchase status of a row. (The delivery mark of a request from the
// warehouse is its own procedure's.)
void guardFollowUpMarks(const GuardedWrite &w, int type, bool header)
{
    if (w.op == GuardedWrite::Delete)
        return;
    const QString actionMark = QStringLiteral("Res2f"), purchaseStatus = QStringLiteral("Res4f");
    for (const auto &[column, caption] : {std::pair{actionMark, QStringLiteral("وضعيت اقدام")},
                                          std::pair{purchaseStatus, QStringLiteral("وضعيت خريد")}}) {
        if (column == purchaseStatus && (!header || (type != Purchase && type != PurchaseFromRows)))
            continue;
        // A new row's mark left out takes the column's default.
        const bool written = w.changes(column) && (w.op == GuardedWrite::Update || !w.value(column).isNull());
        if (written && !followUpMarkOffered(column, w.value(column), header))
            WriteGuards::refuse(QStringLiteral("«%1» يكي از گزينه هاي آن نيست").arg(caption));
    }
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    if (w.op != GuardedWrite::Delete)
        guardDateAndNumber(w);
    if (w.op == GuardedWrite::Insert) {
        guardFollowUpMarks(w, int(Decimal::fromVariantOrZero(w.value(u"DarkhastType")).wholePart()), true);
        if (session.superUser())
            return;
        const int status =
            w.value(u"Vaziat").isNull() ? Drafting : int(Decimal::fromVariantOrZero(w.value(u"Vaziat")).wholePart());
        const auto target = named(w, StoredRequest{});
        if (!target || !rolesOn(db, session, target->kind, target->department, target->type).draft)
            WriteGuards::refuseRight(kNoDraftRight);
        // A request reaches the later stages only through the status
        // procedure, which sends only a request with rows.
        if (status != newHeaderStatus(target->type))
            WriteGuards::refuse(QStringLiteral("درخواست جديد از اين نوع فقط در وضعيت «%1» ثبت مي شود")
                                    .arg(statusCaption(newHeaderStatus(target->type))));
        if (Decimal::fromVariantOrZero(w.value(u"DarkhastKonandehID")).wholePart() != session.userId)
            WriteGuards::refuse(QStringLiteral("درخواست به نام درخواست كننده اي كه آن را ثبت مي كند ثبت مي شود"));
        // Signatures and marks come later, from their procedures.
        for (const char *column : kNotByHand) {
            const QString c = QString::fromLatin1(column);
            if (c != u"Vaziat" && c != u"DarkhastNO" && c != u"DarkhastKonandehID" && c != u"Res2f"
                && filled(w.value(c)))
                WriteGuards::refuse(
                    QStringLiteral("وضعيت، شماره و امضاهاي درخواست فقط با دكمه هاي وضعيت تغيير مي كند"));
        }
        return;
    }
    const auto stored = storedRequest(db, w.key, true);
    if (!stored)
        WriteGuards::refuse(kGone);
    // A request keeps the type it was drafted as: its number, rows and
    // stages follow that type's rules.
    if (w.op == GuardedWrite::Update && w.changes(u"DarkhastType")
        && Decimal::fromVariantOrZero(w.value(u"DarkhastType")).wholePart() != stored->type)
        WriteGuards::refuse(QStringLiteral("نوع درخواست ثبت شده تغيير نمي كند"));
    guardFollowUpMarks(w, stored->type, true);
    if (followUpOnly(db, session, *stored, w, true))
        return;
    const EditRights rights = draftRightsOf(db, session, *stored);
    if (w.op == GuardedWrite::Delete) {
        if (!rights.headerDelete)
            WriteGuards::refuseStale(kNotNow);
        return;
    }
    if (!rights.headerEdit)
        WriteGuards::refuseStale(kNotNow);
    if (session.superUser())
        return;
    for (const char *column : kNotByHand) {
        if (!w.changes(QString::fromLatin1(column)))
            continue;
        if (stored->type == FromWarehouse && qstrcmp(column, "Res4f") == 0)
            WriteGuards::refuse(QStringLiteral("علامت تحويل درخواست فقط در صفحه تحويل از انبار تغيير مي كند"));
        WriteGuards::refuse(QStringLiteral("وضعيت، شماره و امضاهاي درخواست فقط با دكمه هاي وضعيت تغيير مي كند"));
    }
    if (w.changes(u"TKhadamatID") || w.changes(u"DepID")) {
        const auto target = named(w, *stored);
        if (!target || !rolesOn(db, session, target->kind, target->department, target->type).draft)
            WriteGuards::refuseRight(kNoDraftRight);
    }
}

bool setsValue(const GuardedWrite &w, QStringView column)
{
    return w.op == GuardedWrite::Insert ? !Decimal::fromVariantOrZero(w.value(column)).isZero() : w.changes(column);
}

// What the row's order lines order is kept by their own writes: no one
// types it, the super user neither (the reports read it); a screen may
// write back what it read.
void guardOrderedSum(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete || !w.changes(u"SumSefaresh"))
        return;
    const QVariant typed = w.value(u"SumSefaresh");
    const QVariant kept = w.op == GuardedWrite::Insert
        ? QVariant(0)
        : db.scalar(QStringLiteral("SELECT SumSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {w.key});
    const auto a = Decimal::fromVariant(typed), b = Decimal::fromVariant(kept);
    if (!(a && b && *a == *b) && !(typed.isNull() && kept.isNull()))
        WriteGuards::refuse(QStringLiteral("مجموع سفارش رديف را رديفهاي سفارش آن نگه مي دارند و دستي تغيير نمي كند"));
}

// What no stage screen writes on a row: the closed mark, set only by the
// row-closing procedure (the super user corrects it by hand), and the
// warehouse-request row a row is taken from, which only the rows of
// purchase requests made from rows name.
void guardRowMarks(const Session &session, int type, const GuardedWrite &w)
{
    if (setsValue(w, u"TavaghofeSefaresh") && !session.superUser())
        WriteGuards::refuse(QStringLiteral("رديف درخواست فقط با دكمه «بستن درخواست» بسته مي شود"));
    if (type != PurchaseFromRows && w.op != GuardedWrite::Delete && !w.value(u"DarkhastHaID").isNull()
        && (w.op == GuardedWrite::Insert || w.changes(u"DarkhastHaID")))
        WriteGuards::refuse(QStringLiteral("فقط رديف درخواست خريد از روي درخواست، از رديف درخواست انبار گرفته مي شود"));
}

void guardRows(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    QVariant request;
    RowValues stored;
    if (w.op == GuardedWrite::Insert) {
        request = w.value(u"DarkhastID");
    } else {
        request = db.scalar(QStringLiteral("SELECT DarkhastID FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {w.key});
        if (!request.isValid())
            WriteGuards::refuse(QStringLiteral("اين رديف درخواست ديگر وجود ندارد"));
        if (w.op == GuardedWrite::Update && w.changes(u"DarkhastID"))
            WriteGuards::refuse(QStringLiteral("رديف به درخواست ديگري منتقل نمي شود"));
    }
    const auto header = storedRequest(db, request, false);
    if (!header)
        WriteGuards::refuse(kGone);
    if (w.op != GuardedWrite::Insert) {
        // Read under the header's lock.
        const auto row = storedRow(db, w.key);
        if (!row)
            WriteGuards::refuse(QStringLiteral("اين رديف درخواست ديگر وجود ندارد"));
        stored = *row;
    }
    guardOrderedSum(db, w);
    guardFollowUpMarks(w, header->type, false);
    if (followUpOnly(db, session, *header, w, false))
        return;
    guardRowMarks(session, header->type, w);
    const RowWrite row = rowWrite(w, stored);
    const bool takesRows = header->type == PurchaseFromRows && w.op != GuardedWrite::Delete;
    const EditRights rights = draftRightsOf(db, session, *header);
    const bool allowed = w.op == GuardedWrite::Insert ? rights.rowNew
        : w.op == GuardedWrite::Update                ? rights.rowEdit
                                                      : rights.rowDelete;
    if (allowed) {
        // The super user corrects rows as the approved list shows them; a
        // drafter saves what the drafting screen would have saved.
        if (w.op != GuardedWrite::Delete && !session.superUser())
            guardDraftedRow(db, header->type, header->kind, w, row);
    } else if (w.op == GuardedWrite::Update && header->hasKind) {
        const auto key = Key::fromVariant(w.key);
        if (!key)
            WriteGuards::refuseStale(kNotNow);
        guardLaterStageRowUpdate(db, session, {*key, header->type, header->status, header->kind, header->department},
                                 w);
    } else {
        WriteGuards::refuseStale(kNotNow);
    }
    if (takesRows)
        guardTakenRow(db, header->kind, row);
}

const bool g1 = WriteGuards::add(QStringLiteral("tDarkhast"), guardHeader);
const bool g2 = WriteGuards::add(QStringLiteral("tDarkhastHa"), guardRows);

} // namespace
