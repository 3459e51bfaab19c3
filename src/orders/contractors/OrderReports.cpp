/*
 * Builds the reports on contractors' orders, their planned deliveries and the receipts against
 * them. The functions share the joins of orderLines(), whose aliases o, sh, pc, k and v the later
 * conditions use, and the unit, date and contractor filter of narrowOrders(). Three of them return
 * a query for the caller to run, while capBottleDifferences and ordersAgainstReceipts run theirs
 * and work out remainders, amounts or delays row by row into a new record set. Dates are
 * eight-digit text, which sorts in date order, and are given slashes for display.
 */
#include "orders/contractors/OrderReports.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/WarehouseStock.h"
#include "orders/contractors/ContractorStock.h"
#include "structures/VersionInForce.h"

#include <QHash>

namespace contractors {

namespace {

constexpr int kFinal = 4; // tSefaresh.Res2f and aSanad.Vaziyat of final documents
const QString kBottlesAndCaps = QStringLiteral("k.NoeKalaID IN (7.101, 8.101)");

// Blank text counts as not given; otherwise an empty filter field would become a bound that codes
// are compared with.
bool given(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty();
}

void addRange(db::ReportQuery &q, const QString &column, const QVariant &from, const QVariant &to)
{
    if (given(from))
        q.where(column + QStringLiteral(" >= ?"), {from});
    if (given(to))
        q.where(column + QStringLiteral(" <= ?"), {to});
}

// The orders of the unit (masters are frames of other orders, never
// counted), their dates, contractor and goods codes.
void narrowOrders(db::ReportQuery &q, const OrderReportFilter &f, const QString &dateColumn = QStringLiteral("o.Date"))
{
    // Needs the alias o from orderLines(). The date column can be replaced, which dailyOrdersQuery
    // uses to apply the period to the planned delivery instead of the order.
    q.where(QStringLiteral("o.KelvandarID = ? AND o.NoeSefaresh <> 1"), {QVariant::fromValue(f.unit)});
    addRange(q, dateColumn, f.from.isEmpty() ? QVariant() : QVariant(f.from),
             f.to.isEmpty() ? QVariant() : QVariant(f.to));
    // A contractor that is no key, or is zero, means all contractors of the unit.
    if (const auto k = Key::fromVariant(f.contractor); k && !k->isZero())
        q.where(QStringLiteral("o.PeymankarID = ?"), {QVariant::fromValue(*k)});
}

QString orderLines()
{
    // Ends without a WHERE so that callers can append joins. Goods without a unit of measure keep
    // their lines through the LEFT JOIN, while a line without goods or contractor drops out.
    return QStringLiteral("tSefaresh o INNER JOIN tSefareshHa sh ON sh.SefareshID = o.SefareshSN"
                          " INNER JOIN tPeymankar pc ON pc.PeymankarSN = o.PeymankarID"
                          " INNER JOIN vw_aKala k ON k.KalaSN = sh.KalaID"
                          " LEFT JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID");
}

// The line's last planned delivery and its first planned warehouse.
QString planColumns()
{
    // Subqueries rather than a join, so that a line with several planned deliveries stays one row.
    // The warehouse is the one with the lowest AnbarID, not that of the earliest delivery: with
    // 14030105 to warehouse 7 and 14030120 to warehouse 3, LastDate is 14030120 and Anbar names
    // warehouse 3. A line without a plan gets NULL for both.
    return QStringLiteral(
        "(SELECT MAX(z.tDate) FROM tZamanBandieErsal z WHERE z.SefareshHaID = sh.SefareshHaSN) AS LastDate,"
        " (SELECT a.Dsc FROM vw_aAnbar a WHERE a.AnbarSN = (SELECT MIN(z.AnbarID) FROM tZamanBandieErsal z"
        " WHERE z.SefareshHaID = sh.SefareshHaSN)) AS Anbar");
}

// The receipt rows in force of final documents tied to the line through its permit rows.
QString receiptRows(const db::Database &db)
{
    // Stands after a FROM inside a subquery and refers to sh of the outer query. The first arg
    // call fills the three table names together and leaves %4 for the second. capBottleDifferences
    // repeats these conditions as joins, so a change to them belongs in both places.
    return QStringLiteral("%1 rb INNER JOIN %2 r ON r.RadifeBarnamehID = rb.RadifeBarnamehSN AND r.ESVaziyat IS NULL"
                          " INNER JOIN %3 s ON s.SanadSN = r.SanadID AND s.Vaziyat = %4"
                          " WHERE rb.SefareshHaID = sh.SefareshHaSN")
        .arg(anbarTable(db, "aRadifeBarnameh"), anbarTable(db, "aRadifeSanad"), anbarTable(db, "aSanad"))
        .arg(kFinal);
}

QString showDate(const QString &date8)
{
    return date8.isEmpty() ? QString() : jalali::toSlash(date8);
}

using db::dv;

} // namespace

int daysLate(const QString &plannedDate, const QString &date)
{
    // The difference is taken between day numbers, not digits: from 14030131 to 14030202 is 2
    // days, as the first Jalali month has 31. An early date gives 0, and so does a missing or
    // unreadable one, so a line without a plan is never late.
    const auto planned = jalali::parse8(plannedDate);
    const auto actual = jalali::parse8(date);
    if (!planned || !actual)
        return 0;
    return std::max(0, jalali::dayNumber(*actual) - jalali::dayNumber(*planned));
}

db::ReportQuery consumptionQuery(const db::Database &db, const OrderReportFilter &f)
{
    db::ReportQuery q;
    // The line's own weight goes before that of the structure version, and sl.Meghdar is the
    // material's percentage. For 20000 pieces of weight 12.5 with 40 percent of a material, 20000
    // * 12.5 * 40 / 100000 gives 100.
    q.select =
        QStringLiteral("o.SefareshSN, o.SefareshNO AS SefareshNo, fnc_ShowDate(o.Date) AS SefareshDate, o.Date AS SfDt,"
                       " pc.PeymankarSN, pc.Sharh AS Peymankar, pc.Sharh AS Pemankar, mk.KalaCode, mk.Dsc AS KalaDsc,"
                       " mg.GorooheKalaCode, mg.Dsc AS GKalaDsc, sh.Res1f AS Tozih,"
                       " ROUND(sh.Tedad * COALESCE(sh.Vazn, sv.Vazn) * sl.Meghdar / 100000.0, 4) AS Meghdar");
    // The contractor's stock of the material and of its group, every
    // movement up to today, computed once per contractor and goods.
    q.selectAlso(QStringLiteral("COALESCE(st.Stock, 0) AS mandeh1, COALESCE(sg.Stock, 0) AS MandehG"));
    // The zeros sort before any real date, so the period has no effective start.
    const db::stock::Fragment stock = stockAtContractorsSql(db, QStringLiteral("00000000"), f.today);
    // The stock query is embedded twice, once per material and once summed per material group, so
    // its parameters are passed twice, in the order of the placeholders. The group's stock is
    // repeated on each of its materials' rows and must not be added up over them.
    q.fromWith(orderLines()
                   + QStringLiteral(" INNER JOIN tSakhtar sv ON sv.KalaID = sh.KalaID"
                                    " INNER JOIN tSakhtarHa sl ON sl.SakhtarID = sv.SakhtarSN"
                                    " INNER JOIN vw_aKala mk ON mk.KalaSN = sl.AvaliehKalaID"
                                    " INNER JOIN vw_aGorooheKala mg ON mg.GorooheKalaSN = mk.GorooheKalaID"
                                    " LEFT JOIN (%1) st ON st.PeymankarSN = o.PeymankarID AND st.KalaID = mk.KalaSN"
                                    " LEFT JOIN (SELECT gs.PeymankarSN, gk.GorooheKalaID, %2 AS Stock FROM (%1) gs"
                                    " INNER JOIN vw_aKala gk ON gk.KalaSN = gs.KalaID"
                                    " GROUP BY gs.PeymankarSN, gk.GorooheKalaID) sg"
                                    " ON sg.PeymankarSN = o.PeymankarID AND sg.GorooheKalaID = mk.GorooheKalaID")
                         .arg(stock.text, db::stock::roundedSumSql(QStringLiteral("gs.Stock"))),
               stock.params + stock.params);
    const db::stock::Fragment version =
        structures::versionInForceSql(db, structures::Operand::column(QStringLiteral("sh.KalaID")),
                                      structures::Operand::column(QStringLiteral("o.Date")));
    // Ties the line to the one version in force on the order's date; without this, its materials
    // would be repeated for each version of the product.
    q.where(QStringLiteral("sv.SakhtarSN = ") + version.text, version.params);
    q.where(QStringLiteral("o.Res2f = %1 AND %2").arg(kFinal).arg(kBottlesAndCaps));
    narrowOrders(q, f);
    // These ranges apply to the material, mg and mk, and not to the ordered bottle or cap, whose
    // alias is k.
    addRange(q, QStringLiteral("mg.GorooheKalaCode"), f.fromGroup, f.toGroup);
    addRange(q, QStringLiteral("mk.KalaCode"), f.fromGoods, f.toGoods);
    q.orderBy = QStringLiteral("pc.PeymankarSN, mk.KalaCode, o.Date, o.SefareshSN");
    return q;
}

db::ReportQuery ordersPerContractorQuery(const OrderReportFilter &f)
{
    db::ReportQuery q;
    q.select = QStringLiteral("pc.Sharh AS PaymankarName, k.KalaCode, k.Dsc, %1 AS Tedad, v.Dsc AS Unit")
                   .arg(db::stock::roundedSumSql(QStringLiteral("sh.Tedad")));
    q.from = orderLines();
    // A status other than 1 or 4, such as 0, takes the orders of both states.
    if (f.status == 1 || f.status == kFinal)
        q.where(QStringLiteral("o.Res2f = ?"), {f.status});
    else
        q.where(QStringLiteral("o.Res2f IN (1, %1)").arg(kFinal));
    narrowOrders(q, f);
    addRange(q, QStringLiteral("k.KalaCode"), f.fromGoods, f.toGoods);
    // Grouping by the keys as well as the names keeps two contractors or goods with the same name
    // apart.
    q.groupBy = QStringLiteral("pc.PeymankarSN, pc.Sharh, k.KalaSN, k.KalaCode, k.Dsc, v.Dsc");
    q.orderBy = QStringLiteral("pc.Sharh, k.KalaCode");
    return q;
}

// With `unreferenced` the result has one row per order line without receipts, otherwise one row
// per receipt, with the line's data repeated. Both forms select the same column names, so a single
// loop reads either.
db::RecordSet capBottleDifferences(db::Database &db, const OrderReportFilter &f, bool unreferenced)
{
    db::ReportQuery q;
    q.select =
        QStringLiteral(
            "pc.Sharh AS Peymankar, o.SefareshSN, o.SefareshNO AS SefareshNo, sh.SefareshHaSN, k.KalaCode,"
            " k.Dsc AS KalaDsc, v.Dsc AS Sanjesh, sh.Tedad AS sfTedad, o.Date AS SfDt, sh.Gheymat AS GhymateVahed, %1")
            .arg(planColumns());
    q.from = orderLines();
    if (unreferenced) {
        q.select += QStringLiteral(", NULL AS Shomareh, NULL AS Meghdar, NULL AS RsDt");
        q.where(QStringLiteral("NOT EXISTS (SELECT 1 FROM %1)").arg(receiptRows(db)));
    } else {
        q.select += QStringLiteral(", s.Shomareh, r.MeghdareVaredeh AS Meghdar, s.Date AS RsDt");
        q.from += QStringLiteral(" INNER JOIN %1 rb ON rb.SefareshHaID = sh.SefareshHaSN"
                                 " INNER JOIN %2 r ON r.RadifeBarnamehID = rb.RadifeBarnamehSN AND r.ESVaziyat IS NULL"
                                 " INNER JOIN %3 s ON s.SanadSN = r.SanadID AND s.Vaziyat = %4")
                      .arg(anbarTable(db, "aRadifeBarnameh"), anbarTable(db, "aRadifeSanad"), anbarTable(db, "aSanad"))
                      .arg(kFinal);
    }
    q.where(QStringLiteral("o.Res2f = %1 AND %2").arg(kFinal).arg(kBottlesAndCaps));
    narrowOrders(q, f);
    addRange(q, QStringLiteral("k.KalaCode"), f.fromGoods, f.toGoods);
    // The rows of one line must follow each other, because the loop below finds a line's last
    // receipt by comparing with the next row.
    q.orderBy = unreferenced
        ? QStringLiteral("pc.Sharh, o.SefareshSN, k.KalaCode, sh.SefareshHaSN")
        : QStringLiteral("pc.Sharh, o.SefareshSN, k.KalaCode, sh.SefareshHaSN, s.Date, s.Shomareh");
    const db::RecordSet rows = db.query(q.sql(), q.params());
    // What each line received over all its receipts.
    QHash<Key, Decimal> receivedByLine;
    // Totals are gathered in a pass of their own before any row is written. Without receipts the
    // hash stays empty, and the whole ordered quantity remains as the difference.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (!unreferenced)
            receivedByLine[rows.key(r, u"SefareshHaSN")] += rows.decimal(r, u"Meghdar");

    db::RecordSet out({QStringLiteral("Peymankar"), QStringLiteral("SefareshSN"), QStringLiteral("SefareshNo"),
                       QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"), QStringLiteral("Sanjesh"),
                       QStringLiteral("sfTedad"), QStringLiteral("sfDate"), QStringLiteral("Anbar"),
                       QStringLiteral("Shomareh"), QStringLiteral("Meghdar"), QStringLiteral("RsDate"),
                       QStringLiteral("Dif"), QStringLiteral("takhir"), QStringLiteral("GhymateVahed"),
                       QStringLiteral("Mablagh")});
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Key line = rows.key(r, u"SefareshHaSN");
        const Decimal ordered = rows.decimal(r, u"sfTedad");
        const Decimal received = unreferenced ? Decimal() : rows.decimal(r, u"Meghdar");
        // The difference is the line's, ordered less all it received: told
        // once, on its last receipt, so that the sums add each line once.
        const bool lastOfLine = r + 1 == rows.rowCount() || rows.key(r + 1, u"SefareshHaSN") != line;
        // With 1000 ordered at a price of 20 and receipts of 400 and 500, the first row has no
        // difference and the second has 100 and an amount of 2000; shown on both rows, the
        // difference would add up to 200. It is negative when more was received than ordered.
        const Decimal difference = ordered - receivedByLine.value(line);
        // A line still without receipts is late up to today; otherwise each receipt is measured by
        // its own date against the last planned one.
        const QString on = unreferenced ? f.today : rows.text(r, u"RsDt");
        out.appendRow({rows.value(r, u"Peymankar"), rows.value(r, u"SefareshSN"), rows.value(r, u"SefareshNo"),
                       rows.value(r, u"KalaCode"), rows.value(r, u"KalaDsc"), rows.value(r, u"Sanjesh"), dv(ordered),
                       showDate(rows.text(r, u"SfDt")), rows.value(r, u"Anbar"), rows.value(r, u"Shomareh"),
                       unreferenced ? QVariant() : dv(received), showDate(rows.text(r, u"RsDt")),
                       lastOfLine ? dv(difference) : QVariant(), daysLate(rows.text(r, u"LastDate"), on),
                       rows.value(r, u"GhymateVahed"),
                       lastOfLine ? dv(difference * rows.decimal(r, u"GhymateVahed")) : QVariant()});
    }
    return out;
}

