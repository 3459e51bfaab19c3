// A saved filter belongs to the user who saved it: he alone adds, changes
// and deletes his own, whatever the screen sent.

#include "db/Database.h"
#include "db/WriteGuards.h"

namespace {

using db::GuardedWrite;

void guardOwnFilter(db::Database &db, const GuardedWrite &w)
{
    const int user = db.session().userId;
    const QString notOwn = QStringLiteral("فيلترهاي ذخيره شده هر كاربر فقط از آن خود اوست");
    if (w.op != GuardedWrite::Insert) {
        const QVariant owner =
            db.scalar(QStringLiteral("SELECT UserID FROM tFilterName WHERE FilterNameSN = ?"), {w.key});
        if (owner.isValid() && owner.toInt() != user)
            db::WriteGuards::refuseRight(notOwn);
    }
    if ((w.op == GuardedWrite::Insert || w.changes(u"UserID")) && w.value(u"UserID").toInt() != user)
        db::WriteGuards::refuseRight(notOwn);
}

const bool guarded = db::WriteGuards::add(QStringLiteral("tFilterName"), guardOwnFilter);

} // namespace
