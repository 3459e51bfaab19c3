// The write guards of permits: whatever a screen showed, a data view writes a
// permit's header or rows only as the stored status lets the logged-in user
// (PermitRules::writingStage), under a lock on the permit's header: its
// drafter drafts it below 2, a confirmer corrects the quantities and
// remarks of its existing rows below 2, an approver its approved
// quantities at 2. The status, number and signatures move only through the
// procedures, a row is closed only by its procedure and nothing reopens
// it. What the draft screens check before a save is checked again here
// (PermitContent): the header's places, request, party and date, and the
// rows' groups, goods and quantities.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/WriteGuards.h"
#include "permits/PermitContent.h"
#include "permits/PermitRules.h"
#include "permits/StoredPermit.h"

namespace {

using namespace db;
using namespace permits;
using requests::Stage;

const QString kGone = QStringLiteral("اين مجوز ديگر وجود ندارد");
const QString kNotNow = QStringLiteral("وضعيت اين مجوز در اين فاصله تغيير كرده است و اين تغيير مجاز نيست");
const QString kByButtons = QStringLiteral("وضعيت، شماره و امضاهاي مجوز فقط با دكمه هاي وضعيت تغيير مي كند");
const QString kNoRight = QStringLiteral("شما مجاز به ثبت مجوز از اين نوع براي اين واحد نيستيد");

const Session &loggedIn(Database &db)
{
    if (!db.session().loggedIn())
        WriteGuards::refuseRight(QStringLiteral("كاربري وارد سيستم نشده است"));
    return db.session();
}

Op opOf(const GuardedWrite &w)
{
    return w.op == GuardedWrite::Insert ? Op::Insert : w.op == GuardedWrite::Update ? Op::Update : Op::Delete;
}

int integerOf(const QVariant &v)
{
    return int(Decimal::fromVariantOrZero(v).wholePart());
}

// The header after the write: the stored one with the written columns.
StoredPermit after(const GuardedWrite &w, StoredPermit p)
{
    if (w.changes(u"TKhadamatID"))
        p.kind = Key::fromVariant(w.value(u"TKhadamatID"));
    if (w.changes(u"DepID"))
        p.department = Key::fromVariant(w.value(u"DepID"));
    if (w.changes(u"MojavezType"))
        p.type = integerOf(w.value(u"MojavezType"));
    if (w.changes(u"Vaziat") && !w.value(u"Vaziat").isNull())
        p.status = integerOf(w.value(u"Vaziat"));
    if (w.changes(u"TanzimKonandehID"))
        p.drafter = integerOf(w.value(u"TanzimKonandehID"));
    if (w.changes(u"DarkhastID"))
        p.request = Key::fromVariant(w.value(u"DarkhastID"));
    return p;
}

// The content of the header after the write.
PermitHeader contentAfter(const GuardedWrite &w, PermitHeader h)
{
    const auto take = [&w](QStringView column, QVariant &into) {
        if (w.changes(column))
            into = w.value(column);
    };
    if (w.changes(u"MojavezType"))
        h.type = integerOf(w.value(u"MojavezType"));
    take(u"TKhadamatID", h.kind);
    take(u"DepID", h.department);
    take(u"Date", h.date);
    take(u"FAnbarID", h.fromWarehouse);
    take(u"TAnbarID", h.toWarehouse);
    take(u"TarafeSanadID", h.party);
    take(u"DarkhastID", h.request);
    return h;
}

bool changesContent(const GuardedWrite &w)
{
    for (const auto column :
         {u"MojavezType", u"TKhadamatID", u"DepID", u"Date", u"FAnbarID", u"TAnbarID", u"TarafeSanadID", u"DarkhastID"})
        if (w.changes(column))
            return true;
    return false;
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    if (w.op == GuardedWrite::Insert) {
        const StoredPermit p = after(w, StoredPermit{NotConfirmed, 0, 0, {}, {}, {}});
        if (!isPermitType(p.type))
            WriteGuards::refuse(QStringLiteral("نوع مجوز نادرست است"));
        if (!session.superUser()) {
            if (!rolesOn(db, session, p.kind, p.department, p.type).draft)
                WriteGuards::refuseRight(kNoRight);
            if (p.status != NotConfirmed || p.drafter != session.userId)
                WriteGuards::refuse(
                    QStringLiteral("مجوز جديد فقط در وضعيت «تاييد نشده» و به نام تنظيم كننده آن ثبت مي شود"));
        }
        if (const QString why = headerRefusal(db, contentAfter(w, PermitHeader{}), {}); !why.isEmpty())
            WriteGuards::refuse(why);
        return;
    }
    const auto stored = storedPermit(db, w.key, true);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (!mayWrite(writerOf(db, session, *stored), Part::Header, opOf(w), stored->status))
        WriteGuards::refuseStale(kNotNow);
    if (w.op == GuardedWrite::Delete)
        return;
    if (!session.superUser()) {
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            if (procedureOnlyColumn(Part::Header, it.key()))
                WriteGuards::refuse(kByButtons);
        // A permit moved to another kind or department stays one he may write.
        if ((w.changes(u"TKhadamatID") || w.changes(u"DepID"))
            && !mayWrite(writerOf(db, session, after(w, *stored)), Part::Header, Op::Update, stored->status))
            WriteGuards::refuseRight(kNoRight);
    }
    if (!changesContent(w))
        return;
    const PermitHeader changed = contentAfter(w, *storedHeader(db, w.key));
    if (const QString why = headerRefusal(db, changed, w.key); !why.isEmpty())
        WriteGuards::refuse(why);
    // The rows of a trust delivery are goods its sending warehouse holds:
    // judged again against the warehouse the header now names.
    if (w.changes(u"FAnbarID"))
        if (const QString why = rowsRefusal(db, changed, w.key); !why.isEmpty())
            WriteGuards::refuse(why);
}

// A row the drafter saves: the content the draft screen checks, the
// approved quantity copied from the quantity, and on a trust permit a goods
// group that the drafter may use there.
void guardDraftedRow(Database &db, const Session &session, const GuardedWrite &w, const PermitHeader &h,
                     const PermitRow &row)
{
    if (const QString why = rowRefusal(db, h, row); !why.isEmpty())
        WriteGuards::refuse(why);
    if ((w.op == GuardedWrite::Insert || w.changes(u"Tedad") || w.changes(u"TedadTasvib"))
        && row.approved != row.quantity)
        WriteGuards::refuse(QStringLiteral("مقدار تصويبي رديف تا تاييد همان مقدار رديف است"));
    if (h.type == Trust && (w.op == GuardedWrite::Insert || w.changes(u"GorooheKalaID"))
        && !usesGoodsGroups(db, session.userId, session.companyId, h.kind, h.department, h.type))
        WriteGuards::refuseRight(QStringLiteral("شما مجاز به استفاده از اين گروه كالا در اين مجوز نيستيد"));
}

void guardRows(Database &db, const GuardedWrite &w)
{
    const Session &session = loggedIn(db);
    QVariant permit;
    PermitRow row;
    if (w.op == GuardedWrite::Insert) {
        permit = w.value(u"MojavezID");
        if (!w.value(u"Res1f").isNull())
            WriteGuards::refuse(QStringLiteral("رديف مجوز فقط با دكمه «بستن مجوز» بسته مي شود"));
    } else {
        permit = db.scalar(QStringLiteral("SELECT MojavezID FROM tMojavezHa WHERE MojavezHaSN = ?"), {w.key});
        if (!permit.isValid())
            WriteGuards::refuse(QStringLiteral("اين رديف مجوز ديگر وجود ندارد"));
        if (w.changes(u"MojavezID"))
            WriteGuards::refuse(QStringLiteral("رديف به مجوز ديگري منتقل نمي شود"));
        if (w.changes(u"Res1f"))
            WriteGuards::refuse(QStringLiteral("رديف مجوز فقط با دكمه «بستن مجوز» بسته مي شود و باز نمي شود"));
    }
    // The write layer holds the permit's header (db/HeaderRelations.h).
    const auto stored = storedPermit(db, permit, false);
    if (!stored)
        WriteGuards::refuse(kGone);
    if (w.op != GuardedWrite::Insert) {
        const RecordSet rs = db.query(QStringLiteral("SELECT GorooheKalaID, KalaID, DarkhastHaID, Tedad, TedadTasvib"
                                                     " FROM tMojavezHa WHERE MojavezHaSN = ?"),
                                      {w.key});
        if (rs.isEmpty())
            WriteGuards::refuse(QStringLiteral("اين رديف مجوز ديگر وجود ندارد"));
        row = {rs.value(0, u"GorooheKalaID"), rs.value(0, u"KalaID"),        rs.value(0, u"DarkhastHaID"),
               rs.decimal(0, u"Tedad"),       rs.decimal(0, u"TedadTasvib"), w.key};
    }
    const auto stage = writingStage(writerOf(db, session, *stored), Part::Rows, opOf(w), stored->status);
    if (!stage)
        WriteGuards::refuseStale(kNotNow);
    if (*stage == Stage::ApprovedList || w.op == GuardedWrite::Delete)
        return;
    const auto take = [&w](QStringView column, QVariant &into) {
        if (w.changes(column))
            into = w.value(column);
    };
    take(u"GorooheKalaID", row.group);
    take(u"KalaID", row.goods);
    take(u"DarkhastHaID", row.source);
    if (w.changes(u"Tedad"))
        row.quantity = Decimal::fromVariantOrZero(w.value(u"Tedad"));
    if (w.changes(u"TedadTasvib"))
        row.approved = Decimal::fromVariantOrZero(w.value(u"TedadTasvib"));
    const PermitHeader header = *storedHeader(db, permit);
    if (*stage == Stage::Draft) {
        guardDraftedRow(db, session, w, header, row);
        return;
    }
    // Past drafting a stage writes its own columns of existing rows.
    for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
        if (!stageRowColumn(stored->type, *stage, it.key()))
            WriteGuards::refuse(*stage == Stage::Approve
                                    ? QStringLiteral("در مرحله تصويب فقط مقدار تصويبي رديف تغيير مي كند")
                                    : QStringLiteral("در مرحله تاييد فقط مقدار و توضيحات رديف تغيير مي كند"));
    if (*stage == Stage::Confirm) {
        if (const QString why = rowRefusal(db, header, row); !why.isEmpty())
            WriteGuards::refuse(why);
        if (row.approved != row.quantity)
            WriteGuards::refuse(QStringLiteral("مقدار تصويبي رديف تا تاييد همان مقدار رديف است"));
        return;
    }
    if (row.approved > row.quantity || row.approved < Decimal())
        WriteGuards::refuse(QStringLiteral("مقدار تصويبي بايد بين صفر و مقدار رديف باشد"));
}

const bool g1 = WriteGuards::add(QStringLiteral("tMojavez"), guardHeader);
const bool g2 = WriteGuards::add(QStringLiteral("tMojavezHa"), guardRows);

} // namespace
