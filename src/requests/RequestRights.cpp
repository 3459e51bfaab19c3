#include "requests/RequestRights.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"

namespace requests {

RequestRights rolesOf(db::Database &db, int userId, Key kind, Key department, int type,
                      std::optional<int> company)
{
    QString sql = QStringLiteral(
        "SELECT MAX(CASE WHEN DarkhastKonandeh <> 0 THEN 1 ELSE 0 END) AS MayDraft,"
        " MAX(CASE WHEN TaeedKonandeh <> 0 THEN 1 ELSE 0 END) AS MayConfirm,"
        " MAX(CASE WHEN TasvibKonandeh <> 0 THEN 1 ELSE 0 END) AS MayApprove,"
        " MAX(CASE WHEN res1f <> 0 THEN 1 ELSE 0 END) AS Deliverer"
        " FROM tDastresiDarkhast"
        " WHERE UserID = ? AND TKhadamatID = ? AND DepID = ? AND DarkhastType = ? AND Disabled = 0");
    QVariantList params{userId, QVariant::fromValue(kind), QVariant::fromValue(department), type};
    if (company) {
        sql += QStringLiteral(" AND Res4f = ?");
        params << *company;
    }
    const db::RecordSet rs = db.query(sql, params);
    RequestRights r;
    if (rs.isEmpty())
        return r;
    r.roles.draft = rs.integer(0, u"MayDraft") == 1;
    r.roles.confirm = rs.integer(0, u"MayConfirm") == 1;
    r.roles.approve = rs.integer(0, u"MayApprove") == 1;
    r.deliverer = rs.integer(0, u"Deliverer") == 1;
    return r;
}

namespace {

bool flag(const db::RecordSet &rows, int r, QStringView column)
{
    return rows.integer(r, column) != 0;
}

// Both rights of row closing at one location.
bool mayCloseAt(db::Database &db, int userId, const QString &item, Key location)
{
    const db::ProcedureResult access = db::Procedures::call(
        db, QStringLiteral("_spv_SystemUserAccess"),
        {{QStringLiteral("SystemNo"), kApplicationNo},
         {QStringLiteral("UserID"), userId},
         {QStringLiteral("SystemLocationSN"), QVariant::fromValue(location)}});
    if (!access.ok)
        throw db::DbError(access.error);
    bool enabled = false, update = false;
    for (int r = 0; r < access.rows.rowCount(); ++r) {
        const QString name = access.rows.text(r, u"Name");
        if (name.compare(item, Qt::CaseInsensitive) == 0)
            enabled = enabled || flag(access.rows, r, u"Enabled");
        else if (name.compare(QLatin1String("tDarkhastHa"), Qt::CaseInsensitive) == 0)
            update = update || flag(access.rows, r, u"Upd");
    }
    return enabled && update;
}

} // namespace

bool mayCloseRows(db::Database &db, int userId, int type, std::optional<int> company)
{
    if (isSuperUser(userId))
        return true;
    const auto t = [&](const char *name) {
        return db::ProcedureArgs::table(db, QStringLiteral("Common"), QString::fromLatin1(name));
    };
    QString sql = QStringLiteral("SELECT DISTINCT gu.SystemLocationID FROM %1 gu"
                                 " JOIN %2 l ON l.SystemLocationSN = gu.SystemLocationID"
                                 " JOIN %3 s ON s.SystemSN = l.SystemID"
                                 " JOIN %4 c ON c.CompanySN = l.CompanyID"
                                 " WHERE s.SystemNO = ? AND gu.UserID = ?")
                      .arg(t("uGroupUser"), t("uSystemLocation"), t("uSystem"), t("uCompany"));
    QVariantList params{kApplicationNo, userId};
    if (company) {
        sql += QStringLiteral(" AND c.CompanyNO = ?");
        params << *company;
    }
    const db::RecordSet places = db.query(sql, params);
    const QString item = QStringLiteral("cmdCloseDarkhastHa_%1").arg(type);
    for (int r = 0; r < places.rowCount(); ++r)
        if (mayCloseAt(db, userId, item, places.key(r, u"SystemLocationID")))
            return true;
    return false;
}

} // namespace requests