db::RecordSet ordersAgainstReceipts(db::Database &db, const OrderReportFilter &f)
{
    db::ReportQuery q;
    // Receipts are folded into subqueries, giving a total and a latest date per line, so a line
    // stays one row and its remainder can be shown without the last-receipt test used above.
    q.select =
        QStringLiteral("pc.Sharh AS Peymankar, pc.Telephone AS TelePhone, pc.Fax, k.KalaCode, k.Dsc AS KalaDsc,"
                       " v.Dsc AS VahedeSanjesh, o.SefareshNO AS SefareshNo, o.Date AS SfDt, sh.Tedad AS sfTedad,"
                       " sh.Gheymat AS Fee, %1, (SELECT %2 FROM %3) AS Meghdar, (SELECT MAX(s.Date) FROM %3) AS RsDt")
            .arg(planColumns(), db::stock::roundedSumSql(QStringLiteral("r.MeghdareVaredeh")), receiptRows(db));
    q.from = orderLines();
    q.where(QStringLiteral("o.Res2f = %1 AND %2").arg(kFinal).arg(kBottlesAndCaps));
    q.where(QStringLiteral("EXISTS (SELECT 1 FROM tZamanBandieErsal z WHERE z.SefareshHaID = sh.SefareshHaSN)"));
    narrowOrders(q, f);
    addRange(q, QStringLiteral("k.KalaCode"), f.fromGoods, f.toGoods);
    q.orderBy = QStringLiteral("pc.Sharh, k.KalaCode, o.Date, o.SefareshSN");
    const db::RecordSet rows = db.query(q.sql(), q.params());

    db::RecordSet out({QStringLiteral("Peymankar"), QStringLiteral("TelePhone"), QStringLiteral("Fax"),
                       QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"), QStringLiteral("VahedeSanjesh"),
                       QStringLiteral("SefareshNo"), QStringLiteral("sfDate"), QStringLiteral("sfTedad"),
                       QStringLiteral("rsDate"), QStringLiteral("Meghdar"), QStringLiteral("Rem"),
                       QStringLiteral("Fee"), QStringLiteral("Jarimeh"), QStringLiteral("Anbar")});
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Decimal received = rows.decimal(r, u"Meghdar");
        const Decimal rest = rows.decimal(r, u"sfTedad") - received;
        // The values follow the column order of `out`. With 500 ordered, 420 received and a fee of
        // 30, Rem is 80 and Jarimeh 2400; both turn negative on excess receipts.
        out.appendRow({rows.value(r, u"Peymankar"), rows.value(r, u"TelePhone"), rows.value(r, u"Fax"),
                       rows.value(r, u"KalaCode"), rows.value(r, u"KalaDsc"), rows.value(r, u"VahedeSanjesh"),
                       rows.value(r, u"SefareshNo"), showDate(rows.text(r, u"SfDt")), dv(rows.decimal(r, u"sfTedad")),
                       showDate(rows.text(r, u"RsDt")), dv(received), dv(rest), rows.value(r, u"Fee"),
                       dv(rest * rows.decimal(r, u"Fee")), rows.value(r, u"Anbar")});
    }
    return out;
}

