// The reads of purchase requests against statements of their own: report 07
// (rows by date, per goods, per request, its open rows, its goods-name
// filter and its date range), the orders of a request row, report 07.5, the
// waiting counts, the earlier requests of a row and the printed request.

#include "support/reads/RequestReads.h"

#include "db/Database.h"
#include "db/PersianText.h"
#include "db/ServerToday.h"
#include "requests/DarkhastOldQuery.h"
#include "requests/DarkhastPrintQuery.h"
#include "requests/PurchaseRequestReport.h"
#include "requests/RemainingRequests.h"
#include "requests/RequestCounts.h"

#include <QMap>
#include <QSet>

namespace testsupport {

namespace {

namespace report = requests::purchasereport;

// Dates are held as eight-digit text in year, month, day order, so comparing them as text compares
// them as days. The same pair of bounds goes into the report filters and into the oracles'
// statements, so both sides cut their rows at the same first and last day.
const QString kFirstDay = QStringLiteral("13000101");
const QString kLastDay = QStringLiteral("14991229");

// The text and its bound values come from the one query object, so the values stay in the order
// its placeholders expect.
db::RecordSet run(db::Database &db, const db::ReportQuery &q)
{
    return db.query(q.sql(), q.params());
}

// Ordered by key, so the checks that go unit by unit visit the units in the same order on each run
// and a failure names the lowest failing unit.
QList<Key> units(db::Database &db)
{
    QList<Key> out;
    const db::RecordSet rs = db.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN"));
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.key(r, u"KelvandarSN");
    return out;
}

// The widest filter the checks start from: all units and the whole date span, with the remaining
// fields left at their defaults. A check then changes only the field it is about, so a difference
// can be put down to that field. The units are read again on each call.
report::Filter everything(db::Database &db, report::Layout layout = report::Layout::ByDate)
{
    report::Filter f;
    f.fromDate = kFirstDay;
    f.toDate = kLastDay;
    f.units = units(db);
    f.layout = layout;
    return f;
}

// The rows of approved purchase requests (types 1 and 5) of the kinds of
// any unit, in a date range, as report 07 lists them: what their order
// lines order, how many orders took them, and whether they are closed.
db::RecordSet oracleRows(db::Database &db, const QString &from, const QString &to)
{
    // The order lines are counted and summed in subqueries, not joined, so a request row stays one
    // row however many lines take it. A row taken by two lines of one order, for 3 and 4, gives
    // CountSef 1 and SumSef 7; a row without lines gives 0 and 0, by the COALESCE. The units'
    // kinds are tested with EXISTS for the same reason: a kind linked to two units would otherwise
    // double its rows. A null TavaghofeSefaresh falls to the ELSE and reads as open.
    return db.query(
        QStringLiteral(
            "SELECT h.DarkhastHaSN, d.DarkhastSN, d.DarkhastNO, d.Date, h.Tedad AS DarkhastTedad, h.TedadTasvib,"
            " (SELECT COUNT(DISTINCT l.SefareshID) FROM tSefareshHa l WHERE l.DarkhastHaID = h.DarkhastHaSN)"
            " AS CountSef,"
            " COALESCE((SELECT SUM(l.Tedad) FROM tSefareshHa l WHERE l.DarkhastHaID = h.DarkhastHaSN), 0) AS SumSef,"
            " CASE WHEN h.TavaghofeSefaresh = 1 THEN 'بسته' ELSE 'باز' END AS ISClosed"
            " FROM tDarkhastHa h INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
            " WHERE d.Vaziat = 4 AND d.DarkhastType IN (1, 5) AND d.Date >= ? AND d.Date <= ?"
            " AND EXISTS (SELECT 1 FROM tKelvandarXTKhadamat x WHERE x.TKhadamatID = d.TKhadamatID)"),
        {from, to});
}

// The keys are sorted as text, so 10 comes before 9. That does no harm as long as both sides of a
// comparison are sorted this way. Repeated keys are kept, so a doubled row still shows as a longer
// list.
QStringList keysOf(const db::RecordSet &rs, QStringView column)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.key(r, column).toString();
    out.sort();
    return out;
}

// Returns an empty string when the lists agree, which the checks take as a pass. Both lists must
// already be sorted, since they are compared position by position.
QString sameKeys(const QString &what, const QStringList &program, const QStringList &oracle)
{
    if (program == oracle)
        return {};
    // A key repeated on one side only is in neither list, because contains() finds it on both
    // sides. The row counts in the message then tell the difference: 5, 5 against 5 reads as 2
    // rows to 1 with no key named.
    QStringList extra, lacking;
    for (const QString &k : program)
        if (!oracle.contains(k))
            extra << k;
    for (const QString &k : oracle)
        if (!program.contains(k))
            lacking << k;
    // At most five keys of each side are named, while the counts are those of the whole lists.
    return QStringLiteral("%1: %2 rows, the oracle %3; only the program: %4; only the oracle: %5")
        .arg(what)
        .arg(program.size())
        .arg(oracle.size())
        .arg(extra.mid(0, 5).join(u' '), lacking.mid(0, 5).join(u' '));
}

// Each row once: the layouts that list rows group none.
QString eachOnce(const db::RecordSet &rs, QStringView column)
{
    // The search ends at the first key met a second time, so the message names one row even where
    // several repeat.
    QSet<QString> seen;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString k = rs.key(r, column).toString();
        if (seen.contains(k))
            return QStringLiteral("row %1 is listed more than once").arg(k);
        seen.insert(k);
    }
    return {};
}

