/*
 * Turns picked request rows into order lines by calling the tSefareshHa_Insert procedure once per
 * row inside one transaction. A refusal or a database error leaves before the commit and comes
 * back as the message to show.
 */
#include "orders/GroupInsert.h"

#include "db/Database.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "orders/OrderRules.h"

namespace orders {

QString insertLines(db::Database &db, const QVariant &order, Key siteFraction, const QList<PickedRow> &rows)
{
    // Lines need a stored parent, so an empty or zero key is refused, as is one with no order
    // behind it.
    if (Key::fromVariantOrZero(order).isZero() || !storedOrder(db, order))
        return QStringLiteral("ابتدا سفارش را ذخيره كنيد");
    try {
        db::Transaction t(db);
        // Read once, so all lines of the group carry the same date.
        const QString date = db::serverToday(db);
        for (const PickedRow &row : rows) {
            // Goods or a unit that were not given are passed as a null value.
            const auto optional = [](const std::optional<Key> &k) {
                return k ? QVariant::fromValue(*k) : QVariant();
            };
            const db::ProcedureResult r = db::Procedures::call(
                db, QStringLiteral("tSefareshHa_Insert"),
                {{QStringLiteral("SefareshHaSN"), QVariant::fromValue(siteFraction)},
                 {QStringLiteral("SefareshID"), order},
                 {QStringLiteral("DarkhastHaID"), QVariant::fromValue(row.requestRow)},
                 {QStringLiteral("KalaID"), optional(row.goods)},
                 {QStringLiteral("KalaName"), row.goodsName},
                 {QStringLiteral("VahedeSanjeshID"), optional(row.unit)},
                 {QStringLiteral("Tedad"), QVariant::fromValue(row.quantity)},
                 {QStringLiteral("Description"), row.description},
                 {QStringLiteral("UserID"), db.session().userId},
                 {QStringLiteral("Date"), date}});
            if (!r.ok)
                return r.error;   // the transaction rolls back
        }
        // An empty list also arrives here and counts as success.
        t.commit();
    } catch (const db::DbError &e) {
        return e.message();
    }
    return {};
}

} // namespace orders
