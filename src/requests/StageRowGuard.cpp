/*
 * Decides whether the logged-in user may update a request row once it is past drafting. The stored
 * row is read first, to know the quantities as they will stand after the write. Then confirmation
 * and approval are tried in turn: the user's role, the request's status, then the columns and
 * quantities by the shared row rules. The first stage that accepts the write ends the check by
 * returning; otherwise it ends in a refusal, which is thrown.
 */
#include "requests/StageRowGuard.h"

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "requests/RequestRights.h"
#include "requests/StageRowRules.h"
#include "requests/TypeRules.h"

namespace requests {

namespace {

using namespace db;

// Whether the goods may be the row's on a request of the kind: an active
// goods of the row's group allowed for the kind.
bool allowedGoods(Database &db, const QVariant &goods, Key kind, const QVariant &group)
{
    // A row may not lose its goods: a null is refused without asking the database.
    if (goods.isNull())
        return false;
    return !db.query(QStringLiteral(
                         "SELECT 1 FROM vw_aKala WHERE KalaSN = ? AND IsActive = 1 AND GorooheKalaID = ?"
                         " AND EXISTS (SELECT 1 FROM tDarkhastXKala_"
                         " WHERE tDarkhastXKala_.KalaID = vw_aKala.KalaSN AND tDarkhastXKala_.TKhadamatID = ?)"),
                     {goods, group, QVariant::fromValue(kind)})
                .isEmpty();
}

} // namespace

void guardLaterStageRowUpdate(Database &db, const Session &session, const RowOfRequest &r, const GuardedWrite &w)
{
    const QString notNow = QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است و اين تغيير مجاز نيست");
    const RecordSet stored = db.query(QStringLiteral("SELECT Tedad, TedadTasvib, GorooheKalaID FROM tDarkhastHa"
                                                     " WHERE DarkhastHaSN = ?"),
                                      {QVariant::fromValue(r.row)});
    // The refusal throws, so the reads of row 0 below are reached only when the row exists.
    if (stored.isEmpty())
        WriteGuards::refuse(QStringLiteral("اين رديف درخواست ديگر وجود ندارد"));
    // Gives a quantity as it will be after the write: the new value if the column is written, else
    // the stored one. With 10 requested in the table and a write of TedadTasvib 8 alone, the rules
    // compare 8 with 10.
    const auto after = [&](const char *column) {
        const QString c = QString::fromLatin1(column);
        return Decimal::fromVariantOrZero(w.changes(c) ? w.value(c) : stored.value(0, c));
    };
    const QStringList written = w.values.keys();
    const std::optional<int> company = session.companyId;

    std::optional<StageRowGap> gap; // the last later stage's objection
    for (const Stage stage : {Stage::Confirm, Stage::Approve}) {
        bool holds = false;
        // Requests from the warehouse take the confirm flag from rolesOf, while the other types
        // and the approval stage ask for the role's scope.
        if (stage == Stage::Confirm && r.type == FromWarehouse)
            holds = rolesOf(db, session.userId, r.kind, r.department, r.type, company).roles.confirm;
        else
            holds = inRoleScope(db, session.userId, stage == Stage::Confirm ? Role::Confirmer : Role::Approver, r.kind,
                                r.department, r.type, company);
        // The last argument can be true because the confirm right has just been established in
        // `holds`. Confirmation needs a status below Confirmed and approval exactly Confirmed, so
        // at most one stage gets past this line.
        if (!holds || !stageRowEdit(r.type, stage, r.status, true))
            continue;
        const StageRowGap g = stageRowGap(r.type, stage, written, after("Tedad"), after("TedadTasvib"));
        if (g != StageRowGap::None) {
            gap = g;
            continue;
        }
        // The new goods are checked against the stored group, since no later stage may write
        // GorooheKalaID. Replacement goods therefore have to stay within the row's group.
        if (stage == Stage::Approve && w.changes(u"KalaID")
            && !allowedGoods(db, w.value(u"KalaID"), r.kind, stored.value(0, u"GorooheKalaID")))
            WriteGuards::refuse(QStringLiteral("اين كالا براي اين نوع درخواست مجاز نيست"));
        return;
    }
    // Without a gap, no stage was open to this user at this status, and the message says that the
    // status has changed; with one, it names the rule that was broken.
    WriteGuards::refuse(gap ? stageRowGapMessage(*gap) : notNow);
}

} // namespace requests
