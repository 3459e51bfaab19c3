/*
 * Reads a permit's header from the database and derives from it what the session's user may do.
 * requireDrafterWrite runs the whole chain for a procedure: key from the arguments, storedPermit,
 * writerOf, then mayWrite, failing the call when a step refuses. Nothing is cached, so each answer
 * reflects the tables at the time of its query.
 */
#include "permits/StoredPermit.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/RowLock.h"
#include "db/Session.h"
#include "requests/RequestRights.h"

namespace permits {

namespace {

// Keeps an empty column apart from a key, so that callers can test for it. Row 0 must exist.
std::optional<Key> keyOf(const db::RecordSet &rs, QStringView column)
{
    return rs.value(0, column).isNull() ? std::nullopt : std::optional<Key>(rs.key(0, column));
}

} // namespace

std::optional<StoredPermit> storedPermit(db::Database &db, const QVariant &key, bool lock)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT Vaziat, MojavezType, TanzimKonandehID, TKhadamatID,"
                                                     " DepID, DarkhastID FROM tMojavez WHERE MojavezSN = ?")
                                          + db::forUpdate(db, lock),
                                      {key});
    if (rs.isEmpty())
        return std::nullopt;
    StoredPermit p;
    p.status = int(rs.integer(0, u"Vaziat"));
    p.type = int(rs.integer(0, u"MojavezType"));
    p.drafter = int(rs.integer(0, u"TanzimKonandehID"));
    p.kind = keyOf(rs, u"TKhadamatID");
    p.department = keyOf(rs, u"DepID");
    p.request = keyOf(rs, u"DarkhastID");
    return p;
}

requests::Roles rolesOn(db::Database &db, const db::Session &session, std::optional<Key> kind,
                        std::optional<Key> department, int type)
{
    // Roles are given on a kind and a department together, so a permit lacking either gives its
    // user none.
    if (!kind || !department)
        return {};
    return requests::rolesOf(db, session.userId, *kind, *department, type, session.companyId).roles;
}

Writer writerOf(db::Database &db, const db::Session &session, const StoredPermit &p)
{
    Writer w;
    w.superUser = session.superUser();
    w.own = p.drafter == session.userId;
    w.roles = rolesOn(db, session, p.kind, p.department, p.type);
    return w;
}

StoredPermit requireDrafterWrite(db::ProcedureContext &c, Part part, Op op, const QString &refusal)
{
    const Key sn = db::ProcedureArgs::requireKey(c, u"MojavezSN", QStringLiteral("مجوز"));
    const auto stored = storedPermit(c.db(), QVariant::fromValue(sn));
    // The lines below dereference `stored`, so they rely on fail() not returning.
    if (!stored)
        c.fail(QStringLiteral("اين مجوز پيدا نشد"));
    Writer writer = writerOf(c.db(), c.session(), *stored);
    // With the flag left on, mayWrite would judge by the super user's rules instead of the
    // drafter's. Ownership is tested separately because mayWrite also lets a confirmer correct
    // rows below 2.
    writer.superUser = false;
    if (!writer.own || !mayWrite(writer, part, op, stored->status))
        c.fail(refusal);
    return *stored;
}

bool hasRows(db::Database &db, const QVariant &permit)
{
    return !db.query(QStringLiteral("SELECT 1 FROM tMojavezHa WHERE MojavezID = ? LIMIT 1"), {permit}).isEmpty();
}

QString requestRefusal(db::Database &db, const QVariant &request, int permitType, const QVariant &self)
{
    if (request.isNull())
        return {};
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT DarkhastType FROM tDarkhast WHERE DarkhastSN = ?"), {request});
    if (rs.isEmpty())
        return QStringLiteral("اين درخواست پيدا نشد");
    // A trust permit needs no more than that the request exists; its type and other permits naming
    // it do not matter.
    if (permitType != Transfer)
        return {};
    if (rs.integer(0, u"DarkhastType") != requests::Transfer)
        return QStringLiteral("مجوز انتقال فقط از درخواست انتقال تنظيم مي شود");
    // The status is not part of the condition, so a cancelled transfer permit still holds its
    // request.
    QString sql = QStringLiteral("SELECT 1 FROM tMojavez WHERE DarkhastID = ? AND MojavezType = ?");
    QVariantList params{request, int(Transfer)};
    // A saved permit must not clash with itself. For a new one the condition is left out, since
    // comparing with NULL is never true in SQL and would hide every other permit.
    if (!self.isNull()) {
        sql += QStringLiteral(" AND MojavezSN <> ?");
        params << self;
    }
    if (!db.query(sql, params).isEmpty())
        return QStringLiteral("براي اين درخواست قبلا مجوز انتقال ثبت شده است");
    return {};
}

} // namespace permits
