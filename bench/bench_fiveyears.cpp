// A firm's fifth year: every screen of the main menu and every report over a
// site holding five years of work (support/FiveYearSite.h: 100,000 requests,
// 150,000 order lines, 100,000 receipts, 80,000 invoices with 400,000 lines,
// 30,000 cheque requests, 5,000 suppliers, 20,000 goods, 50 units), in the
// real program: the super user logged in at the unit that holds 30% of the
// documents, the main window shown.
//   BM_Screen/<item>      the menu item clicked until its screen is painted
//                         with its first rows (goal: 1 s);
//   BM_ReportYear/<item>  a report screen (the query-screen frame) asked
//                         for this year (1 Farvardin to the last day the
//                         site holds), at the login unit: "تاييد" until the
//                         first page is painted (counter first_page; goal
//                         1 s), and on until the last row is read (the
//                         benchmark's time; goal 3 s);
//   BM_ReportAll/<item>   the same over the whole five years (first page
//                         within 2 s; the last row is recorded).
//   BM_Statement/<item>   the statement of a report named below (as the
//                         report sends it for this year), read to its last
//                         row through a cursor as the report's list reads
//                         it (on PostgreSQL a cursor's statement has no
//                         parallel workers: the plan users get) on a
//                         connection of its own (once untimed, then the
//                         mean of the reads of 0.2 s, at least one), against
//   BM_BestPlan/<item>    an independent statement of the same rows written
//                         the way the engine serves it best (each figure
//                         gathered in one pass over the rows it needs,
//                         joined by key), read the same way: goal within
//                         1.5 times. Both sides must give as many rows,
//                         else the pair is not measured.
//   BM_OwnReport/<item>   a report with an options window of its own
//                         (reports 02-06, 21, 22 and the contractors'
//                         order reports): its dates set to this year (a
//                         single date: from the first day of this year), the
//                         first supplier or contractor where it asks for one,
//                         its button clicked until the report is shown
//                         (counter first_page; goal 1 s) and on until its
//                         last row is read or its last page laid out (the
//                         benchmark's time; goal 3 s);
//   BM_PrintView/<view>   a view a document's print reads, for one
//                         document of the login unit (an order-based
//                         invoice with its receipts; a confirmed cheque
//                         request over two invoices): the print shows its
//                         first page after it, so within 1 s.
// Each goal of the screens and reports is a time of its own, printed as a
// "goal" line (Compare.h). A
// read still running after 20 s is stopped, as the user's "انصراف" stops it,
// and counted as 20 s (counter capped 1): such a report misses its goals by
// far, and its later repetitions are not run again. A screen that cannot be
// measured (it refuses the filters, shows a message, or opens a dialog) is
// reported as not measured, with the message.
//
// SQLite by default; KELVANDAR_BENCH_PG="host=127.0.0.1 port=55432
// user=postgres" runs it on PostgreSQL. The site is kept between runs
// (KELVANDAR_BENCH_SEED chooses it, 1 by default; KELVANDAR_BENCH_SCALE a
// smaller one, support/FiveYearSite.h).

#include "support/BigList.h"
#include "support/Compare.h"
#include "support/FirstPaint.h"
#include "support/FiveYearSite.h"

#include "support/ScriptedPrompts.h"
#include "support/Session.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "invoices/InvoiceLinesReport.h"
#include "invoices/InvoicePaymentNumbers.h"
#include "invoices/reports/frmRptFactorOptions.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "reports/ReportWindow.h"
#include "shell/MainMenu.h"
#include "shell/QueryScreen.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