// Holds the by-date layout directly against the stored rows. The per-goods check builds its
// expected sums from this same list, so when both fail this one is the place to start.
ReadCheck rowsByDate()
{
    return {QStringLiteral("report-07-rows"),
            QStringLiteral("Report 07 lists each row of the approved purchase requests of the units' kinds once, with"
                           " its requested quantity, the orders that took it, what they order and whether it is"
                           " closed."),
            [](db::Database &db) {
                const db::RecordSet program = run(db, report::query(db, everything(db)));
                // Looked for before the oracle comparison, so that a doubled row is reported by
                // its key and as what it is.
                if (const QString twice = eachOnce(program, u"DarkhastHaSN"); !twice.isEmpty())
                    return twice;
                // Only these six columns are compared. The oracle also selects the approved
                // quantity and the date, which the open-rows and date-range checks use.
                return rowsAgainstOracle(program, oracleRows(db, kFirstDay, kLastDay),
                                         {QStringLiteral("DarkhastHaSN"), QStringLiteral("DarkhastNO"),
                                          QStringLiteral("DarkhastTedad"), QStringLiteral("CountSef"),
                                          QStringLiteral("SumSef"), QStringLiteral("ISClosed")});
            }};
}

// The expected rows are picked here in code from the oracle's full list, so the report's own
// condition for an open row is not repeated in a second statement.
ReadCheck openRows()
{
    return {QStringLiteral("report-07-open-rows"),
            QStringLiteral("Report 07's open rows are the rows not closed whose approved quantity is more than their"
                           " order lines order."),
            [](db::Database &db) {
                report::Filter f = everything(db);
                f.openOnly = true;
                const db::RecordSet oracle = oracleRows(db, kFirstDay, kLastDay);
                QStringList open;
                // A row is open only if the approved quantity, not the requested one, is strictly
                // more than what is ordered: approved 10 with 10 ordered is not open, with 9.5
                // ordered it is. Both figures are rounded to four places first, so a difference
                // beyond the fourth place does not decide the matter.
                for (int r = 0; r < oracle.rowCount(); ++r)
                    if (oracle.text(r, u"ISClosed") == u"باز"
                        && oracle.decimal(r, u"TedadTasvib").rounded(4) > oracle.decimal(r, u"SumSef").rounded(4))
                        open << oracle.key(r, u"DarkhastHaSN").toString();
                // Sorted as keysOf sorts the program's keys, because sameKeys compares the two
                // lists in order.
                open.sort();
                return sameKeys(QStringLiteral("open rows"), keysOf(run(db, report::query(db, f)), u"DarkhastHaSN"),
                                open);
            }};
}

