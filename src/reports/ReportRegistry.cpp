#include "reports/ReportRegistry.h"

namespace reports {

ReportRegistry &ReportRegistry::instance()
{
    static ReportRegistry registry;
    return registry;
}

bool ReportRegistry::addDocument(ReportDocument document)
{
    for (ReportDocument &d : m_documents)
        if (d.reportName == document.reportName) {
            d = std::move(document);
            return true;
        }
    m_documents.append(std::move(document));
    return true;
}

bool ReportRegistry::addLayout(LayoutChoice choice)
{
    m_layouts.append(std::move(choice));
    return true;
}

const ReportDocument *ReportRegistry::document(const QString &reportName) const
{
    for (const ReportDocument &d : m_documents)
        if (d.reportName == reportName)
            return &d;
    return nullptr;
}

const LayoutChoice *ReportRegistry::chooseLayout(const QString &reportName, Key unit, int company,
                                                 const QString &variant) const
{
    const LayoutChoice *best = nullptr;
    int bestScore = -1;
    for (const LayoutChoice &c : m_layouts) {
        if (c.reportName != reportName || c.variant != variant)
            continue;
        if (c.unit && *c.unit != unit)
            continue;
        if (c.company && *c.company != company)
            continue;
        const int score = (c.unit ? 2 : 0) + (c.company ? 1 : 0);
        if (score > bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best;
}

} // namespace reports
