/*
 * Builds, or takes up again, a database of five years of purchasing documents whose size follows a
 * scale. The constructor finds the site of its seed and scale, remakes one that lacks its mark,
 * loads the schema and the demo rows, has fill add the generated rows and sets the mark last. The
 * helpers at the top return SQL text, not values: keys, dates, units, suppliers and statuses are
 * formulas of a document's number, so separate statements agree on a row without looking it up.
 * The order of steps in fill matters, since later inserts copy or join what earlier ones wrote.
 */
#include "support/FiveYearSite.h"

#include "support/SeriesRows.h"

#include "support/Invariants.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DemoData.h"
#include "db/RecordSet.h"
#include "db/SchemaLoader.h"
#include "invoices/InvoiceRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// Changed whenever what the generator writes changes: a kept site of
// another version is made again.
constexpr int kVersion = 3;

constexpr int kUnits = 47;           // new units beside the demo's three
// The last day index is 1694: four years of 360 days and 254 more, which dateOf turns into month
// 254 / 30 + 1 = 9 and day 254 % 30 + 1 = 15, hence 14050915.
constexpr int kDays = 4 * 360 + 255; // 14010101 .. 14050915

// The counts of a site of scale n / 50. The periods the formulas below
// rely on: a document's unit repeats every 50 numbers and its supplier
// every kSuppliers, so that order (or invoice) x and x + kOrders / 2 share
// both; and kOrders / 2 is a whole number of hundreds, so that their
// statuses (formulas of x modulo 10, 20 and 25) agree too.
struct Counts {
    // Members are initialised in the order they are declared, and orderLines, receipts, invoices
    // and cheques read orders or others, so those two must stay declared before them. At full
    // scale, n = 50, this gives 50,000 orders, 150,000 lines and 25,000 cheque requests.
    explicit Counts(int n)
        : suppliers(100 * n), goods(400 * n), requests(2000 * n), orders(1000 * n), orderLines(3 * orders),
          receipts(2 * orders), others(600 * n), invoices(orders + others), cheques(orders / 2)
    {}
    int suppliers, goods;
    int requests; // 2.85 rows each
    int orders;   // 3 lines each
    int orderLines;
    int receipts; // 2 per order; a row per order line
    int others;   // the invoices without orders
    int invoices;
    int cheques; // cheque request c: invoices c and c + cheques
};

// The families of the invoices without orders, by their number g modulo
// 15: store invoices, cash-paid ones, petty-cash, unit petty-cash and unit
// expense petty-cash invoices.
const QString kStoreFamily = QStringLiteral("g % 15 < 5");
const QString kCashPaidFamily = QStringLiteral("g % 15 IN (5, 6)");
// Remainders 0 to 6, the two families above together: the invoices that stand on a store receipt.
// The petty-cash lines are selected in fill with g % 15 >= 7, so the limit 7 has to change in both
// places.
const QString kStoreOrCashPaid = QStringLiteral("g % 15 < 7");
const QString kPettyCashFamily = QStringLiteral("g % 15 IN (7, 8, 9, 10)");
const QString kUnitFamily = QStringLiteral("g % 15 IN (11, 12)");
const QString kExpenseFamily = QStringLiteral("g % 15 IN (13, 14)");
// Rows of a store receipt (and lines of its invoice); lines of a petty-cash
// invoice: 8, or 9 for every third.
constexpr int kStoreRows = 8;

// Keys of the generated rows, clear of the demo's.
constexpr qint64 kUnitBase = 7000, kSupplierBase = 600000, kGoodsBase = 8000000, kRequestBase = 9000000,
                 kOrderBase = 7000000, kLineBase = 30000000, kReceiptBase = 5000000, kStoreReceiptBase = 5500000,
                 kStoreRowBase = 36000000, kInvoiceBase = 6000000, kChequeBase = 4000000;

// The date of document x of n, as eight digits: documents follow their
// numbers through the five years (29 days a month at most).
QString dateOf(const QString &x, int n)
{
    // Integer division throughout. Document 30001 of 50000 falls on day 30000 * 1695 / 50000 =
    // 1017, which is year 2, day 297, month 10, day 28: 14031028. The term divided by 29 pulls the
    // thirtieth day of a month back to 29. SQL's modulo is written with a space after the percent
    // sign here and below, because QString::arg would take a percent sign followed by a digit for
    // a place marker.
    const QString day = QStringLiteral("((%1 - 1) * %2 / %3)").arg(x).arg(kDays).arg(n);
    const QString inYear = QStringLiteral("(%1 % 360)").arg(day);
    return QStringLiteral("CAST(14010000 + (%1 / 360) * 10000 + (%2 / 30 + 1) * 100"
                          " + (%2 % 30) - (%2 % 30) / 29 + 1 AS VARCHAR(8))")
        .arg(day, inYear);
}

// A key of the generated series: base + number + 0.999.
QString keyOf(qint64 base, const QString &number)
{
    // The number may be any SQL expression without a place marker of its own. Base 7000000 and
    // number 2 give 7000002.999, so a filter "key > base" takes in the whole series, its first row
    // included.
    return QStringLiteral("(%1 + %2 + 0.999)").arg(base).arg(number);
}

// The unit of document x: the login unit (the one value bound, ?) for
// 30%, else one of the new units; a formula of x modulo 50.
QString unitOf(const QString &x)
{
    // As 37 and 50 share no factor, q takes each value 0 to 49 once in 50 consecutive numbers, and
    // 15 of them mean the login unit. Document 3 has q = 11 and goes to the login unit; document 1
    // has q = 37 and goes to 7000 + 37 - 14 + 0.999 = 7023.999. Each use puts one ? into the
    // statement, so the login unit must stand at the matching place in the list of values.
    const QString q = QStringLiteral("((%1 * 37) % 50)").arg(x);
    return QStringLiteral("CASE WHEN %1 < 15 THEN CAST(? AS NUMERIC(19,4)) ELSE %2 + %1 - 14 + 0.999 END")
        .arg(q)
        .arg(kUnitBase);
}

// The number of the supplier of document x, a formula of x modulo the
// suppliers' count.
QString supplierNumberOf(const QString &x, const Counts &c)
{
    // The multiplier shares no factor with the suppliers' count at any scale, so a run of that
    // many documents reaches each supplier once. With 5,000 suppliers document 1 gets 7919 % 5000
    // + 1 = 2920.
    return QStringLiteral("((%1 * 7919) % %2 + 1)").arg(x).arg(c.suppliers);
}

// The result serves both as PeymankarID in orders and invoices and as TarafeSanadID in receipts,
// because fill writes each supplier into both tables under one key.
QString supplierOf(const QString &x, const Counts &c)
{
    return keyOf(kSupplierBase, supplierNumberOf(x, c));
}

// The goods of request row (r, j).
QString goodsNumberOf(const QString &r, const QString &j, const Counts &c)
{
    // Order lines, receipt rows and request rows all call this with the request's number and row,
    // which is what keeps their goods the same. Row (3, 2) gives 21 + 6 + 1 = 28.
    return QStringLiteral("((%1 * 7 + %2 * 3) % %3 + 1)").arg(r, j).arg(c.goods);
}

