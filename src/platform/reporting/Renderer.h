#pragma once
// Lays a layout out over its records into pages. A run can be done at once
// (render) or in steps of some records, so a window stays responsive on a
// long report and can stop it.
//
// Sub-reports read their rows through the query runner with the parent's
// record values bound to the placeholders; without a runner they print
// empty.

#include "platform/reporting/Document.h"
#include "platform/reporting/GroupWalker.h"
#include "platform/reporting/Layout.h"

#include "db/RecordSet.h"

#include <functional>
#include <memory>

namespace reporting {

using QueryRunner = std::function<db::RecordSet(const QString &sql, const QVariantList &params)>;

class Renderer {
public:
    Renderer(Layout layout, db::RecordSet rows, QueryRunner subQueries = {});
    ~Renderer();
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    // Lays out up to `records` more records; true once the report is complete.
    bool step(int records = 500);
    // Ends the run with what was laid out so far (the page in hand is closed).
    void stop();
    bool isDone() const { return m_done; }
    int recordsDone() const { return m_recordsDone; }
    int recordCount() const { return m_rows.rowCount(); }

    // The pages so far (all of them once done).
    const Document &document() const { return m_doc; }
    Document takeDocument() { return std::move(m_doc); }

    // The whole run at once.
    static Document render(Layout layout, db::RecordSet rows, QueryRunner subQueries = {});

private:
    struct Block;
    struct BandOut;
    struct Frame;

    BandOut makeBand(const Section &section, const Frame &frame, const db::RecordSet &rows, int row, int from, int to);
    QList<Block> renderFlow(const Layout &layout, const db::RecordSet &rows, const Frame &frame);
    static Block flatten(const BandOut &out);

    Frame pageFrame() const;
    void handle(const WalkStep &step);
    void placeSection(const Section &section, int row, int from, int to);
    // Headers of a new page: no page break, no room check.
    void placeFixed(const Section &section, int row, int from, int to);
    void placeBand(const BandOut &out);
    void put(const Block &block, double y);
    void newPage();
    void finishPage();
    void finish(bool stopped);

    Layout m_layout;
    db::RecordSet m_rows;
    QueryRunner m_runner;
    std::unique_ptr<GroupWalker> m_walker;
    Document m_doc;

    bool m_started = false;
    bool m_done = false;
    bool m_pageOpen = false;
    bool m_pageHasBody = false;
    bool m_breakPending = false; // the band before asked for a new page
    double m_cursor = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    int m_repeatLimit = 0; // groups whose headers a new page repeats
    int m_currentRow = -1;
    int m_lastRow = -1;
    int m_recordsDone = 0;
    QList<QPair<int, int>> m_pageCountItems; // (page, item) texts holding "{pages}"
};

} // namespace reporting
