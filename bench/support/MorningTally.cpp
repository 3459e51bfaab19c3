/*
 * Gathers the record lines of several workstations and turns them into printed tables, goal lines
 * and an exit code. Lines are first sorted by their second word into per-item times, counts and
 * message lists. The report then works from those without changing them, so it belongs after the
 * last line and the last unfinished workstation have been handed in. Times are pooled over all
 * items for the goals, while the tables keep them apart by item.
 */
#include "support/MorningTally.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench::morning {

namespace {

// The p-th percentile by the nearest rank (p in 0..100); 0 when empty.
double percentile(std::vector<double> values, double p)
{
    // Without this the index below would be taken from an empty vector.
    if (values.empty())
        return 0;
    // The vector is passed by value, so sorting leaves the tally's own times in order of arrival.
    std::sort(values.begin(), values.end());
    // With 10 values, p = 95 gives ceil(9.5) = 10, the largest, and p = 50 gives rank 5, the fifth
    // smallest. Rank 0 (p = 0) is raised to 1, since the unsigned subtraction below would wrap.
    const auto rank = size_t(std::max(1.0, std::ceil(p / 100.0 * double(values.size()))));
    return values[std::min(rank, values.size()) - 1];
}

// A goal line as Compare.h prints one; false when missed.
bool goal(const QString &what, double value, double limit, bool judge, const char *unit = "s")
{
    // A value equal to the limit meets the goal, which is what lets a limit of 0 mean "none at
    // all".
    const bool met = value <= limit;
    std::printf("goal BM_BusyMorning/%s = %.2f %s (goal <= %.2f %s)%s\n", qPrintable(what), value, unit, limit, unit,
                met         ? ""
                    : judge ? "  ** over the goal **"
                            : "  (over the goal, not judged)");
    // Unjudged, 1.20 against 1.00 still prints as over the goal but returns true, so the exit code
    // is unaffected.
    return met || !judge;
}

void notMeasured(const QString &what, const QString &why)
{
    std::printf("goal BM_BusyMorning/%s: not measured (%s)\n", qPrintable(what), qPrintable(why));
}

} // namespace

void Tally::add(int workstation, const QString &line)
{
    // "R report X 0.412 1.950 340" gives six words: the times are words 3 and 4, the row count
    // word 5. Progress lines such as "doing" or "ready" fail the test for "R" and are skipped.
    const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
    if (w.size() < 3 || w.at(0) != QStringLiteral("R"))
        return;
    const QString &kind = w.at(1);
    const QString &what = w.at(2);
    const QString rest = w.mid(3).join(u' ');
    if (kind == QStringLiteral("screen") && w.size() >= 4) {
        m_screens[what].first.push_back(w.at(3).toDouble());
    } else if (kind == QStringLiteral("report") && w.size() >= 6) {
        Times &t = m_reports[what];
        t.first.push_back(w.at(3).toDouble());
        t.last.push_back(w.at(4).toDouble());
        // Runs of one report may differ in rows; the largest count is shown.
        t.rows = std::max(t.rows, w.at(5).toLong());
    } else if (kind == QStringLiteral("save") && w.size() >= 4) {
        m_saves[what].push_back(w.at(3).toDouble());
    } else if (kind == QStringLiteral("ruled")) {
        // Only the count is kept; the message of a save the rules refused is not.
        ++m_ruled[what];
    } else if (kind == QStringLiteral("idle")) {
        ++m_idle[what];
    } else if (kind == QStringLiteral("refused")) {
        // The two texts go in through one arg() call, so a percent sign and digit inside an item
        // or message is not taken for a place marker.
        m_refused << QStringLiteral("workstation %1: %2 %3").arg(workstation).arg(what, rest);
    } else if (kind == QStringLiteral("dropped")) {
        m_dropped << QStringLiteral("workstation %1: %2 %3").arg(workstation).arg(what, rest);
    }
}

void Tally::unfinished(int workstation, const QString &why)
{
    m_unfinished << QStringLiteral("workstation %1: %2").arg(workstation).arg(why);
}

