#include "requests/PurchaseRequestReport.h"

#include "db/Database.h"
#include "db/PersianText.h"
#include "db/PurchaseFigures.h"
#include "db/WarehouseStock.h"

namespace requests::purchasereport {

namespace {

// The columns of the view a row line shows, in the grid's order.
const QStringList kRowColumns = {
    QStringLiteral("Sharh"),          QStringLiteral("DarkhastDate"),    QStringLiteral("DarkhastNO"),
    QStringLiteral("Depname"),        QStringLiteral("vaziyat"),         QStringLiteral("GorooheKalaCode"),
    QStringLiteral("GorooheKalaDsc"), QStringLiteral("KalaCode"),        QStringLiteral("KalaDsc"),
    QStringLiteral("KalaName"),       QStringLiteral("Vahed"),           QStringLiteral("DarkhastTedad"),
    QStringLiteral("NiazDate"),       QStringLiteral("NiazTDate"),       QStringLiteral("AnbarDsc"),
    QStringLiteral("TozihDarkhast"),  QStringLiteral("TozihDarkhastHa"),
};
const QStringList kRowKeys = {
    QStringLiteral("DarkhastSN"),       QStringLiteral("TKhadamatID"),     QStringLiteral("DepId"),
    QStringLiteral("TasvibKonandehID"), QStringLiteral("DarkhastHaSN"),    QStringLiteral("GorooheKalaID"),
    QStringLiteral("KalaID"),           QStringLiteral("VahedeSanjeshID"), QStringLiteral("AnbarID"),
};

QString qualified(const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        out << QStringLiteral("v.") + c;
    return out.join(QStringLiteral(", "));
}

// `kind` names the request's kind in the conditions: "+v.TKhadamatID" keeps
// SQLite from reading the requests by the index of their kind, which gives
// them out of date order.
void addConditions(db::ReportQuery &q, db::Engine engine, const Filter &f,
                   const QString &kind = QStringLiteral("v.TKhadamatID"))
{
    QVariantList units;
    QStringList marks;
    for (const Key &u : f.units) {
        units << QVariant::fromValue(u);
        marks << QStringLiteral("?");
    }
    if (units.isEmpty())
        q.where(QStringLiteral("1 = 0")); // no unit: no kinds
    else
        q.where(QStringLiteral("%1 IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x"
                               " WHERE x.KelvandarID IN (%2))")
                    .arg(kind, marks.join(QStringLiteral(", "))),
                units);
    q.between(QStringLiteral("v.Date"), f.fromDate, f.toDate);
    q.inList(kind, f.kinds);
    // Goods filters narrow every layout, the one per request too.
    if (f.fromGroup)
        q.where(QStringLiteral("v.GorooheKalaCode >= ?"), {*f.fromGroup});
    if (f.toGroup)
        q.where(QStringLiteral("v.GorooheKalaCode <= ?"), {*f.toGroup});
    if (f.fromGoods)
        q.where(QStringLiteral("v.KalaCode >= ?"), {*f.fromGoods});
    if (f.toGoods)
        q.where(QStringLiteral("v.KalaCode <= ?"), {*f.toGoods});
    if (f.fromNo)
        q.where(QStringLiteral("v.DarkhastNO >= ?"), {*f.fromNo});
    if (f.toNo)
        q.where(QStringLiteral("v.DarkhastNO <= ?"), {*f.toNo});
    // The goods' name as the shared searchable form folds it: either letter
    // form, either kind of digit, Latin letters of either case.
    const QString description = f.description.trimmed();
    if (!description.isEmpty())
        q.where(persian::searchableSql(QStringLiteral("v.KalaDsc"), engine) + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                {db::ReportQuery::containsPattern(persian::searchableValue(description))});
}

db::ReportQuery rowsQuery(const db::Database &db, const Filter &f,
                          const QString &kind = QStringLiteral("v.TKhadamatID"))
{
    // One line per row of the view (its joins are on keys): the figures of
    // the row are read per row, so that rows read in the report's order
    // show before the rest of the period is read.
    const QString row = QStringLiteral("v.DarkhastHaSN");
    db::ReportQuery q;
    q.select = qualified(kRowColumns)
        + QStringLiteral(", COALESCE(v.TozihDarkhast, ' ') || '/' || COALESCE(v.TozihDarkhastHa, ' ') AS Tozih, ")
        + qualified(kRowKeys)
        + QStringLiteral(", %1 AS CountSef, %2 AS SumSef, %3 AS SumFactor,"
                         " %4 AS SumAnbar, %5 AS DateAnbar,"
                         " CASE WHEN v.ISClosed = 1 THEN 'بسته' ELSE 'باز' END AS ISClosed")
              .arg(db::purchase::rowOrderCountSql(row), db::purchase::rowOrderedSql(row),
                   db::purchase::rowInvoicedSql(row), db::purchase::rowReceivedSql(db, row),
                   db::purchase::rowLastReceiptSql(db, row));
    q.from = QStringLiteral("vw_AllDarkhast v");
    addConditions(q, db.engine(), f, kind);
    // Open: not closed, and more approved than ordered (both rounded to the
    // quantity scale): the approved quantity is what the order pickers
    // offer.
    if (f.openOnly)
        q.where(QStringLiteral("ROUND(v.TedadTasvib, 4) > %1 AND v.ISClosed IS NULL")
                    .arg(db::purchase::rowOrderedSql(row)));
    return q;
}

} // namespace

db::ReportQuery query(const db::Database &db, const Filter &filter)
{
    switch (filter.layout) {
    case Layout::ByDate: {
        db::ReportQuery q = rowsQuery(db, filter, QStringLiteral("+v.TKhadamatID"));
        // By the stored date, which orders as the shown one (eight digits,
        // slashes at fixed places), and the request number, unique: the
        // requests are read in that order by an index and only the rows of
        // one request are sorted.
        q.orderBy = QStringLiteral("v.Date, v.DarkhastNO, v.GorooheKalaDsc, v.KalaDsc, v.KalaName, v.Sharh");
        return q;
    }
    case Layout::PerGoods: {
        db::ReportQuery q = db::ReportQuery::over(rowsQuery(db, filter), QStringLiteral("FromSql"));
        q.select =
            QStringLiteral("GorooheKalaCode, GorooheKalaDsc, KalaCode, KalaDsc, KalaName, Vahed, %1 AS DarkhastTedad,"
                           " COUNT(DISTINCT DarkhastSN) AS CountDarkhast, GorooheKalaID, KalaID, VahedeSanjeshID,"
                           " SUM(CountSef) AS CountSef, %2 AS SumSef, %3 AS SumFactor, %4 AS SumAnbar")
                .arg(db::stock::roundedSumSql(QStringLiteral("DarkhastTedad")),
                     db::stock::roundedSumSql(QStringLiteral("SumSef")),
                     db::stock::roundedSumSql(QStringLiteral("SumFactor")),
                     db::stock::roundedSumSql(QStringLiteral("SumAnbar")));
        q.groupBy = QStringLiteral("GorooheKalaCode, GorooheKalaDsc, KalaCode, KalaDsc, KalaName, Vahed, GorooheKalaID,"
                                   " KalaID, VahedeSanjeshID");
        q.orderBy = QStringLiteral("GorooheKalaDsc, KalaDsc, KalaName");
        return q;
    }
    case Layout::PerRequest: {
        db::ReportQuery q;
        q.select = QStringLiteral("v.DarkhastDate, v.DarkhastNO, v.Sharh, v.Depname, v.vaziyat, v.TozihDarkhast");
        q.from = QStringLiteral("vw_AllDarkhast v");
        addConditions(q, db.engine(), filter);
        q.groupBy = QStringLiteral("v.Sharh, v.DarkhastDate, v.DarkhastNO, v.Depname, v.vaziyat, v.TozihDarkhast");
        // By date and number, as the request list reads.
        q.orderBy = QStringLiteral("v.DarkhastDate, v.DarkhastNO");
        return q;
    }
    }
    return {};
}

db::ReportQuery ordersOfRow(const db::Database &db, const Key &row)
{
    const QString line = QStringLiteral("l.SefareshHaSN");
    db::ReportQuery q;
    // Every order line that took the row, those that name no coded goods
    // (taken for a row that names only a goods group) with their free name:
    // the count of the request report counts them too.
    q.select =
        QStringLiteral("o.SefareshNO, fnc_ShowDate(o.Date) AS SefDate, p.Sharh AS Peymankar,"
                       " COALESCE(k.Dsc, l.KalaName) AS SefKalaDsc, l.Tedad AS TedadSef,"
                       " COUNT(DISTINCT fh.FactorID) AS CountFactor, %1 AS SumFactor, %2 AS SumAnbar, l.SefareshID")
            .arg(db::purchase::lineInvoicedSql(line), db::purchase::lineReceivedSql(db, line));
    q.from = QStringLiteral("tSefaresh o INNER JOIN tSefareshHa l ON o.SefareshSN = l.SefareshID"
                            " LEFT OUTER JOIN vw_aKala k ON l.KalaID = k.KalaSN"
                            " LEFT OUTER JOIN tPeymankar p ON o.PeymankarID = p.PeymankarSN"
                            " LEFT OUTER JOIN tFactorHa fh ON l.SefareshHaSN = fh.SefareshHaID");
    q.where(QStringLiteral("l.DarkhastHaID = ?"), {QVariant::fromValue(row)});
    q.groupBy =
        QStringLiteral("l.Tedad, l.SefareshID, o.SefareshNO, o.Date, l.SefareshHaSN, p.Sharh, k.Dsc, l.KalaName");
    q.orderBy = QStringLiteral("o.Date, o.SefareshNO");
    return q;
}

} // namespace requests::purchasereport
