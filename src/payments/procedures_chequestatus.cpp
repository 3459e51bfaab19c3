// The status procedures of cheque requests and the treasury's pay-order
// procedures. Confirm (1 -> 2), back to draft (2 -> 1) and void (2 -> 6)
// move from the status the screen showed, by the acting user's right on the
// button, on the server's day. In local mode the confirm places the pay
// order and the void cancels it in the same transaction; in remote mode the
// main database hands out the pay order's values, the remote treasury's own
// procedures place or cancel it, and the request's status follows after.

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/Preferences.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "payments/ChequeRequestRules.h"
#include "payments/ChequeRequestStatus.h"
#include "payments/PayOrders.h"

namespace {

using namespace db;
using namespace payments::cheques;
namespace po = payments::payorders;

QVariant kv(Key k) { return QVariant::fromValue(k); }

const QString kRequest = QStringLiteral("درخواست چك");
const QString kChangedMeanwhile = QStringLiteral("وضعيت اين درخواست چك در اين فاصله تغيير كرده است");

QString today(Database &db) { return jalali::compose8(jalali::fromQDate(db.serverNow().date())); }

// The request's row after the move's checks: it exists, shows the status
// the screen showed, and may move to `wanted` for the acting user.
RecordSet checkedRow(ProcedureContext &c, Key request, int wanted)
{
    c.actingUser();
    Database &db = c.db();
    const RecordSet rs = db.query(QStringLiteral("SELECT Vaziyat, HazinehID, NiazDate, DarkhastCheckDate"
                                                 " FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"),
                                  {kv(request)});
    if (rs.isEmpty())
        c.fail(QStringLiteral("اين درخواست چك ديگر وجود ندارد"));
    if (c.has(u"Status") && !c.param(u"Status").isNull() && int(c.integer(u"Status")) != int(rs.integer(0, u"Vaziyat")))
        c.fail(kChangedMeanwhile);
    const MoveCheck move = checkMove(db, c.session(), rs, request, wanted, today(db), c.text(u"Reason").trimmed());
    if (move.refusal)
        c.fail(*move.refusal);
    return rs;
}

// The ten values of the request's pay order.
po::Values valuesOf(ProcedureContext &c, Key request)
{
    Database &db = c.db();
    const RecordSet rs = db.query(
        QStringLiteral("SELECT CAST(%1 AS BIGINT) AS OrderNo, d.DarVajh, d.Babat, d.NiazDate, d.res2f, d.Tozih,"
                       " d.DarkhastCheckMablagh, d.KelvandarID, p.PeymankarNo, p.Sharh AS Supplier"
                       " FROM tDarkhastCheck d LEFT JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID"
                       " WHERE d.DarkhastCheckSN = ?")
            .arg(orderNumberSql(QStringLiteral("d"))),
        {kv(request)});
    po::Values v;
    v.orderNo = rs.integer(0, u"OrderNo");
    if (v.orderNo <= 0)
        c.fail(QStringLiteral("درخواست چك شماره ندارد"));
    v.date = today(db);
    v.payeeCode = rs.value(0, u"PeymankarNo").isNull() ? QString() : rs.text(0, u"PeymankarNo");
    v.payeeName = rs.text(0, u"DarVajh").trimmed();
    if (v.payeeName.isEmpty())
        v.payeeName = rs.text(0, u"Supplier").trimmed();
    v.amount = rs.decimal(0, u"DarkhastCheckMablagh");
    v.purpose = rs.text(0, u"Babat").trimmed();
    v.needDate = rs.text(0, u"NiazDate").trimmed();
    v.type = rs.text(0, u"res2f").trimmed().toInt();
    v.unit = rs.value(0, u"KelvandarID").isNull() ? QString() : rs.key(0, u"KelvandarID").toString();
    v.description = rs.text(0, u"Tozih").trimmed();
    if (!(v.amount > Decimal()))
        c.fail(QStringLiteral("مبلغ درخواست چك بايد بزرگتر از صفر باشد"));
    return v;
}

void writeMove(ProcedureContext &c, Key request, int from, int wanted, const QVariant &payCode)
{
    Database &db = c.db();
    const QString day = today(db);
    int n = 0;
    if (wanted == Confirmed)
        n = db.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 2, TaeedDate = ?, PayCode = ?"
                                   " WHERE DarkhastCheckSN = ? AND Vaziyat = ?"),
                    {day, payCode, kv(request), from});
    else if (wanted == Draft)
        n = db.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 1 WHERE DarkhastCheckSN = ? AND Vaziyat = ?"),
                    {kv(request), from});
    else
        n = db.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6, res3f = ?, res5f = ?"
                                   " WHERE DarkhastCheckSN = ? AND Vaziyat = ?"),
                    {c.text(u"Reason").trimmed(), day, kv(request), from});
    if (n != 1)
        c.fail(kChangedMeanwhile);
}