// Compares two layouts of the same report: the by-date rows are summed here and the per-goods
// layout must show the same sums. The figures of the by-date rows are held against the stored
// tables by rowsByDate.
ReadCheck perGoods()
{
    return {QStringLiteral("report-07-per-goods"),
            QStringLiteral("Report 07 per goods sums, per goods (or group where a row names none), the requested"
                           " quantities, requests and orders of the rows it lists by date."),
            [](db::Database &db) {
                const db::RecordSet rows = run(db, report::query(db, everything(db)));
                // The key columns are kept as values for the oracle row, while the map below is
                // keyed by their text. The requests are a set because a request with several rows
                // of one goods counts once.
                struct Sum {
                    QVariantList key;
                    Decimal requested, ordered;
                    QSet<QString> requests;
                };
                QMap<QString, Sum> sums;
                // All four columns make up the group, so the same goods asked for in two units of
                // measure gives two sums. A row that names no goods falls together with the others
                // of its goods group that agree in the remaining columns.
                const QStringList keyColumns{QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"),
                                             QStringLiteral("VahedeSanjeshID"), QStringLiteral("KalaName")};
                for (int r = 0; r < rows.rowCount(); ++r) {
                    QVariantList key;
                    QStringList text;
                    for (const QString &c : keyColumns) {
                        key << rows.value(r, c);
                        text << rows.text(r, c);
                    }
                    // The first row of a group creates its entry here and later rows add to it.
                    // Setting the key again on each row is harmless, since rows of one group have
                    // the same key text.
                    Sum &s = sums[text.join(u'|')];
                    s.key = key;
                    s.requested += rows.decimal(r, u"DarkhastTedad");
                    s.ordered += rows.decimal(r, u"SumSef");
                    // Two rows of one request, for 5 and 7 of the same goods, add up to 12
                    // requested but leave one request in the set.
                    s.requests.insert(rows.key(r, u"DarkhastSN").toString());
                }
                // The values appended below must follow this column order: the four key columns,
                // then requested quantity, number of requests and ordered quantity.
                db::RecordSet oracle(keyColumns
                                     + QStringList{QStringLiteral("DarkhastTedad"), QStringLiteral("CountDarkhast"),
                                                   QStringLiteral("SumSef")});
                for (const Sum &s : std::as_const(sums))
                    oracle.appendRow(s.key
                                     + QVariantList{QVariant::fromValue(s.requested), qint64(s.requests.size()),
                                                    QVariant::fromValue(s.ordered)});
                // The oracle's own column list is passed on, so the group columns are compared
                // along with the sums.
                return rowsAgainstOracle(run(db, report::query(db, everything(db, report::Layout::PerGoods))), oracle,
                                         oracle.columns());
            }};
}

// Holds the per-request layout against a statement with one row per request. Whether a request has
// rows, and whether a unit has its kind, are EXISTS tests, so neither can repeat a request.
ReadCheck perRequest()
{
    return {QStringLiteral("report-07-per-request"),
            QStringLiteral("Report 07 per request lists each approved purchase request with rows once, with its kind"
                           " and purchase status."),
            [](db::Database &db) {
                // The kind is joined with a LEFT JOIN, so a request whose kind has no row in
                // tTKhadamat is still expected, with a null Sharh. A Res4f other than 1 to 4, or
                // null, gives an empty status. The status texts are spelled with the Arabic ي and
                // ك, not the Persian ی and ک; respelling them changes the strings held against the
                // report's.
                const db::RecordSet oracle = db.query(QStringLiteral(
                    "SELECT d.DarkhastNO, k.Sharh, CASE d.Res4f WHEN '1' THEN 'خريداري شده' WHEN '2' THEN 'عدم خريد'"
                    " WHEN '3' THEN 'صرف نظر كردن' WHEN '4' THEN 'مغايرت خريد' ELSE '' END AS vaziyat"
                    " FROM tDarkhast d LEFT OUTER JOIN tTKhadamat k ON k.TKhadamatSN = d.TKhadamatID"
                    " WHERE d.Vaziat = 4 AND d.DarkhastType IN (1, 5)"
                    " AND EXISTS (SELECT 1 FROM tDarkhastHa h WHERE h.DarkhastID = d.DarkhastSN)"
                    " AND EXISTS (SELECT 1 FROM tKelvandarXTKhadamat x WHERE x.TKhadamatID = d.TKhadamatID)"));
                return rowsAgainstOracle(
                    run(db, report::query(db, everything(db, report::Layout::PerRequest))), oracle,
                    {QStringLiteral("DarkhastNO"), QStringLiteral("Sharh"), QStringLiteral("vaziyat")});
            }};
}

