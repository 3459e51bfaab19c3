#pragma once
// The cost price of an invoice line: what one unit of its goods came to once
// what the invoice adds to its lines (its side costs and duties, less its
// discount) is shared out over its lines in proportion to their amounts, as
// the invoice's document spreads the discount over its goods; the cost
// prices x quantities then add up to the lines less the discount plus the
// costs and duties.

#include "db/Decimal.h"

#include <optional>

namespace invoices {

// (lineAmount + extras x lineAmount / invoiceLines) / quantity, in exact
// decimals with one rounding per step. An invoice whose lines come to zero
// shares nothing out; a line without quantity has no unit price (nullopt).
std::optional<Decimal> unitCostPrice(Decimal lineAmount, Decimal invoiceLines, Decimal extras, Decimal quantity);

} // namespace invoices
