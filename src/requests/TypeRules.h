#pragma once
// Where the request types part ways on the drafting stage: requests from
// the warehouse (2) are drafted at 5 and sent, transfer (3) and production
// (4) requests are saved at 1 and stay their drafter's until confirmed. The
// purchase types keep the common rules of RequestRules.

#include "requests/RequestRules.h"

namespace requests {

// Requests from the warehouse, transfer and production requests.
bool isWarehouseType(int type);
// The status of a new header of the type.
int newHeaderStatus(int type);
// Whether the type's documents are listed on the drafting stage, and
// edited there, only for the user who drafted them: every type but
// requests from the warehouse, which any drafter of their department
// keeps (permits too are their drafter's).
bool draftedByOwnDrafter(int type);
// Whether `user`, holding the drafting role, may draft a request of the type
// that `drafter` drafted (edit it, send it or take it back): its own drafter,
// or anyone on the types no drafter owns. The super user's rights are his
// own (RequestRights).
bool draftsAsDrafter(int type, int drafter, int user);
// What the stage lets a user edit on a request of the type at `status`.
EditRights editRightsOfType(int type, Stage stage, int status, bool superUser);
// Whether the type's requests may move from `from` to `to` at all (the roles
// aside): transfer and production requests never go to or come back from 5.
bool typeAllowsMove(int type, int from, int to);
// What a row of the type still lacks when saved at `stage`.
RowGap rowGapOfType(int type, Stage stage, bool hasGroup, bool hasGoods, bool hasUnit);

// Whether a user with `roles` on a request of the type may move it from
// `from` to `to`: a move of the status table, made in its role; besides, the
// confirmer of a request from the warehouse may cancel it at 1 or 2.
bool mayMove(int type, int from, int to, const Roles &roles);
// Whether a status button of a stage screen is enabled for a user with
// `roles` on a request of the type at `status`: as the status table says,
// but the confirmation screen of requests from the warehouse offers the
// cancel to the confirmer too.
bool stageButtonEnabled(int type, Stage stage, StatusButton button, int status, const Roles &roles);

// The delivery mark of a request from the warehouse (tDarkhast.Res4f): "5"
// once the warehouse delivered it; NULL when cleared.
inline constexpr char16_t kDeliveredMark[] = u"5";
bool isDelivered(const QString &res4f);

} // namespace requests
