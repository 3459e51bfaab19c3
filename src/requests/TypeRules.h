#pragma once
// Where the request types part ways on the drafting stage: requests from
// the warehouse (2) are drafted at 5 and sent, transfer (3) and production
// (4) requests are saved at 1 and stay their drafter's until confirmed. The
// purchase types keep the common rules of RequestRules.

#include "requests/RequestRules.h"

namespace requests {

// The status of a new header of the type.
int newHeaderStatus(int type);
// Whether the type's requests are edited on the drafting stage only by the
// user who drafted them.
bool draftedByOwnDrafter(int type);
// What the stage lets a user edit on a request of the type at `status`.
EditRights editRightsOfType(int type, Stage stage, int status, bool superUser);
// Whether the type's requests may move from `from` to `to` at all (the roles
// aside): transfer and production requests never go to or come back from 5.
bool typeAllowsMove(int type, int from, int to);
// What a row of the type still lacks when saved at `stage`.
RowGap rowGapOfType(int type, Stage stage, bool hasGroup, bool hasGoods, bool hasUnit);

} // namespace requests