db::ReportQuery dailyOrdersQuery(const OrderReportFilter &f)
{
    db::ReportQuery q;
    q.select = QStringLiteral(
        "pc.Sharh AS Peymankar, pc.Telephone, pc.Fax, k.KalaCode, k.Dsc AS KalaDsc, fnc_ShowDate(z.fDate) AS FromDate,"
        " z.fDate, z.Meghdar, v.Dsc AS VahedeSanjesh, a.Dsc AS AnbarDsc, z.AnbarID, z.Tozih");
    // The inner join makes one row per planned delivery, so a line without a plan is left out and
    // one with three deliveries appears three times, each with its own quantity. A delivery
    // without a warehouse stays.
    q.from = orderLines()
        + QStringLiteral(" INNER JOIN tZamanBandieErsal z ON z.SefareshHaID = sh.SefareshHaSN"
                         " LEFT JOIN vw_aAnbar a ON a.AnbarSN = z.AnbarID");
    q.where(QStringLiteral("o.Res2f = %1").arg(kFinal));
    narrowOrders(q, f, QStringLiteral("z.fDate"));
    // Goods codes go through codeBound here, not addRange, and blank input is first turned into an
    // empty string, which sets no bound.
    q.codeBound(QStringLiteral("k.KalaCode"), ">=", given(f.fromGoods) ? f.fromGoods.toString() : QString());
    q.codeBound(QStringLiteral("k.KalaCode"), "<=", given(f.toGoods) ? f.toGoods.toString() : QString());
    if (const auto w = Key::fromVariant(f.warehouse); w && !w->isZero())
        q.where(QStringLiteral("z.AnbarID = ?"), {QVariant::fromValue(*w)});
    q.orderBy = QStringLiteral("z.fDate, pc.Sharh, k.KalaCode");
    return q;
}

} // namespace contractors
