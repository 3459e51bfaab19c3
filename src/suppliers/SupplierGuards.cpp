// Who writes the suppliers and their unit links, whatever the screen showed:
// a supplier is added, changed or deleted by its own statements only by the
// super user (the buyers' contact data go through the party-update
// procedure); a unit link by a user holding the right of its item for the
// write (insert, update, delete).

#include "db/Database.h"
#include "db/Rights.h"
#include "db/WriteGuards.h"

namespace {

using db::GuardedWrite;

const QString kNoRight = QStringLiteral("شما مجاز به اين كار نيستيد");

const bool suppliersGuarded = db::WriteGuards::add(QStringLiteral("tPeymankar"), [](db::Database &db,
                                                                                const GuardedWrite &) {
    if (!db.session().superUser())
        db::WriteGuards::refuseRight(kNoRight);
});

const bool linksGuarded = db::WriteGuards::add(QStringLiteral("tKelvandarXPeymankar"), [](db::Database &db,
                                                                                       const GuardedWrite &w) {
    if (!db::Rights::holds(db, db.session(), QStringLiteral("tKelvandarXPeymankar"), db::WriteGuards::rightBit(w)))
        db::WriteGuards::refuseRight(kNoRight);
});

const bool capacitiesGuarded = db::WriteGuards::add(QStringLiteral("tZarfiateTolid"), [](db::Database &db,
                                                                                    const GuardedWrite &w) {
    if (w.op == GuardedWrite::Delete || (w.op == GuardedWrite::Update && !w.changes(u"KalaID")))
        return;
    if (db.query(QStringLiteral("SELECT 1 FROM vw_aKala WHERE KalaSN = ? LIMIT 1"), {w.value(u"KalaID")}).isEmpty())
        db::WriteGuards::refuse(QStringLiteral("اين كالا در اطلاعات انبار وجود ندارد"));
});

} // namespace
