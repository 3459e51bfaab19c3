#pragma once
// Who may do what on a request, read from the database: the roles a user
// holds on a kind, department and type (tDastresiDarkhast) and the right to
// close request rows (the users database's access items).

#include "db/Key.h"
#include "db/Session.h"
#include "requests/RequestRules.h"

#include <optional>

namespace db {
class Database;
}

namespace requests {

inline bool isSuperUser(int userId)
{
    return userId == db::kSuperUserId;
}

// The flags of the user's enabled rights rows of one kind, department and
// type: a flag counts when any of those rows holds it. `company` limits the
// rows to that company (Res4f); without it the rows of every company count.
struct RequestRights {
    Roles roles;
    bool deliverer = false; // res1f
    bool anyRow = false;    // an enabled row, whatever its flags
};
RequestRights rolesOf(db::Database &db, int userId, Key kind, Key department, int type, std::optional<int> company);

// Whether the request's kind and its department are each among those of the
// user's enabled rights rows holding `role` for the type (in `company` when
// given): the confirmation and approval screens list the requests so, even
// when no single row joins that kind and that department.
bool inRoleScope(db::Database &db, int userId, Role role, Key kind, Key department, int type,
                 std::optional<int> company);

// Whether the logged-in user may close rows of a request of `type`, kind and
// department: the super user always; anyone else needs, at the location he
// logged in at, the access item "cmdCloseDarkhastHa_<type>" enabled and the
// update right on "tDarkhastHa", and the request on his approval screen's
// list (its kind and department among his approver rows of the type in his
// company).
bool mayCloseRows(db::Database &db, const db::Session &session, int type, Key kind, Key department);

} // namespace requests
