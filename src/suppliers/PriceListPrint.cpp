/*
 * Derives the layout choice, profit percents and store text of the printed price lists purely from
 * the arguments, with no database access and no state kept between calls.
 */
#include "suppliers/PriceListPrint.h"

namespace suppliers::pricelistprint {

namespace {
const Decimal Hundred = Decimal::fromWhole(100);
}

bool percentLayout(Form form, const QString &typeName)
{
    const QString name = typeName.trimmed();
    if (name == QStringLiteral("اماني"))
        return true;
    return form != Form::Approvals && name == QStringLiteral("غرفه اي");
}

std::optional<Decimal> profit(Form form, bool percent, const RowValues &row)
{
    // This branch reads no prices, so a row without a sale price still gets a profit here.
    if (percent) {
        Decimal p = row.pricePercent + row.adsPercent - row.vatPercent;
        if (form != Form::List)
            p += row.kasrPercent;
        return p.rounded(1);
    }
    if (row.salePrice.isZero())
        return std::nullopt;
    // The list form takes the consumer's discount off the sale price first.
    const Decimal sale =
        form == Form::List ? Decimal::mulDiv(row.salePrice, Hundred - row.saleDiscountPercent, Hundred) : row.salePrice;
    // The divisor stays the undiscounted sale price: in the list form a sale price of 200 with 10
    // percent discount and a final price of 150 gives (180 - 150) x 100 / 200 = 15.0, in the other
    // forms 25.0.
    return Decimal::mulDiv(sale - row.finalPrice, Hundred, row.salePrice, 1);
}

std::optional<Decimal> lastProfit(const std::optional<Decimal> &lastSalePrice, const std::optional<Decimal> &lastPrice)
{
    if (!lastSalePrice || !lastPrice || *lastSalePrice <= Decimal() || *lastPrice <= Decimal())
        return std::nullopt;
    return Decimal::mulDiv(*lastSalePrice - *lastPrice, Hundred, *lastSalePrice, 1);
}

QString storesText(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names) {
        QString n = name;
        n.remove(QStringLiteral("كلوندار"));
        shown << n.simplified();
    }
    return shown.join(QStringLiteral(", "));
}

} // namespace suppliers::pricelistprint
