#include "invoices/FactorConfig.h"

namespace invoices {

FactorConfig FactorConfig::purchase()
{
    return {};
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
