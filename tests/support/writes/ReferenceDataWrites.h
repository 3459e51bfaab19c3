#pragma once
// Writes of the suppliers' reference data that the suppliers' random runs
// make beside their own: a supplier's contact data saved into its document
// party, a party changed, added or deleted on the party editor, the goods a
// request kind carries marked disabled or not, the commission rates typed at
// their edges, the request kinds and a unit's kinds, a stage's users, a
// supplier's capacity.

#include "support/RandomWrites.h"

namespace testsupport::writes {

// The supplier screen's save of a supplier's contact data, which writes
// them into its party too (the procurement experts; an accountant without
// the right is refused), now and then as a screen that showed another party.
RandomWrite supplierContact(int weight = 2);

// A party's name, marks or kind of unit changed on the party editor (the
// accountants; a procurement expert who may only look is refused).
RandomWrite partyEdited(int weight = 2);

// A party added on the party editor, now and then deleted again at once, or
// a party deleted (one a supplier or a warehouse document names is kept),
// by the accountants; a procurement expert who may only look is refused.
RandomWrite partyAddedOrDeleted(int weight = 1);

// A goods of a request kind added with its "غير فعال" mark (now and then the
// wrong one, deleted at once) or the mark turned over on the grid (the super
// user alone keeps them), now and then a mark the check box does not hold.
RandomWrite kindGoodsMarked(int weight = 1);

// The commission rates typed with every rate at an edge of a percentage
// (0 or 100), and with one just past it, which is refused; or a rate of a
// stored row typed over in the grid.
RandomWrite commissionRatesAtTheirEdges(int weight = 1);

// A request kind entered, given to a unit, both changed in their grids and
// deleted again; now and then a kind documents name deleted (kept).
RandomWrite kindsChangedAndDeleted(int weight = 1);

// A stage's user changed to another in the grid.
RandomWrite stageUserChanged(int weight = 1);

// A supplier's capacity deleted.
RandomWrite capacityDeleted(int weight = 1);

} // namespace testsupport::writes
