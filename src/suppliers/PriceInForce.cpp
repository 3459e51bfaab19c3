#include "suppliers/PriceInForce.h"

#include "db/Database.h"
#include "suppliers/PriceLists.h"

namespace suppliers::pricelists {

std::optional<Key> listInForce(db::Database &db, Key supplier, const QString &date)
{
    if (date.trimmed().isEmpty())
        return std::nullopt;
    const QVariant v = db.scalar(QStringLiteral("SELECT GharardadSN FROM tGharardad WHERE TarafeGharardadID = ?"
                                                " AND Vaziyat = ? AND IsProduction = 0 AND AzDate <= ? AND TaDate >= ?"
                                                " ORDER BY AzDate DESC, GharardadSN DESC LIMIT 1"),
                                 {QVariant::fromValue(supplier), kFinal, date.trimmed(), date.trimmed()});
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
    RowPrices p;
    p.price = rs.decimal(0, u"Price");
    p.discount = rs.decimal(0, u"Discount");
    p.discountPercent = rs.decimal(0, u"DiscountPercent");
    p.vat = rs.decimal(0, u"Vat");
    p.vatPercent = rs.decimal(0, u"VatPercent");
    return finalPrice(p);
}

} // namespace suppliers::pricelists