const QStringList kTenValues = {
    QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("PayeeCode"), QStringLiteral("ExportFor"),
    QStringLiteral("Payamount"), QStringLiteral("Babat"), QStringLiteral("NeedDate"), QStringLiteral("TypeID"),
    QStringLiteral("UnitCode"), QStringLiteral("Description"),
};

// Request, new status (1, 2 or 6), [date, user: the server's day and the
// logged-in user stand for them], [the void reason], [the status shown].
const bool r1 = Procedures::add({
    QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"),
    {QStringLiteral("DarkhastCheckSN"), QStringLiteral("Vaziyat"), QStringLiteral("Date"), QStringLiteral("UserID"),
     QStringLiteral("Reason"), QStringLiteral("Status")},
    {},
    [](ProcedureContext &c) {
        const Key request = ProcedureArgs::requireKey(c, u"DarkhastCheckSN", kRequest);
        const int wanted = int(ProcedureArgs::requireInteger(c, u"Vaziyat", QStringLiteral("وضعيت جديد")));
        const RecordSet rs = checkedRow(c, request, wanted);
        Database &db = c.db();
        if (wanted != Draft && preferences::remoteTreasury(db))
            c.fail(QStringLiteral("درخواست چك از طريق سرور خزانه داري تاييد يا ابطال مي شود"));
        QVariant payCode;
        if (wanted == Confirmed) {
            const po::Values v = valuesOf(c, request);
            try {
                payCode = po::place(db, v, c.session().userId).payCode;
            } catch (const DbError &e) {
                c.fail(e.message());
            }
        } else if (wanted == Void) {
            const QVariant code = db.scalar(
                QStringLiteral("SELECT o.PayCode FROM %1 o INNER JOIN tDarkhastCheck d ON CAST(%2 AS BIGINT) = o.OrderNo"
                               " WHERE d.DarkhastCheckSN = ? AND o.Ebtaled = 0")
                    .arg(po::table(db, QStringLiteral("PayOrder")), orderNumberSql(QStringLiteral("d"))),
                {kv(request)});
            if (code.isValid() && !code.isNull())
                po::cancel(db, code.toString(), c.text(u"Reason").trimmed(), today(db));
        }
        writeMove(c, request, int(rs.integer(0, u"Vaziyat")), wanted, payCode);
    }});

// Request, [user], [status shown], [the move: 2, or 6 with its reason] ->
// the ten values of its pay order, after the move's checks; nothing changes.
const bool r2 = Procedures::add({
    QStringLiteral("_sp_Insert_DarkhastCheck_IN_KhazanehDari_R"),
    {QStringLiteral("DarkhastCheckSN"), QStringLiteral("UserID"), QStringLiteral("Status"), QStringLiteral("Vaziyat"),
     QStringLiteral("Reason")},
    kTenValues,
    [](ProcedureContext &c) {
        const Key request = ProcedureArgs::requireKey(c, u"DarkhastCheckSN", kRequest);
        const int wanted = c.has(u"Vaziyat") && !c.param(u"Vaziyat").isNull() ? int(c.integer(u"Vaziyat")) : int(Confirmed);
        if (wanted != Confirmed && wanted != Void)
            c.fail(QStringLiteral("وضعيت درخواست چك فقط موقت، تاييد يا باطل است"));
        checkedRow(c, request, wanted);
        if (wanted != Confirmed)
            return;
        const po::Values v = valuesOf(c, request);
        const QVariantList values{v.orderNo, v.date, v.payeeCode, v.payeeName, QVariant::fromValue(v.amount), v.purpose,
                                  v.needDate, v.type, v.unit, v.description};
        for (int i = 0; i < kTenValues.size(); ++i)
            c.setOutput(kTenValues[i], values[i]);
    }});

