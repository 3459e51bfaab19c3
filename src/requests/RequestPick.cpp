/*
 * Builds and runs the queries behind the request-row pickers, and checks for a single row whether
 * an order may take it. The order list and that single-row check start from the same condition
 * builder, so a condition added there reaches both. SQL narrows the candidates; the quantity left
 * and the order's date are then judged row by row, and the rows that pass are copied into a record
 * set under the column names each picker expects. Placeholders are positional throughout, so every
 * piece of SQL text must be appended in the same order as its parameters.
 */
#include "requests/RequestPick.h"

#include "db/Database.h"
#include "db/RowLock.h"
#include "requests/RequestRules.h"
#include "requests/ShownDate.h"
#include "requests/WarehouseRowsTaken.h"

#include <optional>

namespace requests {

namespace {

// Empty text, 12.5 or a number too large for 64 bits leaves ok false and gives no value, so a
// caller can tell it from a typed 0.
std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Each condition carries its own leading AND, so the text can only follow a WHERE that already
// holds a condition.
struct Where {
    QString text;
    QVariantList params;
    void add(const QString &condition, const QVariant &value)
    {
        text += QStringLiteral(" AND ") + condition;
        params << value;
    }
    // A range over a numeric column from two typed texts.
    void range(const QString &column, const QString &from, const QString &to)
    {
        // Both ends are inclusive and independent: from 10 with an empty end adds only >= 10,
        // while from 5 to 3 adds both bounds and matches nothing.
        if (const auto f = number(from))
            add(column + QStringLiteral(" >= ?"), *f);
        if (const auto t = number(to))
            add(column + QStringLiteral(" <= ?"), *t);
    }
};

// The rows every picker starts from: rows of approved requests of a kind
// the unit handles, not closed. Over tDarkhastHa h and tDarkhast d.
Where openRowOf(Key unit)
{
    Where w;
    // A closed mark of NULL counts as open; without COALESCE the comparison would be unknown and
    // the row would drop out.
    w.text = QStringLiteral(" AND d.Vaziat = ? AND COALESCE(h.TavaghofeSefaresh, 0) <> 1"
                            " AND d.TKhadamatID IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x"
                            " WHERE x.KelvandarID = ?)");
    w.params << int(Approved) << QVariant::fromValue(unit);
    return w;
}

// What the order pickers offer of them: rows of purchase requests.
Where orderableRowOf(Key unit)
{
    Where w = openRowOf(unit);
    // The two types are written into the text as enum numbers, so the parameter list stays as
    // openRowOf left it.
    w.text += QStringLiteral(" AND d.DarkhastType IN (%1, %2)").arg(int(Purchase)).arg(int(PurchaseFromRows));
    return w;
}

} // namespace

bool orderableOn(const QString &requestDate, const QString &orderDate)
{
    // Texts of equal length and digit order compare like dates: a request of 14030105 may go on an
    // order of 14030105 or later, but not on one of 14030104. An empty order date sorts before any
    // request date and is refused.
    return !(orderDate.trimmed() < requestDate.trimmed());
}

bool orderable(db::Database &db, Key requestRow, Key unit, bool lock)
{
    // With `lock` false, or on a database without row locks, this is a plain read and its answer
    // can be outdated by the time the caller writes.
    const Where w = orderableRowOf(unit);
    QString sql = QStringLiteral("SELECT h.DarkhastHaSN FROM tDarkhastHa h INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                 " WHERE h.DarkhastHaSN = ?")
                  + w.text;
    // The request's header, then its row, locked (the order every write of
    // a document's rows follows): the row's closing and the request's
    // status move wait for this transaction, and this one reads what they
    // committed.
    if (lock && db::takesRowLocks(db)) {
        // Run only for its lock, so the result is dropped. If the row does not exist nothing is
        // locked, and the check below finds nothing and returns false.
        db.query(QStringLiteral("SELECT d.DarkhastSN FROM tDarkhast d WHERE d.DarkhastSN ="
                                " (SELECT h.DarkhastID FROM tDarkhastHa h WHERE h.DarkhastHaSN = ?)")
                     + db::forUpdate(db),
                 {QVariant::fromValue(requestRow)});
        sql += db::forUpdate(db);
    }
    // The row key goes first because its placeholder stands before those of the shared conditions.
    return !db.query(sql, QVariantList{QVariant::fromValue(requestRow)} + w.params).isEmpty();
}

db::RecordSet openRows(db::Database &db, PickSource source, const PickFilter &filter, Key order, bool tickColumn)
{
    const bool forOrders = source == PickSource::OrderRows;
    // What was taken of each row so far.
    const QString taken = forOrders
        ? QStringLiteral("SELECT COALESCE(SUM(s.Tedad), 0) FROM tSefareshHa s WHERE s.DarkhastHaID = h.DarkhastHaSN")
        : rowstaken::takenSql(QStringLiteral("h.DarkhastHaSN"));
    // The outer joins keep a row whose group, goods or unit has no match; its name then comes from
    // the text typed on the row. The request's date is read twice, once as shown and once raw,
    // because the date rule further down compares the raw text. Both inserts go through one arg
    // call, so a percent sign inside the first is not taken for a place marker.
    QString sql = QStringLiteral(
        "SELECT h.DarkhastHaSN, t.Sharh AS NoeDarkhast, d.DarkhastNO AS DarkhastNo, dep.DepName, %1 AS Date,"
        " d.Date AS RequestDate,"
        " h.GorooheKalaID, g.Dsc AS GorooheKala, h.KalaID, k.KalaCode, COALESCE(k.Dsc, h.KalaName) AS KalaName,"
        " h.TedadTasvib AS Tedad, h.VahedeSanjeshID, v.Dsc AS VahedeSanjesh, (%2) AS Taken,"
        " h.TavaghofeSefaresh, h.Description"
        " FROM tDarkhastHa h"
        " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
        " LEFT OUTER JOIN tTKhadamat t ON t.TKhadamatSN = d.TKhadamatID"
        " LEFT OUTER JOIN tDeparteman dep ON dep.DepID = d.DepID"
        " LEFT OUTER JOIN vw_aGorooheKala g ON g.GorooheKalaSN = h.GorooheKalaID"
        " LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID"
        " LEFT OUTER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = h.VahedeSanjeshID"
        " WHERE 1 = 1")
                      .arg(shownDateSql(QStringLiteral("d.Date")), taken);
    Where w = forOrders ? orderableRowOf(filter.unit) : openRowOf(filter.unit);
    if (!filter.requestRow.isZero())
        w.add(QStringLiteral("h.DarkhastHaSN = ?"), QVariant::fromValue(filter.requestRow));
    if (forOrders) {
        if (!filter.kind.isZero())
            w.add(QStringLiteral("d.TKhadamatID = ?"), QVariant::fromValue(filter.kind));
        // Without an order key there are no lines to compare with, so no row is left out as
        // already ordered.
        if (!order.isZero())
            w.add(QStringLiteral("NOT EXISTS (SELECT 1 FROM tSefareshHa o WHERE o.SefareshID = ?"
                                 " AND o.DarkhastHaID = h.DarkhastHaSN)"),
                  QVariant::fromValue(order));
    } else {
        // The rows a purchase request of the kind may take, as its write
        // guard judges them.
        const Condition offered = rowstaken::offeredFor(filter.kind);
        // Appended by hand rather than through add, since this condition brings a whole list of
        // parameters.
        w.text += QStringLiteral(" AND ") + offered.text;
        w.params += offered.params;
    }
    if (!filter.fromDate.trimmed().isEmpty())
        w.add(QStringLiteral("d.Date >= ?"), filter.fromDate.trimmed());
    if (!filter.toDate.trimmed().isEmpty())
        w.add(QStringLiteral("d.Date <= ?"), filter.toDate.trimmed());
    w.range(QStringLiteral("d.DarkhastNO"), filter.fromNumber, filter.toNumber);
    // The group and goods codes come from outer-joined views, so once a bound is set, a row
    // without a matching group or goods has a NULL code and is left out.
    w.range(QStringLiteral("g.GorooheKalaCode"), filter.fromGroup, filter.toGroup);
    w.range(QStringLiteral("k.KalaCode"), filter.fromGoods, filter.toGoods);
    if (!filter.department.isZero())
        w.add(QStringLiteral("d.DepID = ?"), QVariant::fromValue(filter.department));
    sql += w.text + QStringLiteral(" ORDER BY d.Date, d.DarkhastNO, h.Radif");
    const db::RecordSet rows = db.query(sql, w.params);

    // The names here and the values appended per row below are matched by position; a column added
    // to one must be added to the other at the same place.
    QStringList columns;
    if (forOrders && tickColumn)
        columns << QStringLiteral("Sel");
    columns << QStringLiteral("DarkhastHaSN") << QStringLiteral("NoeDarkhast") << QStringLiteral("DarkhastNo")
            << QStringLiteral("DepName") << QStringLiteral("Date") << QStringLiteral("GorooheKalaID")
            << QStringLiteral("GorooheKala") << QStringLiteral("KalaID") << QStringLiteral("KalaCode")
            << (forOrders ? QStringLiteral("Kala") : QStringLiteral("KalaName")) << QStringLiteral("Tedad")
            << QStringLiteral("VahedeSanjeshID") << QStringLiteral("VahedeSanjesh")
            << (forOrders ? QStringLiteral("GhablanSefaresh") : QStringLiteral("GhablanDarkhast"))
            << (forOrders ? QStringLiteral("SefaresheJadid") : QStringLiteral("DarkhastJadid"))
            << QStringLiteral("TavaghofeSefaresh") << QStringLiteral("Description");
    if (forOrders)
        columns << QStringLiteral("KalaName");
    // The order's date, when the rows are offered to an order.
    std::optional<QString> orderDate;
    // If the order is not found the date stays unset, and no row is dropped for its date.
    if (forOrders && !order.isZero()) {
        const db::RecordSet o =
            db.query(QStringLiteral("SELECT Date FROM tSefaresh WHERE SefareshSN = ?"), {QVariant::fromValue(order)});
        if (!o.isEmpty())
            orderDate = o.text(0, u"Date");
    }
    db::RecordSet result(columns);
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (orderDate && !orderableOn(rows.text(r, u"RequestDate"), *orderDate))
            continue;
        const Decimal approved = Decimal::fromVariantOrZero(rows.value(r, u"Tedad"));
        const Decimal taken = Decimal::fromVariantOrZero(rows.value(r, u"Taken"));
        const Decimal left = approved - taken;
        // With 100 approved and 60 taken the row is offered with 40 left; with 100 or more taken
        // it is skipped. A NULL approved quantity counts as zero, so such a row is never offered.
        if (!(left > Decimal()))
            continue;
        QVariantList row;
        if (forOrders && tickColumn)
            row << 0;
        // The literal 0 fills the closed mark: the query has already excluded closed rows, and a
        // NULL mark is thus shown as 0 too.
        row << rows.value(r, u"DarkhastHaSN") << rows.value(r, u"NoeDarkhast") << rows.value(r, u"DarkhastNo")
            << rows.value(r, u"DepName") << rows.value(r, u"Date") << rows.value(r, u"GorooheKalaID")
            << rows.value(r, u"GorooheKala") << rows.value(r, u"KalaID") << rows.value(r, u"KalaCode")
            << rows.value(r, u"KalaName") << QVariant::fromValue(approved) << rows.value(r, u"VahedeSanjeshID")
            << rows.value(r, u"VahedeSanjesh") << QVariant::fromValue(taken) << QVariant::fromValue(left)
            << 0 << rows.value(r, u"Description");
        if (forOrders)
            row << rows.value(r, u"KalaName");
        result.appendRow(row);
    }
    return result;
}

} // namespace requests
