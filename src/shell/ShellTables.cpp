// Who writes the tables of users, groups, rights, the activity log and saved filters.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

// The initialiser does the work: declare() runs during static initialisation, so no other code has
// to call it. Each entry names a database and a table, and those written through a view also carry
// the letters of the changes allowed. Logs has "D" alone because its procedures add the records
// and its screen only deletes them, while uAccess has "IUD". The Guard value differs with who may
// write: saved filters are held to the user's own rows, group membership to rules.
const bool declared = declare(
    QStringLiteral("shell"),
    {
        viewTable("Kelvandar", "tFilterName", "", "IUD", "", Guard::OwnRows, "a user's own saved filters"),
        viewTable("Kelvandar", "Logs", "Logs", "D", "ID", Guard::RightAlone,
                  "the activity log: its procedures add the records; its screen deletes them and changes none"),
        readOnlyTable("Common", "uSystem"),
        readOnlyTable("Common", "uCompany"),
        readOnlyTable("Common", "tUsers"),
        readOnlyTable("Common", "uSystemLocation"),
        readOnlyTable("Common", "uConnection"),
        viewTable("Common", "uAccess", "uAccess", "IUD", "", Guard::RightAlone, "the access items"),
        readOnlyTable("Common", "uUserGroup"),
        readOnlyTable("Common", "uSystemLocationGroup"),
        viewTable("Common", "uGroupUser", "uGroupUser", "IUD", "", Guard::Rules,
                  "who belongs to a group at a location: holders of \"mgAccess\" alone"),
        viewTable("Common", "uGroupAccess", "uGroupAccess", "IUD", "", Guard::RightAlone, "the rights of a group"),
        readOnlyTable("Common", "uUserAccess"),
        programTable("Common", "uLoginFailure", "ID", "the login's count of failures"),
        readOnlyTable("Common", "tGharardadPersonel"),
        readOnlyTable("SornikaSecurity", "Users"),
        programTable("SornikaSecurity", "UserPasswords", "U", "the password change"),
        readOnlyTable("SornikaSecurity", "AppRep"),
        readOnlyTable("SornikaSecurity", "RepPar"),
    });

} // namespace
