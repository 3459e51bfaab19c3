// Demo procurement units: one per system location of the users database,
// matched at login by the location's site identifier.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

// Inserts the units 1, 2 and 19 into tKelvandar, each with its own site identifier, and hands
// itself to db::DemoData under the number 210 while static objects are initialised. The reference
// data set, number 220, later updates these same three rows by key, so they have to exist before
// it runs.
void fill(db::Database &d)
{
    const QStringList cols = {QStringLiteral("KelvandarSN"), QStringLiteral("KelvandarNO"), QStringLiteral("Sharh"),
                              QStringLiteral("Identifier"),  QStringLiteral("IUserid"),     QStringLiteral("IDate")};
    demo::insert(d, QStringLiteral("tKelvandar"), cols,
                 {demo::key(1, 101), 1, QStringLiteral("كلوندار مركزي تهران"), demo::identifier(101), 55,
                  QStringLiteral("14010115")});
    // The identifier is independent of the unit's serial: unit 2 carries 842 and unit 19 carries
    // 315.
    demo::insert(d, QStringLiteral("tKelvandar"), cols,
                 {demo::key(2, 101), 2, QStringLiteral("كلوندار اداري قزوين"), demo::identifier(842), 55,
                  QStringLiteral("14010115")});
    demo::insert(d, QStringLiteral("tKelvandar"), cols,
                 {demo::key(19, 101), 19, QStringLiteral("كلوندار كارخانه ساوه"), demo::identifier(315), 55,
                  QStringLiteral("14020301")});
}

const bool registered = db::DemoData::add({210, QStringLiteral("tKelvandar"), fill});

} // namespace
