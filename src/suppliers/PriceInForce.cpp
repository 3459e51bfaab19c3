#include "suppliers/PriceInForce.h"

#include "db/Database.h"

namespace suppliers::pricelists {

namespace {

// The lists in force for the supplier at the date (alias g), and with a
// store only the national ones and those for that store.
QString inForce(bool scoped)
{
    QString sql = QStringLiteral("g.TarafeGharardadID = ? AND g.Vaziyat = ? AND g.IsProduction = 0"
                                 " AND g.AzDate <= ? AND g.TaDate >= ?");
    if (scoped)
        sql += QStringLiteral(" AND (g.LimitId = ? OR EXISTS (SELECT 1 FROM tGharardadKelvandar k"
                              " WHERE k.GharardadID = g.GharardadSN AND k.KelvandarID = ?))");
    return sql;
}

QVariantList inForceParams(Key supplier, const QString &date, std::optional<Key> store)
{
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
    const db::RecordSet rs = db.query(QStringLiteral("SELECT Price, Discount, DiscountPercent, Vat, VatPercent"
                                                     " FROM tGharardadHa WHERE GharardadId = ? AND KalaID = ?"
                                                     " ORDER BY GharardadHaSN LIMIT 1"),
                                      {QVariant::fromValue(*list), QVariant::fromValue(goods)});
    if (rs.isEmpty())
        return std::nullopt;
    return finalPrice(pricesOf(rs));
}

std::optional<PricedRow> storeRowInForce(db::Database &db, Key supplier, Key goods, const QString &date, Key store)
{
    if (date.trimmed().isEmpty())
        return std::nullopt;
    QVariantList params = inForceParams(supplier, date.trimmed(), store);
    params << QVariant::fromValue(goods);
    const db::RecordSet rs = db.query(QStringLiteral("SELECT g.GharardadSN, h.GharardadHaSN, h.Price, h.Discount,"
                                                     " h.DiscountPercent, h.Vat, h.VatPercent"
                                                     " FROM tGharardad g INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN"
                                                     " WHERE %1 AND h.KalaID = ?"
                                                     " ORDER BY g.AzDate DESC, g.GharardadSN DESC, h.GharardadHaSN LIMIT 1")
                                          .arg(inForce(true)),
                                      params);
    if (rs.isEmpty())
        return std::nullopt;
    return PricedRow{rs.key(0, u"GharardadSN"), rs.key(0, u"GharardadHaSN"), pricesOf(rs)};
}

} // namespace suppliers::pricelists
