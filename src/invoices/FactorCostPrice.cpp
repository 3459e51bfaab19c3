/*
 * Adds a line's share of the extras before dividing: 300 of 1000, extras 100, quantity 10 gives
 * 330 / 10 = 33.
 */
#include "invoices/FactorCostPrice.h"

namespace invoices {

std::optional<Decimal> unitCostPrice(Decimal lineAmount, Decimal invoiceLines, Decimal extras, Decimal quantity)
{
    if (quantity.isZero())
        return std::nullopt;
    const Decimal share = invoiceLines.isZero() ? Decimal() : Decimal::mulDiv(extras, lineAmount, invoiceLines);
    return (lineAmount + share) / quantity;
}

} // namespace invoices
