// The write guards of requests: whatever a screen showed, a data view may
// write a request's header or rows only while the stored status lets one of
// the logged-in user's roles edit them (the stage rules of RequestRules), and
// only the status procedure moves a request between statuses. Past drafting,
// the rows of the warehouse types change only in the columns that the
// confirmation or approval stage writes.

#include "db/Database.h"
#include "db/Rights.h"
#include "db/WriteGuards.h"
#include "requests/RequestRights.h"
#include "requests/RequestRules.h"
#include "requests/StageRowGuard.h"
#include "requests/TypeRules.h"

namespace {

using namespace db;
using namespace requests;

const QString kGone = QStringLiteral("اين درخواست ديگر وجود ندارد");
const QString kNotNow = QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است و اين تغيير مجاز نيست");

struct StoredRequest {
    int status = 0;
    Key kind, department;
    int type = 0;
    bool hasKind = false;
    int drafter = 0;   // DarkhastKonandehID
};

std::optional<StoredRequest> storedRequest(Database &db, const QVariant &key)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT Vaziat, TKhadamatID, DepID, DarkhastType, DarkhastKonandehID"
                                                 " FROM tDarkhast WHERE DarkhastSN = ?"),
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

// What the user may edit on a request at its stored status: what any stage
// whose role he holds allows.
EditRights editRightsOf(Database &db, const Session &session, const StoredRequest &r)
{
    if (session.superUser())
        return editRightsOfType(r.type, Stage::ApprovedList, r.status, true);
    EditRights all;
    if (!r.hasKind)
        return all;
    const Roles roles = rolesOn(db, session, r.kind, r.department, r.type);
    const auto add = [&all](const EditRights &e) {
        all.headerEdit = all.headerEdit || e.headerEdit;
        all.headerDelete = all.headerDelete || e.headerDelete;
        all.rowNew = all.rowNew || e.rowNew;
        all.rowEdit = all.rowEdit || e.rowEdit;
        all.rowDelete = all.rowDelete || e.rowDelete;
    };
    // Transfer and production requests are their own drafter's to edit.
    if (roles.draft && (!draftedByOwnDrafter(r.type) || r.drafter == session.userId))
        add(editRightsOfType(r.type, Stage::Draft, r.status, false));
    // The later stages of the warehouse types edit rows column by column
    // (guardLaterStageRowUpdate).
    if (isWarehouseType(r.type))
        return all;
    if (roles.confirm)
        add(editRights(Stage::Confirm, r.status, false));
    if (roles.approve)
        add(editRights(Stage::Approve, r.status, false));
    return all;
}

// A holder of "AccessSetDoItDarkhast" changing only the follow-up marks of
// an approved purchase request.
bool followUpOnly(Database &db, const Session &session, const StoredRequest &r, const GuardedWrite &w, bool header)
{
    if (w.op != GuardedWrite::Update || r.status != Approved || (r.type != Purchase && r.type != PurchaseFromRows))
        return false;
    if (!onlyFollowUpMarks(w.values.keys(), header))
        return false;
    return Rights::holds(db, session, QStringLiteral("AccessSetDoItDarkhast"), Rights::Enabled);
}

