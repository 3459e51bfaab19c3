#include "requests/TypeRules.h"

namespace requests {

namespace {

bool isWarehouseType(int type)
{
    return type == FromWarehouse || type == Transfer || type == Production;
}

} // namespace

int newHeaderStatus(int type)
{
    return type == Transfer || type == Production ? Sent : Drafting;
}

bool draftedByOwnDrafter(int type)
{
    return type == Transfer || type == Production;
}

EditRights editRightsOfType(int type, Stage stage, int status, bool superUser)
{
    if (stage != Stage::Draft || !isWarehouseType(type))
        return editRights(stage, status, superUser);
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
    if (!hasGroup)
        return RowGap::Group;
    if (type == FromWarehouse && !hasGoods)
        return RowGap::Goods;
    return RowGap::None;
}

} // namespace requests
