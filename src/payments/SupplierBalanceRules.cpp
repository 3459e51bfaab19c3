/*
 * Decides whether a balance row may become final and supplies two reads for it and its neighbours.
 * storedStatus fetches the status that refusalToMakeFinal judges, and the caller acts on the
 * refusal; partyStockSql only returns text, to be run with the party bound.
 */
#include "payments/SupplierBalanceRules.h"

#include "db/Database.h"
#include "db/Rights.h"

namespace payments::balances {

std::optional<QString> refusalToMakeFinal(db::Database &db, std::optional<int> stored)
{
    if (!stored)
        return QStringLiteral("اين مانده ديگر وجود ندارد");
    if (*stored == BalanceFinal)
        return QStringLiteral("اين مانده قبلا نهايي شده است");
    // Asked last, so a row that is gone or already final gets its own message even for a user
    // without the right.
    if (!db::Rights::holds(db, db.session(), QStringLiteral("tSupplierBalance"), db::Rights::Update))
        return QStringLiteral("شما مجاز به نهايي كردن مانده تامين كنندگان نيستيد");
    return std::nullopt;
}

std::optional<int> storedStatus(db::Database &db, const QVariant &balance)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT BalanceStatus FROM tSupplierBalance WHERE BalanceId = ?"), {balance});
    if (rs.isEmpty())
        return std::nullopt;
    return int(rs.integer(0, u"BalanceStatus"));
}

QString partyStockSql(const db::Database &db)
{
    const QString view =
        db.engine() == db::Engine::PostgreSQL ? QStringLiteral("Common.vw_RptMjd") : QStringLiteral("vw_RptMjd");
    return QStringLiteral("SELECT * FROM %1 WHERE PeymankarNo IN (SELECT PeymankarNo FROM tPeymankar"
                          " WHERE TarafeSanadID = ?) ORDER BY PeymankarNo, sName, NoeGharardad")
        .arg(view);
}

} // namespace payments::balances