// The status of purchase invoice f (and of its cheque request): void every
// twenty-fifth, temporary every tenth, else final.
QString purchaseStatusOf(const QString &f)
{
    // The two tests cannot both hold: a number leaving 7 of 25 ends in 2 or 7, not in 3. The
    // cheque requests repeat these remainders in their WHERE, so a change here must be made there
    // too.
    return QStringLiteral("CASE WHEN %1 % 25 = 7 THEN '6' WHEN %1 % 10 = 3 THEN '1' ELSE '4' END").arg(f);
}

// The status of store invoice g: void, temporary, final or financially
// approved. None stands at "accounting document issued": that needs a
// document posted on the accounting side, which the site does not hold.
QString storeStatusOf(const QString &g)
{
    // The codes differ from those of the purchase invoices: here void is '0' and final '2'.
    // Numbers left by the first two tests split by parity, even ones final and odd ones approved.
    return QStringLiteral("CASE WHEN %1 % 25 = 7 THEN '0' WHEN %1 % 10 = 3 THEN '1'"
                          " WHEN %1 % 2 = 0 THEN '2' ELSE '3' END")
        .arg(g);
}

// The status of a petty-cash invoice g: temporary every tenth, set void by
// hand every twenty-fifth (family 1 only: its screen offers the option),
// else final.
QString pettyStatusOf(const QString &g, bool voidAllowed)
{
    // Without the void option, numbers such as 7 or 32 fall through to final. The caller also
    // builds the fund's condition from this text, so an invoice's status and its payer follow one
    // formula.
    return voidAllowed ? QStringLiteral("CASE WHEN %1 % 25 = 7 THEN '6' WHEN %1 % 10 = 3 THEN '1' ELSE '4' END").arg(g)
                       : QStringLiteral("CASE WHEN %1 % 10 = 3 THEN '1' ELSE '4' END").arg(g);
}

// The parameter counts fiftieths of the full scale and is doubled into a percentage for the name:
// scale 0.1 arrives as 5 and gives kbench5y_v3_s1_x10 for seed 1. Version, seed and scale are all
// in the name, so sites of different make stand side by side.
QString siteName(int seed, int hundredths)
{
    // Scale 1 keeps the name kept sites of this version already have.
    return hundredths == 50 ? QStringLiteral("kbench5y_v%1_s%2").arg(kVersion).arg(seed)
                            : QStringLiteral("kbench5y_v%1_s%2_x%3").arg(kVersion).arg(seed).arg(hundredths * 2);
}

} // namespace

// An unset or unreadable variable reads as 0 and so becomes seed 1, as does a negative one.
int FiveYearSite::seedFromEnvironment()
{
    const int seed = qEnvironmentVariableIntValue("KELVANDAR_BENCH_SEED");
    return seed > 0 ? seed : 1;
}

// Falls back to the full scale when the variable is unset, is not a number, or is zero or less;
// the upper bound is applied in the constructor.
double FiveYearSite::scaleFromEnvironment()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("KELVANDAR_BENCH_SCALE").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

// The scale is rounded to fiftieths and held within 1 to 50, so 0.001 becomes the smallest site, a
// fiftieth, and 2 is the same site as 1. Counts multiplies this whole number, which keeps the
// periods its formulas rely on.
FiveYearSite::FiveYearSite(int seed, double scale)
    : m_seed(seed), m_hundredths(std::clamp(int(std::lround(scale * 50)), 1, 50))
{
    bool pg = false;
    m_server = testsupport::TestDb::postgresFromEnvironment(&pg);
    m_server.connectTimeoutSeconds = 20;
    m_server.lockWaitSeconds = 20;
    bool fresh = false;
    if (pg) {
        // PostgreSQL has no CREATE ROLE with IF NOT EXISTS, so the block swallows the error of a
        // role that is already there, or that another process creates at the same moment.
        testsupport::TestDb::adminStatement(
            m_server,
            QStringLiteral("DO $$ BEGIN CREATE ROLE kelvandar LOGIN SUPERUSER;"
                           " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
        m_server.database = siteName(seed, m_hundredths);
        // A database without the mark of a whole fill is made again.
        if (testsupport::TestDb::adminStatement(m_server, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                                                {m_server.database})) {
            // The database exists, but may come from a fill that was broken off, so it is opened
            // just to look for the mark.
            auto d = db::Database::open(m_server, QStringLiteral("Kelvandar"));
            bool whole = false;
            try {
                // Without the mark's table this query fails; the error is caught and leaves whole
                // false, which is the same answer as a missing row or a row of another version.
                whole = d->scalar(QStringLiteral("SELECT COUNT(*) FROM tBenchFiveYears WHERE Version = ?"), {kVersion})
                            .toInt()
                    == 1;
            } catch (const db::DbError &) {
            }
            // Our own connection is closed before the DROP; FORCE then ends other sessions still
            // on the database. The name is joined into the statement because a database's name
            // cannot be a bound value; siteName builds it from fixed text and numbers.
            d.reset();
            if (!whole)
                testsupport::TestDb::adminStatement(
                    m_server, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_server.database));
            fresh = !whole;
        } else {
            fresh = true;
        }
        if (fresh)
            testsupport::TestDb::adminStatement(m_server, QStringLiteral("CREATE DATABASE %1").arg(m_server.database));
    } else {
        m_server.engine = db::Engine::SQLite;
        QDir dir(QCoreApplication::applicationDirPath());
        const QString name = siteName(seed, m_hundredths);
        // For SQLite the mark is a file inside the site's folder, beside the program. It needs no
        // version of its own, as the folder's name carries it. A folder without the file is
        // removed with all it holds and filled anew.
        const bool whole = dir.exists(name + QStringLiteral("/complete"));
        if (!whole) {
            QDir(dir.filePath(name)).removeRecursively();
            dir.mkpath(name);
            fresh = true;
        }
        m_server.folder = dir.filePath(name);
    }
    try {
        // Runs for a kept site as well as a new one, before the first connection that reads its
        // tables.
        db::SchemaLoader::upgrade(m_server);
        auto d = open();
        if (fresh) {
            std::fprintf(stderr, "five-year site: filling %s (seed %d, scale %.2f)\n",
                         qPrintable(pg ? m_server.database : m_server.folder), seed, m_hundredths / 50.0);
            QElapsedTimer timer;
            timer.start();
            // Must come before fill, which takes its lookup values, such as measures, stores,
            // invoice types and the fund, from the demo's rows.
            db::DemoData::apply(*d, true);
            fill(*d);
            if (pg)
                d->exec(QStringLiteral("ANALYZE"));
            // Covers the demo rows, the fill and, on PostgreSQL, the closing ANALYZE; the check of
            // the invariants comes after it and is not counted.
            m_fillSeconds = timer.elapsed() / 1000.0;
            std::fprintf(stderr, "five-year site: filled in %.0f s\n", m_fillSeconds);
            // A small site is checked at once; a large one when asked (the
            // invariants read every table whole).
            if (m_hundredths <= 5 || qEnvironmentVariableIntValue("KELVANDAR_BENCH_CHECK") == 1) {
                // The check opens a connection of its own, which sees the rows because fill has
                // committed them by now.
                const QStringList broken = brokenInvariants();
                if (!broken.isEmpty()) {
                    // qFatal ends the process without unwinding, so the connection is closed by
                    // hand first. The mark is not written yet, which makes the next run fill the
                    // site again.
                    d.reset();
                    qFatal("five-year site: %d invariant(s) broken; the site is not kept:\n%s", int(broken.size()),
                           qPrintable(broken.join(u'\n')));
                }
                std::fprintf(stderr, "five-year site: every invariant holds\n");
            }
            // The mark of a whole fill.
            if (pg) {
                // Written after the fill and the check, so an interruption at any earlier point
                // leaves a database without the mark, and the next run drops it.
                d->exec(QStringLiteral("CREATE TABLE tBenchFiveYears (Version INTEGER NOT NULL)"));
                d->exec(QStringLiteral("INSERT INTO tBenchFiveYears (Version) VALUES (?)"), {kVersion});
            }
        }
        // Read here and not kept from fill, because a kept site skips fill. Both use the same
        // ordering by number; the generated units are numbered from 101, so the demo's login unit
        // has to stay below that.
        const db::RecordSet unit =
            d->query(QStringLiteral("SELECT KelvandarSN, Identifier FROM tKelvandar ORDER BY KelvandarNO LIMIT 1"));
        m_loginUnit = Key::fromVariantOrZero(unit.value(0, u"KelvandarSN"));
        m_loginIdentifier = Key::fromVariantOrZero(unit.value(0, u"Identifier"));
    } catch (const db::DbError &e) {
        qFatal("five-year site not made: %s %s", qPrintable(e.message()), qPrintable(e.engineText()));
    }
    // The connection opened in the block above is closed by now. The file stays empty, since its
    // presence alone is the mark; a site whose mark cannot be written stops the run instead of
    // being refilled unnoticed each time.
    if (fresh && !pg) {
        QFile mark(QDir(m_server.folder).filePath(QStringLiteral("complete")));
        if (!mark.open(QIODevice::WriteOnly))
            qFatal("five-year site: the mark of a whole fill was not written");
    }
}

// Removes nothing: the database or folder stays, and a later run with the same seed and scale
// finds it by its name and mark.
FiveYearSite::~FiveYearSite() = default;

// Each call makes a new connection that the caller owns. It needs m_server complete, so the
// constructor calls it after the engine and the database or folder are set.
std::unique_ptr<db::Database> FiveYearSite::open() const
{
    return db::Database::open(m_server, QStringLiteral("Kelvandar"));
}

// One text per violation, and an empty list when all invariants hold. It can be called on a
// finished site too, at the cost of reading the tables whole.
QStringList FiveYearSite::brokenInvariants() const
{
    auto d = open();
    QStringList out;
    for (const testsupport::Violation &v : testsupport::brokenInvariants(*d, testsupport::allInvariants()))
        out << v.text();
    return out;
}

// Counts every row, the demo's included, so the numbers lie somewhat above those of Counts. The
// result reads as name and count pairs, parted by commas.
QString FiveYearSite::volumes() const
{
    auto d = open();
    QStringList out;
    for (const char *table :
         {"tKelvandar", "tPeymankar", "Anbar.aKala", "tDarkhast", "tDarkhastHa", "tSefaresh", "tSefareshHa",
          "Anbar.aSanad", "Anbar.aRadifeSanad", "tFactor", "tFactorHa", "tFactorHaXSanad", "tReceiver",
          "SornikaFinanceDataBase.FundPayRequest", "tDarkhastCheck", "tDarkhastCheckHa", "Khazaneh.PayOrder"}) {
        // The names are this list's own.
        out << QStringLiteral("%1 %2")
                   .arg(QString::fromLatin1(table))
                   .arg(d->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))
                            .toLongLong());
    }
    return out.join(QStringLiteral(", "));
}

