// The printed purchase request: the report manager prints "Darkhast" with
// the request's query and the layout of the current procurement unit.
// Units without a layout here get the manager's message instead of a print.

#include "requests/DarkhastPrintQuery.h"
#include "requests/prints/dsrDarkhastA4_.h"
#include "requests/prints/dsrDarkhastA4_Edari.h"

#include "reports/ReportRegistry.h"

namespace {

const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    const QString report = QStringLiteral("Darkhast");
    registry.addDocument({report, requests::darkhastPrintSql()});
    const struct {
        const char16_t *unit;
        QString layoutName;
        reporting::Layout (*make)(const reports::ReportContext &);
    } layouts[] = {
        {u"1.101", QStringLiteral("dsrDarkhastA4_"), requests::dsrDarkhastA4_},
        {u"1.102", QStringLiteral("dsrDarkhastA4_"), requests::dsrDarkhastA4_},
        {u"2.101", QStringLiteral("dsrDarkhastA4_Edari"), requests::dsrDarkhastA4_Edari},
        // The manager puts the company this unit serves into the company label.
        {u"19.101", QStringLiteral("dsrDarkhastA4_Edari"), requests::dsrDarkhastA4_Edari},
    };
    for (const auto &l : layouts)
        registry.addLayout({report, Key::parse(l.unit), {}, {}, l.layoutName, l.make, 0});
    return true;
}();

} // namespace
