/*
 * Keeps the registered documents, layouts and drill-downs in the lists of one shared registry and
 * searches them in order. Documents and drill-downs are unique by name, while layouts pile up and
 * chooseLayout picks among them by score. loginContext gathers the login's globals into the
 * ReportContext that makeLayout passes to a layout's maker.
 */
#include "reports/ReportRegistry.h"

#include "framework/Globals.h"
#include "platform/rowkit/Prompts.h"

#include "db/Database.h"

namespace reports {

namespace {

// Replaces the entry `same` names, else appends.
template<typename T, typename Same>
bool replaceOrAdd(QList<T> &list, T item, Same same)
{
    for (T &existing : list)
        if (same(existing, item)) {
            existing = std::move(item);
            return true;
        }
    list.append(std::move(item));
    return true;
}

} // namespace

ReportContext loginContext(db::Database *database)
{
    ReportContext context;
    context.database = database;
    context.unit = gKelvandarSN;
    context.unitName = gKelvandarName;
    context.company = gCompanyID;
    context.companyName = gCompanyName;
    context.userName = gUserName;
    return context;
}

std::optional<reporting::Layout> makeLayout(const std::function<reporting::Layout(const ReportContext &)> &make,
                                            const ReportContext &context, QWidget *parent)
{
    try {
        return make(context);
    } catch (const db::DbError &e) {
        // Only database errors are turned into a message and an empty result; any other exception
        // goes on to the caller.
        rowkit::Prompts::messageBox(e.message(), rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                                    QStringLiteral("خطا"), parent);
        return std::nullopt;
    }
}

ReportRegistry &ReportRegistry::instance()
{
    // Built on the first call, so static initialisers in other source files can register in
    // whatever order they run.
    static ReportRegistry registry;
    return registry;
}

bool ReportRegistry::addDocument(ReportDocument document)
{
    return replaceOrAdd(m_documents, std::move(document),
                        [](const ReportDocument &a, const ReportDocument &b) { return a.reportName == b.reportName; });
}

bool ReportRegistry::addLayout(LayoutChoice choice)
{
    m_layouts.append(std::move(choice));
    return true;
}

const ReportDocument *ReportRegistry::document(const QString &reportName) const
{
    // The result points into the list, and a later registration may move the entries; don't keep
    // it across one. The same goes for chooseLayout and drillDown.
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
        // Unit and company score 3, unit alone 2, company alone 1, neither 0. Starting from -1
        // lets a general layout win when nothing closer fits.
        const int score = (c.unit ? 2 : 0) + (c.company ? 1 : 0);
        // With a strict comparison the layout registered first wins among equals.
        if (score > bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best;
}

bool ReportRegistry::addDrillDown(DrillDown drillDown)
{
    return replaceOrAdd(m_drillDowns, std::move(drillDown),
                        [](const DrillDown &a, const DrillDown &b) { return a.layoutName == b.layoutName; });
}

const DrillDown *ReportRegistry::drillDown(const QString &layoutName) const
{
    for (const DrillDown &d : m_drillDowns)
        if (d.layoutName == layoutName)
            return &d;
    return nullptr;
}

} // namespace reports
