#pragma once
// A site holding five years of a firm's work, made through the program's own
// schema and demo site, then filled in bulk. At scale 1:
//   50 procurement units, 5,000 suppliers (each with its document party and
//   its links to two units), 20,000 goods;
//   100,000 requests with 285,000 rows;
//   50,000 orders with 150,000 lines, a purchase permit per final order;
//   about 100,000 receipts with a row per permitted order line;
//   about 80,000 invoices with 390,000 lines, spread over the families the
//   menus list: 47,500 purchase invoices against the final orders (their lines tied to the receipts' rows), 10,000 store invoices
//   and 4,000 cash-paid ones (each on a receipt of its own, taken whole),
//   8,000 petty-cash invoices, 4,000 unit petty-cash and 4,000 unit expense
//   petty-cash invoices (allocated to a cost centre, the final ones paid by
//   the accountant's fund);
//   about 20,000 cheque requests, each over two final purchase invoices of
//   one supplier, the confirmed ones with their pay order at the treasury.
// A scale below 1 makes every count but the units' that much smaller (in
// steps of 0.02, the least), for a site made in seconds.
// Keys name rows that exist; statuses are spread; dates run from the first
// day of 1401 to the ninth month of 1405, following each document's number.
// Every choice is a formula of the document's number and the seed: the same
// seed gives the same site. What is written is what the program's own
// screens could have made: every invariant of the stored data holds on it
// (checked after each fill of a small site, and of any site with
// KELVANDAR_BENCH_CHECK=1).
//
// The filled site is kept between runs: SQLite in a folder beside the
// benchmark program, PostgreSQL as a database of its own on the
// KELVANDAR_BENCH_PG server, both named by the generator's version, the
// seed and the scale; a site of another version is never reused. At each
// open the schema is brought up to the program's (new indexes and scripts
// apply), as the program does at its start.

#include "db/Key.h"
#include "db/ServerInfo.h"

#include <QString>
#include <memory>

namespace db {
class Database;
}

namespace bench {

class FiveYearSite {
public:
    // The kept site of `seed` at `scale` (0.02 .. 1), filled first when
    // missing (minutes at scale 1).
    explicit FiveYearSite(int seed = 1, double scale = 1.0);
    // KELVANDAR_BENCH_SEED (1 by default) and KELVANDAR_BENCH_SCALE (1).
    static int seedFromEnvironment();
    static double scaleFromEnvironment();
    ~FiveYearSite();

    const db::ServerInfo &server() const { return m_server; }
    bool isPostgres() const { return m_server.engine == db::Engine::PostgreSQL; }
    std::unique_ptr<db::Database> open() const;

    // The unit the super user's login selects, and its site identifier: the
    // unit of "one unit" filters (30% of the documents).
    Key loginUnit() const { return m_loginUnit; }
    Key loginIdentifier() const { return m_loginIdentifier; }
    // Seconds the fill took in this process (0 when the kept site was used).
    double fillSeconds() const { return m_fillSeconds; }
    // A row count per table, for the record.
    QString volumes() const;
    // The invariants of the stored data that the site breaks, one text each
    // with its first rows; empty when every one holds.
    QStringList brokenInvariants() const;

    // The years the documents span, and the last date any holds.
    static constexpr int kFirstYear = 1401;
    static constexpr int kLastYear = 1405;
    static QString lastDate() { return QStringLiteral("14050915"); }

private:
    void fill(db::Database &d);

    db::ServerInfo m_server;
    int m_seed;
    int m_hundredths; // the scale in steps of 0.02: 50 at scale 1
    Key m_loginUnit;
    Key m_loginIdentifier;
    double m_fillSeconds = 0;
};

} // namespace bench