// Ties the list of a row's orders both to the stored order lines and to the count report 07 shows
// for the row. Each row costs two further statements, so at most 25 rows are looked at.
ReadCheck ordersOfRows()
{
    return {QStringLiteral("orders-of-a-row"),
            QStringLiteral("The orders of a request row are its order lines, each once, and as many orders as report"
                           " 07 counts for the row."),
            [](db::Database &db) {
                const db::RecordSet rows = run(db, report::query(db, everything(db)));
                int checked = 0;
                for (int r = 0; r < rows.rowCount() && checked < 25; ++r) {
                    // Rows that orders took are always looked at. Of those without orders only the
                    // ones at every fifth position are, so that they test the empty list without
                    // using up the 25: at position 7 such a row is passed over, at position 10 it
                    // is checked.
                    if (rows.integer(r, u"CountSef") == 0 && r % 5 != 0)
                        continue;
                    ++checked;
                    const Key row = rows.key(r, u"DarkhastHaSN");
                    const db::RecordSet program = run(db, report::ordersOfRow(db, row));
                    // One row per order line, not per order, so an order that takes the request
                    // row on two lines is expected twice, each time with that line's quantity.
                    const db::RecordSet oracle =
                        db.query(QStringLiteral("SELECT o.SefareshNO, l.Tedad AS TedadSef, l.SefareshID"
                                                " FROM tSefareshHa l INNER JOIN tSefaresh o"
                                                " ON o.SefareshSN = l.SefareshID WHERE l.DarkhastHaID = ?"),
                                 {QVariant::fromValue(row)});
                    if (const QString d = rowsAgainstOracle(
                            program, oracle,
                            {QStringLiteral("SefareshNO"), QStringLiteral("TedadSef"), QStringLiteral("SefareshID")});
                        !d.isEmpty())
                        return QStringLiteral("row %1: %2").arg(row.toString(), d);
                    const QStringList orders = keysOf(program, u"SefareshID");
                    // The list goes by lines and the report by distinct orders, so the keys are
                    // put through a set first. Two lines of one order and one of another make
                    // three rows in the list and a count of 2.
                    if (qint64(QSet<QString>(orders.cbegin(), orders.cend()).size()) != rows.integer(r, u"CountSef"))
                        return QStringLiteral("row %1: report 07 counts %2 orders, its list shows %3")
                            .arg(row.toString())
                            .arg(rows.integer(r, u"CountSef"))
                            .arg(QSet<QString>(orders.cbegin(), orders.cend()).size());
                }
                return QString();
            }};
}

// Takes a word from names that are really in the report, works out which rows hold it, and then
// asks the report for the word in each spelling. Every spelling must bring back the same rows.
ReadCheck goodsNameSpellings()
{
    return {QStringLiteral("report-07-goods-name"),
            QStringLiteral("Report 07's goods-name filter finds the rows whose goods name holds the text, however the"
                           " text is typed (ي/ی, ك/ک, Persian or Latin digits, either case)."),
            [](db::Database &db) {
                const db::RecordSet all = run(db, report::query(db, everything(db)));
                // Distinct trimmed names, in the order the report gives them. Rows with an empty
                // name are left out, since an empty piece would be contained in every name.
                QStringList names;
                for (int r = 0; r < all.rowCount(); ++r)
                    if (const QString n = all.text(r, u"KalaDsc").trimmed(); !n.isEmpty() && !names.contains(n))
                        names << n;
                // Three names at most, since each one runs the report once for every spelling of
                // its piece.
                for (int n = 0; n < names.size() && n < 3; ++n) {
                    // The name's last word, found inside longer names too.
                    const QString piece = names.at(n).section(u' ', -1);
                    // The rows to expect are found in code over the unfiltered list. Name and
                    // piece both go through persian::searchableValue before contains(), so the two
                    // are compared in the same form. The list is built once per piece, as the
                    // spelling typed must not change it.
                    QStringList holding;
                    for (int r = 0; r < all.rowCount(); ++r)
                        if (persian::searchableValue(all.text(r, u"KalaDsc")).contains(persian::searchableValue(piece)))
                            holding << all.key(r, u"DarkhastHaSN").toString();
                    holding.sort();
                    for (const QString &typed : spellings(piece)) {
                        // A fresh filter for each spelling, with the typed text as the only
                        // restriction.
                        report::Filter f = everything(db);
                        f.description = typed;
                        if (const QString d = sameKeys(QStringLiteral("goods name typed \"%1\"").arg(typed),
                                                       keysOf(run(db, report::query(db, f)), u"DarkhastHaSN"), holding);
                            !d.isEmpty())
                            return d;
                    }
                }
                return QString();
            }};
}

