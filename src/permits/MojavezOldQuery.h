#pragma once
// The query of the earlier-permits list: the rows of other permits of the
// same type, kind and department with the same goods group (and goods, when
// one is given), newest permit first.

#include "requests/DarkhastOldQuery.h"

namespace permits {

// `filter.types` holds the permit type; nullopt when it is not a number.
std::optional<requests::DarkhastOldQuery> mojavezOldQuery(const requests::DarkhastOldFilter &filter);

} // namespace permits
