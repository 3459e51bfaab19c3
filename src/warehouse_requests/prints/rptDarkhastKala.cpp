// The printed requests from the warehouse, transfer and production requests:
// the report manager prints "DarkhastKala" with the layout of the login's
// company (23, 2, or any other), "DarkhastEnteghal" and "DarkhastTFA" with
// one layout each.

#include "requests/RequestRules.h"
#include "warehouse_requests/WarehousePrintQuery.h"
#include "warehouse_requests/prints/dsrDarkhastForms.h"

#include "reports/ReportRegistry.h"

namespace {

using namespace warehouse_requests;

const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    const struct {
        const char *report;
        int type;
    } documents[] = {{"DarkhastKala", requests::FromWarehouse},
                     {"DarkhastEnteghal", requests::Transfer},
                     {"DarkhastTFA", requests::Production}};
    for (const auto &d : documents)
        registry.addDocument({QString::fromLatin1(d.report), warehousePrintSql(d.type)});
    const struct {
        const char *report;
        std::optional<int> company;
        const char *layoutName;
        reporting::Layout (*make)(const reports::ReportContext &);
    } layouts[] = {
        {"DarkhastKala", 23, "dsrDarkhastKala_", dsrDarkhastKala_},
        {"DarkhastKala", 2, "dsrDarkhastKala_Co2", dsrDarkhastKala_Co2},
        {"DarkhastKala", std::nullopt, "dsrDarkhastKala", dsrDarkhastKala},
        {"DarkhastEnteghal", std::nullopt, "dsrDarkhastEnteghal", dsrDarkhastEnteghal},
        {"DarkhastTFA", std::nullopt, "dsrDarkhastTFA", dsrDarkhastTFA},
    };
    for (const auto &l : layouts)
        registry.addLayout(
            {QString::fromLatin1(l.report), std::nullopt, l.company, {}, QString::fromLatin1(l.layoutName), l.make, 0});
    return true;
}();

} // namespace
