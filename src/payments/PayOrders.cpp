/*
 * Keeps the treasury's pay orders in the PayOrder table, where a row with Ebtaled = 0 is the live
 * one for its order number. place() looks for that row and updates it, hands it back untouched or
 * inserts a new one; live() only reads it; cancel() finds a row by pay code and sets the flag.
 * Both writers read the row with forUpdate before they look in Cheque, because a written cheque
 * freezes the order. None of them commits, so their changes stand or fall with the caller's
 * transaction.
 */
#include "payments/PayOrders.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ProcedureArgs.h"
#include "db/RecordSet.h"
#include "db/RowLock.h"

namespace payments::payorders {

using db::Database;
using db::DbError;

QString table(const Database &db, const QString &name)
{
    return db::ProcedureArgs::table(db, QStringLiteral("Khazaneh"), name);
}

namespace {

// Turns null and empty text alike into a NULL of text type, so a missing payee code or purpose is
// stored in one way.
QVariant textOrNull(const QString &s)
{
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}
// Dates are never NULL: no date is the empty text.
QString day(const QString &s)
{
    // Qt binds a null QString as SQL NULL, so it is swapped for an empty text that is not null.
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

Placed place(Database &db, const Values &v, int userId)
{
    // Written for the logged-in user, whoever calls: put to the declarations.
    const Database::ProgramWrite program(db);
    if (v.orderNo <= 0)
        throw DbError(QStringLiteral("درخواست چك شماره ندارد"));
    if (!(v.amount > Decimal()))
        throw DbError(QStringLiteral("مبلغ دستور پرداخت بايد بزرگتر از صفر باشد"));
    const QString orders = table(db, QStringLiteral("PayOrder"));
    const db::RecordSet live =
        db.query(QStringLiteral("SELECT OrderID, PayCode, Payamount, PayeeCode, ExportFor FROM %1"
                                " WHERE OrderNo = ? AND Ebtaled = 0%2")
                     .arg(orders, db::forUpdate(db)),
                 {v.orderNo});
    // The order matches both the SET list of the UPDATE and the INSERT columns from OrderDate to
    // Description; a value added here needs its place in both.
    const QVariantList values{day(v.date),
                              textOrNull(v.payeeCode),
                              textOrNull(v.payeeName),
                              QVariant::fromValue(v.amount),
                              textOrNull(v.purpose),
                              day(v.needDate),
                              v.type > 0 ? QVariant(v.type) : QVariant(QMetaType::fromType<int>()),
                              textOrNull(v.unit),
                              textOrNull(v.description)};
    if (!live.isEmpty()) {
        Placed p{live.integer(0, u"OrderID"), live.text(0, u"PayCode")};
        const bool hasCheque =
            !db.query(QStringLiteral("SELECT 1 FROM %1 WHERE OrderID = ?").arg(table(db, QStringLiteral("Cheque"))),
                      {p.orderId})
                 .isEmpty();
        if (hasCheque) {
            // With a cheque written for 500, a confirm of 500 to the same payee returns the stored
            // pay code, and one of 600 throws. Other differing values, such as the purpose, are
            // not written.
            if (live.decimal(0, u"Payamount") != v.amount || live.text(0, u"PayeeCode") != v.payeeCode
                || live.text(0, u"ExportFor") != v.payeeName)
                throw DbError(QStringLiteral("چك اين دستور پرداخت صادر شده است و مبلغ يا گيرنده آن تغيير نمي كند"));
            return p;
        }
        QVariantList params = values;
        params << p.orderId;
        db.exec(QStringLiteral("UPDATE %1 SET OrderDate = ?, PayeeCode = ?, ExportFor = ?, Payamount = ?, Babat = ?,"
                               " NeedDate = ?, TypeID = ?, UnitCode = ?, Description = ? WHERE OrderID = ?")
                    .arg(orders),
                params);
        return p;
    }
    // The serial under the table's lock: two treasuries' clerks never share one.
    if (db.engine() == db::Engine::PostgreSQL)
        db.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(orders));
    Placed p;
    // Cancelled orders count too, so their numbers are not handed out again while their rows
    // remain. With a highest OrderID of 41 the next is 42 and its code PO000042; six digits is the
    // least width, so 1234567 gives PO1234567.
    p.orderId = db.scalar(QStringLiteral("SELECT COALESCE(MAX(OrderID), 0) + 1 FROM %1").arg(orders)).toLongLong();
    p.payCode = QStringLiteral("PO%1").arg(p.orderId, 6, 10, QLatin1Char('0'));
    QVariantList params{p.orderId, v.orderNo};
    // Appending a list adds its elements, so the two leading values, the nine shared ones and
    // these three fill the fourteen placeholders. The insert day is the order's own date.
    params << values << p.payCode << userId << day(v.date);
    db.exec(
        QStringLiteral("INSERT INTO %1 (OrderID, OrderNo, OrderDate, PayeeCode, ExportFor, Payamount, Babat, NeedDate,"
                       " TypeID, UnitCode, Description, PayCode, CurrentStepID, CurrentLocationID, Ebtaled, InsertUser,"
                       " InsertDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 0, ?, ?)")
            .arg(orders),
        params);
    return p;
}

std::optional<Live> live(Database &db, qint64 orderNo)
{
    // Read without a lock, so a cheque may be written right after; cancel() checks again for
    // itself.
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT o.OrderID, o.PayCode, o.Payamount,"
                                " CASE WHEN EXISTS (SELECT 1 FROM %2 c WHERE c.OrderID = o.OrderID)"
                                " THEN 1 ELSE 0 END AS Cheque"
                                " FROM %1 o WHERE o.OrderNo = ? AND o.Ebtaled = 0")
                     .arg(table(db, QStringLiteral("PayOrder")), table(db, QStringLiteral("Cheque"))),
                 {orderNo});
    if (rs.isEmpty())
        return std::nullopt;
    return Live{rs.integer(0, u"OrderID"), rs.text(0, u"PayCode"), rs.decimal(0, u"Payamount"),
                rs.integer(0, u"Cheque") != 0};
}

void cancel(Database &db, const QString &payCode, const QString &reason, const QString &day)
{
    const Database::ProgramWrite program(db);
    const QString orders = table(db, QStringLiteral("PayOrder"));
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT OrderID, Ebtaled FROM %1 WHERE PayCode = ?%2").arg(orders, db::forUpdate(db)),
                 {payCode});
    if (rs.isEmpty())
        throw DbError(QStringLiteral("دستور پرداختي با اين كد در خزانه داري نيست"));
    // Comes before the cheque test, so repeating a cancel succeeds and keeps the first reason and
    // day.
    if (rs.integer(0, u"Ebtaled") != 0)
        return;
    // Read under the pay order's lock: a cheque written meanwhile is seen.
    if (!db.query(QStringLiteral("SELECT 1 FROM %1 WHERE OrderID = ?").arg(table(db, QStringLiteral("Cheque"))),
                  {rs.integer(0, u"OrderID")})
             .isEmpty())
        throw DbError(kChequeKeepsItsOrder);
    // The row stays with its flag set. place() and live() no longer find it, so a later confirm of
    // the same order number gets a new OrderID and pay code.
    db.exec(QStringLiteral("UPDATE %1 SET Ebtaled = 1, EbtalDesc = ?, EbtalDate = ? WHERE OrderID = ?").arg(orders),
            {reason, day, rs.integer(0, u"OrderID")});
}

} // namespace payments::payorders
