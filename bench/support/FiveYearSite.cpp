#include "support/FiveYearSite.h"

#include "support/SeriesRows.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DemoData.h"
#include "db/RecordSet.h"
#include "db/SchemaLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace bench {

namespace {

// Changed whenever what the generator writes changes: a kept site of
// another version is made again.
constexpr int kVersion = 2;

constexpr int kUnits = 47;    // new units beside the demo's three
constexpr int kDocUnits = 35; // the new units that hold documents
constexpr int kSuppliers = 5000;
constexpr int kGoods = 20000;
constexpr int kRequests = 100000; // 285,000 rows: 2 each, 3 for 85%
constexpr int kOrders = 50000;    // 3 lines each
constexpr int kOrderLines = 3 * kOrders;
constexpr int kReceipts = 100000;    // 2 per order; a row per order line
constexpr int kInvoices = 80000;     // 50,000 of 3 lines against orders, 30,000 of 8 or 9
constexpr int kCheques = 30000;      // 2 lines each
constexpr int kDays = 4 * 360 + 255; // 14010101 .. 14050915

// Keys of the generated rows, clear of the demo's.
constexpr qint64 kUnitBase = 7000, kSupplierBase = 600000, kGoodsBase = 8000000, kRequestBase = 9000000,
                 kOrderBase = 7000000, kLineBase = 30000000, kReceiptBase = 5000000, kInvoiceBase = 6000000,
                 kChequeBase = 4000000;

// The date of document x of n, as eight digits: documents follow their
// numbers through the five years (29 days a month at most).
QString dateOf(const QString &x, int n)
{
    const QString day = QStringLiteral("((%1 - 1) * %2 / %3)").arg(x).arg(kDays).arg(n);
    const QString inYear = QStringLiteral("(%1 % 360)").arg(day);
    return QStringLiteral("CAST(14010000 + (%1 / 360) * 10000 + (%2 / 30 + 1) * 100"
                          " + (%2 % 30) - (%2 % 30) / 29 + 1 AS VARCHAR(8))")
        .arg(day, inYear);
}

// A key of the generated series: base + number + 0.999.
QString keyOf(qint64 base, const QString &number)
{
    return QStringLiteral("(%1 + %2 + 0.999)").arg(base).arg(number);
}

// The unit of document x: the login unit (the one value bound, ?) for
// 30%, else one of the new units; a formula of x modulo 50, so that x and
// x + 5,000k share their unit.
QString unitOf(const QString &x)
{
    const QString q = QStringLiteral("((%1 * 37) % 50)").arg(x);
    return QStringLiteral("CASE WHEN %1 < 15 THEN CAST(? AS NUMERIC(19,4)) ELSE %2 + %1 - 14 + 0.999 END")
        .arg(q)
        .arg(kUnitBase);
}

// The supplier of document x: x and x + 5,000k share it.
QString supplierOf(const QString &x)
{
    return keyOf(kSupplierBase, QStringLiteral("((%1 * 7919) % %2 + 1)").arg(x).arg(kSuppliers));
}

// The goods of request row (r, j).
QString goodsNumberOf(const QString &r, const QString &j)
{
    return QStringLiteral("((%1 * 7 + %2 * 3) % %3 + 1)").arg(r, j).arg(kGoods);
}

QString siteName(int seed)
{
    return QStringLiteral("kbench5y_v%1_s%2").arg(kVersion).arg(seed);
}

} // namespace

