/*
 * Builds a one-member user group directly in the database from three linked rows: the group, its
 * tie to the location, and the member's tie to both.
 */
#include "support/UserGroups.h"

#include "db/neighbours/DemoRows.h"

namespace testsupport {

void addUserGroup(db::Database &d, int group, int user, const QString &name)
{
    demo::insert(d, QStringLiteral("Common.uUserGroup"),
                 {QStringLiteral("UserGroupSN"), QStringLiteral("SystemID"), QStringLiteral("UserGroupNO"),
                  QStringLiteral("Sharh")},
                 {demo::key(group, 111), demo::key(1, 111), group, name});
    // The three rows share one key value, so group 7 is 7.111 in each table; a second call with
    // the same number would repeat those keys.
    demo::insert(
        d, QStringLiteral("Common.uSystemLocationGroup"),
        {QStringLiteral("SystemLocationGroupSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID")},
        {demo::key(group, 111), demo::key(1, 111), demo::key(group, 111)});
    demo::insert(d, QStringLiteral("Common.uGroupUser"),
                 {QStringLiteral("GroupUserSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID"),
                  QStringLiteral("UserID")},
                 {demo::key(group, 111), demo::key(1, 111), demo::key(group, 111), user});
}

} // namespace testsupport
