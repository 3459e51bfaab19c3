#pragma once
// What the printed price lists decide from a row's values: whether a list
// type prints the participation percent instead of the purchase price, the
// profit percent of a row and the profit percent of its previous prices.
// Profits come from the row's values (never from printed texts) and are
// empty where their divisor is 0.

#include "db/Decimal.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace suppliers::pricelistprint {

enum class Form {
    List,     // the form of one list
    Local,    // the form of one local list
    Approvals // the goods-approvals report, one group per supplier
};

// The values of a printed row that the profits read.
struct RowValues {
    Decimal pricePercent, adsPercent, kasrPercent, vatPercent;
    Decimal salePrice, saleDiscountPercent, finalPrice;
};

// Consignment ("اماني") lists print the participation percent in every
// form, booth ("غرفه اي") lists in the list and local forms only.
bool percentLayout(Form form, const QString &typeName);

// The row's profit percent, rounded to one decimal.
std::optional<Decimal> profit(Form form, bool percent, const RowValues &row);

// (last sale price - last price) x 100 / last sale price, rounded to one
// decimal; empty unless both prices are above 0.
std::optional<Decimal> lastProfit(const std::optional<Decimal> &lastSalePrice, const std::optional<Decimal> &lastPrice);

// The names of a list's stores as the list form prints them: each without
// the word "كلوندار", joined by ", ".
QString storesText(const QStringList &names);

} // namespace suppliers::pricelistprint
