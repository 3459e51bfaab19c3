/*
 * Adapts the common request rules to the request type. Each function handles the types that
 * deviate and leaves the rest to the shared rules, such as editRights, rowGap and buttonEnabled.
 * Transfer and Production start at Sent and stay out of Drafting, which the header status, the
 * edit rights and the allowed moves must agree on.
 */
#include "requests/TypeRules.h"

namespace requests {

bool isWarehouseType(int type)
{
    return type == FromWarehouse || type == Transfer || type == Production;
}

int newHeaderStatus(int type)
{
    return type == Transfer || type == Production ? Sent : Drafting;
}

bool draftedByOwnDrafter(int type)
{
    return type != FromWarehouse;
}

bool draftsAsDrafter(int type, int drafter, int user)
{
    return !draftedByOwnDrafter(type) || drafter == user;
}

EditRights editRightsOfType(int type, Stage stage, int status, bool superUser)
{
    if (stage != Stage::Draft || !isWarehouseType(type))
        return editRights(stage, status, superUser);
    // Transfer and Production begin at Sent, so a test for Drafting would lock them from the
    // start; they stay open until Confirmed. The superuser flag has no effect on this path.
    const bool open = type == FromWarehouse ? status == Drafting : status < Confirmed;
    return {open, open, open, open, open};
}

bool typeAllowsMove(int type, int from, int to)
{
    if (type == Transfer || type == Production)
        return from != Drafting && to != Drafting;
    return true;
}

RowGap rowGapOfType(int type, Stage stage, bool hasGroup, bool hasGoods, bool hasUnit)
{
    if (stage != Stage::Draft || !isWarehouseType(type))
        return rowGap(stage, hasGroup, hasGoods, hasUnit);
    // The unit is not asked for here, and Transfer and Production rows may also lack goods.
    if (!hasGroup)
        return RowGap::Group;
    if (type == FromWarehouse && !hasGoods)
        return RowGap::Goods;
    return RowGap::None;
}

bool mayMove(int type, int from, int to, const Roles &roles)
{
    const std::optional<Role> role = moveRole(from, to);
    if (!role || !typeAllowsMove(type, from, to))
        return false;
    if (roles.holds(*role))
        return true;
    // A confirmer may cancel a request from the warehouse without the move's own role, but only
    // where the move passed the checks above.
    return type == FromWarehouse && to == Cancelled && roles.confirm;
}

bool stageButtonEnabled(int type, Stage stage, StatusButton button, int status, const Roles &roles)
{
    // Either flag is enough for this button, though the status must still allow it.
    if (type == FromWarehouse && stage == Stage::Confirm && button == StatusButton::Ebtal)
        return allowedFrom(button, status) && (roles.approve || roles.confirm);
    return buttonEnabled(button, status, roles);
}

bool isDelivered(const QString &res4f)
{
    // Trimming lets a mark padded with blanks still match.
    return res4f.trimmed() == QStringView(kDeliveredMark);
}

} // namespace requests
