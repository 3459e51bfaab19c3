// The stage screens of purchase requests made from warehouse-request rows
// (type 5): the purchase screens with the type code 5 and the differences of
// their rows.

#include "requests/StageConfig.h"

namespace requests {

namespace {

// The purchase configuration arrives by value, so these assignments change a private copy. What is
// not assigned here, such as the stage and the status buttons, stays as the purchase screen set
// it.
StageConfig fromRows(StageConfig c, const QString &formName, const QString &caption)
{
    c.formName = formName;
    c.caption = caption;
    c.type = PurchaseFromRows;
    c.rowsByPicking = true;
    c.colorsByStatus = false;
    return c;
}

} // namespace

StageConfig StageConfig::fromRowsDraft()
{
    // The caller's changes come after fromRows and work on its result, so a later assignment wins
    // over both the purchase settings and the shared ones.
    StageConfig c = fromRows(purchaseDraft(), QStringLiteral("frmDarkhastMake_"),
                             QStringLiteral("تنظيم درخواست خريد كالا از درخواست هاي  كالا از انبار"));
    c.shipmentPlan = false;
    c.oldRequestsButton = false;
    c.purchaseStepOnApproval = true;
    return c;
}

StageConfig StageConfig::fromRowsConfirm()
{
    StageConfig c = fromRows(purchaseConfirm(), QStringLiteral("frmDarkhastTaeed_"),
                             QStringLiteral("تاييد درخواست خريد كالا از درخواست هاي  كالا از انبار"));
    c.purchaseStepOnApproval = true;
    return c;
}

StageConfig StageConfig::fromRowsApprove()
{
    StageConfig c = fromRows(purchaseApprove(), QStringLiteral("frmDarkhastTasvib_"),
                             QStringLiteral("تصويب درخواست خريد كالا از درخواست هاي  كالا از انبار"));
    c.purchaseStepOnApproval = true;
    return c;
}

StageConfig StageConfig::fromRowsApprovedList()
{
    // Unlike the other three stages, this one leaves purchaseStepOnApproval as
    // purchaseApprovedList gives it, and the caption passed here replaces the purchase one.
    return fromRows(purchaseApprovedList(), QStringLiteral("frmDarkhastKharidEjra_"), QString());
}

} // namespace requests