// Checks the date bounds from two sides: one day alone must give exactly that day's rows, and a
// range ending on the day must include them. A report that dropped its last day would fail both.
ReadCheck dateRange()
{
    return {QStringLiteral("report-07-date-range"),
            QStringLiteral("Report 07 over one day lists the rows of that day that it lists over a range ending"
                           " there."),
            [](db::Database &db) {
                const db::RecordSet oracle = oracleRows(db, kFirstDay, kLastDay);
                // The map is ordered by its key, the date text, so the loop below takes the three
                // earliest days that have rows. Days without rows are never entered.
                QMap<QString, QStringList> byDay;
                for (int r = 0; r < oracle.rowCount(); ++r)
                    byDay[oracle.text(r, u"Date")] << oracle.key(r, u"DarkhastHaSN").toString();
                int days = 0;
                for (auto it = byDay.cbegin(); it != byDay.cend() && days < 3; ++it, ++days) {
                    report::Filter day = everything(db), range = everything(db);
                    // Only the end of the range is moved; its start stays at the first day of
                    // everything(). For the day 14030215 the two filters run from 14030215 to
                    // 14030215 and from 13000101 to 14030215.
                    day.fromDate = day.toDate = range.toDate = it.key();
                    const QStringList dayRows = keysOf(run(db, report::query(db, day)), u"DarkhastHaSN");
                    const QStringList rangeRows = keysOf(run(db, report::query(db, range)), u"DarkhastHaSN");
                    // A sorted copy, because the rows were gathered in the order the database gave
                    // them.
                    QStringList expected = it.value();
                    expected.sort();
                    if (const QString d = sameKeys(QStringLiteral("day %1").arg(it.key()), dayRows, expected);
                        !d.isEmpty())
                        return d;
                    // Only containment is asked for, since the range may rightly hold rows of
                    // earlier days as well.
                    for (const QString &k : dayRows)
                        if (!rangeRows.contains(k))
                            return QStringLiteral("row %1 of day %2 is not in the range ending there").arg(k, it.key());
                }
                return QString();
            }};
}

