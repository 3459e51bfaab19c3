/*
 * Finds the final, non-production price list of a supplier that covers a date, and reads the
 * prices of one goods from it. Both searches for a list share one condition text and one list of
 * bound values, so the two helpers that build these must stay in step, placeholder for
 * placeholder. One path settles on a single list and gives the net price; the other ranks a
 * national and a store list and takes the first that holds the goods.
 */
#include "suppliers/PriceInForce.h"

#include "db/Database.h"

#include <algorithm>

namespace suppliers::pricelists {

namespace {

// The lists in force for the supplier at the date (alias g), and with a
// store only the national ones and those for that store.
QString inForce(bool scoped)
{
    // Both ends of the period count: a list from 14030101 to 14030131 covers 14030131 but not
    // 14030201.
    QString sql = QStringLiteral("g.TarafeGharardadID = ? AND g.Vaziyat = ? AND g.IsProduction = 0"
                                 " AND g.AzDate <= ? AND g.TaDate >= ?");
    if (scoped)
        sql += QStringLiteral(" AND (g.LimitId = ? OR EXISTS (SELECT 1 FROM tGharardadKelvandar k"
                              " WHERE k.GharardadID = g.GharardadSN AND k.KelvandarID = ?))");
    return sql;
}

QVariantList inForceParams(Key supplier, const QString &date, std::optional<Key> store)
{
    // One value for each question mark of inForce, in its order: the date stands twice, for the
    // start and for the end. With a store, the national scope comes before the store.
    QVariantList params{QVariant::fromValue(supplier), kFinal, date, date};
    if (store)
        params << QVariant::fromValue(nationalScope()) << QVariant::fromValue(*store);
    return params;
}

RowPrices pricesOf(const db::RecordSet &rs)
{
    RowPrices p;
    p.price = rs.decimal(0, u"Price");
    p.discount = rs.decimal(0, u"Discount");
    p.discountPercent = rs.decimal(0, u"DiscountPercent");
    p.vat = rs.decimal(0, u"Vat");
    p.vatPercent = rs.decimal(0, u"VatPercent");
    return p;
}

// The goods' row of a list with its prices (the first, should the list hold
// the goods twice).
db::RecordSet goodsRow(db::Database &db, Key list, Key goods)
{
    return db.query(QStringLiteral("SELECT GharardadHaSN, Price, Discount, DiscountPercent, Vat, VatPercent"
                                   " FROM tGharardadHa WHERE GharardadId = ? AND KalaID = ?"
                                   " ORDER BY GharardadHaSN LIMIT 1"),
                    {QVariant::fromValue(list), QVariant::fromValue(goods)});
}

} // namespace

std::optional<Key> listInForce(db::Database &db, Key supplier, const QString &date, std::optional<Key> store)
{
    if (date.trimmed().isEmpty())
        return std::nullopt;
    const QVariant v = db.scalar(QStringLiteral("SELECT g.GharardadSN FROM tGharardad g WHERE %1"
                                                " ORDER BY g.AzDate DESC, g.GharardadSN DESC LIMIT 1")
                                     .arg(inForce(store.has_value())),
                                 inForceParams(supplier, date.trimmed(), store));
    return v.isNull() ? std::nullopt : Key::fromVariant(v);
}

std::optional<Decimal> finalPriceInForce(db::Database &db, Key supplier, Key goods, const QString &date)
{
    const auto list = listInForce(db, supplier, date);
    if (!list)
        return std::nullopt;
    // Only this one list is asked: a goods missing from it has no price, even when an older list
    // covering the date holds it.
    const db::RecordSet rs = goodsRow(db, *list, goods);
    if (rs.isEmpty())
        return std::nullopt;
    return finalPrice(pricesOf(rs));
}

std::optional<PricedRow> storeRowInForce(db::Database &db, Key supplier, Key goods, const QString &date, Key store)
{
    if (date.trimmed().isEmpty())
        return std::nullopt;
    // The list in force of each scope that reaches the store, the later
    // first: never an older list of the same scope.
    const QString latest = QStringLiteral("SELECT g.GharardadSN, g.AzDate FROM tGharardad g WHERE %1 AND %2"
                                          " ORDER BY g.AzDate DESC, g.GharardadSN DESC LIMIT 1")
                               .arg(inForce(false));
    // The arg call above fills only the common condition; the marker left over takes the scope
    // test, so the scope's values must follow these.
    const QVariantList base = inForceParams(supplier, date.trimmed(), std::nullopt);
    const QVariant national = QVariant::fromValue(nationalScope());
    const db::RecordSet ofNation = db.query(latest.arg(QStringLiteral("g.LimitId = ?")), base + QVariantList{national});
    // A null LimitId is let in by name: in SQL a comparison with null is not true, and such a list
    // would drop out.
    const db::RecordSet ofStore =
        db.query(latest.arg(QStringLiteral(
                     "(g.LimitId IS NULL OR g.LimitId <> ?) AND EXISTS (SELECT 1 FROM tGharardadKelvandar k"
                     " WHERE k.GharardadID = g.GharardadSN AND k.KelvandarID = ?)")),
                 base + QVariantList{national, QVariant::fromValue(store)});
    QList<std::pair<QString, Key>> lists;
    for (const db::RecordSet *rs : {&ofNation, &ofStore})
        if (!rs->isEmpty())
            lists.append({rs->text(0, u"AzDate"), rs->key(0, u"GharardadSN")});
    // Pairs compare by date, then by key, as the queries do. With a national list from 14030101
    // and a store list from 14030201, the store list is read first and the national one only for
    // goods it lacks.
    std::sort(lists.begin(), lists.end(), [](const auto &a, const auto &b) { return a > b; });
    for (const auto &[from, list] : lists) {
        const db::RecordSet rs = goodsRow(db, list, goods);
        if (!rs.isEmpty())
            return PricedRow{list, rs.key(0, u"GharardadHaSN"), pricesOf(rs)};
    }
    return std::nullopt;
}

} // namespace suppliers::pricelists
