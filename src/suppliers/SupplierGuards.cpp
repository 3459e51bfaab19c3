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
        db::WriteGuards::refuse(kNoRight);
});

const bool linksGuarded = db::WriteGuards::add(QStringLiteral("tKelvandarXPeymankar"), [](db::Database &db,
                                                                                       const GuardedWrite &w) {
    if (!db::Rights::holds(db, db.session(), QStringLiteral("tKelvandarXPeymankar"), db::WriteGuards::rightBit(w)))
        db::WriteGuards::refuse(kNoRight);
});

} // namespace