FiveYearSite::FiveYearSite(int seed) : m_seed(seed)
{
    bool pg = false;
    m_server = testsupport::TestDb::postgresFromEnvironment(&pg);
    m_server.connectTimeoutSeconds = 20;
    m_server.lockWaitSeconds = 20;
    bool fresh = false;
    if (pg) {
        testsupport::TestDb::adminStatement(
            m_server,
            QStringLiteral("DO $$ BEGIN CREATE ROLE kelvandar LOGIN SUPERUSER;"
                           " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
        m_server.database = siteName(seed);
        // A database without the mark of a whole fill is made again.
        if (testsupport::TestDb::adminStatement(m_server, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                                                {m_server.database})) {
            auto d = db::Database::open(m_server, QStringLiteral("Kelvandar"));
            bool whole = false;
            try {
                whole = d->scalar(QStringLiteral("SELECT COUNT(*) FROM tBenchFiveYears WHERE Version = ?"), {kVersion})
                            .toInt()
                    == 1;
            } catch (const db::DbError &) {
            }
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
        const QString name = siteName(seed);
        const bool whole = dir.exists(name + QStringLiteral("/complete"));
        if (!whole) {
            QDir(dir.filePath(name)).removeRecursively();
            dir.mkpath(name);
            fresh = true;
        }
        m_server.folder = dir.filePath(name);
    }
    try {
        db::SchemaLoader::upgrade(m_server);
        auto d = open();
        if (fresh) {
            std::fprintf(stderr, "five-year site: filling %s (seed %d)\n",
                         qPrintable(pg ? m_server.database : m_server.folder), seed);
            QElapsedTimer timer;
            timer.start();
            db::DemoData::apply(*d, true);
            fill(*d);
            m_fillSeconds = timer.elapsed() / 1000.0;
            std::fprintf(stderr, "five-year site: filled in %.0f s\n", m_fillSeconds);
        }
        const db::RecordSet unit =
            d->query(QStringLiteral("SELECT KelvandarSN, Identifier FROM tKelvandar ORDER BY KelvandarNO LIMIT 1"));
        m_loginUnit = Key::fromVariantOrZero(unit.value(0, u"KelvandarSN"));
        m_loginIdentifier = Key::fromVariantOrZero(unit.value(0, u"Identifier"));
    } catch (const db::DbError &e) {
        qFatal("five-year site not made: %s %s", qPrintable(e.message()), qPrintable(e.engineText()));
    }
    if (fresh && !pg) {
        QFile mark(QDir(m_server.folder).filePath(QStringLiteral("complete")));
        if (!mark.open(QIODevice::WriteOnly))
            qFatal("five-year site: the mark of a whole fill was not written");
    }
}

FiveYearSite::~FiveYearSite() = default;

std::unique_ptr<db::Database> FiveYearSite::open() const
{
    return db::Database::open(m_server, QStringLiteral("Kelvandar"));
}

QString FiveYearSite::volumes() const
{
    auto d = open();
    QStringList out;
    for (const char *table : {"tKelvandar", "tPeymankar", "Anbar.aKala", "tDarkhast", "tDarkhastHa", "tSefaresh",
                              "tSefareshHa", "Anbar.aSanad", "Anbar.aRadifeSanad", "tFactor", "tFactorHa",
                              "tFactorHaXSanad", "tDarkhastCheck", "tDarkhastCheckHa"}) {
        // The names are this list's own.
        out << QStringLiteral("%1 %2")
                   .arg(QString::fromLatin1(table))
                   .arg(d->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))
                            .toLongLong());
    }
    return out.join(QStringLiteral(", "));
}

void FiveYearSite::fill(db::Database &d)
{
    const bool pg = isPostgres();
    const db::RecordSet unit =
        d.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarNO LIMIT 1"));
    const QVariant login = unit.value(0, u"KelvandarSN");
    const db::RecordSet goods = d.query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaCode LIMIT 1"));
    const QVariant measure = goods.value(0, u"VahedeSanjeshID"), group = goods.value(0, u"GorooheKalaID"),
                   type = goods.value(0, u"NoeKalaID");
    const QVariant kind = d.scalar(QStringLiteral("SELECT MIN(TKhadamatSN) FROM tTKhadamat WHERE Res2f = 1"));
    const db::RecordSet deps = d.query(QStringLiteral("SELECT DepID FROM tDeparteman ORDER BY DepID LIMIT 2"));
    const QVariant dep1 = deps.value(0, u"DepID"), dep2 = deps.value(deps.rowCount() > 1 ? 1 : 0, u"DepID");
    const db::RecordSet receipt = d.query(QStringLiteral(
        "SELECT TarakoneshID, NoeAnbarID, AnbarID FROM Anbar.aSanad ORDER BY CASE WHEN BarnamehID IS NULL THEN 1"
        " ELSE 0 END, SanadSN LIMIT 1"));
    const QVariant movement = receipt.value(0, u"TarakoneshID"), storeKind = receipt.value(0, u"NoeAnbarID"),
                   store = receipt.value(0, u"AnbarID");
    const QVariant invoiceKind = d.scalar(QStringLiteral(
        "SELECT NoeFactorID FROM tFactor WHERE Res2f IS NULL AND NoeFactorID IS NOT NULL ORDER BY FactorSN LIMIT 1"));
    const QVariant seed = m_seed;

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
    s = seriesRows(pg, {{"q", kUnits}});
    d.exec(s.with
           + QStringLiteral("INSERT INTO tKelvandar (KelvandarSN, KelvandarNO, Sharh, Identifier, IUserid, IDate)"
                            " SELECT %1 + q + 0.999, 100 + q, 'كلوندار شماره ' || CAST(q AS VARCHAR(10)),"
                            " 100 + q, 55, '14010101'")
                 .arg(kUnitBase)
           + s.from);
    s = seriesRows(pg, {{"p", kSuppliers}});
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
                     .arg(dateOf(QStringLiteral("p"), kSuppliers))
               + s.from,
           {login});
    d.exec(s.with
               + QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID,"
                                " Res2f, IUserid, IDate) SELECT %1 + p * 2 + 0.999, ?, %2, 1, 55, '14010101'")
                     .arg(kSupplierBase)
                     .arg(keyOf(kSupplierBase, QStringLiteral("p")))
               + s.from,
           {login});
    d.exec(s.with
           + QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID,"
                            " Res2f, IUserid, IDate) SELECT %1 + p * 2 + 1.999, %2 + p % %3 + 1.999, %4,"
                            " CASE WHEN p % 9 = 0 THEN 2 ELSE 1 END, 55, '14010101'")
                 .arg(kSupplierBase)
                 .arg(kUnitBase)
                 .arg(kUnits)
                 .arg(keyOf(kSupplierBase, QStringLiteral("p")))
           + s.from);
    s = seriesRows(pg, {{"g", kGoods}});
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
    s = seriesRows(pg, {{"r", kRequests}});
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
                     .arg(dateOf(QStringLiteral("r"), kRequests))
               + s.from,
           {kind, dep1, dep2, seed, seed, seed, seed});
    s = seriesRows(pg, {{"r", kRequests}, {"j", 3}});
    d.exec(s.with
               + QStringLiteral(
                     "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID, KalaName,"
                     " VahedeSanjeshID, Tedad, TedadTasvib, NiazDate, AnbarID, IUserid, IDate)"
                     " SELECT (%1 + r) * 10 + j + 0.999, %2, j, ?, %3, 'كالاي شماره ' || CAST(%4 AS VARCHAR(10)),"
                     " ?, 10 + (r + j) % 90, 10 + (r + j) % 90, %5, ?, 55, %5")
                     .arg(kRequestBase)
                     .arg(keyOf(kRequestBase, QStringLiteral("r")))
                     .arg(keyOf(kGoodsBase, goodsNumberOf(QStringLiteral("r"), QStringLiteral("j"))))
                     .arg(goodsNumberOf(QStringLiteral("r"), QStringLiteral("j")))
                     .arg(dateOf(QStringLiteral("r"), kRequests))
               + s.from + QStringLiteral(" WHERE j < 3 OR (r * 7 + ?) % 20 < 17"),
           {group, measure, store, seed});

    step("orders");
    // Order o: lines k = 3o-2 .. 3o; line k orders request row
    // ((k-1)*2/3 + 1, 1 or 2). Status: final but every twentieth
    // (temporary or cancelled).
    s = seriesRows(pg, {{"o", kOrders}});
    d.exec(s.with
               + QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date, PeymankarID,"
                                " MamooreKharidName, NoeSefaresh, Res2f, Res3f, Res5f, IUserid, IDate)"
                                " SELECT %1, CAST(1400000 + o AS VARCHAR(20)), %2, %3, %4, 'مامور خريد', 0,"
                                " CASE WHEN o % 40 = 0 THEN 6 WHEN o % 20 = 0 THEN 1 ELSE 4 END, '55_مدير', %3, 55, %3")
                     .arg(keyOf(kOrderBase, QStringLiteral("o")))
                     .arg(unitOf(QStringLiteral("o")))
                     .arg(dateOf(QStringLiteral("o"), kOrders))
                     .arg(supplierOf(QStringLiteral("o")))
               + s.from,
           {login});
    s = seriesRows(pg, {{"k", kOrderLines}});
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
                     .arg(keyOf(kGoodsBase, goodsNumberOf(requestOfLine, rowOfLine)))
                     .arg(goodsNumberOf(requestOfLine, rowOfLine))
                     .arg(dateOf(QStringLiteral("((k - 1) / 3 + 1)"), kOrders))
               + s.from,
           {measure});

    step("purchase permits and receipts");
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
    s = seriesRows(pg, {{"i", kReceipts}});
    const QString orderOfReceipt = QStringLiteral("((i + 1) / 2)");
    d.exec(
        s.with
            + QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, NoeAnbarID,"
                             " AnbarID, TarafeSanadID, Vaziyat, BarnamehID)"
                             " SELECT %1, 300000 + i, %2, %2, ?, ?, ?, %3, CASE WHEN i % 50 = 0 THEN 1 ELSE 4 END, %4"
                             "%5 WHERE NOT (%6 % 20 = 0)")
                  .arg(keyOf(kReceiptBase, QStringLiteral("i")))
                  .arg(dateOf(orderOfReceipt, kOrders))
                  .arg(supplierOf(orderOfReceipt))
                  .arg(keyOf(kOrderBase, orderOfReceipt))
                  .arg(s.from)
                  .arg(orderOfReceipt),
        {movement, storeKind, store});
    s = seriesRows(pg, {{"k", kOrderLines}});
    d.exec(s.with
               + QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID,"
                                " MeghdareVaredeh, RadifeBarnamehID) SELECT %1, %2, %3, ?, 10 + (%4 + %5) % 90, %1")
                     .arg(keyOf(kLineBase, QStringLiteral("k")))
                     .arg(keyOf(kReceiptBase, QStringLiteral("((k - 1) * 2 / 3 + 1)")))
                     .arg(keyOf(kGoodsBase, goodsNumberOf(requestOfLine, rowOfLine)))
                     .arg(requestOfLine)
                     .arg(rowOfLine)
               + s.from + QStringLiteral(" WHERE NOT (((k - 1) / 3 + 1) % 20 = 0)"),
           {group});

    step("invoices");
    // Invoice f <= 50,000: order f's three lines, same unit, supplier and
    // date; later invoices: 8 or 9 lines without an order, a third of them
    // petty-cash invoices. Status: final, every tenth temporary, every
    // twenty-fifth cancelled.
    s = seriesRows(pg, {{"f", kInvoices}});
    const QString invoiceDate = QStringLiteral("CASE WHEN f <= %1 THEN %2 ELSE %3 END")
                                    .arg(kOrders)
                                    .arg(dateOf(QStringLiteral("f"), kOrders))
                                    .arg(dateOf(QStringLiteral("(f - %1)").arg(kOrders), kInvoices - kOrders));
    d.exec(s.with
               + QStringLiteral(
                     "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID,"
                     " Res2f, Res4f, Res5f, DateSabt, Takhfif, PrePayment, IUserid, IDate)"
                     " SELECT %1, %2, ?, CAST(2000000 + f AS VARCHAR(20)), %3, %4,"
                     " CASE WHEN f > %5 AND f % 3 = 0 THEN '1' END,"
                     " CASE WHEN f % 25 = 7 THEN '6' WHEN f % 10 = 3 THEN '1' ELSE '4' END, '55_مدير', %3, 0, 0,"
                     " 55, %3")
                     .arg(keyOf(kInvoiceBase, QStringLiteral("f")))
                     .arg(unitOf(QStringLiteral("f")))
                     .arg(invoiceDate)
                     .arg(supplierOf(QStringLiteral("f")))
                     .arg(kOrders)
               + s.from,
           {login, invoiceKind});
    s = seriesRows(pg, {{"f", kOrders}, {"j", 3}});
    d.exec(
        s.with
        + QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, SefareshHaID, KalaID, KalaName, VahedeSanjeshID,"
                         " Tedad, Fee, GheymateVahed, Row, DisCount, Vat, IUserid, IDate)"
                         " SELECT (%1 + f) * 10 + j + 0.999, %2, l.SefareshHaSN, l.KalaID, l.KalaName,"
                         " l.VahedeSanjeshID, l.Tedad, l.Gheymat, l.Gheymat, j, 0, 0, 55, l.IDate")
              .arg(kInvoiceBase)
              .arg(keyOf(kInvoiceBase, QStringLiteral("f")))
        + s.from
        + QStringLiteral(" JOIN tSefareshHa l ON l.SefareshHaSN = %1")
              .arg(keyOf(kLineBase, QStringLiteral("(f - 1) * 3 + j"))));
    s = seriesRows(pg, {{"f", kInvoices - kOrders}, {"j", 9}});
    d.exec(s.with
               + QStringLiteral(
                     "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, KalaName, VahedeSanjeshID,"
                     " Tedad, Fee, GheymateVahed, Row, DisCount, Vat, IUserid, IDate)"
                     " SELECT (%1 + %2 + f) * 10 + j + 0.999, %3, %4, 'كالاي شماره ' || CAST(%5 AS VARCHAR(10)),"
                     " ?, 1 + (f + j) % 50, 1000 * (1 + (f * 3 + j) % 97), 1000 * (1 + (f * 3 + j) % 97),"
                     " j, 0, 0, 55, '14010101'")
                     .arg(kInvoiceBase)
                     .arg(kOrders)
                     .arg(keyOf(kInvoiceBase + kOrders, QStringLiteral("f")))
                     .arg(keyOf(kGoodsBase, QStringLiteral("((f * 11 + j * 5) % %1 + 1)").arg(kGoods)))
                     .arg(QStringLiteral("((f * 11 + j * 5) % %1 + 1)").arg(kGoods))
               + s.from + QStringLiteral(" WHERE j < 9 OR f % 3 = 0"),
           {measure});
    d.exec(QStringLiteral(
               "INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, AnbarID, Shomareh, Date,"
               " Meghdar) SELECT h.FactorHaSN, h.FactorHaSN, r.RadifeSanadSN, s.AnbarID,"
               " CAST(s.Shomareh AS VARCHAR(20)), s.Date, r.MeghdareVaredeh FROM tFactorHa h"
               " JOIN Anbar.aRadifeSanad r ON r.RadifeSanadSN = h.SefareshHaID"
               " JOIN Anbar.aSanad s ON s.SanadSN = r.SanadID WHERE h.FactorHaSN > ?"),
           {kInvoiceBase * 10});
    d.exec(QStringLiteral("UPDATE tFactor SET JameKol = (SELECT SUM(h.Tedad * h.Fee) FROM tFactorHa h"
                          " WHERE h.FactorID = tFactor.FactorSN) WHERE FactorSN > ?"),
           {kInvoiceBase});
    d.exec(QStringLiteral(
               "UPDATE tFactor SET Mablagh = JameKol, TotalPrice = JameKol, Price = JameKol, Discount = 0, Vat = 0"
               " WHERE FactorSN > ?"),
           {kInvoiceBase});

    step("cheque requests");
    // Cheque request c pays invoices c and c + 40,000 (one supplier, one
    // unit). Status: confirmed, every tenth draft, every twentieth void.
    s = seriesRows(pg, {{"c", kCheques}});
    d.exec(
        s.with
            + QStringLiteral(
                  "INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, Shomareh, DarkhastCheckDate,"
                  " TaeedDate, DarkhastCheckMablagh, PeymankarID, NiazDate, Mablagh, Babat, Vaziyat,"
                  " KelvandarID, res5f)"
                  " SELECT %1, CAST(3000000 + c AS VARCHAR(20)), CAST(3000000 + c AS VARCHAR(20)), %2, %2, 0, %3, %2,"
                  " 0, 'بابت فاكتورهاي خريد', CASE WHEN c % 20 = 3 THEN 6 WHEN c % 10 = 1 THEN 1 ELSE 2 END,"
                  " %4, %2")
                  .arg(keyOf(kChequeBase, QStringLiteral("c")))
                  .arg(dateOf(QStringLiteral("c"), kOrders))
                  .arg(supplierOf(QStringLiteral("c")))
                  .arg(unitOf(QStringLiteral("c")))
            + s.from,
        {login});
    s = seriesRows(pg, {{"c", kCheques}, {"j", 2}});
    d.exec(s.with
           + QStringLiteral("INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, Mablagh)"
                            " SELECT (%1 + c) * 10 + j + 0.999, %2, f.FactorSN, f.Mablagh")
                 .arg(kChequeBase)
                 .arg(keyOf(kChequeBase, QStringLiteral("c")))
           + s.from
           + QStringLiteral(" JOIN tFactor f ON f.FactorSN = %1")
                 .arg(keyOf(kInvoiceBase, QStringLiteral("(c + (j - 1) * 40000)"))));
    d.exec(
        QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckMablagh = (SELECT SUM(h.Mablagh) FROM tDarkhastCheckHa h"
                       " WHERE h.DarkhastCheckID = tDarkhastCheck.DarkhastCheckSN) WHERE DarkhastCheckSN > ?"),
        {kChequeBase});
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Mablagh = DarkhastCheckMablagh WHERE DarkhastCheckSN > ?"),
           {kChequeBase});

    // The mark of a whole fill.
    d.exec(QStringLiteral("CREATE TABLE tBenchFiveYears (Version INTEGER NOT NULL)"));
    d.exec(QStringLiteral("INSERT INTO tBenchFiveYears (Version) VALUES (?)"), {kVersion});
    tx.commit();
}

} // namespace bench
