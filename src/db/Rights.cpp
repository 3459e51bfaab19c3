/*
 * Answers what a user may do with an access item. of() collects the flags from the rights
 * procedure's rows, and holds() and mask() both build on it, so each call for an ordinary user
 * queries the database again.
 */
#include "db/Rights.h"

#include "db/Database.h"
#include "db/Procedures.h"

namespace db::Rights {

namespace {

bool set(const RecordSet &rows, int r, QStringView column)
{
    return rows.integer(r, column) != 0;
}

} // namespace

int of(Database &db, const Session &session, const QString &item)
{
    if (!session.loggedIn())
        return 0;
    if (session.superUser())
        return Enabled | Insert | Update | Delete;
    const ProcedureResult access =
        Procedures::call(db, QStringLiteral("_spv_SystemUserAccess"),
                         {{QStringLiteral("SystemNo"), kApplicationNo},
                          {QStringLiteral("UserID"), session.userId},
                          {QStringLiteral("SystemLocationSN"), QVariant::fromValue(session.location)}});
    if (!access.ok)
        throw DbError(access.error);
    int bits = 0;
    // The procedure's rows cover items by name; flags of rows with the same name, compared without
    // case, are added together.
    for (int r = 0; r < access.rows.rowCount(); ++r) {
        if (access.rows.text(r, u"Name").compare(item, Qt::CaseInsensitive) != 0)
            continue;
        if (set(access.rows, r, u"Enabled"))
            bits |= Enabled;
        if (set(access.rows, r, u"Ins"))
            bits |= Insert;
        if (set(access.rows, r, u"Upd"))
            bits |= Update;
        if (set(access.rows, r, u"Del"))
            bits |= Delete;
    }
    return bits;
}

bool holds(Database &db, const Session &session, const QString &item, int bits)
{
    return (of(db, session, item) & bits) == bits;
}

int mask(Database &db, const Session &session, const QString &item)
{
    const int bits = of(db, session, item);
    // The mask numbers the rights differently from Bit: enabled and insert are 1 | 2 = 3 in bits
    // but 8 | 1 = 9 here.
    return (bits & Enabled ? 8 : 0) | (bits & Insert ? 1 : 0) | (bits & Update ? 2 : 0) | (bits & Delete ? 4 : 0);
}

} // namespace db::Rights
