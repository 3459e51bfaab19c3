#include "invoices/FactorConfig.h"

namespace invoices {

FactorConfig FactorConfig::purchase()
{
    return {};
}

FactorConfig FactorConfig::viewer()
{
    FactorConfig c;
    c.formName = QStringLiteral("frmVFactorForm");
    c.caption = QStringLiteral("مشاهده فاكتورهاي خريد");
    c.helpPage.clear();
    c.fromDateKey.clear();
    c.statusProcedure.clear();
    c.currency = c.prepayment = c.costPercent = c.subUnits = false;
    c.viewOnly = true;
    return c;
}

Fragment headersCondition(const FactorConfig &config, Key unit)
{
    Fragment f = config.family.isEmpty() ? purchaseInvoice(QStringLiteral("tFactor"))
                                         : Fragment{QStringLiteral("tFactor.Res2f = ?"), {config.family}};
    f.text = QStringLiteral("tFactor.KelvandarID = ? AND ") + f.text;
    f.params.prepend(QVariant::fromValue(unit));
    return f;
}

} // namespace invoices
