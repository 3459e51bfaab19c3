/*
 * Compares what the supplier and price-list reports return with rows selected by separately
 * written SQL over the same database, and turns each disagreement into text. supplierReads hands
 * out the checks as functions; most of them take filters or sample keys from the data present, run
 * the report and its oracle statement, and pass both results to rowsAgainstOracle. Two work
 * without an oracle statement: the range check holds report 01 against itself, and the search
 * check holds the spellings of one text against each other. An empty text means agreement
 * throughout. The checks share only the constant price expression, so they may run in any order.
 */
#include "support/reads/SupplierReads.h"

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/ReportQuery.h"
#include "db/ServerToday.h"
#include "suppliers/ContractsReport.h"
#include "suppliers/KalaSearchCondition.h"
#include "suppliers/PriceListAlert.h"
#include "suppliers/SupplierReports.h"
#include "suppliers/prints/dsrRPeymankar.h"

#include <QStringList>

namespace testsupport {

namespace {

namespace sr = suppliers::supplierreports;

// A row's net purchase price, as the price lists define it.
const QString kNet = QStringLiteral(
    "(h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 + h.Vat + h.Price * h.VatPercent / 100.0)");

// Runs a statement from one of the program's builders as it stands, with its own parameters, so a
// check sees the rows the report itself would get.
db::RecordSet programRows(db::Database &db, const db::ReportQuery &q)
{
    return db.query(q.sql(), q.params());
}

// What a difference names: the report, its filter, then the rows.
QString named(const QString &report, const QString &filter, const QString &differences)
{
    // No differences must stay an empty text, since callers read any text as a failure. The three
    // values go into one arg call, so a percent sign inside the row texts is not taken for a place
    // marker.
    return differences.isEmpty() ? QString() : QStringLiteral("%1 [%2]:\n%3").arg(report, filter, differences);
}

// The filters the report is read with on this site: every list of the
// current year, and of the newest list's supplier and its newest row's goods,
// with and without only the latest lists.
QList<std::pair<QString, sr::GoodsOfListsFilter>> goodsOfListsFilters(db::Database &db)
{
    // The server's date, not this machine's, decides which year is the current one.
    const QString today = db::serverToday(db);
    sr::GoodsOfListsFilter all;
    // Dates are eight digits, year, month and day, so comparing them as text orders them by time.
    // These bounds take in the years 1300 to 1499, and a list with an empty start date falls
    // outside them.
    all.from = QStringLiteral("13000101");
    all.to = QStringLiteral("14991229");
    QList<std::pair<QString, sr::GoodsOfListsFilter>> filters{{QStringLiteral("every list"), all}};
    // Newest here means the largest list key and then the largest row key, not the latest start
    // date. The inner joins pass over lists without rows and rows whose goods the view does not
    // hold, so the sample has both a supplier and a goods.
    const db::RecordSet newest =
        db.query(QStringLiteral("SELECT g.TarafeGharardadID, k.KalaCode FROM tGharardad g INNER JOIN tGharardadHa h"
                                " ON h.GharardadId = g.GharardadSN INNER JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                                " WHERE g.IsProduction = 0 AND g.TarafeGharardadID IS NOT NULL"
                                " ORDER BY g.GharardadSN DESC, h.GharardadHaSN DESC LIMIT 1"));
    // Without such a row there is no supplier or goods to filter by, and the report is read once,
    // over every list.
    if (newest.isEmpty())
        return filters;
    sr::GoodsOfListsFilter year = all;
    // The year's first day is built from the first four digits: 14030515 gives 14030101.
    year.from = today.left(4) + QStringLiteral("0101");
    year.to = today;
    filters.append({QStringLiteral("this year"), year});
    // Two passes with two filters each, so a site with data is read with six filters in all. Each
    // of these four starts from the wide dates and sets either the supplier or the goods, not
    // both, so a difference points to one condition.
    for (const bool latest : {false, true}) {
        sr::GoodsOfListsFilter bySupplier = all;
        bySupplier.supplier = newest.key(0, u"TarafeGharardadID");
        bySupplier.latestOnly = latest;
        filters.append({latest ? QStringLiteral("a supplier's latest") : QStringLiteral("a supplier"), bySupplier});
        sr::GoodsOfListsFilter byGoods = all;
        byGoods.goodsCode = newest.integer(0, u"KalaCode");
        byGoods.latestOnly = latest;
        filters.append({latest ? QStringLiteral("a goods' latest") : QStringLiteral("a goods"), byGoods});
    }
    return filters;
}

// Report 01 from the stored lists: the goods rows of price lists of either
// status that start in the dates; a goods chosen limits to it; a supplier
// chosen limits to that supplier's lists, except when only a goods' latest
// list is asked for; only the latest list of each goods (over every list
// and date, the larger key first among lists of one day) when asked, with a
// goods or a supplier chosen.
db::RecordSet goodsOfListsOracle(db::Database &db, const sr::GoodsOfListsFilter &f)
{
    // The net price is put in twice, as the final price and inside the margin. The margin is a
    // percentage of the sale price: sold at 200 with a net price of 150 it is (200 - 150) * 100 /
    // 200 = 25. A sale price of 0 gives null instead of a division by zero. The left join keeps a
    // row whose goods the view lacks, with a null code.
    QString sql =
        QStringLiteral("SELECT g.GharardadSN AS GharardadSn, k.KalaCode, h.Price, %1 AS FinalPrice, h.SalePrice,"
                       " CASE WHEN h.SalePrice = 0 THEN NULL ELSE (h.SalePrice - %1) * 100 / h.SalePrice END AS Margin"
                       " FROM tGharardadHa h INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId"
                       " LEFT JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                       " WHERE g.IsProduction = 0 AND g.AzDate >= ? AND g.AzDate <= ?")
            .arg(kNet);
    // The values are bound by position, so each condition added below must append its parameter in
    // the same step and in the same order as its question mark.
    QVariantList params{f.from, f.to};
    if (f.goodsCode) {
        sql += QStringLiteral(" AND k.KalaCode = ?");
        params << *f.goodsCode;
    }
    // With both a goods and latestOnly set the supplier is left out of the condition, so the
    // goods' latest list appears whoever supplies it.
    if (f.supplier && !(f.latestOnly && f.goodsCode)) {
        sql += QStringLiteral(" AND g.TarafeGharardadID = ?");
        params << QVariant::fromValue(*f.supplier);
    }
    // A row stays only if no price list carrying its goods is newer. With a goods on list 10 of
    // 14030101 and on lists 12 and 15 of 14030201, only list 15's row stays. The inner query does
    // not look at the supplier, so another supplier's newer list also removes a row. Both
    // comparisons are strict, so a goods entered twice on its latest list keeps both rows. Without
    // a goods or a supplier, latestOnly changes nothing.
    if (f.latestOnly && (f.goodsCode || f.supplier))
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM tGharardadHa h2 INNER JOIN tGharardad g2"
                              " ON g2.GharardadSN = h2.GharardadId WHERE g2.IsProduction = 0"
                              " AND h2.KalaID = h.KalaID AND (g2.AzDate > g.AzDate"
                              " OR (g2.AzDate = g.AzDate AND g2.GharardadSN > g.GharardadSN)))");
    return db.query(sql, params);
}

// Reads report 01 with each filter and gathers the differences of all of them instead of stopping
// at the first, so one run shows which filters are affected.
QString goodsOfListsDifferences(db::Database &db)
{
    QStringList out;
    const QStringList columns{QStringLiteral("GharardadSn"), QStringLiteral("KalaCode"),  QStringLiteral("Price"),
                              QStringLiteral("FinalPrice"),  QStringLiteral("SalePrice"), QStringLiteral("Margin")};
    for (const auto &[name, f] : goodsOfListsFilters(db)) {
        // Builder and oracle get the same filter object, so both work from the same dates, keys
        // and latestOnly.
        const QString d =
            rowsAgainstOracle(programRows(db, sr::goodsOfLists(f)), goodsOfListsOracle(db, f), columns, false, 2);
        // Only real differences are added: joining several empty entries would give line breaks,
        // and the result would no longer be empty.
        if (!d.isEmpty())
            out << named(QStringLiteral("report 01"), name, d);
    }
    return out.join(u'\n');
}

// A date range from a to b holds every row of the range from b to b.
QString goodsOfListsRange(db::Database &db)
{
    // MIN and MAX give one row even when no price list has a start date, with nulls in it. That is
    // why the next test looks at the text as well as at the row count.
    const db::RecordSet days = db.query(QStringLiteral("SELECT MIN(AzDate) AS a, MAX(AzDate) AS b FROM tGharardad"
                                                       " WHERE IsProduction = 0 AND AzDate <> ''"));
    if (days.isEmpty() || days.text(0, u"a").isEmpty())
        return {};
    sr::GoodsOfListsFilter wide, narrow;
    wide.from = days.text(0, u"a");
    // If the start dates run from 14020310 to 14030520, the wide range covers both and the narrow
    // one is the single day 14030520. That day comes from a stored list, so the range is not one
    // picked at random.
    wide.to = narrow.from = narrow.to = days.text(0, u"b");
    const QStringList columns{QStringLiteral("GharardadSn"), QStringLiteral("KalaCode")};
    // Both readings come from the report itself. An upper bound that drops its own day, or a lower
    // bound that changes what the upper one lets through, shows up as a missing row.
    const db::RecordSet inWide = programRows(db, sr::goodsOfLists(wide));
    const db::RecordSet inNarrow = programRows(db, sr::goodsOfLists(narrow));
    // A row is known by its list key and goods code, joined by a slash so that 1 and 23 do not
    // read the same as 12 and 3.
    QStringList wideRows;
    for (int r = 0; r < inWide.rowCount(); ++r)
        wideRows << inWide.text(r, u"GharardadSn") + u'/' + inWide.text(r, u"KalaCode");
    // The test goes one way: rows of the wide range that the narrow one lacks are expected. It
    // looks for presence only, not for how often a row occurs.
    QStringList missing;
    for (int r = 0; r < inNarrow.rowCount(); ++r) {
        const QString row = inNarrow.text(r, u"GharardadSn") + u'/' + inNarrow.text(r, u"KalaCode");
        if (!wideRows.contains(row))
            missing << row;
    }
    return missing.isEmpty() ? QString()
                             : QStringLiteral("report 01 from %1 to %2 lacks rows of %2 to %2: %3")
                                   .arg(wide.from, wide.to, missing.join(u", "));
}

// Report 22 from the stored lists: every goods row of a final price list,
// with its supplier and the list's number; of one supplier, or of all.
QString goodsOfSuppliersDifferences(db::Database &db)
{
    // The inner join to tPeymankar drops lists without a supplier, while the left join keeps goods
    // rows whose goods the view lacks. The text ends inside its WHERE clause, so the
    // single-supplier reading below can add its condition with AND.
    const QString oracle =
        QStringLiteral("SELECT p.PeymankarSN, g.GharardadNO AS gharardadno, k.KalaCode"
                       " FROM tGharardadHa h INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId"
                       " INNER JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID"
                       " LEFT JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                       " WHERE g.IsProduction = 0 AND g.Vaziyat = 2");
    const QStringList columns{QStringLiteral("PeymankarSN"), QStringLiteral("gharardadno"), QStringLiteral("KalaCode")};
    QStringList out;
    // std::nullopt asks the report for every supplier, which is compared with the oracle without a
    // further condition.
    if (const QString d =
            rowsAgainstOracle(programRows(db, sr::goodsOfSuppliers(std::nullopt)), db.query(oracle), columns);
        !d.isEmpty())
        out << named(QStringLiteral("report 22"), QStringLiteral("every supplier"), d);
    // The sample is the largest supplier key found on a final price list, so the narrowed report
    // has a list to work on. MAX over no lists gives one row holding null, hence the null test
    // before the key is read.
    const db::RecordSet one =
        db.query(QStringLiteral("SELECT MAX(TarafeGharardadID) AS s FROM tGharardad WHERE IsProduction = 0"
                                " AND Vaziyat = 2"));
    if (!one.isEmpty() && !one.value(0, 0).isNull()) {
        const Key supplier = one.key(0, u"s");
        if (const QString d = rowsAgainstOracle(
                programRows(db, sr::goodsOfSuppliers(supplier)),
                db.query(oracle + QStringLiteral(" AND p.PeymankarSN = ?"), {QVariant::fromValue(supplier)}), columns);
            !d.isEmpty())
            out << named(QStringLiteral("report 22"), supplier.toString(), d);
    }
    return out.join(u'\n');
}

// Report 05 from the stored lists: each goods of the supplier's final
// lists with the newest final list that carries it, when that list is the
// supplier's (newest by start date, then the larger key).
QString identityCardDifferences(db::Database &db)
{
    // The order makes the suppliers picked below the same on each run over unchanged data.
    const db::RecordSet suppliers = db.query(
        QStringLiteral("SELECT DISTINCT TarafeGharardadID FROM tGharardad WHERE IsProduction = 0 AND Vaziyat = 2"
                       " AND TarafeGharardadID IS NOT NULL ORDER BY TarafeGharardadID"));
    const QStringList columns{QStringLiteral("GharardadSn"), QStringLiteral("KalaCode"), QStringLiteral("FinalPrice"),
                              QStringLiteral("SalePrice")};
    QStringList out;
    // At most five suppliers are read, those with the smallest keys, which bounds the number of
    // statements on a large site.
    for (int i = 0; i < suppliers.rowCount() && i < 5; ++i) {
        const Key supplier = suppliers.key(i, u"TarafeGharardadID");
        // Here the inner query counts final lists only, so a newer list that is not final does not
        // displace a row. If supplier A's final list of 14030101 and supplier B's of 14030301 both
        // carry a goods, it belongs on B's card and is absent from A's. DISTINCT folds rows of one
        // list that agree in goods and both prices into one.
        const db::RecordSet oracle = db.query(
            QStringLiteral("SELECT DISTINCT g.GharardadSN AS GharardadSn, k.KalaCode, %1 AS FinalPrice, h.SalePrice"
                           " FROM tGharardadHa h INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId"
                           " LEFT JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                           " WHERE g.IsProduction = 0 AND g.Vaziyat = 2 AND g.TarafeGharardadID = ?"
                           " AND NOT EXISTS (SELECT 1 FROM tGharardadHa h2 INNER JOIN tGharardad g2"
                           " ON g2.GharardadSN = h2.GharardadId WHERE g2.IsProduction = 0 AND g2.Vaziyat = 2"
                           " AND h2.KalaID = h.KalaID AND (g2.AzDate > g.AzDate"
                           " OR (g2.AzDate = g.AzDate AND g2.GharardadSN > g.GharardadSN)))")
                .arg(kNet),
            {QVariant::fromValue(supplier)});
        if (const QString d = rowsAgainstOracle(programRows(db, sr::identityCard(supplier)), oracle, columns, false, 2);
            !d.isEmpty())
            out << named(QStringLiteral("report 05"), supplier.toString(), d);
    }
    return out.join(u'\n');
}

// The approvals alert from the stored lists: every goods row of a final
// price list that started on or after the day three days before today.
QString alertDifferences(db::Database &db)
{
    const QString today = db::serverToday(db);
    // A date that cannot be parsed is returned as a difference, because there would be no day to
    // compare from and an empty text would count as agreement.
    const auto day = jalali::parse8(today);
    if (!day)
        return QStringLiteral("the server's today %1 is no day").arg(today);
    // The subtraction is done on a QDate so that it crosses month and year ends correctly:
    // 14030202 less three days is 14030130, as the first month has 31 days. The result goes back
    // to eight digits to be compared with AzDate.
    const QDate date = jalali::toQDate(*day);
    const QString from = jalali::compose8(jalali::fromQDate(date.addDays(-3)));
    // There is no upper bound, so a final list that starts after today belongs to the alert too.
    // Older and newer lists of one goods each give their row; no latest list is chosen here.
    const db::RecordSet oracle = db.query(
        QStringLiteral("SELECT g.GharardadSN AS GharardadSn, k.KalaCode AS BarCode, %1 AS FinalPrice, h.SalePrice"
                       " FROM tGharardadHa h INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId"
                       " LEFT JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                       " WHERE g.IsProduction = 0 AND g.Vaziyat = 2 AND g.AzDate >= ?")
            .arg(kNet),
        {from});
    // The alert is given today's date and works out its own first day, while the oracle is given
    // the day computed above. The result can be returned directly because named passes an empty
    // text through.
    return named(QStringLiteral("approvals alert"), from,
                 rowsAgainstOracle(suppliers::pricelists::alertRows(db, date), oracle,
                                   {QStringLiteral("GharardadSn"), QStringLiteral("BarCode"),
                                    QStringLiteral("FinalPrice"), QStringLiteral("SalePrice")},
                                   false, 2));
}

// The contracts report from the stored contracts: per row of the unit's
// production contracts that start in the dates, its receipts' count and
// quantity and what remains of it; all rows, those received in full, and
// those not.
QString contractsReportDifferences(db::Database &db)
{
    // The units come from the production contracts themselves, so each one read has at least one
    // contract. A site without such contracts compares nothing and agrees.
    const db::RecordSet units = db.query(
        QStringLiteral("SELECT DISTINCT KelvandarID FROM tGharardad WHERE IsProduction = 1 AND KelvandarID IS NOT NULL"
                       " ORDER BY KelvandarID"));
    QStringList out;
    for (int u = 0; u < units.rowCount(); ++u) {
        // Each unit is read three times with the same dates, so a fault in the receipts filter can
        // be told from one in the rows.
        for (const auto receipts :
             {suppliers::ContractsReportFilter::Receipts::Both, suppliers::ContractsReportFilter::Receipts::Received,
              suppliers::ContractsReportFilter::Receipts::NotReceived}) {
            suppliers::ContractsReportFilter f;
            f.unit = units.key(u, u"KelvandarID");
            f.fromDate = QStringLiteral("13000101");
            f.toDate = QStringLiteral("14991229");
            f.receipts = receipts;
            // Stays empty for Both, where the oracle takes every row of the unit in the dates.
            QString condition;
            // The limit is half a unit of the fourth decimal, so a remainder of 0.00003 counts as
            // received and one of 0.0001 does not. A row with more received than ordered has a
            // negative remainder and counts as received. This condition and the next are exact
            // opposites, so a row falls under one of them; change both together.
            if (receipts == suppliers::ContractsReportFilter::Receipts::Received)
                condition = QStringLiteral(" AND COALESCE(h.Tedad, 0) - COALESCE(x.Quantity, 0) <= 0.00005");
            else if (receipts == suppliers::ContractsReportFilter::Receipts::NotReceived)
                condition = QStringLiteral(" AND COALESCE(h.Tedad, 0) - COALESCE(x.Quantity, 0) > 0.00005");
            // Receipts are summed per contract row before the join, so a row with several receipts
            // still appears once. A quantity of 100 with receipts of 30 and 25 gives a count of 2,
            // a sum of 55 and a remainder of 45. A row without receipts finds no match and gets 0
            // and 0, with its whole quantity remaining.
            const db::RecordSet oracle = db.query(
                QStringLiteral("SELECT h.GharardadHaSN, COALESCE(x.Links, 0) AS TedadResid,"
                               " COALESCE(x.Quantity, 0) AS MajmooResid,"
                               " COALESCE(h.Tedad, 0) - COALESCE(x.Quantity, 0) AS Mandeh"
                               " FROM tGharardadHa h INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId"
                               " LEFT JOIN (SELECT GharardadHaID, COUNT(*) AS Links, SUM(Meghdar) AS Quantity"
                               " FROM tGharardadHaXSanad GROUP BY GharardadHaID) x ON x.GharardadHaID = h.GharardadHaSN"
                               " WHERE g.IsProduction = 1 AND g.KelvandarID = ? AND g.AzDate >= ? AND g.AzDate <= ?")
                    + condition,
                {QVariant::fromValue(f.unit), f.fromDate, f.toDate});
            // The difference is labelled with the unit's key and the number of the receipts choice
            // in its enumeration.
            if (const QString d = rowsAgainstOracle(programRows(db, suppliers::contractsReportQuery(f)), oracle,
                                                    {QStringLiteral("GharardadHaSN"), QStringLiteral("TedadResid"),
                                                     QStringLiteral("MajmooResid"), QStringLiteral("Mandeh")});
                !d.isEmpty())
                out << named(QStringLiteral("contracts report"),
                             QStringLiteral("%1 receipts %2").arg(f.unit.toString()).arg(int(receipts)), d);
        }
    }
    return out.join(u'\n');
}

// The goods search finds the same goods however the user spells the text:
// a piece of a goods' name, of its group's name, of its code.
QString goodsSearchSpellings(db::Database &db)
{
    // The three goods with the largest keys serve as samples. The code is cast to text so that it
    // can be cut like the names, and the left join keeps a goods without a group.
    const db::RecordSet samples = db.query(QStringLiteral(
        "SELECT k.Dsc, g.Dsc AS GroupDsc, CAST(k.KalaCode AS VARCHAR(30)) AS Code FROM vw_aKala k"
        " LEFT JOIN vw_aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID ORDER BY k.KalaSN DESC LIMIT 3"));
    QStringList out;
    for (int r = 0; r < samples.rowCount(); ++r) {
        for (const QString &column : {QStringLiteral("Dsc"), QStringLiteral("GroupDsc"), QStringLiteral("Code")}) {
            // An empty value, such as the group name of a goods without a group, has no piece to
            // search for and is passed over. A text longer than four characters loses its first
            // and last: abcdef is searched as bcde. A shorter one is searched whole.
            const QString whole = samples.text(r, column).trimmed();
            if (whole.isEmpty())
                continue;
            // A piece from its middle, as a user types a part of it.
            const QString piece = whole.size() > 4 ? whole.mid(1, whole.size() - 2) : whole;
            // Holds the keys found by the first spelling, against which the later spellings are
            // compared.
            QString first;
            for (const QString &typed : spellings(piece)) {
                // The condition is built for the engine in use. Its text goes into the statement
                // and its parameters are bound beside it, so the two must come from the same call.
                const suppliers::SearchCondition c = suppliers::kalaSearchCondition(typed, db.engine());
                // Sorted by key, so that equal sets of goods give equal joined texts below.
                const db::RecordSet found =
                    db.query(QStringLiteral("SELECT KalaSN FROM _vw_KalaSearch WHERE %1 ORDER BY KalaSN").arg(c.where),
                             c.params);
                QStringList keys;
                for (int i = 0; i < found.rowCount(); ++i)
                    keys << found.text(i, u"KalaSN");
                const QString set = keys.join(u',');
                // The piece was cut from a stored goods, so each spelling has to find something.
                // Without this test a search that found nothing for any spelling would agree with
                // itself.
                if (keys.isEmpty())
                    out << QStringLiteral("goods search: «%1» finds nothing").arg(typed);
                if (first.isNull())
                    first = set;
                else if (set != first)
                    out << QStringLiteral("goods search: «%1» finds %2, «%3» finds %4").arg(piece, first, typed, set);
            }
        }
    }
    return out.join(u'\n');
}

// The suppliers' list of each unit: every supplier linked to the unit once,
// with the invoices it issued there and of them those that name a
// document; a void invoice (a store invoice's 0, another family's 6)
// counts in neither.
QString supplierListCounts(db::Database &db)
{
    QStringList out;
    // Units are taken from the link table, so a unit without a linked supplier is not read.
    const db::RecordSet units = db.query(QStringLiteral("SELECT DISTINCT KelvandarID FROM tKelvandarXPeymankar"
                                                        " WHERE KelvandarID IS NOT NULL ORDER BY KelvandarID"));
    for (int u = 0; u < units.rowCount(); ++u) {
        const QVariant unit = units.value(u, u"KelvandarID");
        // COALESCE matters because the condition is used under NOT: with a null Res4f the
        // comparison would be null, NOT would leave it null, and the invoice would drop out of the
        // count. As written, such an invoice counts as not void.
        const QString isVoid =
            QStringLiteral("CASE WHEN f.NoeFactorID IN (1.842, 2.842) THEN COALESCE(f.Res4f, '') = '0'"
                           " ELSE COALESCE(f.Res4f, '') = '6' END");
        // The counts are subqueries, so a supplier without invoices keeps its row with two zeros,
        // and many invoices do not multiply the row. With five invoices, one of them void, and two
        // of the other four holding a SanadId, the counts are 4 and 2.
        const db::RecordSet oracle = db.query(
            QStringLiteral("SELECT p.PeymankarSN,"
                           " (SELECT COUNT(*) FROM tFactor f WHERE f.KelvandarID = l.KelvandarID"
                           " AND f.SaderKonandehID = p.PeymankarSN AND NOT (%1)) AS CountFactorSader,"
                           " (SELECT COUNT(*) FROM tFactor f WHERE f.KelvandarID = l.KelvandarID"
                           " AND f.SaderKonandehID = p.PeymankarSN AND f.SanadId IS NOT NULL AND NOT (%1))"
                           " AS CountFactorSaderCode"
                           " FROM tKelvandarXPeymankar l INNER JOIN tPeymankar p ON p.PeymankarSN = l.PeymankarID"
                           " WHERE l.KelvandarID = ?")
                .arg(isVoid),
            {unit});
        // The oracle binds the unit as it was read, while the program's builder takes it as a Key.
        if (const QString d =
                rowsAgainstOracle(programRows(db, suppliers::suppliersOfUnit(Key::fromVariantOrZero(unit))), oracle,
                                  {QStringLiteral("PeymankarSN"), QStringLiteral("CountFactorSader"),
                                   QStringLiteral("CountFactorSaderCode")});
            !d.isEmpty())
            out << named(QStringLiteral("suppliers' list"), Key::fromVariantOrZero(unit).toString(), d);
    }
    return out.join(u'\n');
}

} // namespace

// Each entry gives a short name, the sentence the report must satisfy and the function that tests
// it. Building the list reads nothing; the database is used only when a function is called. A new
// check joins the runs by being added here.
QList<ReadCheck> supplierReads()
{
    return {
        {QStringLiteral("report-01-rows"),
         QStringLiteral("Report 01 lists the goods rows of the lists its filter asks for, each once, with their"
                        " net price and margin."),
         goodsOfListsDifferences},
        {QStringLiteral("report-01-range"),
         QStringLiteral("Report 01 over a range of start dates holds every row of its last day's range."),
         goodsOfListsRange},
        {QStringLiteral("report-22-rows"),
         QStringLiteral("Report 22 lists every goods of the suppliers' final lists with the list's number."),
         goodsOfSuppliersDifferences},
        {QStringLiteral("report-05-rows"),
         QStringLiteral("Report 05 lists each goods of a supplier with the newest final list that carries it, when"
                        " that list is the supplier's."),
         identityCardDifferences},
        {QStringLiteral("alert-rows"),
         QStringLiteral("The approvals alert lists the goods rows of the final lists started in the last three days."),
         alertDifferences},
        {QStringLiteral("contracts-report-rows"),
         QStringLiteral("The contracts report lists each row of the unit's production contracts with its receipts"
                        " and what remains, filtered by what was received."),
         contractsReportDifferences},
        {QStringLiteral("supplier-list-counts"),
         QStringLiteral("The suppliers' list of a unit counts the invoices each issued there, and those that name a"
                        " document, never a void one."),
         supplierListCounts},
        {QStringLiteral("goods-search-spellings"),
         QStringLiteral(
             "The goods search finds the same goods for ي/ی, ك/ک, Persian and Latin digits and either case."),
         goodsSearchSpellings},
    };
}

} // namespace testsupport