// Adds the generated rows to a site that holds the demo. It first reads the lookup values the rows
// need, then inserts in the order of the documents' dependence: masters, requests, orders, permits
// and receipts, invoices, cheque requests. Each insert is a single statement over a number series,
// so no row passes through the program. Bound values must follow the order of the ? marks in the
// finished text, including those that unitOf and the CAST fragments bring in.
void FiveYearSite::fill(db::Database &d)
{
    const bool pg = isPostgres();
    const Counts n(m_hundredths);
    const db::RecordSet unit =
        d.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarNO LIMIT 1"));
    const QVariant login = unit.value(0, u"KelvandarSN");
    // One existing article lends its measure, group and type to all generated goods, so these
    // columns point at lookup rows that exist.
    const db::RecordSet goods = d.query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaCode LIMIT 1"));
    const QVariant measure = goods.value(0, u"VahedeSanjeshID"), group = goods.value(0, u"GorooheKalaID"),
                   type = goods.value(0, u"NoeKalaID");
    const QVariant kind = d.scalar(QStringLiteral("SELECT MIN(TKhadamatSN) FROM tTKhadamat WHERE Res2f = 1"));
    const db::RecordSet deps = d.query(QStringLiteral("SELECT DepID FROM tDeparteman ORDER BY DepID LIMIT 2"));
    // With a single department in the demo both variables name it, and the requests then all fall
    // to that one.
    const QVariant dep1 = deps.value(0, u"DepID"), dep2 = deps.value(deps.rowCount() > 1 ? 1 : 0, u"DepID");
    // A receipt with a purchase permit sorts first (0 before 1), and the generated receipts take
    // over its movement, store kind and store. One without a permit is used when there is no
    // other.
    const db::RecordSet receipt = d.query(QStringLiteral(
        "SELECT TarakoneshID, NoeAnbarID, AnbarID FROM Anbar.aSanad ORDER BY CASE WHEN BarnamehID IS NULL THEN 1"
        " ELSE 0 END, SanadSN LIMIT 1"));
    const QVariant movement = receipt.value(0, u"TarakoneshID"), storeKind = receipt.value(0, u"NoeAnbarID"),
                   store = receipt.value(0, u"AnbarID");
    // The purchase invoices' type (lines, orders, operations and receipts
    // required) and the petty-cash families' (none of those), as the login
    // unit has them enabled; the operation type of a purchase line.
    const QVariant purchaseType = d.scalar(
        QStringLiteral("SELECT MIN(NoeFactorID) FROM tNoeFactorXKelvandar WHERE KelvandarID = ? AND Disabled = 0"
                       " AND Sanad = 1 AND Sefaresh = 1"),
        {login});
    const QVariant servicesType = d.scalar(
        QStringLiteral("SELECT MIN(NoeFactorID) FROM tNoeFactorXKelvandar WHERE KelvandarID = ? AND Disabled = 0"
                       " AND Sanad = 0 AND Sefaresh = 0"),
        {login});
    const QVariant operation = d.scalar(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat WHERE Res2f = 1"));
    // The accountant's fund at the login unit: it pays the cash-paid and the
    // unit petty-cash invoices, and its holder lists them.
    const QVariant fund = d.scalar(QStringLiteral("SELECT MIN(FundID) FROM vwFundUsers WHERE userid = 106"
                                                  " AND KelvandarID = ?"),
                                   {login});
    const QVariant costCentre = d.scalar(QStringLiteral("SELECT MIN(CostID) FROM vw_Cost"));
    // Taken from the cheque requests the demo already holds, not from a lookup table, so the demo
    // must have at least one with a cost type.
    const QVariant costType = d.scalar(QStringLiteral("SELECT MIN(HazinehID) FROM tDarkhastCheck"));
    // Joins a user's number and name with an underscore, as the registrar columns hold them; the
    // orders below carry a fixed text of the same form.
    auto registrar = [&](int user) {
        return QStringLiteral("%1_%2").arg(user).arg(
            d.scalar(QStringLiteral("SELECT UserName FROM Common.tUsers WHERE UserID = ?"), {user}).toString());
    };
    const QString buyer = registrar(104), accountant = registrar(106);
    // MIN over no rows yields one row holding NULL, so a lookup that found nothing raises no error
    // by itself. Stopping here is clearer than a half-made site whose invoices lack a type or a
    // payer.
    if (purchaseType.isNull() || servicesType.isNull() || operation.isNull() || fund.isNull() || costCentre.isNull()
        || costType.isNull())
        qFatal("five-year site: the demo site lacks an invoice type, operation type, fund, cost centre or cost type");
    const QVariant seed = m_seed;

    // All inserts share one transaction, which ends with the commit at the bottom.
    db::Transaction tx(d);
    SeriesRows s;
    // On PostgreSQL the tables filled so far are analysed before each step
    // reads them: no statistics of rows not committed yet reach the planner
    // otherwise, and a join over them planned as over empty tables runs for
    // hours.
    auto step = [&](const char *what) {
        std::fprintf(stderr, "five-year site: %s\n", what);
        if (pg)
            d.exec(QStringLiteral("ANALYZE"));
    };

    step("units, suppliers, goods");
    // The series supplies the WITH clause to put before the INSERT and the FROM to put after its
    // SELECT; its number is then a column of the given name. The same s can serve several
    // statements until it is assigned again.
    s = seriesRows(pg, {{"q", kUnits}});
    d.exec(s.with
           + QStringLiteral("INSERT INTO tKelvandar (KelvandarSN, KelvandarNO, Sharh, Identifier, IUserid, IDate)"
                            " SELECT %1 + q + 0.999, 100 + q, 'كلوندار شماره ' || CAST(q AS VARCHAR(10)),"
                            " 100 + q, 55, '14010101'")
                 .arg(kUnitBase)
           + s.from);
    // Each new unit buys with the purchase invoices' type, as the login unit
    // does.
    d.exec(s.with
               + QStringLiteral("INSERT INTO tNoeFactorXKelvandar (NoeFactorXKelvandarSN, NoeFactorID, KelvandarID,"
                                " FactorHa, Sanad, Amaliat, Sefaresh, KalaText, Disabled)"
                                " SELECT %1 + q + 0.999, t.NoeFactorID, %1 + q + 0.999, t.FactorHa, t.Sanad, t.Amaliat,"
                                " t.Sefaresh, t.KalaText, 0")
                     .arg(kUnitBase)
               + s.from
               + QStringLiteral(" CROSS JOIN tNoeFactorXKelvandar t WHERE t.KelvandarID = ? AND t.NoeFactorID = ?"),
           {login, purchaseType});
    // Each supplier is written twice, as a party of the store's receipts and as a supplier of the
    // purchase side, under the same key. Receipts and orders can therefore use one formula for
    // their supplier.
    s = seriesRows(pg, {{"p", n.suppliers}});
    d.exec(s.with
           + QStringLiteral("INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc, IsForooshandeh)"
                            " SELECT %1, %2 + p, 'تامين كننده شماره ' || CAST(p AS VARCHAR(10)), 1")
                 .arg(keyOf(kSupplierBase, QStringLiteral("p")))
                 .arg(kSupplierBase)
           + s.from);
    d.exec(s.with
               + QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, KelvandarID, TarafeSanadID,"
                                " IsForooshandeh, Telephone, Res1f, IUserid, IDate)"
                                " SELECT %1, %2 + p, 'تامين كننده شماره ' || CAST(p AS VARCHAR(10)), ?, %1, 1,"
                                " '021' || CAST(5550000 + p AS VARCHAR(10)), %3, 55, %3")
                     .arg(keyOf(kSupplierBase, QStringLiteral("p")))
                     .arg(kSupplierBase)
                     .arg(dateOf(QStringLiteral("p"), n.suppliers))
               + s.from,
           {login});
    // Every supplier is linked to the login unit here and to one new unit by the next statement.
    // The keys interleave, even numbers here and odd ones there: supplier 1 gets 600002.999 and
    // 600003.999, supplier 2 gets 600004.999 and 600005.999.
    d.exec(s.with
               + QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID,"
                                " Res2f, IUserid, IDate) SELECT %1 + p * 2 + 0.999, ?, %2, 1, 55, '14010101'")
                     .arg(kSupplierBase)
                     .arg(keyOf(kSupplierBase, QStringLiteral("p")))
               + s.from,
           {login});
    // The remainder of p by 47 runs from 0 to 46, and adding 1.999 makes it a key from 7001.999 to
    // 7047.999, the new units' own range. Every ninth link gets status 2 instead of 1.
    d.exec(s.with
           + QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID,"
                            " Res2f, IUserid, IDate) SELECT %1 + p * 2 + 1.999, %2 + p % %3 + 1.999, %4,"
                            " CASE WHEN p % 9 = 0 THEN 2 ELSE 1 END, 55, '14010101'")
                 .arg(kSupplierBase)
                 .arg(kUnitBase)
                 .arg(kUnits)
                 .arg(keyOf(kSupplierBase, QStringLiteral("p")))
           + s.from);
    // Every twenty-fifth article gets IsActive 3. The group named in the text is one of 40 and
    // only varies the description; the group column is the same for all.
    s = seriesRows(pg, {{"g", n.goods}});
    d.exec(
        s.with
            + QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID,"
                             " NoeKalaID, IsActive) SELECT %1, 880000000 + g, 'كالاي شماره ' || CAST(g AS VARCHAR(10))"
                             " || ' از گروه ' || CAST(g % 40 AS VARCHAR(4)), ?, ?, ?,"
                             " CASE WHEN g % 25 = 0 THEN 3 ELSE 1 END")
                  .arg(keyOf(kGoodsBase, QStringLiteral("g")))
            + s.from,
        {measure, group, type});

    step("requests");
    // The seed enters the data here and in the choice of third rows below, nowhere else in fill.
    // Since 13 and 20 share no factor, any 20 consecutive requests hold 14 of status 4, two each
    // of 2 and 1, and one each of 5 and 6; the seed only shifts which ones. It stands four times
    // in the values, once for each test of the CASE.
    s = seriesRows(pg, {{"r", n.requests}});
    // Status: 70% approved, then confirmed, sent, drafted, cancelled.
    d.exec(s.with
               + QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                                " DarkhastKonandehID, TaeedKonandehID, TasvibKonandehID, DarkhastKonandehDate,"
                                " TaeedKonandehDate, TasvibKonandehDate, Vaziat, Sharh, IUserid, IDate)"
                                " SELECT %1, %2 + r, CASE WHEN r % 10 = 0 THEN 2 ELSE 1 END, ?,"
                                " CASE WHEN r % 2 = 0 THEN CAST(? AS NUMERIC(19,4)) ELSE CAST(? AS NUMERIC(19,4)) END,"
                                " %3, 55, 55, 55, %3, %3, %3,"
                                " CASE WHEN (r * 13 + ?) % 20 < 14 THEN 4 WHEN (r * 13 + ?) % 20 < 16 THEN 2"
                                " WHEN (r * 13 + ?) % 20 < 18 THEN 1 WHEN (r * 13 + ?) % 20 < 19 THEN 5 ELSE 6 END,"
                                " 'درخواست خريد ' || CAST(r AS VARCHAR(10)), 55, %3")
                     .arg(keyOf(kRequestBase, QStringLiteral("r")))
                     .arg(kRequestBase)
                     .arg(dateOf(QStringLiteral("r"), n.requests))
               + s.from,
           {kind, dep1, dep2, seed, seed, seed, seed});
    s = seriesRows(pg, {{"r", n.requests}, {"j", 3}});
    // Rows 1 and 2 exist for every request, and the third for 17 of 20, which makes the 2.85 rows
    // on average. The order lines use only the first two for that reason. Row 2 of request 3 has
    // the key (9000000 + 3) * 10 + 2.999 = 90000032.999, so a row's key can be computed from its
    // request and position.
    d.exec(s.with
               + QStringLiteral(
                     "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID, KalaName,"
                     " VahedeSanjeshID, Tedad, TedadTasvib, NiazDate, AnbarID, IUserid, IDate)"
                     " SELECT (%1 + r) * 10 + j + 0.999, %2, j, ?, %3, 'كالاي شماره ' || CAST(%4 AS VARCHAR(10)),"
                     " ?, 10 + (r + j) % 90, 10 + (r + j) % 90, %5, ?, 55, %5")
                     .arg(kRequestBase)
                     .arg(keyOf(kRequestBase, QStringLiteral("r")))
                     .arg(keyOf(kGoodsBase, goodsNumberOf(QStringLiteral("r"), QStringLiteral("j"), n)))
                     .arg(goodsNumberOf(QStringLiteral("r"), QStringLiteral("j"), n))
                     .arg(dateOf(QStringLiteral("r"), n.requests))
               + s.from + QStringLiteral(" WHERE j < 3 OR (r * 7 + ?) % 20 < 17"),
           {group, measure, store, seed});

    step("orders");
    // Order o: lines k = 3o-2 .. 3o; line k orders request row
    // ((k-1)*2/3 + 1, 1 or 2). Status: final but every twentieth, still
    // temporary.
    s = seriesRows(pg, {{"o", n.orders}});
    // Res2f is 1 for orders 20, 40 and so on and 4 for the rest. The statements for permits,
    // receipts and invoices leave those temporary orders out, some by this column and some by the
    // remainder, so the two must keep agreeing.
    d.exec(s.with
               + QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date, PeymankarID,"
                                " MamooreKharidName, NoeSefaresh, Res2f, Res3f, Res5f, IUserid, IDate)"
                                " SELECT %1, CAST(1400000 + o AS VARCHAR(20)), %2, %3, %4, 'مامور خريد', 0,"
                                " CASE WHEN o % 20 = 0 THEN 1 ELSE 4 END, '55_مدير', %3, 55, %3")
                     .arg(keyOf(kOrderBase, QStringLiteral("o")))
                     .arg(unitOf(QStringLiteral("o")))
                     .arg(dateOf(QStringLiteral("o"), n.orders))
                     .arg(supplierOf(QStringLiteral("o"), n))
               + s.from,
           {login});
    s = seriesRows(pg, {{"k", n.orderLines}});
    const QString requestOfLine = QStringLiteral("((k - 1) * 2 / 3 + 1)");
    const QString rowOfLine = QStringLiteral("(CASE WHEN (k - 1) % 3 = 1 THEN 2 ELSE 1 END)");
    d.exec(s.with
               + QStringLiteral(
                     "INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, KalaID, KalaName,"
                     " VahedeSanjeshID, Tedad, Gheymat, Res5f, IUserid, IDate)"
                     " SELECT %1, %2, (%3 + %4) * 10 + %5 + 0.999, %6, 'كالاي شماره ' || CAST(%7 AS VARCHAR(10)),"
                     " ?, 10 + (%4 + %5) % 90, 1000 * (1 + k % 97), %8, 55, %8")
                     .arg(keyOf(kLineBase, QStringLiteral("k")))
                     .arg(keyOf(kOrderBase, QStringLiteral("((k - 1) / 3 + 1)")))
                     .arg(kRequestBase)
                     .arg(requestOfLine)
                     .arg(rowOfLine)
                     .arg(keyOf(kGoodsBase, goodsNumberOf(requestOfLine, rowOfLine, n)))
                     .arg(goodsNumberOf(requestOfLine, rowOfLine, n))
                     .arg(dateOf(QStringLiteral("((k - 1) / 3 + 1)"), n.orders))
               + s.from,
           {measure});

    step("purchase permits and receipts");
    // A permit takes its order's key as its own, and a permit line that of its order line. The
    // receipts below can thus compute the permit's key from the order's number without a join.
    d.exec(QStringLiteral("INSERT INTO Anbar.aBarnameh (BarnamehSN, SefareshID, KelvandarID, PeymankarID, Date, UserID)"
                          " SELECT SefareshSN, SefareshSN, KelvandarID, PeymankarID, Date, 55 FROM tSefaresh"
                          " WHERE SefareshSN > ? AND Res2f = 4"),
           {kOrderBase});
    d.exec(
        QStringLiteral("INSERT INTO Anbar.aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, SefareshHaID, KalaID,"
                       " VahedeSanjeshID, Tedad) SELECT l.SefareshHaSN, l.SefareshID, l.SefareshHaSN, l.KalaID,"
                       " l.VahedeSanjeshID, l.Tedad FROM tSefareshHa l JOIN tSefaresh o ON o.SefareshSN = l.SefareshID"
                       " WHERE l.SefareshHaSN > ? AND o.Res2f = 4"),
        {kLineBase});
    // Receipt i holds the lines of order (i+1)/2: the first two, or the
    // third; its row n is order line n.
    s = seriesRows(pg, {{"i", n.receipts}});
    const QString orderOfReceipt = QStringLiteral("((i + 1) / 2)");
    // Date and supplier are computed from the order's number, not the receipt's, so both receipts
    // match their order. Every fiftieth receipt has status 1, and receipts of temporary orders are
    // left out.
    d.exec(
        s.with
            + QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, NoeAnbarID,"
                             " AnbarID, TarafeSanadID, Vaziyat, BarnamehID)"
                             " SELECT %1, 300000 + i, %2, %2, ?, ?, ?, %3, CASE WHEN i % 50 = 0 THEN 1 ELSE 4 END, %4"
                             "%5 WHERE NOT (%6 % 20 = 0)")
                  .arg(keyOf(kReceiptBase, QStringLiteral("i")))
                  .arg(dateOf(orderOfReceipt, n.orders))
                  .arg(supplierOf(orderOfReceipt, n))
                  .arg(keyOf(kOrderBase, orderOfReceipt))
                  .arg(s.from)
                  .arg(orderOfReceipt),
        {movement, storeKind, store});
    s = seriesRows(pg, {{"k", n.orderLines}});
    // The row's key is that of the order line, and so is its permit line's. The invoice links
    // further down join on this equality. The quantity repeats the line's formula, so each line is
    // received whole.
    d.exec(s.with
               + QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID,"
                                " MeghdareVaredeh, RadifeBarnamehID) SELECT %1, %2, %3, ?, 10 + (%4 + %5) % 90, %1")
                     .arg(keyOf(kLineBase, QStringLiteral("k")))
                     .arg(keyOf(kReceiptBase, QStringLiteral("((k - 1) * 2 / 3 + 1)")))
                     .arg(keyOf(kGoodsBase, goodsNumberOf(requestOfLine, rowOfLine, n)))
                     .arg(requestOfLine)
                     .arg(rowOfLine)
               + s.from + QStringLiteral(" WHERE NOT (((k - 1) / 3 + 1) % 20 = 0)"),
           {group});
    // The receipts the store and cash-paid invoices take whole: receipt g
    // of invoice g, from the invoice's supplier, eight rows.
    s = seriesRows(pg, {{"g", n.others}});
    // The supplier is computed from orders + g, the number the invoice bears in the common series,
    // while the date uses g alone; the invoices below do the same, which makes receipt and invoice
    // agree.
    d.exec(s.with
               + QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID,"
                                " NoeAnbarID, AnbarID, TarafeSanadID, Vaziyat) SELECT %1, 700000 + g, %2, %2, ?, ?, ?,"
                                " %3, 4")
                     .arg(keyOf(kStoreReceiptBase, QStringLiteral("g")))
                     .arg(dateOf(QStringLiteral("g"), n.others))
                     .arg(supplierOf(QStringLiteral("(%1 + g)").arg(n.orders), n))
               + s.from + QStringLiteral(" WHERE ") + kStoreOrCashPaid,
           {movement, storeKind, store});
    s = seriesRows(pg, {{"g", n.others}, {"j", kStoreRows}});
    // Shared by the receipt rows and the invoice lines, so line j of invoice g names the article
    // of row j of its receipt. With g = 1 and j = 1 it is article 17.
    const QString storeGoods = QStringLiteral("((g * 11 + j * 5) % %1 + 1)").arg(n.goods);
    d.exec(s.with
               + QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID,"
                                " MeghdareVaredeh) SELECT %1 + g * 10 + j + 0.999, %2, %3, ?, 1 + (g + j) % 50")
                     .arg(kStoreRowBase)
                     .arg(keyOf(kStoreReceiptBase, QStringLiteral("g")))
                     .arg(keyOf(kGoodsBase, storeGoods))
               + s.from + QStringLiteral(" WHERE ") + kStoreOrCashPaid,
           {group});

    step("purchase invoices");
    // Invoice f of order f, same unit, supplier and date, of the order's
    // three lines, each linked to the receipt row of its order line; none
    // for the temporary orders (every twentieth), whose lines no invoice
    // may take.
    s = seriesRows(pg, {{"f", n.orders}});
    // Unit, supplier and date come from the order's own formulas applied to the same number, so no
    // join to the order is needed. The first value bound is the login unit for unitOf, then the
    // type, then the registrar.
    d.exec(s.with
               + QStringLiteral(
                     "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID,"
                     " Res3f, Res4f, Res5f, DateSabt, Takhfif, PrePayment, darsadehazineh, IUserid, IDate)"
                     " SELECT %1, %2, ?, CAST(2000000 + f AS VARCHAR(20)), %3, %4, %3, %5, ?, %3, 0, 0, 0, 104, %3")
                     .arg(keyOf(kInvoiceBase, QStringLiteral("f")))
                     .arg(unitOf(QStringLiteral("f")))
                     .arg(dateOf(QStringLiteral("f"), n.orders))
                     .arg(supplierOf(QStringLiteral("f"), n))
                     .arg(purchaseStatusOf(QStringLiteral("f")))
               + s.from + QStringLiteral(" WHERE NOT (f % 20 = 0)"),
           {login, purchaseType, buyer});
    s = seriesRows(pg, {{"f", n.orders}, {"j", 3}});
    d.exec(s.with
               + QStringLiteral(
                     "INSERT INTO tFactorHa (FactorHaSN, FactorID, SefareshHaID, KalaID, KalaName, VahedeSanjeshID,"
                     " NoeAmaliatID, res2f, Tedad, Fee, GheymateVahed)"
                     " SELECT (%1 + f) * 10 + j + 0.999, %2, l.SefareshHaSN, l.KalaID, l.KalaName,"
                     " l.VahedeSanjeshID, ?, '1', l.Tedad, l.Gheymat, l.Tedad * l.Gheymat")
                     .arg(kInvoiceBase)
                     .arg(keyOf(kInvoiceBase, QStringLiteral("f")))
               + s.from
               + QStringLiteral(" JOIN tSefareshHa l ON l.SefareshHaSN = %1 WHERE NOT (f % 20 = 0)")
                     .arg(keyOf(kLineBase, QStringLiteral("(f - 1) * 3 + j"))),
           {operation});
    // The receipt row is found by the order line's key, which the two share. The lower limit is
    // ten times the invoice base because line keys are the invoice's number times ten plus the
    // position; it keeps the demo's lines out.
    d.exec(QStringLiteral(
               "INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, AnbarID, Shomareh, Date,"
               " Meghdar, Res2f) SELECT h.FactorHaSN, h.FactorHaSN, r.RadifeSanadSN, s.AnbarID,"
               " CAST(s.Shomareh AS VARCHAR(20)), s.Date, r.MeghdareVaredeh, t.Res2f FROM tFactorHa h"
               " JOIN tFactor f ON f.FactorSN = h.FactorID JOIN tNoeFactor t ON t.NoeFactorSN = f.NoeFactorID"
               " JOIN Anbar.aRadifeSanad r ON r.RadifeSanadSN = h.SefareshHaID"
               " JOIN Anbar.aSanad s ON s.SanadSN = r.SanadID WHERE h.FactorHaSN > ? AND h.SefareshHaID IS NOT NULL"),
           {kInvoiceBase * 10});

    step("store and cash-paid invoices");
    // The buyer's store invoices and the accountant's cash-paid ones, each
    // on its receipt, its lines the receipt's rows priced as the price
    // lists priced them; the cash-paid ones at the login unit, where the
    // accountant's fund pays them.
    const QString otherKey = keyOf(kInvoiceBase + n.orders, QStringLiteral("g"));
    // These invoices continue the numbering of the purchase invoices: at full scale g = 1 becomes
    // invoice 2050001 with the key 6050001.999.
    const QString otherNumber = QStringLiteral("CAST(2000000 + %1 + g AS VARCHAR(20))").arg(n.orders);
    const QString otherDate = dateOf(QStringLiteral("g"), n.others);
    const QString otherSupplier = supplierOf(QStringLiteral("(%1 + g)").arg(n.orders), n);
    s = seriesRows(pg, {{"g", n.others}});
    // Both passes run one statement with different fragments. The cash-paid pass has one ? more,
    // for the fund, so its list of values is longer. Approved invoices also get user 106 and their
    // date as the last change.
    for (const bool cashPaid : {false, true}) {
        d.exec(s.with
                   + QStringLiteral(
                         "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID,"
                         " SanadId, FundId, Res4f, Res5f, DateSabt, UUserid, UDate, IUserid, IDate)"
                         " SELECT %1, %2, ?, %3, %4, %5, %6, %7, %8, ?, %4, CASE WHEN %8 = '3' THEN 106 END,"
                         " CASE WHEN %8 = '3' THEN %4 ELSE '' END, ?, %4")
                         .arg(otherKey,
                              cashPaid ? QStringLiteral("CAST(? AS NUMERIC(19,4))") : unitOf(QStringLiteral("g")),
                              otherNumber, otherDate, otherSupplier, keyOf(kStoreReceiptBase, QStringLiteral("g")),
                              cashPaid ? QStringLiteral("CAST(? AS NUMERIC(19,4))") : QStringLiteral("NULL"),
                              storeStatusOf(QStringLiteral("g")))
                   + s.from + QStringLiteral(" WHERE ") + (cashPaid ? kCashPaidFamily : kStoreFamily),
               cashPaid ? QVariantList{login, QVariant::fromValue(invoices::kCashPaidMode), fund, accountant, 106}
                        : QVariantList{login, QVariant::fromValue(invoices::kStoreMode), buyer, 104});
    }
    // The lines as the receipt's rows (same formulas), priced.
    s = seriesRows(pg, {{"g", n.others}, {"j", kStoreRows}});
    // Must stay the same as the quantity of the receipt rows above. The line of g = 1, j = 1 has
    // quantity 3, price 5000 and amount 15000.
    const QString storeQuantity = QStringLiteral("(1 + (g + j) % 50)");
    const QString storeFee = QStringLiteral("(1000 * (1 + (g * 3 + j) % 97))");
    // The number in the line's key is the invoice's without its fraction, since it is multiplied
    // by ten before the position and 0.999 are added; FactorID uses the full key.
    d.exec(s.with
               + QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, Row, KalaID, VahedeSanjeshID, Tedad, Fee,"
                                " GheymateVahed, DisCount, vDisCount, Vat, SupplierPrice, IUserid, IDate)"
                                " SELECT %1 * 10 + j + 0.999, %2, j, %3, ?, %4, %5, %4 * %5, 0, 0, 0, %4 * %5,"
                                " CASE WHEN %6 THEN 106 ELSE 104 END, %7")
                     .arg(QStringLiteral("(%1 + %2 + g)").arg(kInvoiceBase).arg(n.orders), otherKey,
                          keyOf(kGoodsBase, storeGoods), storeQuantity, storeFee, kCashPaidFamily, otherDate)
               + s.from + QStringLiteral(" WHERE ") + kStoreOrCashPaid,
           {measure});
    // The sums need the lines just inserted. The two types in the filter keep the purchase
    // invoices out, whose totals go into other columns further down.
    d.exec(QStringLiteral("UPDATE tFactor SET TotalPrice = (SELECT SUM(h.GheymateVahed) FROM tFactorHa h"
                          " WHERE h.FactorID = tFactor.FactorSN), Discount = 0, vDiscount = 0, Vat = 0"
                          " WHERE FactorSN > ? AND NoeFactorID IN (?, ?)"),
           {kInvoiceBase, QVariant::fromValue(invoices::kStoreMode), QVariant::fromValue(invoices::kCashPaidMode)});
    // A statement of its own, because the right-hand sides of an UPDATE read the row as it was
    // before: in the statement above TotalPrice would still be empty. The payment requests that
    // follow take their amount from Price.
    d.exec(QStringLiteral("UPDATE tFactor SET Price = TotalPrice, SupplierPrice = TotalPrice,"
                          " SupplierGrassPrice = TotalPrice WHERE FactorSN > ? AND NoeFactorID IN (?, ?)"),
           {kInvoiceBase, QVariant::fromValue(invoices::kStoreMode), QVariant::fromValue(invoices::kCashPaidMode)});
    // A cash-paid invoice made final went to the payment system with its
    // payable.
    d.exec(QStringLiteral("INSERT INTO SornikaFinanceDataBase.FundPayRequest (FactorSN, RequestNo, FundID, Amount,"
                          " RequestDate, UserID) SELECT FactorSN, 1, FundId, Price, Date, 106 FROM tFactor"
                          " WHERE FactorSN > ? AND NoeFactorID = ? AND Res4f IN ('2', '3')"),
           {kInvoiceBase, QVariant::fromValue(invoices::kCashPaidMode)});

    step("petty-cash invoices");
    // The accountant's petty-cash invoices of the services type; the unit
    // petty-cash families at the login unit, whose holder pays the final
    // ones. Lines: 8, or 9 for every third invoice, each a typed amount
    // (quantity x unit price in family 2).
    struct Petty {
        const QString *where;
        // Written to Res2f, by which the later statements tell the petty-cash families apart;
        // purchase invoices have no value there.
        const char *family;
        bool atLogin;
    };
    s = seriesRows(pg, {{"g", n.others}});
    for (const Petty &p :
         {Petty{&kPettyCashFamily, "1", false}, Petty{&kUnitFamily, "2", true}, Petty{&kExpenseFamily, "3", true}}) {
        const bool unitFamily = p.atLogin;
        // The unit families have no void invoices, so the option is offered to family 1 alone.
        const QString status = pettyStatusOf(QStringLiteral("g"), !unitFamily);
        // The fund is set only for final invoices, as the CASE has no ELSE and gives NULL
        // otherwise. For the unit families its ? lies between those of the family and the
        // registrar, hence the order of the values.
        d.exec(s.with
                   + QStringLiteral(
                         "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID,"
                         " Res3f, Takhfif, Discount, Res2f, Res4f, FundId, Res5f, DateSabt, IUserid, IDate)"
                         " SELECT %1, %2, ?, %3, %4, %5, %4, 0, 0, ?, %6, %7, ?, %4, 106, %4")
                         .arg(otherKey,
                              unitFamily ? QStringLiteral("CAST(? AS NUMERIC(19,4))") : unitOf(QStringLiteral("g")),
                              otherNumber, otherDate, otherSupplier, status,
                              unitFamily
                                  ? QStringLiteral("CASE WHEN %1 = '4' THEN CAST(? AS NUMERIC(19,4)) END").arg(status)
                                  : QStringLiteral("NULL"))
                   + s.from + QStringLiteral(" WHERE ") + *p.where,
               unitFamily ? QVariantList{login, servicesType, QString::fromLatin1(p.family), fund, accountant}
                          : QVariantList{login, servicesType, QString::fromLatin1(p.family), accountant});
    }
    s = seriesRows(pg, {{"g", n.others}, {"j", 9}});
    const QString pettyGoods = QStringLiteral("((g * 11 + j * 5) % %1 + 1)").arg(n.goods);
    d.exec(s.with
               + QStringLiteral(
                     "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, Fee, GheymateVahed,"
                     " res2f, Res4f, Res1f)"
                     " SELECT %1 * 10 + j + 0.999, %2, %3, ?, 1 + (g + j) % 5,"
                     " CASE WHEN g % 15 IN (11, 12) THEN 1000 * (1 + (g * 3 + j) % 97) END,"
                     " CASE WHEN g % 15 IN (11, 12) THEN (1 + (g + j) % 5) * 1000 * (1 + (g * 3 + j) % 97)"
                     " ELSE 1000 * (1 + (g * 3 + j) % 97) * 10 END,"
                     " CASE WHEN g % 15 IN (11, 12) THEN 'L01' WHEN g % 15 IN (13, 14) THEN 'H01' END,"
                     " CASE WHEN g % 15 IN (11, 12) THEN 'A01' END, 'كالاي شماره ' || CAST(%4 AS VARCHAR(10))")
                     .arg(QStringLiteral("(%1 + %2 + g)").arg(kInvoiceBase).arg(n.orders),
                          keyOf(kInvoiceBase + n.orders, QStringLiteral("g")), keyOf(kGoodsBase, pettyGoods),
                          pettyGoods)
               + s.from + QStringLiteral(" WHERE g % 15 >= 7 AND (j < 9 OR g % 3 = 0)"),
           {measure});
    // Each line of a unit petty-cash invoice allocated whole to the cost
    // centre.
    d.exec(QStringLiteral("INSERT INTO tReceiver (ReceiverID, FactorHaID, CostCenterID, qnty)"
                          " SELECT h.FactorHaSN, h.FactorHaSN, ?, h.Tedad FROM tFactorHa h"
                          " JOIN tFactor f ON f.FactorSN = h.FactorID WHERE f.FactorSN > ? AND f.Res2f IN ('2', '3')"),
           {costCentre, kInvoiceBase});
    // Excluding the store and cash-paid types leaves the purchase and the petty-cash invoices,
    // whose total is held in JameKol.
    d.exec(QStringLiteral("UPDATE tFactor SET JameKol = (SELECT SUM(h.GheymateVahed) FROM tFactorHa h"
                          " WHERE h.FactorID = tFactor.FactorSN) WHERE FactorSN > ? AND NoeFactorID NOT IN (?, ?)"),
           {kInvoiceBase, QVariant::fromValue(invoices::kStoreMode), QVariant::fromValue(invoices::kCashPaidMode)});
    // Runs second because it reads the JameKol just stored. Mablagh must be set before the cheque
    // requests, whose lines copy it. Price stays NULL for purchase invoices and family 1, and
    // TotalPrice is filled for family 2 alone.
    d.exec(
        QStringLiteral("UPDATE tFactor SET Mablagh = JameKol, Price = CASE WHEN Res2f IN ('2', '3') THEN JameKol END,"
                       " TotalPrice = CASE WHEN Res2f = '2' THEN JameKol END"
                       " WHERE FactorSN > ? AND NoeFactorID NOT IN (?, ?)"),
        {kInvoiceBase, QVariant::fromValue(invoices::kStoreMode), QVariant::fromValue(invoices::kCashPaidMode)});

    step("cheque requests");
    // Cheque request c pays the final purchase invoices c and c + cheques
    // (one supplier, one unit, both final when one is): confirmed, every
    // tenth a draft, every twentieth void; a confirmed one has its pay
    // order at the treasury.
    s = seriesRows(pg, {{"c", n.cheques}});
    // The order of the tests counts, as a number leaving 11 of 20 also leaves 1 of 10: requests 11
    // and 31 become void, 1 and 21 drafts, and the others confirmed.
    const QString chequeStatus = QStringLiteral("CASE WHEN c % 20 = 11 THEN 6 WHEN c % 10 = 1 THEN 1 ELSE 2 END");
    // Spread over the count of orders, not of cheque requests, so that request c bears the date of
    // invoice c.
    const QString chequeDate = dateOf(QStringLiteral("c"), n.orders);
    // The WHERE leaves out numbers whose invoices do not exist (c % 20 = 0), are void (c % 25 = 7)
    // or temporary (c % 10 = 3). Testing c covers the second invoice too, since the distance
    // between them is a multiple of 100. The amounts start at 0 and are filled in once the lines
    // exist.
    d.exec(
        s.with
            + QStringLiteral(
                  "INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, Shomareh, DarkhastCheckDate,"
                  " TaeedDate, DarkhastCheckMablagh, HazinehID, PeymankarID, NiazDate, Mablagh, PayCode, res2f, Babat,"
                  " Vaziyat, KelvandarID, res3f, res5f)"
                  " SELECT %1, CAST(3000000 + c AS VARCHAR(20)), CAST(3000000 + c AS VARCHAR(20)), %2,"
                  " CASE WHEN %3 = 1 THEN '' ELSE %2 END, 0, ?, %4, %2, 0,"
                  " CASE WHEN %3 = 1 THEN NULL ELSE 'PO' || CAST(3000000 + c AS VARCHAR(20)) END, '1',"
                  " 'بابت فاكتورهاي خريد', %3, %5, CASE WHEN %3 = 6 THEN 'درخواست تكراري' END,"
                  " CASE WHEN %3 = 6 THEN %2 ELSE '' END")
                  .arg(keyOf(kChequeBase, QStringLiteral("c")), chequeDate, chequeStatus,
                       supplierOf(QStringLiteral("c"), n), unitOf(QStringLiteral("c")))
            + s.from + QStringLiteral(" WHERE NOT (c % 20 = 0 OR c % 25 = 7 OR c % 10 = 3)"),
        {costType, login});
    s = seriesRows(pg, {{"c", n.cheques}, {"j", 2}});
    d.exec(s.with
           + QStringLiteral("INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, Mablagh)"
                            " SELECT (%1 + c) * 10 + j + 0.999, d.DarkhastCheckSN, f.FactorSN, f.Mablagh")
                 .arg(kChequeBase)
           + s.from
           + QStringLiteral(" JOIN tDarkhastCheck d ON d.DarkhastCheckSN = %1 JOIN tFactor f ON f.FactorSN = %2")
                 .arg(keyOf(kChequeBase, QStringLiteral("c")),
                      keyOf(kInvoiceBase, QStringLiteral("(c + (j - 1) * %1)").arg(n.cheques))));
    d.exec(
        QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckMablagh = (SELECT SUM(h.Mablagh) FROM tDarkhastCheckHa h"
                       " WHERE h.DarkhastCheckID = tDarkhastCheck.DarkhastCheckSN) WHERE DarkhastCheckSN > ?"),
        {kChequeBase});
    // Separate from the sum above for the same reason as with the invoices: an UPDATE does not see
    // values it sets itself.
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Mablagh = DarkhastCheckMablagh WHERE DarkhastCheckSN > ?"),
           {kChequeBase});
    // The payee's name is copied from the supplier, so it matches the text the pay order takes
    // from the same row.
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET DarVajh = (SELECT p.Sharh FROM tPeymankar p"
                          " WHERE p.PeymankarSN = tDarkhastCheck.PeymankarID) WHERE DarkhastCheckSN > ?"),
           {kChequeBase});
    s = seriesRows(pg, {{"c", n.cheques}});
    // Comes after the amounts are summed, because it copies them. Drafts and void requests get no
    // pay order. Its key is 4000000 + c without the fraction the other generated keys have.
    d.exec(
        s.with
        + QStringLiteral("INSERT INTO Khazaneh.PayOrder (OrderID, OrderNo, OrderDate, PayeeCode, ExportFor, Payamount,"
                         " Babat, NeedDate, TypeID, PayCode, CurrentStepID, CurrentLocationID, Ebtaled, InsertUser,"
                         " InsertDate) SELECT %1 + c, 3000000 + c, d.TaeedDate, CAST(p.PeymankarNo AS VARCHAR(30)),"
                         " p.Sharh, d.DarkhastCheckMablagh, d.Babat, d.NiazDate, 1, d.PayCode,"
                         " (SELECT MIN(StepID) FROM Khazaneh.Step), (SELECT MIN(LocationID) FROM Khazaneh.Location),"
                         " 0, 106, d.TaeedDate")
              .arg(kChequeBase)
        + s.from
        + QStringLiteral(" JOIN tDarkhastCheck d ON d.DarkhastCheckSN = %1"
                         " JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID WHERE d.Vaziyat = 2")
              .arg(keyOf(kChequeBase, QStringLiteral("c"))));
    // Until here no other connection sees the rows. The constructor's ANALYZE and its check of the
    // invariants follow this commit.
    tx.commit();
}

} // namespace bench
