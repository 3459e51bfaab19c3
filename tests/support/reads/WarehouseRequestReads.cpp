// The reads of requests from the warehouse, transfer and production
// requests, and of permits, against statements of their own: the issued-rows
// reports (administrative and production), the warehouse requests report
// with its goods-name filter, the trust-delivery permits report with its
// number range, and the printed requests and permits.

#include "support/reads/RequestReads.h"

#include "db/Database.h"
#include "db/PersianText.h"
#include "permits/PermitPrintQuery.h"
#include "permits/PermitReportQuery.h"
#include "warehouse_requests/RequestReports.h"
#include "warehouse_requests/WarehousePrintQuery.h"

#include <QMap>

namespace testsupport {

namespace {

using namespace warehouse_requests;

// The oracles below name no dates, so the bounds given to the program must let every dated row
// through. A stored row outside 13000101 to 14991229 would show as a difference although the
// report had kept to its filter.
const QString kFirstDay = QStringLiteral("13000101");
const QString kLastDay = QStringLiteral("14991229");

db::RecordSet run(db::Database &db, const db::ReportQuery &q)
{
    return db.query(q.sql(), q.params());
}

// Sorted as text, so two results can be compared with == whatever order their rows came in.
// Repeated keys are kept, so a row returned twice makes the lists unequal.
QStringList keysOf(const db::RecordSet &rs, QStringView column)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.key(r, column).toString();
    out.sort();
    return out;
}

// What the issue rows in force issued against a request row (h) or a
// permit row (p).
QString issuedOf(const QString &reference, const QString &row)
{
    // Both arguments become part of the SQL text, so they must be column names and not values. The
    // sum is a subquery on the outer row and therefore cannot multiply it, and COALESCE turns the
    // null sum of a row without issues into 0. Issues of 5 and 3 with a null ESVaziyat and one of
    // 2 with it set give 8.
    return QStringLiteral("COALESCE((SELECT SUM(i.MeghdareSadereh) FROM Anbar.aRadifeSanad i"
                          " WHERE i.%1 = %2 AND i.ESVaziyat IS NULL), 0)")
        .arg(reference, row);
}

// Builds the check for one of the two reports. The function works in two stages: the row listing
// is held against the oracle, then the summed listing against totals of the rows just confirmed.
// The second stage means something only because the first returns early on a difference.
ReadCheck issuedRows(IssuedRows which)
{
    const bool administrative = which == IssuedRows::Administrative;
    // The DarkhastType the oracle selects by. It is captured by value with the kind of report,
    // because the function is called after this one has returned.
    const int type = administrative ? 2 : 4;
    return {administrative ? QStringLiteral("report-administrative-requests")
                           : QStringLiteral("report-production-requests"),
            QStringLiteral("The %1 requests report lists each row of the approved requests of its type once, with"
                           " its approved quantity and what the issue rows in force issued against it; per goods,"
                           " the sums of those rows.")
                .arg(administrative ? QStringLiteral("administrative") : QStringLiteral("production")),
            [which, type](db::Database &db) {
                // One filter serves both stages; only its summed flag changes between them, so the
                // two listings cover the same dates.
                IssuedRowsFilter f;
                f.fromDate = kFirstDay;
                f.toDate = kLastDay;
                const db::RecordSet program = run(db, issuedRowsQuery(db, which, f));
                // The quantity issued comes from a subquery per request row, so a row with several
                // issues is still listed once and one with none shows 0.
                const db::RecordSet oracle =
                    db.query(QStringLiteral("SELECT h.DarkhastHaSN, d.DarkhastNO, h.TedadTasvib, %1 AS SumHavaleh"
                                            " FROM tDarkhastHa h INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                            " WHERE d.Vaziat = 4 AND d.DarkhastType = ?")
                                 .arg(issuedOf(QStringLiteral("DarkhastHaID"), QStringLiteral("h.DarkhastHaSN"))),
                             {type});
                if (const QString d = rowsAgainstOracle(program, oracle,
                                                        {QStringLiteral("DarkhastHaSN"), QStringLiteral("DarkhastNO"),
                                                         QStringLiteral("TedadTasvib"), QStringLiteral("SumHavaleh")});
                    !d.isEmpty())
                    return d;
                // Summed per goods: the total of the rows of each goods.
                const auto goodsOf = [](const db::RecordSet &rs, int r) {
                    // Rows are added up per combination of the three keys, so one goods under two
                    // VahedeSanjeshID values makes two sums. The bar keeps 1 and 23 apart from 12
                    // and 3.
                    return rs.key(r, u"KalaID").toString() + u'|' + rs.key(r, u"GorooheKalaID").toString() + u'|'
                        + rs.key(r, u"VahedeSanjeshID").toString();
                };
                // Holds the approved quantity first and the issued quantity second. Rows of one
                // goods with 10 approved and 4 issued, then 5 and 5, end as 15 and 9.
                QMap<QString, std::pair<Decimal, Decimal>> sums;
                for (int r = 0; r < program.rowCount(); ++r) {
                    auto &s = sums[goodsOf(program, r)];
                    s.first += program.decimal(r, u"TedadTasvib");
                    s.second += program.decimal(r, u"SumHavaleh");
                }
                f.summed = true;
                const db::RecordSet summed = run(db, issuedRowsQuery(db, which, f));
                // The counts are compared first because the loop below walks only the summed rows
                // and would not notice a goods missing from them.
                if (summed.rowCount() != sums.size())
                    return QStringLiteral("%1 goods summed, the rows hold %2").arg(summed.rowCount()).arg(sums.size());
                for (int r = 0; r < summed.rowCount(); ++r) {
                    // value looks the goods up without adding it to the map, as the [] used above
                    // would.
                    const auto s = sums.value(goodsOf(summed, r));
                    // Both sides are rounded to four decimals, so a difference beyond the fourth,
                    // such as 2.00004 against 2, does not count.
                    if (summed.decimal(r, u"TedadTasvib").rounded(4) != s.first.rounded(4)
                        || summed.decimal(r, u"SumHavaleh").rounded(4) != s.second.rounded(4))
                        return QStringLiteral("goods %1: summed %2 and %3, its rows add up to %4 and %5")
                            .arg(summed.text(r, u"KalaID"), summed.decimal(r, u"TedadTasvib").toString(),
                                 summed.decimal(r, u"SumHavaleh").toString(), s.first.toString(), s.second.toString());
                }
                // The return type is deduced from the return statements, so the empty result has
                // to be written as a QString; a bare pair of braces would not compile here.
                return QString();
            }};
}

// Gives a new filter for each reading, so a goods name set for one spelling does not carry over to
// the next.
WarehouseRequestsFilter warehouseFilter(const Key &unit)
{
    WarehouseRequestsFilter f;
    f.unit = unit;
    f.fromDate = kFirstDay;
    f.toDate = kLastDay;
    return f;
}

// For each unit the whole listing is compared first. The rows of the oracle, which the report has
// then been shown to match, serve as the stock from which names are picked and expected results
// are worked out.
ReadCheck warehouseRequests()
{
    return {QStringLiteral("report-warehouse-requests"),
            QStringLiteral("The warehouse requests report of a unit lists each row of its approved requests from the"
                           " warehouse once, with the requested and approved quantities and whether it is closed;"
                           " its goods-name filter finds the same rows however the name is typed."),
            [](db::Database &db) {
                // All units are read, including those without requests, for which the report must
                // come back empty.
                const db::RecordSet units =
                    db.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN"));
                for (int u = 0; u < units.rowCount(); ++u) {
                    const Key unit = units.key(u, u"KelvandarSN");
                    const db::RecordSet program = run(db, warehouseRequestsQuery(db, warehouseFilter(unit)));
                    // A unit reaches its requests through the TKhadamatID values linked to it. IN
                    // is used instead of a join, so a link stored twice does not list a row twice.
                    // A TavaghofeSefaresh of null or anything but 1 counts as open. The goods'
                    // name is read for the filter test below and is not among the columns
                    // compared.
                    const db::RecordSet oracle = db.query(
                        QStringLiteral("SELECT h.DarkhastHaSN, d.DarkhastNO, h.Tedad AS DarkhastTedad, h.TedadTasvib,"
                                       " CASE WHEN h.TavaghofeSefaresh = 1 THEN 'بسته' ELSE 'باز' END AS ISClosed,"
                                       " k.Dsc AS KalaDsc FROM tDarkhastHa h INNER JOIN tDarkhast d"
                                       " ON d.DarkhastSN = h.DarkhastID LEFT OUTER JOIN Anbar.aKala k"
                                       " ON k.KalaSN = h.KalaID WHERE d.Vaziat = 4 AND d.DarkhastType = 2"
                                       " AND d.TKhadamatID IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x"
                                       " WHERE x.KelvandarID = ?)"),
                        {QVariant::fromValue(unit)});
                    // The first unit with a difference ends the check, and its key is put before
                    // the differences.
                    if (const QString d =
                            rowsAgainstOracle(program, oracle,
                                              {QStringLiteral("DarkhastHaSN"), QStringLiteral("DarkhastNO"),
                                               QStringLiteral("DarkhastTedad"), QStringLiteral("TedadTasvib"),
                                               QStringLiteral("ISClosed")});
                        !d.isEmpty())
                        return QStringLiteral("unit %1: %2").arg(unit.toString(), d);
                    // The goods-name filter, by the last word of a name shown.
                    for (int r = 0; r < oracle.rowCount() && r < 2; ++r) {
                        // The name steel bolt long gives long, and a name of one word gives
                        // itself. A row without a goods name gives an empty piece, which would not
                        // narrow anything, and is passed over.
                        const QString piece = oracle.text(r, u"KalaDsc").trimmed().section(u' ', -1);
                        if (piece.isEmpty())
                            continue;
                        // The expected rows are worked out here and not in SQL: every row of the
                        // unit whose name holds the piece once both are put through
                        // searchableValue. The piece may stand anywhere in the name, so long is
                        // also found in oblong.
                        QStringList holding;
                        for (int o = 0; o < oracle.rowCount(); ++o)
                            if (persian::searchableValue(oracle.text(o, u"KalaDsc"))
                                    .contains(persian::searchableValue(piece)))
                                holding << oracle.key(o, u"DarkhastHaSN").toString();
                        holding.sort();
                        // Each spelling is held against the same expected rows, so a spelling that
                        // finds too few and one that finds too many both fail.
                        for (const QString &typed : spellings(piece)) {
                            WarehouseRequestsFilter f = warehouseFilter(unit);
                            f.goodsName = typed;
                            if (keysOf(run(db, warehouseRequestsQuery(db, f)), u"DarkhastHaSN") != holding)
                                return QStringLiteral("unit %1: the goods name typed \"%2\" finds other rows than the"
                                                      " %3 rows whose name holds it")
                                    .arg(unit.toString(), typed)
                                    .arg(holding.size());
                        }
                    }
                }
                return QString();
            }};
}

// The last requests are printed one by one through the statement the program picks for their type.
// Each printout is compared with the request's stored rows.
ReadCheck printedRequests()
{
    return {QStringLiteral("printed-warehouse-request"),
            QStringLiteral("A printed request from the warehouse, transfer or production request holds one line per"
                           " open row of the request, with the requested and approved quantities."),
            [](db::Database &db) {
                // At most eight requests, those with the largest keys. The types are limited to
                // the three this check speaks of, so a site with many of one type may leave
                // another unread.
                const db::RecordSet picked =
                    db.query(QStringLiteral("SELECT DarkhastSN, DarkhastType FROM tDarkhast WHERE DarkhastType IN"
                                            " (2, 3, 4) ORDER BY DarkhastSN DESC LIMIT 8"));
                for (int r = 0; r < picked.rowCount(); ++r) {
                    const QVariant request = picked.value(r, u"DarkhastSN");
                    // The request's own type chooses the statement, and its key is the only
                    // parameter.
                    const db::RecordSet program =
                        db.query(warehousePrintSql(int(picked.integer(r, u"DarkhastType"))), {request});
                    // A request without rows still gives one line, with its number and nulls,
                    // through the left join and the IS NULL test; a request whose rows are all
                    // closed gives none. COALESCE makes a null TavaghofeSefaresh count as open,
                    // since null <> 1 would drop the row. Rows holding 0, null and 1 give two
                    // lines.
                    const db::RecordSet oracle =
                        db.query(QStringLiteral("SELECT d.DarkhastNO, h.Radif, h.Tedad, h.TedadTasvib FROM tDarkhast d"
                                                " LEFT OUTER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
                                                " WHERE d.DarkhastSN = ? AND (h.DarkhastHaSN IS NULL"
                                                " OR COALESCE(h.TavaghofeSefaresh, 0) <> 1)"),
                                 {request});
                    if (const QString d = rowsAgainstOracle(program, oracle,
                                                            {QStringLiteral("DarkhastNO"), QStringLiteral("Radif"),
                                                             QStringLiteral("Tedad"), QStringLiteral("TedadTasvib")});
                        !d.isEmpty())
                        return QStringLiteral("request %1: %2").arg(Key::fromVariantOrZero(request).toString(), d);
                }
                return QString();
            }};
}

// Sets the dates only, so without further settings the report covers permits of every number.
permits::TrustPermitsFilter trustFilter()
{
    permits::TrustPermitsFilter f;
    f.fromDate = kFirstDay;
    f.toDate = kLastDay;
    return f;
}

// Compares the whole listing first and then uses the oracle's rows to test the number range, so
// the expected rows of a permit need no further statement.
ReadCheck trustPermits()
{
    return {QStringLiteral("report-16-trust-permits"),
            QStringLiteral("Report 16 lists each row of the approved trust-delivery permits once, with its approved"
                           " quantity, what the issue rows in force issued against it and whether it is still open;"
                           " a number range of one permit, typed with either kind of digit, lists that permit's rows."),
            [](db::Database &db) {
                const db::RecordSet program = run(db, permits::trustPermitsQuery(db, trustFilter()));
                // The same expression is used three times over in meaning, as the issued quantity
                // shown and within the open test, so it is built once and both always agree.
                const QString issued = issuedOf(QStringLiteral("MojavezHaID"), QStringLiteral("h.MojavezHaSN"));
                // A row is open only if Res1f is not 1 and the approved quantity exceeds the
                // issued one at four decimals. With 10 approved and 7 issued it is open, with 10
                // issued it is closed, and Res1f of 1 closes it whatever remains. A null Res1f
                // does not close a row, while a null approved quantity makes the comparison null
                // and the row closed.
                const db::RecordSet oracle = db.query(
                    QStringLiteral("SELECT h.MojavezHaSN, m.MojavezNO, h.TedadTasvib, %1 AS SumHavaleh,"
                                   " CASE WHEN COALESCE(h.Res1f, 0) <> 1 AND ROUND(h.TedadTasvib, 4) > ROUND(%1, 4)"
                                   " THEN 'باز' ELSE 'بسته' END AS ISOpen"
                                   " FROM tMojavezHa h INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                                   " WHERE m.MojavezType = 8 AND m.Vaziat = 4")
                        .arg(issued));
                if (const QString d = rowsAgainstOracle(program, oracle,
                                                        {QStringLiteral("MojavezHaSN"), QStringLiteral("MojavezNO"),
                                                         QStringLiteral("TedadTasvib"), QStringLiteral("SumHavaleh"),
                                                         QStringLiteral("ISOpen")});
                    !d.isEmpty())
                    return d;
                // The first three rows give the numbers to try. Rows of one permit can repeat a
                // number, which repeats the test without changing its result.
                for (int r = 0; r < oracle.rowCount() && r < 3; ++r) {
                    const QString number = oracle.text(r, u"MojavezNO").trimmed();
                    // Collects the rows of all listed permits bearing this number, not only those
                    // of the row it was taken from.
                    QStringList rows;
                    for (int o = 0; o < oracle.rowCount(); ++o)
                        if (oracle.text(o, u"MojavezNO").trimmed() == number)
                            rows << oracle.key(o, u"MojavezHaSN").toString();
                    rows.sort();
                    for (const QString &typed : spellings(number)) {
                        permits::TrustPermitsFilter f = trustFilter();
                        // Both ends of the range are the same typed text, so the range must narrow
                        // to that one number: asking for 5 to 5 may not bring the rows of 50.
                        f.fromNo = f.toNo = typed;
                        if (keysOf(run(db, permits::trustPermitsQuery(db, f)), u"MojavezHaSN") != rows)
                            return QStringLiteral("permit number typed \"%1\" finds other rows than permit %2's")
                                .arg(typed, number);
                    }
                }
                return QString();
            }};
}

// Follows the same path as the printed requests, with the permit's type choosing the statement.
ReadCheck printedPermits()
{
    return {
        QStringLiteral("printed-permit"),
        QStringLiteral("A printed permit holds one line per row of the permit, with its quantity and approved"
                       " quantity, and names the permit's request."),
        [](db::Database &db) {
            // At most eight permits, those with the largest keys. No type is left out here, so
            // permitPrintSql is asked for whatever types these permits have.
            const db::RecordSet picked =
                db.query(QStringLiteral("SELECT MojavezSN, MojavezType FROM tMojavez ORDER BY MojavezSN DESC LIMIT 8"));
            for (int r = 0; r < picked.rowCount(); ++r) {
                const QVariant permit = picked.value(r, u"MojavezSN");
                const db::RecordSet program =
                    db.query(permits::permitPrintSql(int(picked.integer(r, u"MojavezType"))), {permit});
                // Both joins are outer joins: a permit without rows gives one line with null
                // quantities, and one without a request keeps its lines with a null request
                // number. No row is left out for being closed, unlike in the printed requests.
                const db::RecordSet oracle =
                    db.query(QStringLiteral("SELECT m.MojavezNO, h.MojavezHaSN, h.Tedad, h.TedadTasvib, d.DarkhastNO"
                                            " FROM tMojavez m LEFT OUTER JOIN tMojavezHa h"
                                            " ON h.MojavezID = m.MojavezSN LEFT OUTER JOIN tDarkhast d"
                                            " ON d.DarkhastSN = m.DarkhastID WHERE m.MojavezSN = ?"),
                             {permit});
                // Stops at the first permit that differs and names it by its key, as the printed
                // number need not identify it.
                if (const QString d = rowsAgainstOracle(program, oracle,
                                                        {QStringLiteral("MojavezNO"), QStringLiteral("Tedad"),
                                                         QStringLiteral("TedadTasvib"), QStringLiteral("DarkhastNO")});
                    !d.isEmpty())
                    return QStringLiteral("permit %1: %2").arg(Key::fromVariantOrZero(permit).toString(), d);
            }
            return QString();
        }};
}

} // namespace

// The two issued-rows reports share one builder and appear as separate checks, so a failure names
// the report concerned.
QList<ReadCheck> warehouseRequestReads()
{
    return {issuedRows(IssuedRows::Administrative), issuedRows(IssuedRows::Production), warehouseRequests(),
            printedRequests()};
}

// Kept as a list of its own, so permits can be checked without reading the request reports.
QList<ReadCheck> permitReads()
{
    return {trustPermits(), printedPermits()};
}

} // namespace testsupport
