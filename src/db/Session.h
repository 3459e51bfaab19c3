#pragma once
// Who works on a connection. The login sets it on the main connection; the
// server procedures and the write guards act as this user and never as a
// user number a caller passes.

#include "db/Key.h"

namespace db {

// The program's number in the users database.
constexpr int kApplicationNo = 29;
// The user who holds every right of the program.
constexpr int kSuperUserId = 55;

struct Session {
    int userId = 0;    // 0: nobody has logged in on the connection
    int companyId = 0; // the company number (CompanyNO) of the chosen location
    Key location;      // the chosen system location (SystemLocationSN)

    bool loggedIn() const { return userId > 0; }
    bool superUser() const { return userId == kSuperUserId; }
};

} // namespace db