const Session &loggedIn(Database &db)
{
    if (!db.session().loggedIn())
        WriteGuards::refuse(QStringLiteral("كاربري وارد سيستم نشده است"));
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

void guardHeader(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    if (w.op == GuardedWrite::Insert) {
        if (session.superUser())
            return;
        const int status = w.value(u"Vaziat").isNull() ? Drafting
                                                        : int(Decimal::fromVariantOrZero(w.value(u"Vaziat")).wholePart());
        const auto target = named(w, StoredRequest{});
        if (!target || !rolesOn(db, session, target->kind, target->department, target->type).draft)
            WriteGuards::refuse(QStringLiteral("شما مجاز به ثبت درخواست از اين نوع براي اين واحد نيستيد"));
        if (status != Drafting && status != Sent)
            WriteGuards::refuse(QStringLiteral("درخواست جديد فقط در وضعيت تنظيم ثبت مي شود"));
        if (target->type >= FromWarehouse && target->type <= Production) {
            if (status != newHeaderStatus(target->type))
                WriteGuards::refuse(QStringLiteral("درخواست جديد از اين نوع فقط در وضعيت «%1» ثبت مي شود")
                                        .arg(statusCaption(newHeaderStatus(target->type))));
            if (draftedByOwnDrafter(target->type)
                && Decimal::fromVariantOrZero(w.value(u"DarkhastKonandehID")).wholePart() != session.userId)
                WriteGuards::refuse(QStringLiteral("درخواست از اين نوع را فقط درخواست كننده آن ثبت مي كند"));
        }
        return;
    }
    const auto stored = storedRequest(db, w.key);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (followUpOnly(db, session, *stored, w, true))
        return;
    const EditRights rights = editRightsOf(db, session, *stored);
    if (w.op == GuardedWrite::Delete) {
        if (!rights.headerDelete)
            WriteGuards::refuse(kNotNow);
        return;
    }
    if (!rights.headerEdit)
        WriteGuards::refuse(kNotNow);
    if (session.superUser())
        return;
    for (const char *column : {"Vaziat", "DarkhastNO", "TaeedKonandehID", "TaeedKonandehDate", "TasvibKonandehID",
                               "TasvibKonandehDate"}) {
        if (w.changes(QString::fromLatin1(column)))
            WriteGuards::refuse(QStringLiteral("وضعيت، شماره و امضاهاي درخواست فقط با دكمه هاي وضعيت تغيير مي كند"));
    }
    if (stored->type == FromWarehouse && w.changes(u"Res4f"))
        WriteGuards::refuse(QStringLiteral("علامت تحويل درخواست فقط در صفحه تحويل از انبار تغيير مي كند"));
    if (w.changes(u"TKhadamatID") || w.changes(u"DepID") || w.changes(u"DarkhastType")) {
        const auto target = named(w, *stored);
        if (!target || !rolesOn(db, session, target->kind, target->department, target->type).draft)
            WriteGuards::refuse(QStringLiteral("شما مجاز به ثبت درخواست از اين نوع براي اين واحد نيستيد"));
    }
}

void guardRows(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    QVariant request;
    if (w.op == GuardedWrite::Insert) {
        request = w.value(u"DarkhastID");
    } else {
        const RecordSet rs = db.query(QStringLiteral("SELECT DarkhastID FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {w.key});
        if (rs.isEmpty())
            WriteGuards::refuse(QStringLiteral("اين رديف درخواست ديگر وجود ندارد"));
        request = rs.value(0, u"DarkhastID");
        if (w.op == GuardedWrite::Update && w.changes(u"DarkhastID"))
            WriteGuards::refuse(QStringLiteral("رديف به درخواست ديگري منتقل نمي شود"));
    }
    const auto stored = storedRequest(db, request);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (followUpOnly(db, session, *stored, w, false))
        return;
    const EditRights rights = editRightsOf(db, session, *stored);
    const bool allowed = w.op == GuardedWrite::Insert   ? rights.rowNew
                         : w.op == GuardedWrite::Update ? rights.rowEdit
                                                        : rights.rowDelete;
    if (!allowed && w.op == GuardedWrite::Update && isWarehouseType(stored->type) && stored->hasKind) {
        const auto row = Key::fromVariant(w.key);
        if (!row)
            WriteGuards::refuse(kNotNow);
        guardLaterStageRowUpdate(db, session, {*row, stored->type, stored->status, stored->kind, stored->department}, w);
        return;
    }
    if (!allowed)
        WriteGuards::refuse(kNotNow);
}

const bool g1 = WriteGuards::add(QStringLiteral("tDarkhast"), guardHeader);
const bool g2 = WriteGuards::add(QStringLiteral("tDarkhastHa"), guardRows);

} // namespace