// Runs report 07.5 for one unit at a time and stops at the first that differs. Unlike the report
// 07 checks, its oracle sets no condition on the request's status and takes requests of type 1
// only.
ReadCheck remaining()
{
    return {
        QStringLiteral("report-07.5-remaining"),
        QStringLiteral("Report 07.5 sums, per kind and goods (or group), the approved quantities of the purchase"
                       " requests of every status of a unit's kinds and what their order lines order."),
        [](db::Database &db) {
            for (const Key &unit : units(db)) {
                requests::remaining::Filter f;
                f.unit = unit;
                // The request dates and the receipt dates both get the whole span. The oracle has
                // no counterpart for the receipt dates, the stock date, the year or the months;
                // only the six columns listed below are compared.
                f.fromDate = f.receiptFrom = kFirstDay;
                f.toDate = f.receiptTo = kLastDay;
                f.stockDate = db::clockToday();
                f.year = 1404;
                f.fromMonth = 1;
                f.toMonth = 12;
                const db::RecordSet program = run(db, requests::remaining::query(db, f));
                // The order lines are summed per request row before the join, so the approved
                // quantity is added once. A row approved for 10 with lines of 4 and 3 gives 10 and
                // 7; joining the lines directly would add the 10 twice. The goods are joined with
                // a LEFT JOIN, so a row that names only a group stays in, with a null code.
                // Grouping by the keys as well as the labels keeps goods apart that share a label.
                const db::RecordSet oracle = db.query(
                    QStringLiteral(
                        "SELECT k.Sharh, g.Dsc AS GKalaDsc, a.KalaCode, v.Dsc AS Vahed,"
                        " SUM(h.TedadTasvib) AS SumDarkhast, SUM(COALESCE(o.Ordered, 0)) AS SumSef"
                        " FROM tDarkhast d INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
                        " INNER JOIN tTKhadamat k ON k.TKhadamatSN = d.TKhadamatID"
                        " INNER JOIN Anbar.aGorooheKala g ON g.GorooheKalaSN = h.GorooheKalaID"
                        " INNER JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = h.VahedeSanjeshID"
                        " LEFT OUTER JOIN Anbar.aKala a ON a.KalaSN = h.KalaID"
                        " LEFT OUTER JOIN (SELECT l.DarkhastHaID, SUM(l.Tedad) AS Ordered FROM tSefareshHa l"
                        " GROUP BY l.DarkhastHaID) o ON o.DarkhastHaID = h.DarkhastHaSN"
                        " WHERE d.DarkhastType = 1 AND d.Date >= ? AND d.Date <= ? AND d.TKhadamatID IN"
                        " (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x WHERE x.KelvandarID = ?)"
                        " GROUP BY k.Sharh, h.KalaID, h.GorooheKalaID, h.VahedeSanjeshID, g.Dsc, a.KalaCode, v.Dsc"),
                    {kFirstDay, kLastDay, QVariant::fromValue(unit)});
                if (const QString d = rowsAgainstOracle(program, oracle,
                                                        {QStringLiteral("Sharh"), QStringLiteral("GKalaDsc"),
                                                         QStringLiteral("KalaCode"), QStringLiteral("Vahed"),
                                                         QStringLiteral("SumDarkhast"), QStringLiteral("SumSef")});
                    !d.isEmpty())
                    return QStringLiteral("unit %1: %2").arg(unit.toString(), d);
            }
            return QString();
        }};
}

