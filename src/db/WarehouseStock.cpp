/*
 * Works out stock, received and issued quantities and issue document numbers from the warehouse
 * document rows, leaving out rows whose ESVaziyat is set. Some functions run a query and return
 * its result; others return a Fragment, a scalar SQL expression with its bound values, to be
 * evaluated for each row of a larger statement. Both kinds lean on shared helpers such as
 * countedRows and issueDocuments, which keep their conditions alike. The subqueries use the
 * aliases r, s, k, a and tl themselves, so an outer column must come under another alias or it
 * would bind to the inner table.
 */
#include "db/WarehouseStock.h"

#include "db/Catalog.h"
#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/TextList.h"

namespace db::stock {

namespace {

constexpr int kFinal = 4; // aSanad.Vaziyat of a final document

struct Tables {
    QString sanad, radif;
};

Tables tablesOf(const Database &db)
{
    return {ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aSanad")),
            ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aRadifeSanad"))};
}

// The rows in force of documents effective on or before a date; `column`
// names what the rows are matched on and `docs` which documents count.
QString countedRows(const Tables &t, const QString &column, Documents docs)
{
    // The returned text still holds one %1 for the key: %4 is filled with the literal "%1", which
    // survives because a multi-argument arg replaces in a single pass. For KalaID it reads "WHERE
    // r.KalaID = %1 AND ... s.MoaserDate <= ?", and the caller puts "?" or an outer column there.
    // The key therefore comes before the date in bind order.
    QString s = QStringLiteral("FROM %1 r INNER JOIN %2 s ON r.SanadID = s.SanadSN"
                               " WHERE r.%3 = %4 AND r.ESVaziyat IS NULL AND s.MoaserDate <= ?")
                    .arg(t.radif, t.sanad, column, QStringLiteral("%1"));
    // The number is filled into this piece before it is appended; calling arg on the whole text
    // would fill the key's %1 instead.
    if (docs == Documents::FinalOnly)
        s += QStringLiteral(" AND s.Vaziyat = %1").arg(kFinal);
    return s;
}

// The rows in force matched on `outer` by goods or by the goods' group, of
// documents in the given warehouses; the caller adds the date conditions.
QString matchedRows(const Database &db, By by, const QString &outer, Documents docs, Warehouses warehouses)
{
    const Tables t = tablesOf(db);
    QString s = QStringLiteral("FROM %1 r INNER JOIN %2 s ON r.SanadID = s.SanadSN").arg(t.radif, t.sanad);
    // The join must precede WHERE, so each branch opens the WHERE itself and the later conditions
    // can all begin with AND. The group here is the one aKala holds for the goods, while
    // groupStock matches the group stored on the document row; the figures differ where those two
    // do.
    if (by == By::GoodsGroup)
        s += QStringLiteral(" INNER JOIN %1 k ON k.KalaSN = r.KalaID WHERE k.GorooheKalaID = %2")
                 .arg(ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aKala")), outer);
    else
        s += QStringLiteral(" WHERE r.KalaID = %1").arg(outer);
    s += QStringLiteral(" AND r.ESVaziyat IS NULL");
    if (docs == Documents::FinalOnly)
        s += QStringLiteral(" AND s.Vaziyat = %1").arg(kFinal);
    // EXISTS only tests the document's warehouse, so it cannot multiply the rows being summed as a
    // join might.
    if (warehouses == Warehouses::AtContractors)
        s += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 a WHERE a.AnbarSN = s.AnbarID AND a.ISPeymankari = 1)")
                 .arg(ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aAnbar")));
    return s;
}

} // namespace

QString roundedSumSql(const QString &expression)
{
    // SUM over no rows is NULL, which would make any sum built on it NULL too, hence the 0.
    // Rounding to four places removes floating-point residue, such as 0.30000000000000004 becoming
    // 0.3.
    return QStringLiteral("ROUND(COALESCE(SUM(%1), 0), 4)").arg(expression);
}

namespace {

Decimal stockOf(Database &db, const QString &column, Key key, const QString &date, Documents docs)
{
    const Tables t = tablesOf(db);
    const RecordSet rs = db.query(QStringLiteral("SELECT r.MeghdareVaredeh, r.MeghdareSadereh ")
                                      + countedRows(t, column, docs).arg(QStringLiteral("?")),
                                  {QVariant::fromValue(key), date});
    Decimal total;
    // Added up here in Decimal, without the rounding of the SQL forms: rows of 10 in, 3 out and
    // 2.5 out leave 4.5.
    for (int i = 0; i < rs.rowCount(); ++i)
        total += rs.decimal(i, u"MeghdareVaredeh") - rs.decimal(i, u"MeghdareSadereh");
    return total;
}

Fragment rowColumnStockSql(const Database &db, const QString &column, const QString &outer, const QString &date,
                           Documents docs)
{
    // Only the date is bound, since `outer` goes into the text as SQL. A NULL in the outer column
    // matches no row and gives 0.
    return {QStringLiteral("(SELECT %1 %2)")
                .arg(roundedSumSql(QStringLiteral("r.MeghdareVaredeh - r.MeghdareSadereh")),
                     countedRows(tablesOf(db), column, docs).arg(outer)),
            {date}};
}

// The documents with a row in force that `rowCondition` (SQL over the
// document row "r") picks, each with its earliest effective date, by date.
QString issueDocuments(const Tables &t, const QString &rowCondition)
{
    // Grouping by number lists a document once however many of its rows match. If number 15 is
    // first effective a day before number 12, 15 comes first; the number decides only between
    // equal dates.
    return QStringLiteral("SELECT s.Shomareh AS Shomareh, MIN(s.MoaserDate) AS FirstDate FROM %1 r"
                          " INNER JOIN %2 s ON r.SanadID = s.SanadSN"
                          " WHERE r.ESVaziyat IS NULL AND %3"
                          " GROUP BY s.Shomareh ORDER BY FirstDate, Shomareh")
        .arg(t.radif, t.sanad, rowCondition);
}

// The rows of a request; `request` is the SQL that names the request.
QString ofRequest(const QString &request, const QString &requestRows)
{
    // A bare DarkhastID passed as `request` would be compared with itself inside this subquery and
    // match every request, so a column must carry its table's alias.
    return QStringLiteral("r.DarkhastHaID IN (SELECT DarkhastHaSN FROM %1 WHERE DarkhastID = %2)")
        .arg(requestRows, request);
}

// The numbers of the documents as one text, joined by ", ".
Fragment issueNumbersSql(const Database &db, const QString &rowCondition)
{
    // With no matching document the aggregate is NULL, turned into an empty text here. The order
    // columns repeat the ORDER BY of issueDocuments, so both engines list alike.
    return {
        QStringLiteral("COALESCE(%1, '')")
            .arg(textListOf(db.engine(), QStringLiteral("tl.Shomareh"), QStringLiteral(", "),
                            issueDocuments(tablesOf(db), rowCondition), QStringLiteral("tl.FirstDate, tl.Shomareh"))),
        {}};
}

QString requestRowsTable(const Database &db)
{
    return ProcedureArgs::table(db, QString::fromLatin1(catalog::MainDatabase), QStringLiteral("tDarkhastHa"));
}

} // namespace

Movement movement(Database &db, Key goods, const QString &date, std::optional<Key> warehouse)
{
    const Tables t = tablesOf(db);
    // Documents of every state are read because the split into confirmed and unconfirmed is made
    // below, from Vaziyat.
    QString sql = QStringLiteral("SELECT r.MeghdareVaredeh, r.MeghdareSadereh, s.Vaziyat ")
        + countedRows(t, QStringLiteral("KalaID"), Documents::Every).arg(QStringLiteral("?"));
    QVariantList params{QVariant::fromValue(goods), date};
    if (warehouse) {
        // Appended last, so its value must also be bound last, after goods and date. Without a
        // warehouse the movement covers all of them.
        sql += QStringLiteral(" AND s.AnbarID = ?");
        params << QVariant::fromValue(*warehouse);
    }
    const RecordSet rs = db.query(sql, params);
    Movement m;
    for (int i = 0; i < rs.rowCount(); ++i) {
        // A row of 10 received in a final document adds to receivedConfirmed; the same row in any
        // other state adds to receivedUnconfirmed.
        const bool final = rs.integer(i, u"Vaziyat") == kFinal;
        (final ? m.receivedConfirmed : m.receivedUnconfirmed) += rs.decimal(i, u"MeghdareVaredeh");
        (final ? m.issuedConfirmed : m.issuedUnconfirmed) += rs.decimal(i, u"MeghdareSadereh");
    }
    return m;
}

Decimal goodsStock(Database &db, const QString &date, Key goods, Documents docs)
{
    return stockOf(db, QStringLiteral("KalaID"), goods, date, docs);
}

Decimal groupStock(Database &db, const QString &date, Key group, Documents docs)
{
    return stockOf(db, QStringLiteral("GoroohekalaID"), group, date, docs);
}

Decimal requestRowIssued(Database &db, Key requestRow)
{
    // The document is not joined, so neither its date nor its state limits what counts as issued:
    // drafts count as well as final ones.
    const RecordSet rs = db.query(QStringLiteral("SELECT MeghdareSadereh FROM %1 WHERE DarkhastHaID = ?"
                                                 " AND ESVaziyat IS NULL")
                                      .arg(tablesOf(db).radif),
                                  {QVariant::fromValue(requestRow)});
    Decimal total;
    for (int i = 0; i < rs.rowCount(); ++i)
        total += rs.decimal(i, u"MeghdareSadereh");
    return total;
}

QString requestIssueNumbers(Database &db, Key request)
{
    // The same document query that requestIssueNumbersSql wraps, with the request bound instead of
    // named by a column; its ORDER BY sets the order of the joined numbers.
    const RecordSet rs = db.query(issueDocuments(tablesOf(db), ofRequest(QStringLiteral("?"), requestRowsTable(db))),
                                  {QVariant::fromValue(request)});
    QStringList numbers;
    for (int i = 0; i < rs.rowCount(); ++i)
        numbers << rs.text(i, u"Shomareh");
    return numbers.join(QStringLiteral(", "));
}

Fragment goodsStockSql(const Database &db, const QString &goodsColumn, const QString &date, Documents docs)
{
    return rowColumnStockSql(db, QStringLiteral("KalaID"), goodsColumn, date, docs);
}

Fragment groupStockSql(const Database &db, const QString &groupColumn, const QString &date, Documents docs)
{
    return rowColumnStockSql(db, QStringLiteral("GoroohekalaID"), groupColumn, date, docs);
}

Fragment goodsStockInWarehouseSql(const Database &db, const QString &goodsColumn, const QString &warehouseColumn,
                                  const QString &date, Documents docs)
{
    // The warehouse is compared as SQL text, so the date remains the single bound value.
    return {QStringLiteral("(SELECT %1 %2 AND s.AnbarID = %3)")
                .arg(roundedSumSql(QStringLiteral("r.MeghdareVaredeh - r.MeghdareSadereh")),
                     countedRows(tablesOf(db), QStringLiteral("KalaID"), docs).arg(goodsColumn), warehouseColumn),
            {date}};
}

namespace {

// The issued sum and count of the rows in force that name `outer` in their
// reference column (DarkhastHaID for a request row, MojavezHaID for a permit row).
Fragment issuedOnRowsSql(const Database &db, const QString &aggregate, const char *reference, const QString &outer)
{
    // As in requestRowIssued, document date and state are not looked at. Nothing is bound, so the
    // fragment adds no parameters to the statement around it.
    return {QStringLiteral("(SELECT %1 FROM %2 r WHERE r.%3 = %4 AND r.ESVaziyat IS NULL)")
                .arg(aggregate, tablesOf(db).radif, QLatin1String(reference), outer),
            {}};
}

const QString kIssuedSum = roundedSumSql(QStringLiteral("r.MeghdareSadereh"));
// Counts document rows, not documents: two rows of one document for the same request row count as
// 2.
const QString kIssuedCount = QStringLiteral("COUNT(*)");

} // namespace

Fragment requestRowIssuedSql(const Database &db, const QString &requestRowColumn)
{
    return issuedOnRowsSql(db, kIssuedSum, "DarkhastHaID", requestRowColumn);
}

Fragment requestRowIssueCountSql(const Database &db, const QString &requestRowColumn)
{
    return issuedOnRowsSql(db, kIssuedCount, "DarkhastHaID", requestRowColumn);
}

Fragment permitRowIssuedSql(const Database &db, const QString &permitRowColumn)
{
    return issuedOnRowsSql(db, kIssuedSum, "MojavezHaID", permitRowColumn);
}

Fragment permitRowIssueCountSql(const Database &db, const QString &permitRowColumn)
{
    return issuedOnRowsSql(db, kIssuedCount, "MojavezHaID", permitRowColumn);
}

Fragment requestIssueNumbersSql(const Database &db, const QString &requestColumn)
{
    return issueNumbersSql(db, ofRequest(requestColumn, requestRowsTable(db)));
}

Fragment permitRowIssueNumbersSql(const Database &db, const QString &permitRowColumn)
{
    return issueNumbersSql(db, QStringLiteral("r.MojavezHaID = %1").arg(permitRowColumn));
}

Fragment stockSql(const Database &db, By by, const QString &outerColumn, const QString &date, Documents docs,
                  Warehouses warehouses)
{
    // matchedRows ends inside its WHERE clause, so the date condition can simply follow with AND.
    return {QStringLiteral("(SELECT %1 %2 AND s.MoaserDate <= ?)")
                .arg(roundedSumSql(QStringLiteral("r.MeghdareVaredeh - r.MeghdareSadereh")),
                     matchedRows(db, by, outerColumn, docs, warehouses)),
            {date}};
}

Fragment receivedSql(const Database &db, By by, const QString &outerColumn, const QString &from, const QString &to)
{
    // Both ends of the period are included, and `from` is bound before `to` to match the
    // placeholders. Only final documents count, in every warehouse, and issues are not subtracted:
    // 10 in and 4 out give 10.
    return {QStringLiteral("(SELECT %1 %2 AND s.MoaserDate >= ? AND s.MoaserDate <= ?)")
                .arg(roundedSumSql(QStringLiteral("r.MeghdareVaredeh")),
                     matchedRows(db, by, outerColumn, Documents::FinalOnly, Warehouses::Every)),
            {from, to}};
}

} // namespace db::stock
