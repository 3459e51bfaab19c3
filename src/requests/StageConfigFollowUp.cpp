// Procurement's list of approved purchase requests (types 1 and 5) with the
// follow-up marks: the approved-list stage of the request screen.

#include "requests/StageConfig.h"

namespace requests {

StageConfig StageConfig::procurementList()
{
    StageConfig c = purchaseApprovedList();
    c.formName = QStringLiteral("frmDarkhastEjra");
    c.caption = QStringLiteral("درخواست خريد كالا");
    c.helpPage = QStringLiteral("Html\\Darkhast Kharid.htm");
    c.listedTypes = {Purchase, PurchaseFromRows};
    c.earlierRequestTypes = QStringLiteral("1 ,5");
    c.kindsOfUnit = true;
    c.followUpMarks = true;
    return c;
}

} // namespace requests