namespace {

constexpr double kCapSeconds = 20;
// A statement pair's side is read again until this much time has passed.
constexpr double kStatementSeconds = 0.2;

QString thisYearFirst();
// The cap in force; short while the statements are learnt.
double g_capSeconds = kCapSeconds;

struct Statement {
    QString sql;
    QVariantList params;
};

// What a reference is written for: the report's statement as learnt, the
// engine, and the options the report was asked with.
struct Asked {
    db::Engine engine;
    Key unit;
    QString from, to;
};

// Report 12 with the numbers its invoices were paid through found once per
// invoice of the range (a join) instead of once per line. The report binds
// the final family, the unit and the two dates first; empty when the
// statement is not of that shape. Where the report joins the numbers found
// in one grouped pass (PostgreSQL), the reference finds them per invoice
// all the same.
Statement numbersPerInvoice(const Statement &report, const Asked &a)
{
    const db::Engine engine = a.engine;
    const QString key = QStringLiteral("f.FactorSN");
    const QString cheques = invoices::reports::chequeRequestNumbersSql(engine, key);
    const QString settlements = invoices::reports::settlementNumbersSql(engine, key);
    const QString from = QStringLiteral(" FROM tFactor f ");
    Statement s = report;
    if (const QString joins = invoices::reports::paidThroughJoinsSql(); s.sql.contains(joins) && s.params.size() >= 6) {
        s.sql.remove(joins);
        s.sql.replace(QStringLiteral("dc.Numbers"), cheques).replace(QStringLiteral("ds.Numbers"), settlements);
        s.params = s.params.mid(6);
    }
    if (!s.sql.contains(cheques) || !s.sql.contains(settlements) || s.sql.count(from) != 1 || s.params.size() < 4)
        return {};
    Statement r{s.sql, {s.params[1], s.params[2], s.params[3]}};
    r.sql.replace(cheques, QStringLiteral("n.Cheques")).replace(settlements, QStringLiteral("n.Settlements"));
    r.sql.replace(from,
                  QStringLiteral(" FROM tFactor f INNER JOIN (SELECT f.FactorSN, %1 AS Cheques, %2 AS Settlements"
                                 " FROM tFactor f WHERE f.KelvandarID = ? AND f.Date BETWEEN ? AND ?) n"
                                 " ON n.FactorSN = f.FactorSN ")
                      .arg(cheques, settlements));
    r.params += s.params;
    return r;
}

// Report 14 grouped by its three keys alone (the names shown follow from
// them), each price ranked in the pass that reads it. It binds the unit and
// the two dates.
Statement pricesByKeys(const Statement &s, const Asked &)
{
    if (s.params.size() != 3)
        return {};
    return {
        QStringLiteral("SELECT MAX(F.NoeAmaliat) AS NoeAmaliat, MAX(F.KalaCode) AS KalaCode, MAX(F.KalaDsc) AS KalaDsc,"
                       " MAX(F.Vahed) AS Vahed, MAX(F.Peymankar) AS Peymankar, ROUND(MIN(F.Gheymat), 2) AS MinGheymat,"
                       " ROUND(MAX(F.Gheymat), 2) AS MaxGheymat,"
                       " ROUND(MAX(F.Gheymat), 2) - ROUND(MIN(F.Gheymat), 2) AS DiffGheymat,"
                       " MAX(CASE WHEN F.Nth = 1 AND F.KalaSN IS NOT NULL AND F.PeymankarSN IS NOT NULL"
                       " THEN ROUND(F.Gheymat, 2) END) AS LastGheymat, COUNT(DISTINCT F.FactorSN) AS CountFactor,"
                       " F.KalaSN, F.PeymankarSN, F.NoeAmaliatSN"
                       " FROM (SELECT L.*, ROW_NUMBER() OVER (PARTITION BY L.KalaSN, L.PeymankarSN,"
                       " COALESCE(L.NoeAmaliatSN, 0) ORDER BY L.Date DESC, L.FactorSN DESC,"
                       " L.FactorHaSN DESC, L.FactorHaAmaliatSN DESC) AS Nth FROM vw_Factors_Full L"
                       " WHERE L.KelvandarID = ? AND L.Factordate BETWEEN ? AND ?) F"
                       " GROUP BY F.KalaSN, F.PeymankarSN, F.NoeAmaliatSN ORDER BY MAX(F.KalaCode), MAX(F.Peymankar)"),
        s.params};
}

// The number of bound values in `sql` before `position`.
int boundBefore(const QString &sql, qsizetype position)
{
    return int(sql.left(position).count(u'?'));
}

// Report 07 (purchase requests, row by row): the ordered, invoiced and
// received figures of the period's request rows each gathered in one
// grouped pass over the order lines, invoice lines and receipt rows of
// those rows, joined by the row's key, instead of read row by row.
Statement requestFiguresGrouped(const Statement &report, const Asked &a)
{
    if (!report.sql.contains(QStringLiteral("vw_AllDarkhast")))
        return {};
    // The request rows of the period, by the request's date.
    const QString periodRows =
        QStringLiteral("SELECT ph.DarkhastHaSN FROM tDarkhastHa ph INNER JOIN tDarkhast pd ON pd.DarkhastSN ="
                       " ph.DarkhastID WHERE pd.Date BETWEEN ? AND ?");
    const bool openOnly = report.sql.contains(QStringLiteral("ISClosed IS NULL"));
    Statement r;
    r.sql =
        QStringLiteral(
            "SELECT v.Sharh, v.DarkhastDate, v.DarkhastNO, v.Depname, v.vaziyat, v.GorooheKalaCode,"
            " v.GorooheKalaDsc, v.KalaCode, v.KalaDsc, v.KalaName, v.Vahed, v.DarkhastTedad, v.NiazDate,"
            " v.NiazTDate, v.AnbarDsc, v.TozihDarkhast, v.TozihDarkhastHa,"
            " COALESCE(v.TozihDarkhast, ' ') || '/' || COALESCE(v.TozihDarkhastHa, ' ') AS Tozih, v.DarkhastSN,"
            " v.TKhadamatID, v.DepId, v.TasvibKonandehID, v.DarkhastHaSN, v.GorooheKalaID, v.KalaID,"
            " v.VahedeSanjeshID, v.AnbarID, COALESCE(o.Orders, 0) AS CountSef, ROUND(h.SumSefaresh, 4) AS SumSef,"
            " COALESCE(i.Invoiced, 0) AS SumFactor, COALESCE(x.Received, 0) AS SumAnbar,"
            " COALESCE(x.LastDate, '') AS DateAnbar,"
            " CASE WHEN v.ISClosed = 1 THEN 'بسته' ELSE 'باز' END AS ISClosed"
            " FROM vw_AllDarkhast v INNER JOIN tDarkhastHa h ON h.DarkhastHaSN = v.DarkhastHaSN"
            " LEFT JOIN (SELECT l.DarkhastHaID, COUNT(DISTINCT l.SefareshID) AS Orders FROM tSefareshHa l"
            " WHERE l.DarkhastHaID IN (%1) GROUP BY l.DarkhastHaID) o ON o.DarkhastHaID = v.DarkhastHaSN"
            " LEFT JOIN (SELECT l.DarkhastHaID, ROUND(SUM(fh.Tedad), 4) AS Invoiced FROM tFactorHa fh"
            " INNER JOIN tFactor f ON f.FactorSN = fh.FactorID INNER JOIN tSefareshHa l"
            " ON l.SefareshHaSN = fh.SefareshHaID WHERE COALESCE(f.Res4f, '') <> '6' AND l.DarkhastHaID IN (%1)"
            " GROUP BY l.DarkhastHaID) i ON i.DarkhastHaID = v.DarkhastHaSN"
            " LEFT JOIN (SELECT l.DarkhastHaID, ROUND(SUM(rr.MeghdareVaredeh), 4) AS Received,"
            " MAX(s.Date) AS LastDate FROM Anbar.aRadifeSanad rr INNER JOIN Anbar.aSanad s ON s.SanadSN ="
            " rr.SanadID INNER JOIN Anbar.aRadifeBarnameh b ON b.RadifeBarnamehSN = rr.RadifeBarnamehID"
            " INNER JOIN tSefareshHa l ON l.SefareshHaSN = b.SefareshHaID WHERE rr.ESVaziyat IS NULL"
            " AND s.Vaziyat = 4 AND l.DarkhastHaID IN (%1) GROUP BY l.DarkhastHaID) x"
            " ON x.DarkhastHaID = v.DarkhastHaSN"
            " WHERE v.TKhadamatID IN (SELECT k.TKhadamatID FROM tKelvandarXTKhadamat k WHERE k.KelvandarID = ?)"
            " AND v.Date BETWEEN ? AND ?%2"
            " ORDER BY v.Date, v.DarkhastNO, v.GorooheKalaDsc, v.KalaDsc, v.KalaName, v.Sharh")
            .arg(periodRows,
                 openOnly
                     ? QStringLiteral(" AND v.ISClosed IS NULL AND ROUND(v.TedadTasvib, 4) > ROUND(h.SumSefaresh, 4)")
                     : QString());
    for (int pass = 0; pass < 3; ++pass)
        r.params << a.from << a.to;
    r.params << QVariant::fromValue(a.unit) << a.from << a.to;
    return r;
}

// Report 07.5 (remaining requests): the goods' warehouse figures gathered
// over the rows of the goods the period's requests name, instead of over
// every goods' rows.
Statement goodsFiguresOfThePeriod(const Statement &report, const Asked &a)
{
    const QString pass = QStringLiteral("WHERE r.ESVaziyat IS NULL GROUP BY r.KalaID) m");
    const qsizetype at = report.sql.indexOf(pass);
    if (at < 0 || report.sql.indexOf(pass, at + 1) >= 0)
        return {};
    Statement r = report;
    const QString narrowed =
        QStringLiteral("WHERE r.ESVaziyat IS NULL AND r.KalaID IN (SELECT ph.KalaID FROM tDarkhastHa ph"
                       " INNER JOIN tDarkhast pd ON pd.DarkhastSN = ph.DarkhastID WHERE pd.DarkhastType = 1"
                       " AND pd.Date BETWEEN ? AND ?) GROUP BY r.KalaID) m");
    const int before = boundBefore(r.sql, at);
    r.sql.replace(at, pass.size(), narrowed);
    r.params.insert(before, a.to);
    r.params.insert(before, a.from);
    return r;
}

// The store invoices' receipts with their invoice, supplier and cheque
// request (the rows of vw_k_GetFactor), from the invoices' side when a
// date of theirs is asked (`byInvoiceDate`), else from the receipts' of the
// period; the latest live cheque request of each invoice and the supplier
// of a receipt without invoice each found in one grouped pass.
QString storeReceiptRows(bool byInvoiceDate)
{
    return QStringLiteral(
               "SELECT s.AnbarID AS AnbarId, an.Dsc AS dsc, CAST(s.Shomareh AS VARCHAR(20)) AS shomareh,"
               " s.Shomareh AS ShomarehNo, s.MoaserDate AS moaserdate, f.FactorSN, f.FactorNO AS FactorNo,"
               " f.Date AS date, COALESCE(f.SaderKonandehID, ps.PeymankarSN) AS peymankarsn, p.PeymankarNo, p.Sharh,"
               " CAST(f.Res4f AS INTEGER) AS res4f, f.NoeFactorID AS NoeFactorId, c.DarkhastCheckSN AS DarkhastCheckSn,"
               " c.TaeedDate AS DateTasvieh, f.TotalPrice AS Totalprice, f.Discount, f.Vat AS vat, f.Price,"
               " CASE CAST(f.Res4f AS INTEGER) WHEN 0 THEN 'ابطال' WHEN 1 THEN 'موقت' WHEN 2 THEN 'نهايي'"
               " WHEN 3 THEN 'تاييد مالي' WHEN 4 THEN 'صدور سند حسابداري' END AS FactorStatus"
               " FROM %1"
               " INNER JOIN Anbar.aAnbar an ON an.AnbarSN = s.AnbarID"
               " LEFT JOIN (SELECT TarafeSanadID, MIN(PeymankarSN) AS PeymankarSN FROM tPeymankar"
               " GROUP BY TarafeSanadID) ps ON ps.TarafeSanadID = s.TarafeSanadID"
               " LEFT JOIN (SELECT dh.FactorID, d.DarkhastCheckSN, d.TaeedDate, ROW_NUMBER() OVER (PARTITION BY"
               " dh.FactorID ORDER BY d.DarkhastCheckDate DESC, d.DarkhastCheckSN DESC) AS Nth FROM tDarkhastCheckHa dh"
               " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = dh.DarkhastCheckID WHERE d.Vaziyat <> 6) c"
               " ON c.FactorID = f.FactorSN AND c.Nth = 1"
               " LEFT JOIN tPeymankar p ON p.PeymankarSN = COALESCE(f.SaderKonandehID, ps.PeymankarSN)"
               " WHERE s.Vaziyat = 4 AND s.TarakoneshID IN (1, 3, 4) AND %2 BETWEEN ? AND ?")
        .arg(byInvoiceDate ? QStringLiteral("tFactor f INNER JOIN Anbar.aSanad s ON s.SanadSN = f.SanadId")
                           : QStringLiteral("Anbar.aSanad s LEFT JOIN tFactor f ON f.SanadId = s.SanadSN"
                                            " AND f.NoeFactorID IN (1.842, 2.842)"),
             byInvoiceDate ? QStringLiteral("f.NoeFactorID IN (1.842, 2.842) AND f.Date")
                           : QStringLiteral("s.MoaserDate"));
}

// Report 02 (receipts against their invoices) asked for this year's
// receipts.
Statement receiptsWithInvoices(const Statement &report, const Asked &a)
{
    if (!report.sql.contains(QStringLiteral("vw_k_GetFactor")) || report.params.size() != 2)
        return {};
    return {storeReceiptRows(false) + QStringLiteral(" ORDER BY AnbarId, peymankarsn, date, moaserdate"),
            {a.from, a.to}};
}

// Report 03 (the store invoices with their amounts) asked for this year's
// invoices.
Statement invoicesWithReceipts(const Statement &report, const Asked &a)
{
    if (!report.sql.contains(QStringLiteral("vw_k_GetFactor")) || report.params.size() != 2)
        return {};
    return {storeReceiptRows(true) + QStringLiteral(" ORDER BY PeymankarNo, date, FactorNo"), {a.from, a.to}};
}

// The reports whose statement is held against the engine's best plan, and
// the reference written for each.
struct BestPlan {
    const char *item;
    Statement (*reference)(const Statement &, const Asked &);
};
const BestPlan kBestPlans[] = {
    {"mnuR07Darkhast", requestFiguresGrouped},
    {"mnuR085MandehDarkhastHa", goodsFiguresOfThePeriod},
    {"mnuR40CompareFactorWithSanad", receiptsWithInvoices},
    {"mnuR03Factor", invoicesWithReceipts},
    {"mnuRFactors", numbersPerInvoice},
    {"mnuR20GheymatKala", pricesByKeys},
};

// The views the prints of one document read: (view, key column, which
// document). The documents are made by the generator: invoice 3 and cheque
// request 7, both of the login unit.
struct PrintView {
    const char *view;
    const char *keyColumn;
    const char16_t *document;
};
const PrintView kPrintViews[] = {
    {"vw_Factor_Full_Print", "FactorSN", u"6000015.999"},
    {"vw_Factor_DCHFactorHa", "FactorID", u"6000015.999"},
    {"vw_FactorHa_R02", "FactorID", u"6000015.999"},
    {"vw_HazinehFactor_R02", "FactorID", u"6000015.999"},
    {"vw_DCH_Header", "DarkhastCheckSN", u"4000015.999"},
    {"vw_DCH_List_Factors", "DarkhastCheckID", u"4000015.999"},
    {"vw_DCH_List_Sanads", "DarkhastCheckID", u"4000015.999"},
    {"vw_Factor_DCHFactors_DCH", "DarkhastCheckSN", u"4000015.999"},
};

// The reports with an options window of their own: the menu item, the
// button that shows the report, and whether it asks for one supplier or
// contractor (the first of its box is chosen).
struct OwnReport {
    const char *item;
    const char *button;
    bool party;
};
const OwnReport kOwnReports[] = {
    {"mnuR40CompareFactorWithSanad", "cmdOk", false}, // 02
    {"mnuR03Factor", "cmdOk", false},                 // 03
    {"mnuR04SupplierBalance", "cmdOk", true},         // 04
    {"mnuRptShenasnameh", "CmdOk", true},             // 05
    {"mnuRptChequePay", "cmdShow", false},            // 06
    {"mnuR21FactorView", "cmdOk", false},             // 21
    {"mnuR21KalaPaymankar", "cmdTaeed", true},        // 22
    {"mnuRepConsume", "cmdOk", false},
    {"mnuRepTotalSefareshPaymenkar", "cmdOk", false},
    {"mnuRepDifDarbBotri", "cmdOk", false},
    {"mnuRepSefaresh2", "cmdOk", true},
    {"mnuRepSefareshRoz", "cmdOk", false},
};

struct Program {
    std::unique_ptr<bench::FiveYearSite> site;
    std::unique_ptr<mdiMain> main;
    std::unique_ptr<testsupport::ScriptedPrompts> prompts;
};
Program *g_program = nullptr;

// Set by the watcher (or the server's watchdog) when it stopped a read.
std::atomic<bool> g_stopped = false;
// A dialog the screen opened and the watchdog closed.
QString g_dialog;
// Benchmarks that reached the cap once: not run again.
std::set<std::string> g_capped;

QMdiArea *area()
{
    return g_program->main->mdiArea();
}

void closeAll()
{
    g_program->prompts->clear();
    area()->closeAllSubWindows();
    QCoreApplication::processEvents();
    g_program->prompts->clear();
}

// What the user was told, or a dialog that opened: why a screen was not
// measured.
std::string interruption()
{
    QStringList said = g_program->prompts->texts();
    if (!g_dialog.isEmpty())
        said << QStringLiteral("a dialog opened: ") + g_dialog;
    return said.join(QStringLiteral(" / ")).simplified().left(200).toStdString();
}

void startWatch()
{
    g_stopped = false;
    g_dialog.clear();
    g_program->prompts->clear();
}

// The start of a repetition of a screen: the screens closed and the watch
// reset; false, with the cap as its time, for a benchmark that reached the
// cap before.
bool startRepetition(benchmark::State &state, const std::string &name)
{
    if (g_capped.count(name)) {
        state.SetIterationTime(kCapSeconds);
        return false;
    }
    closeAll();
    startWatch();
    return true;
}

// The end of a repetition read to its last row: its time, or the cap once
// the read was stopped (the benchmark is then not run again).
void endRepetition(benchmark::State &state, const std::string &name, double seconds)
{
    if (g_stopped) {
        g_capped.insert(name);
        seconds = std::max(seconds, kCapSeconds);
    }
    state.SetIterationTime(seconds);
}

void openScreen(benchmark::State &state, const QString &item)
{
    const std::string name = "BM_Screen/" + item.toStdString();
    for (auto _ : state) {
        if (!startRepetition(state, name))
            continue;
        QElapsedTimer timer;
        timer.start();
        QWidget *screen = ScreenRegistry::open(item, area());
        QCoreApplication::processEvents();
        double seconds = timer.nsecsElapsed() / 1e9;
        if (!g_stopped && (!screen || !g_dialog.isEmpty())) {
            state.SkipWithError(("the screen did not open: " + interruption()).c_str());
            break;
        }
        if (g_stopped) {
            g_capped.insert(name);
            seconds = std::max(seconds, kCapSeconds);
        }
        state.SetIterationTime(seconds);
    }
    state.counters["capped"] = g_capped.count(name) ? 1 : 0;
    closeAll();
}

// The report screen of a menu item, opened, its date range set; nullptr
// when the item opens no report screen.
QueryScreen *openReport(const QString &item, const QString &from, const QString &to)
{
    closeAll();
    startWatch();
    auto *report = qobject_cast<QueryScreen *>(ScreenRegistry::open(item, area()));
    QCoreApplication::processEvents();
    if (!report)
        return nullptr;
    if (report->FDateCtrl)
        report->FDateCtrl->SetValue(from);
    if (report->TDateCtrl)
        report->TDateCtrl->SetValue(to);
    return report;
}

void runReport(benchmark::State &state, const QString &item, const std::string &name, const QString &from,
               const QString &to)
{
    double first = 0;
    int rows = 0;
    for (auto _ : state) {
        if (g_capped.count(name)) {
            state.SetIterationTime(kCapSeconds);
            continue;
        }
        QueryScreen *report = openReport(item, from, to);
        if (!report) {
            state.SkipWithError(("the report did not open: " + interruption()).c_str());
            break;
        }
        startWatch();
        QElapsedTimer timer;
        timer.start();
        bench::FirstPaint painted(timer);
        const bool shown = report->cmdOk_Click();
        painted.arm();
        QCoreApplication::processEvents();
        first = painted.seconds(timer.nsecsElapsed() / 1e9);
        if (g_stopped) {
            // Stopped before its first page showed.
            first = std::max(first, kCapSeconds);
        } else if (!shown || !g_program->prompts->texts().isEmpty() || !g_dialog.isEmpty()) {
            state.SkipWithError(("the report was not shown: " + interruption()).c_str());
            break;
        } else {
            report->Viewer->Grid()->fetchAll();
            QCoreApplication::processEvents();
        }
        rows = report->Viewer->Grid()->model()->rowCount();
        endRepetition(state, name, timer.nsecsElapsed() / 1e9);
    }
    state.counters["first_page"] = first;
    state.counters["rows"] = rows;
    state.counters["capped"] = g_capped.count(name) ? 1 : 0;
    closeAll();
}

// The options of a report with a window of its own set as a user asks for
// this year: its dates in pairs (from, to), a single date from the first day;
// where it asks for a party, a supplier or contractor box set to its first
// choice.
void setOwnReportOptions(QWidget *screen, bool party, const QString &from, const QString &to)
{
    const QList<rowkit::DateCtrl *> dates = screen->findChildren<rowkit::DateCtrl *>();
    for (int i = 0; i < dates.size(); ++i)
        dates.at(i)->SetValue(i % 2 == 0 ? from : to);
    for (QComboBox *box : screen->findChildren<QComboBox *>()) {
        const QString name = box->objectName();
        const bool isParty = name.contains(QLatin1String("Peymankar"), Qt::CaseInsensitive)
            || name.contains(QLatin1String("Supplier"), Qt::CaseInsensitive);
        if (party && isParty && box->currentText().trimmed().isEmpty() && box->count() > 1)
            box->setCurrentIndex(1);
    }
}

void runOwnReport(benchmark::State &state, const OwnReport &report, const std::string &name)
{
    double first = 0;
    int rows = 0, pages = 0;
    for (auto _ : state) {
        if (!startRepetition(state, name))
            continue;
        QWidget *screen = ScreenRegistry::open(QString::fromLatin1(report.item), area());
        QCoreApplication::processEvents();
        auto *button = screen ? screen->findChild<QPushButton *>(QString::fromLatin1(report.button)) : nullptr;
        if (!button) {
            state.SkipWithError(("the report's window did not open: " + interruption()).c_str());
            break;
        }
        setOwnReportOptions(screen, report.party, thisYearFirst(), bench::FiveYearSite::lastDate());
        const int windowsBefore = int(area()->subWindowList().size());
        startWatch();
        QElapsedTimer timer;
        timer.start();
        bench::FirstPaint painted(timer);
        button->click();
        painted.arm();
        QCoreApplication::processEvents();
        first = painted.seconds(timer.nsecsElapsed() / 1e9);
        if (g_stopped) {
            first = std::max(first, kCapSeconds);
        } else if (!g_program->prompts->texts().isEmpty() || !g_dialog.isEmpty()) {
            state.SkipWithError(("the report was not shown: " + interruption()).c_str());
            break;
        } else if (auto *viewer = screen->findChild<CXViewer *>()) {
            // A list on the screen: read to its last row.
            viewer->Grid()->fetchAll();
            QCoreApplication::processEvents();
            rows = viewer->Grid()->model()->rowCount();
        } else if (int(area()->subWindowList().size()) <= windowsBefore) {
            state.SkipWithError("the report's window showed nothing");
            break;
        } else if (auto *window = qobject_cast<reports::ReportWindow *>(area()->subWindowList().last()->widget())) {
            // Its pages laid out to the last.
            while (window->isRunning() && !g_stopped)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            pages = window->Pages().pageCount();
            if (window->DataControl1.recordset)
                rows = window->DataControl1.recordset->rowCount();
        }
        endRepetition(state, name, timer.nsecsElapsed() / 1e9);
    }
    state.counters["first_page"] = first;
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["capped"] = g_capped.count(name) ? 1 : 0;
    closeAll();
}

void registerOwnReports(std::vector<bench::Limit> &limits)
{
    for (const OwnReport &report : kOwnReports) {
        if (!ScreenRegistry::has(QString::fromLatin1(report.item)))
            continue;
        const std::string name = "BM_OwnReport/" + std::string(report.item);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&report, name](benchmark::State &s) { runOwnReport(s, report, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        limits.push_back({name, "first_page", 1.0});
        limits.push_back({name, {}, 3.0});
    }
}

// On PostgreSQL, a statement of the site still running 2 s past the cap is
// cancelled on the server: not every read of the program asks the watcher
// (a plain query does not), and the benchmark must end.
class ServerWatchdog {
public:
    explicit ServerWatchdog(const db::ServerInfo &server) : m_server(server)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~ServerWatchdog()
    {
        m_running = false;
        m_thread.join();
    }

private:
    void run()
    {
        const QString name = QStringLiteral("kel_bench_watchdog");
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            d.setHostName(m_server.host);
            d.setPort(m_server.port);
            d.setUserName(m_server.user);
            d.setPassword(m_server.password);
            d.setDatabaseName(m_server.database);
            if (d.open()) {
                QSqlQuery q(d);
                q.prepare(QStringLiteral(
                    "SELECT pg_cancel_backend(pid) FROM pg_stat_activity"
                    " WHERE datname = current_database() AND pid <> pg_backend_pid()"
                    " AND state = 'active' AND query_start < clock_timestamp() - ? * INTERVAL '1 second'"));
                while (m_running) {
                    q.addBindValue(kCapSeconds + 2);
                    if (q.exec() && q.next())
                        g_stopped = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                }
            }
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    db::ServerInfo m_server;
    std::atomic<bool> m_running = true;
    std::thread m_thread;
};

// Reads a statement to its last row through a cursor, as a list reads it:
// the rows.
int readThroughCursor(db::Database &d, const Statement &statement)
{
    constexpr int kBlock = 65536;
    db::Cursor cursor(d, statement.sql, statement.params);
    int rows = 0;
    if (cursor.readsInBlocks()) {
        while (const auto block = cursor.fetchBlock(kBlock))
            rows += block->count();
        return rows;
    }
    QList<QVariantList> read;
    while (!cursor.atEnd()) {
        read.clear();
        const int n = cursor.fetch(kBlock, read);
        rows += n;
        if (n == 0)
            break;
    }
    return rows;
}

void runStatement(benchmark::State &state, const Statement &statement)
{
    std::unique_ptr<db::Database> d = g_program->site->open();
    int rows = 0;
    bool capped = false;
    for (auto _ : state) {
        if (capped) {
            state.SetIterationTime(kCapSeconds);
            continue;
        }
        // Read once untimed: both sides start from a connection that knows
        // the tables and from the rows in the server's memory, as a
        // workstation's do (a new PostgreSQL connection reads the catalogue
        // at its first plan, and making the best plan's index reads the
        // table). Then read again until kStatementSeconds have passed, at
        // least once, and timed by the mean: a statement of a few
        // milliseconds is not judged by one read.
        g_stopped = false;
        double seconds = 0;
        try {
            db::Database::WatchedRead watched(*d);
            readThroughCursor(*d, statement);
            int reads = 0;
            QElapsedTimer timer;
            timer.start();
            while (!g_stopped && (reads == 0 || timer.nsecsElapsed() < kStatementSeconds * 1e9)) {
                rows = readThroughCursor(*d, statement);
                ++reads;
            }
            seconds = reads > 0 ? timer.nsecsElapsed() / 1e9 / reads : 0;
        } catch (const db::DbError &e) {
            if (!g_stopped) {
                state.SkipWithError(e.message().toUtf8().constData());
                break;
            }
        }
        if (g_stopped) {
            capped = true;
            seconds = std::max(seconds, kCapSeconds);
        }
        state.SetIterationTime(seconds);
    }
    state.counters["rows"] = rows;
    state.counters["capped"] = capped ? 1 : 0;
}

// A report's query for its filters now, as "تاييد" composes it, without
// running it.
struct ComposedQuery : QueryScreen {
    using QueryScreen::composeQuery;
};

// An invoice list's options window: the query its button runs, without
// running it.
struct ComposedListQuery : invoices::reports::frmRptFactorOptions {
    using invoices::reports::frmRptFactorOptions::query;
};

// The query of a report with an options window of its own for its dates now.
std::optional<db::ReportQuery> ownReportQuery(const QString &item, const QString &from, const QString &to)
{
    closeAll();
    startWatch();
    auto *options = qobject_cast<invoices::reports::frmRptFactorOptions *>(ScreenRegistry::open(item, area()));
    QCoreApplication::processEvents();
    if (!options)
        return std::nullopt;
    setOwnReportOptions(options, false, from, to);
    const auto compose = &ComposedListQuery::query;
    const invoices::reports::ListReportQuery list = (options->*compose)();
    if (!list.ok())
        return std::nullopt;
    return list.query;
}

// The statement a report sends for this year; empty when the report refused.
Statement learnStatement(const QString &item, const QString &from, const QString &to)
{
    std::optional<db::ReportQuery> query;
    if (QueryScreen *report = openReport(item, from, to)) {
        const auto compose = &ComposedQuery::composeQuery;
        query = (report->*compose)();
    } else {
        query = ownReportQuery(item, from, to);
    }
    Statement s;
    if (query) {
        s.sql = query->sql();
        s.params = query->params();
    } else {
        std::fprintf(stderr, "%s: no statement learnt (%s)\n", qPrintable(item), interruption().c_str());
    }
    closeAll();
    return s;
}

QString thisYearFirst()
{
    return QString::number(bench::FiveYearSite::kLastYear) + QStringLiteral("0101");
}

QString firstDay()
{
    return QString::number(bench::FiveYearSite::kFirstYear) + QStringLiteral("0101");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::chooseServer();
    QApplication app(argc, argv);
    testsupport::isolateSettings(QStringLiteral("bench_fiveyears"));

    Program program;
    g_program = &program;
    QElapsedTimer made;
    made.start();
    program.site = std::make_unique<bench::FiveYearSite>(bench::FiveYearSite::seedFromEnvironment(),
                                                         bench::FiveYearSite::scaleFromEnvironment());
    std::printf("five-year site (%s): %s\n", program.site->isPostgres() ? "PostgreSQL" : "SQLite",
                qPrintable(program.site->volumes()));
    if (program.site->fillSeconds() > 0)
        std::printf("five-year site filled in %.0f s\n", program.site->fillSeconds());
    else
        std::printf("five-year site kept from an earlier run (opened in %.1f s)\n", made.elapsed() / 1000.0);
    std::fflush(stdout);

    if (!testsupport::writeStartInfo(program.site->server()))
        qFatal("StartInfo.ini was not written");
    program.prompts = std::make_unique<testsupport::ScriptedPrompts>();
    gIdentifier = program.site->loginIdentifier();
    QString failure;
    program.main = testsupport::openMainWindowAs(program.site->server(), 55, &failure);
    if (!program.main)
        qFatal("the super user's login failed: %s", qPrintable(failure));
    program.main->resize(1400, 900);

    // A read that runs past the cap is stopped, as "انصراف" stops it.
    db::Database::setSlowReadWatcher(
        [](qint64 elapsedMs) {
            if (elapsedMs < qint64(g_capSeconds * 1000))
                return true;
            g_stopped = true;
            return false;
        },
        {}, 200);
    std::unique_ptr<ServerWatchdog> watchdog;
    if (program.site->isPostgres())
        watchdog = std::make_unique<ServerWatchdog>(program.site->server());
    // A dialog a screen opens modally is closed and noted: the screen is not
    // measured.
    QTimer dialogs;
    QObject::connect(&dialogs, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            g_dialog = modal->objectName().isEmpty() ? modal->windowTitle() : modal->objectName();
            modal->close();
        }
    });
    dialogs.start(1000);

    // Every menu item that opens a screen; a report is a screen of the
    // query-screen frame, found by opening each once (untimed).
    std::vector<bench::Limit> limits;
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        if (e.kind != MainMenu::Kind::Item || e.form.isEmpty() || !ScreenRegistry::has(e.name))
            continue;
        const QString item = e.name;
        const std::string screenName = "BM_Screen/" + item.toStdString();
        benchmark::RegisterBenchmark(screenName.c_str(), [item](benchmark::State &s) { openScreen(s, item); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        limits.push_back({screenName, {}, 1.0});
        closeAll();
        startWatch();
        auto *report = qobject_cast<QueryScreen *>(ScreenRegistry::open(item, area()));
        QCoreApplication::processEvents();
        const bool dated = report && report->FDateCtrl && report->design().dateRange;
        closeAll();
        if (!report)
            continue;
        const std::string yearName = "BM_ReportYear/" + item.toStdString();
        benchmark::RegisterBenchmark(yearName.c_str(),
                                     [item, yearName](benchmark::State &s) {
                                         runReport(s, item, yearName, thisYearFirst(), bench::FiveYearSite::lastDate());
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        limits.push_back({yearName, "first_page", 1.0});
        limits.push_back({yearName, {}, 3.0});
        if (!dated)
            continue;
        const std::string allName = "BM_ReportAll/" + item.toStdString();
        benchmark::RegisterBenchmark(allName.c_str(),
                                     [item, allName](benchmark::State &s) {
                                         runReport(s, item, allName, firstDay(), bench::FiveYearSite::lastDate());
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        limits.push_back({allName, "first_page", 2.0});
    }

    std::vector<bench::Comparison> comparisons;
    for (const BestPlan &plan : kBestPlans) {
        const QString item = QString::fromLatin1(plan.item);
        if (!ScreenRegistry::has(item))
            continue;
        const Statement statement = learnStatement(item, thisYearFirst(), bench::FiveYearSite::lastDate());
        const std::string measured = "BM_Statement/" + std::string(plan.item);
        const std::string best = "BM_BestPlan/" + std::string(plan.item);
        comparisons.push_back({measured, best, 1.5});
        if (statement.sql.isEmpty()) {
            // Both sides report why: the pair is then "not measured".
            for (const std::string &side : {measured, best}) {
                benchmark::RegisterBenchmark(side.c_str(), [](benchmark::State &s) {
                    s.SkipWithError("no statement learnt: the screen is no report of the query-screen frame"
                                    " nor an invoice list's options window, or it refused the filters of this year");
                });
            }
            continue;
        }
        const Asked asked{g_program->site->server().engine, g_program->site->loginUnit(), thisYearFirst(),
                          bench::FiveYearSite::lastDate()};
        const Statement reference = plan.reference(statement, asked);
        // Both sides read once, untimed: a reference of other rows is no
        // reference.
        QString differs;
        if (reference.sql.isEmpty()) {
            differs = QStringLiteral("the report's statement is not of the shape its reference is written from");
        } else {
            try {
                auto d = g_program->site->open();
                const int rows = readThroughCursor(*d, statement), referenceRows = readThroughCursor(*d, reference);
                if (rows != referenceRows)
                    differs = QStringLiteral("the reference gives %1 rows, the report %2").arg(referenceRows).arg(rows);
            } catch (const db::DbError &e) {
                differs = QStringLiteral("a side failed: %1 %2").arg(e.message(), e.engineText());
            }
        }
        if (!differs.isEmpty()) {
            const std::string why = differs.toStdString();
            std::fprintf(stderr, "%s: %s\n", plan.item, why.c_str());
            for (const std::string &side : {measured, best})
                benchmark::RegisterBenchmark(side.c_str(),
                                             [why](benchmark::State &s) { s.SkipWithError(why.c_str()); });
            continue;
        }
        for (const auto &[name, side] : {std::pair{measured, statement}, std::pair{best, reference}})
            benchmark::RegisterBenchmark(name.c_str(), [side](benchmark::State &s) { runStatement(s, side); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    }

    registerOwnReports(limits);

    for (const PrintView &v : kPrintViews) {
        // The names are this list's own; the document is bound.
        const Statement statement{QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                      .arg(QString::fromLatin1(v.view), QString::fromLatin1(v.keyColumn)),
                                  {QVariant::fromValue(Key::parse(QStringView(v.document)).value())}};
        const std::string name = "BM_PrintView/" + std::string(v.view);
        benchmark::RegisterBenchmark(name.c_str(), [statement](benchmark::State &s) { runStatement(s, statement); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        limits.push_back({name, {}, 1.0});
    }

    const int code = bench::runAndCompare(argc, argv, comparisons, limits);
    watchdog.reset();
    dialogs.stop();
    db::Database::setSlowReadWatcher({}, {});
    closeAll();
    program.prompts->acknowledgeUnexpected();
    program.main.reset();
    testsupport::closeMainConnection();
    testsupport::removeStartInfo();
    program.prompts.reset();
    g_program = nullptr;
    return code;
}
