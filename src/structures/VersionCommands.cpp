/*
 * Turns a version's status and the user's rights into enabled commands, from its arguments alone.
 */
#include "structures/VersionCommands.h"

#include "db/Rights.h"
#include "structures/StructureCodes.h"

namespace structures {

VersionCommands commandsFor(const std::optional<ShownVersion> &shown, bool superUser, int versionRights, int lineRights)
{
    VersionCommands c;
    // This answer stands when no version is shown and for every status but Temporary, whose branch
    // replaces all five flags with the rights' bits.
    c.edit = c.remove = c.lineNew = c.lineEdit = c.lineRemove = superUser;
    if (!shown)
        return c;
    if (shown->vaziat == Temporary) {
        c.edit = versionRights & db::Rights::Update;
        c.remove = versionRights & db::Rights::Delete;
        c.lineNew = lineRights & db::Rights::Insert;
        c.lineEdit = lineRights & db::Rights::Update;
        c.lineRemove = lineRights & db::Rights::Delete;
    } else if (shown->vaziat == Final) {
        c.actedOn = shown->isDone.isNull() || shown->isDone.toInt() == NotDone;
    }
    return c;
}

} // namespace structures
