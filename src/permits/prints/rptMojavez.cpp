// The printed permits: the report manager prints "MojavezEnteghal" and
// "MojavezAmani", keyed by the permit's MojavezSN, with one layout each.

#include "permits/PermitPrintQuery.h"
#include "permits/PermitRules.h"
#include "permits/prints/dsrMojavezForms.h"

#include "reports/ReportRegistry.h"

namespace {

using namespace permits;

// The lambda runs once, when this constant is initialised at program start; the value itself only
// gives that call a place.
const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    // One row per print keeps its query type and its layout together: "MojavezAmani" selects with
    // Trust and draws with dsrMojavezAmani.
    const struct {
        const char *report;
        int type;
        const char *layoutName;
        reporting::Layout (*make)(const reports::ReportContext &);
    } documents[] = {
        {"MojavezEnteghal", Transfer, "dsrMojavezEnteghal", dsrMojavezEnteghal},
        {"MojavezAmani", Trust, "dsrMojavezAmani", dsrMojavezAmani},
    };
    for (const auto &d : documents) {
        registry.addDocument({QString::fromLatin1(d.report), permitPrintSql(d.type)});
        // Carries the same report name as the document above. The layout function is stored here,
        // not called, since it needs a report context.
        registry.addLayout({QString::fromLatin1(d.report),
                            std::nullopt,
                            std::nullopt,
                            {},
                            QString::fromLatin1(d.layoutName),
                            d.make,
                            0});
    }
    return true;
}();

} // namespace