int Tally::report(bool judge) const
{
    std::vector<double> screens, reports;
    std::printf("\n%-34s %6s %8s %8s %8s\n", "screen (first rows, s)", "opens", "median", "p95", "max");
    for (auto it = m_screens.cbegin(); it != m_screens.cend(); ++it) {
        const std::vector<double> &f = it->first;
        // Each opening counts once in the pool: 0.2, 0.2, 0.2 for one screen and 3.0 for another
        // give a median of 0.2 and a p95 of 3.0.
        screens.insert(screens.end(), f.begin(), f.end());
        std::printf("%-34s %6d %8.3f %8.3f %8.3f\n", qPrintable(it.key()), int(f.size()), percentile(f, 50),
                    percentile(f, 95), percentile(f, 100));
    }
    std::printf("\n%-34s %5s %8s %8s %9s %8s %8s\n", "report (this year, s)", "runs", "first", "first", "last row",
                "last", "rows");
    std::printf("%-34s %5s %8s %8s %9s %8s\n", "", "", "median", "p95", "median", "p95");
    for (auto it = m_reports.cbegin(); it != m_reports.cend(); ++it) {
        const Times &t = it.value();
        // Only first-page times are pooled for the goals; last-row times appear in the table
        // alone.
        reports.insert(reports.end(), t.first.begin(), t.first.end());
        std::printf("%-34s %5d %8.3f %8.3f %9.3f %8.3f %8ld\n", qPrintable(it.key()), int(t.first.size()),
                    percentile(t.first, 50), percentile(t.first, 95), percentile(t.last, 50), percentile(t.last, 95),
                    t.rows);
    }
    std::printf("\n%-34s %5s %8s %8s %14s %6s\n", "save (s)", "done", "median", "p95", "refused: rules", "idle");
    // A kind may have been only refused or idle, so the rows come from the keys of all three maps;
    // value() then supplies an empty list or 0 for what is absent.
    QStringList kinds = m_saves.keys() + m_ruled.keys() + m_idle.keys();
    kinds.removeDuplicates();
    kinds.sort();
    int saved = 0;
    for (const QString &k : kinds) {
        const std::vector<double> s = m_saves.value(k);
        saved += int(s.size());
        std::printf("%-34s %5d %8.3f %8.3f %14d %6d\n", qPrintable(k), int(s.size()), percentile(s, 50),
                    percentile(s, 95), m_ruled.value(k), m_idle.value(k));
    }
    // Of these three lists, the dropped items are only printed; the other two also decide the
    // result below.
    for (const auto &[title, lines] : {std::pair{"left out of a morning (asked or said something at once)", &m_dropped},
                                       std::pair{"refused by the site (not the rules)", &m_refused},
                                       std::pair{"workstations that did not end their morning", &m_unfinished}}) {
        if (lines->isEmpty())
            continue;
        std::printf("\n%s: %d\n", title, int(lines->size()));
        for (const QString &l : *lines)
            std::printf("  %s\n", qPrintable(l));
    }
    std::printf("\nscreens opened %d, reports run %d, documents saved %d\n", int(screens.size()), int(reports.size()),
                saved);

    bool met = true;
    // An empty pool would give a percentile of 0 and pass, so it is failed here explicitly,
    // whatever judge says.
    if (screens.empty()) {
        notMeasured(QStringLiteral("screens_first_rows"), QStringLiteral("no screen was opened"));
        met = false;
    } else {
        // &= evaluates its right side even after a miss, so the later goal lines are still
        // printed.
        met &= goal(QStringLiteral("screens_first_rows_median"), percentile(screens, 50), 1.0, judge);
        met &= goal(QStringLiteral("screens_first_rows_p95"), percentile(screens, 95), 2.0, judge);
    }
    if (reports.empty()) {
        notMeasured(QStringLiteral("reports_first_page"), QStringLiteral("no report was run"));
        met = false;
    } else {
        met &= goal(QStringLiteral("reports_first_page_median"), percentile(reports, 50), 1.0, judge);
        met &= goal(QStringLiteral("reports_first_page_p95"), percentile(reports, 95), 2.0, judge);
    }
    // Save times have no limit; the only demand is that at least one document was saved.
    if (saved == 0) {
        notMeasured(QStringLiteral("saves"), QStringLiteral("no document was saved"));
        met = false;
    }
    // Refusals are never a matter of speed: judged even when times are not.
    met &= goal(QStringLiteral("refusals_not_the_rules"), double(m_refused.size()), 0, true, "");
    met &= goal(QStringLiteral("workstations_not_ended"), double(m_unfinished.size()), 0, true, "");
    return met ? 0 : 1;
}

} // namespace bench::morning