// On the treasury: user, the ten values -> OrderID, PayCode.
const bool r3 = Procedures::add({
    QStringLiteral("_sp_InsertPayOrder_R"),
    QStringList{QStringLiteral("UserID")} + kTenValues,
    {QStringLiteral("OrderID"), QStringLiteral("PayCode")},
    [](ProcedureContext &c) {
        const int user = c.actingUser();
        po::Values v;
        v.orderNo = ProcedureArgs::requireInteger(c, u"OrderNo", QStringLiteral("شماره درخواست"));
        v.date = c.text(u"OrderDate").trimmed();
        v.payeeCode = c.text(u"PayeeCode").trimmed();
        v.payeeName = c.text(u"ExportFor").trimmed();
        v.amount = c.decimal(u"Payamount");
        v.purpose = c.text(u"Babat").trimmed();
        v.needDate = c.text(u"NeedDate").trimmed();
        v.type = int(c.integer(u"TypeID"));
        v.unit = c.text(u"UnitCode").trimmed();
        v.description = c.text(u"Description").trimmed();
        try {
            const po::Placed p = po::place(c.db(), v, user);
            c.setOutput(QStringLiteral("OrderID"), p.orderId);
            c.setOutput(QStringLiteral("PayCode"), p.payCode);
        } catch (const DbError &e) {
            c.fail(e.message());
        }
    }});

// On the treasury: PayCode (0 when the request has none), user, reason.
const bool r4 = Procedures::add({
    QStringLiteral("_sp_CancelPayOrder_R"),
    {QStringLiteral("PayCode"), QStringLiteral("UserID"), QStringLiteral("Reason")},
    {},
    [](ProcedureContext &c) {
        c.actingUser();
        try {
            po::cancel(c.db(), c.text(u"PayCode").trimmed(), ProcedureArgs::requireText(c, u"Reason", QStringLiteral("دليل ابطال")),
                       today(c.db()));
        } catch (const DbError &e) {
            c.fail(e.message());
        }
    }});

// After the treasury's commit: request, new status (2 or 6), [date],
// OrderID and PayCode the treasury gave (2), reason (6), [status shown].
const bool r5 = Procedures::add({
    QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat_R"),
    {QStringLiteral("DarkhastCheckSN"), QStringLiteral("Vaziyat"), QStringLiteral("Date"), QStringLiteral("OrderID"),
     QStringLiteral("PayCode"), QStringLiteral("Reason"), QStringLiteral("Status")},
    {},
    [](ProcedureContext &c) {
        const Key request = ProcedureArgs::requireKey(c, u"DarkhastCheckSN", kRequest);
        const int wanted = int(ProcedureArgs::requireInteger(c, u"Vaziyat", QStringLiteral("وضعيت جديد")));
        if (wanted != Confirmed && wanted != Void)
            c.fail(QStringLiteral("وضعيت درخواست چك فقط موقت، تاييد يا باطل است"));
        const RecordSet rs = checkedRow(c, request, wanted);
        QVariant payCode = c.param(u"PayCode");
        if (wanted == Confirmed && (!payCode.isValid() || payCode.toString().trimmed().isEmpty()))
            c.fail(QStringLiteral("خزانه داري كد دستور پرداخت را نداده است"));
        writeMove(c, request, int(rs.integer(0, u"Vaziyat")), wanted, payCode);
    }});

} // namespace