// Counts the three figures of a unit with statements of its own and compares them with one call of
// waitingCounts.
ReadCheck counts()
{
    return {
        QStringLiteral("request-counts"),
        QStringLiteral("The waiting counts of a unit: its approved purchase request rows not closed that no order"
                       " line takes, those of them needed by a date, and its orders not"
                       " cancelled with a line for a row needed by a date that no invoice not cancelled takes."),
        [](db::Database &db) {
            // The two limits differ on purpose of the test: today for the rows and a far day for
            // the orders, so a mix-up of the two arguments can show in the counts.
            const QString rowsDue = db::clockToday(), ordersDue = QStringLiteral("14991229");
            for (const Key &unit : units(db)) {
                const QVariant u = QVariant::fromValue(unit);
                const requests::WaitingCounts program = requests::waitingCounts(db, unit, rowsDue, ordersDue);
                // The LEFT JOIN with the IS NULL test keeps only rows that no order line takes. A
                // null TavaghofeSefaresh counts as not closed.
                const QString notOrdered = QStringLiteral(
                    "SELECT COUNT(DISTINCT tDarkhastHa.DarkhastHaSN) FROM tDarkhastHa INNER JOIN tDarkhast"
                    " ON tDarkhastHa.DarkhastID = tDarkhast.DarkhastSN LEFT OUTER JOIN tSefareshHa"
                    " ON tDarkhastHa.DarkhastHaSN = tSefareshHa.DarkhastHaID WHERE tSefareshHa.SefareshHaSN IS NULL"
                    " AND tDarkhast.TKhadamatID IN (SELECT TKhadamatID FROM tKelvandarXTKhadamat"
                    " WHERE KelvandarID = ?) AND tDarkhast.DarkhastType = 1 AND tDarkhast.Vaziat = 4"
                    " AND COALESCE(tDarkhastHa.TavaghofeSefaresh, 0) = 0");
                const qint64 rows = db.scalar(notOrdered, {u}).toLongLong();
                // The same statement with one more condition at its end, so the date is bound
                // after the unit. The rows counted here are always among those counted above.
                const qint64 due =
                    db.scalar(notOrdered + QStringLiteral(" AND tDarkhastHa.NiazDate <= ?"), {u, rowsDue}).toLongLong();
                // The invoice's cancelled state is tested inside the bracketed join, so lines of
                // cancelled invoices are gone before the LEFT JOIN looks for a match. An order
                // line found only on a cancelled invoice therefore counts as not invoiced.
                // DISTINCT counts an order once however many such lines it has. The date is bound
                // before the unit here, the reverse of the statement above.
                const qint64 orders =
                    db.scalar(QStringLiteral("SELECT COUNT(DISTINCT tSefareshHa.SefareshID) FROM tSefareshHa"
                                             " INNER JOIN tDarkhastHa ON tSefareshHa.DarkhastHaID ="
                                             " tDarkhastHa.DarkhastHaSN INNER JOIN tSefaresh"
                                             " ON tSefareshHa.SefareshID = tSefaresh.SefareshSN LEFT OUTER JOIN"
                                             " (tFactorHa INNER JOIN tFactor ON tFactor.FactorSN = tFactorHa.FactorID"
                                             " AND COALESCE(tFactor.Res4f, '') <> '6')"
                                             " ON tSefareshHa.SefareshHaSN = tFactorHa.SefareshHaID"
                                             " WHERE tFactorHa.FactorHaSN IS NULL AND tDarkhastHa.NiazDate <= ?"
                                             " AND tSefaresh.KelvandarID = ? AND tSefaresh.Res2f <> 6"),
                              {ordersDue, u})
                        .toLongLong();
                if (program.notOrdered != rows || program.notOrderedDue != due || program.ordersNotInvoiced != orders)
                    return QStringLiteral("unit %1: the program counts %2, %3, %4; the oracle %5, %6, %7")
                        .arg(unit.toString())
                        .arg(program.notOrdered)
                        .arg(program.notOrderedDue)
                        .arg(program.ordersNotInvoiced)
                        .arg(rows)
                        .arg(due)
                        .arg(orders);
            }
            return QString();
        }};
}

// Builds the filter from rows that exist and holds the list against a plain statement. The oracle
// does not ask that the other rows be older, only that they are not the row itself.
ReadCheck earlierRequests()
{
    return {
        QStringLiteral("earlier-requests"),
        QStringLiteral("The earlier requests of a row are the other rows of requests of its types, kind and"
                       " department of its goods group (and goods, where it names one)."),
        [](db::Database &db) {
            // The eight rows with the highest keys. Group, kind and department must be set because
            // the oracle compares them with an equals sign, which null never meets; the goods may
            // be null.
            const db::RecordSet picked =
                db.query(QStringLiteral("SELECT h.DarkhastHaSN, h.GorooheKalaID, h.KalaID, d.TKhadamatID, d.DepID,"
                                        " d.DarkhastType FROM tDarkhastHa h INNER JOIN tDarkhast d"
                                        " ON d.DarkhastSN = h.DarkhastID WHERE h.GorooheKalaID IS NOT NULL"
                                        " AND d.TKhadamatID IS NOT NULL AND d.DepID IS NOT NULL"
                                        " ORDER BY h.DarkhastHaSN DESC LIMIT 8"));
            for (int r = 0; r < picked.rowCount(); ++r) {
                requests::DarkhastOldFilter f;
                const int type = int(picked.integer(r, u"DarkhastType"));
                // Types 1 and 5 are looked up together, so a row of either type expects the rows
                // of both. Any other type stands alone.
                f.types = type == 1 || type == 5 ? QStringLiteral("1 ,5") : QString::number(type);
                f.depID = picked.key(r, u"DepID");
                f.tkhadamatSN = picked.key(r, u"TKhadamatID");
                f.gorooheKalaSN = picked.key(r, u"GorooheKalaID");
                f.kalaSN = picked.key(r, u"KalaID");
                f.darkhastHaSN = picked.key(r, u"DarkhastHaSN");
                f.fromDate = kFirstDay;
                f.toDate = kLastDay;
                const auto q = requests::darkhastOldQuery(f);
                // The query comes back empty when the type list is refused, and reading it then
                // would not be valid, so this is reported as a failure of its own.
                if (!q)
                    return QStringLiteral("the types %1 were not taken").arg(f.types);
                QString goods;
                QVariantList params{QVariant::fromValue(f.tkhadamatSN), QVariant::fromValue(f.depID),
                                    QVariant::fromValue(f.gorooheKalaSN), QVariant::fromValue(f.darkhastHaSN)};
                // The goods condition is added only if the row names goods. Its placeholder is the
                // last in the statement, so its value goes to the end of the parameters.
                if (f.kalaSN > Key()) {
                    goods = QStringLiteral(" AND h.KalaID = ?");
                    params << QVariant::fromValue(f.kalaSN);
                }
                const db::RecordSet oracle =
                    db.query(QStringLiteral("SELECT d.DarkhastNO, h.Tedad AS DarkhastTedad, h.TedadTasvib"
                                            " FROM tDarkhastHa h INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                            " WHERE d.DarkhastType IN (%1) AND d.TKhadamatID = ? AND d.DepID = ?"
                                            " AND h.GorooheKalaID = ? AND h.DarkhastHaSN <> ?%2")
                                 .arg(type == 1 || type == 5 ? QStringLiteral("1, 5") : QString::number(type), goods),
                             params);
                if (const QString d = rowsAgainstOracle(
                        run(db, *q), oracle,
                        {QStringLiteral("DarkhastNO"), QStringLiteral("DarkhastTedad"), QStringLiteral("TedadTasvib")});
                    !d.isEmpty())
                    return QStringLiteral("row %1: %2").arg(f.darkhastHaSN.toString(), d);
            }
            return QString();
        }};
}

// Checks the content of the printed lines and their order in two steps, for the six purchase
// requests with the highest keys.
ReadCheck printed()
{
    return {QStringLiteral("printed-request"),
            QStringLiteral("A printed request holds one line per row of the request, in the order of its row numbers,"
                           " with the requested and approved quantities."),
            [](db::Database &db) {
                const db::RecordSet picked = db.query(QStringLiteral(
                    "SELECT DarkhastSN FROM tDarkhast WHERE DarkhastType IN (1, 5) ORDER BY DarkhastSN DESC LIMIT 6"));
                for (int r = 0; r < picked.rowCount(); ++r) {
                    const QVariant request = picked.value(r, u"DarkhastSN");
                    const db::RecordSet program = db.query(requests::darkhastPrintSql(), {request});
                    // The LEFT JOIN keeps a request without rows as one line with null row
                    // figures, so that is what the print is expected to give for it.
                    const db::RecordSet oracle =
                        db.query(QStringLiteral("SELECT d.DarkhastNO, h.Radif, h.Tedad, h.TedadTasvib FROM tDarkhast d"
                                                " LEFT OUTER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
                                                " WHERE d.DarkhastSN = ?"),
                                 {request});
                    if (const QString d = rowsAgainstOracle(program, oracle,
                                                            {QStringLiteral("DarkhastNO"), QStringLiteral("Radif"),
                                                             QStringLiteral("Tedad"), QStringLiteral("TedadTasvib")});
                        !d.isEmpty())
                        return QStringLiteral("request %1: %2").arg(Key::fromVariantOrZero(request).toString(), d);
                    // The oracle has no ORDER BY, so the order is checked on the program's rows
                    // alone, each against the one before. Equal row numbers pass: 1, 2, 2, 3 is in
                    // order, 1, 3, 2 is not.
                    for (int i = 1; i < program.rowCount(); ++i)
                        if (program.integer(i, u"Radif") < program.integer(i - 1, u"Radif"))
                            return QStringLiteral("request %1 prints its rows out of order")
                                .arg(Key::fromVariantOrZero(request).toString());
                }
                return QString();
            }};
}

} // namespace

// The checks are private to this source file, so a new one runs only once it is added to this
// list.
QList<ReadCheck> requestReads()
{
    return {rowsByDate(), openRows(),  perGoods(), perRequest(),      ordersOfRows(), goodsNameSpellings(),
            dateRange(),  remaining(), counts(),   earlierRequests(), printed()};
}

} // namespace testsupport
