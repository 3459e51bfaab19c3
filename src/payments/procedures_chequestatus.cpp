// The status procedures of cheque requests and the treasury's pay-order
// procedures. Confirm (1 -> 2), back to draft (2 -> 1) and void (2 -> 6)
// move from the status the screen showed, by the acting user's right on the
// button, on the server's day, holding the request's header. In local mode
// the confirm places the pay order and the void cancels it in the same
// transaction; in remote mode the main database checks the move and hands
// out the pay order's values, the remote treasury's own procedures place or
// cancel it, and the request's status follows after. The treasury's
// procedures check the acting user's right on the button themselves; on the
// local treasury, which holds the requests too, they also place only the
// pay order a draft's confirm would place, and cancel only a void request's.

#include "db/Bind.h"
#include "db/Catalog.h"
#include "db/Database.h"
#include "db/Preferences.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "payments/ChequeRequestRows.h"
#include "payments/ChequeRequestRules.h"
#include "payments/ChequeRequestStatus.h"
#include "payments/PayOrders.h"

namespace {

using namespace db;
using namespace payments::cheques;
namespace po = payments::payorders;

const QString kRequest = QStringLiteral("درخواست چك");
const QString kChangedMeanwhile = QStringLiteral("وضعيت اين درخواست چك در اين فاصله تغيير كرده است");

// The request's row after the move's checks, its header held: it exists,
// shows the status the screen showed, and may move to `wanted` for the
// acting user. A draft to confirm first takes the amount of its rows where
// the site computes it.
RecordSet checkedRow(ProcedureContext &c, Key request, int wanted)
{
    c.actingUser();
    Database &db = c.db();
    const auto status = requestStatus(db, kv(request), true);
    if (!status)
        c.fail(QStringLiteral("اين درخواست چك ديگر وجود ندارد"));
    if (wanted == Confirmed && *status == Draft)
        followRows(db, request);
    const RecordSet rs = db.query(QStringLiteral("SELECT Vaziyat, HazinehID, PeymankarID, NiazDate, DarkhastCheckDate,"
                                                 " DarkhastCheckMablagh FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"),
                                  {kv(request)});
    if (c.has(u"Status") && !c.param(u"Status").isNull() && int(c.integer(u"Status")) != int(rs.integer(0, u"Vaziyat")))
        c.failStale(kChangedMeanwhile);
    const MoveCheck move = checkMove(db, c.session(), rs, request, wanted, db::serverToday(db), c.text(u"Reason").trimmed());
    if (move.refusal)
        c.fail(*move.refusal, move.kind);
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
    v.date = db::serverToday(db);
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
    const QString day = db::serverToday(db);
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
        c.failStale(kChangedMeanwhile);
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
        Database &db = c.db();
        if (preferences::remoteTreasury(db))
            c.fail(QStringLiteral("درخواست چك از طريق سرور خزانه داري تاييد، موقت يا ابطال مي شود"));
        const RecordSet rs = checkedRow(c, request, wanted);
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
                po::cancel(db, code.toString(), c.text(u"Reason").trimmed(), db::serverToday(db));
        }
        writeMove(c, request, int(rs.integer(0, u"Vaziyat")), wanted, payCode);
    }});

// Request, [user], [status shown], [the move: 2, 1, or 6 with its reason]
// -> the ten values of its pay order (2), after the move's checks; nothing
// changes but the amount of a draft the site computes.
const bool r2 = Procedures::add({
    QStringLiteral("_sp_Insert_DarkhastCheck_IN_KhazanehDari_R"),
    {QStringLiteral("DarkhastCheckSN"), QStringLiteral("UserID"), QStringLiteral("Status"), QStringLiteral("Vaziyat"),
     QStringLiteral("Reason")},
    kTenValues,
    [](ProcedureContext &c) {
        const Key request = ProcedureArgs::requireKey(c, u"DarkhastCheckSN", kRequest);
        const int wanted = c.has(u"Vaziyat") && !c.param(u"Vaziyat").isNull() ? int(c.integer(u"Vaziyat")) : int(Confirmed);
        if (wanted != Confirmed && wanted != Void && wanted != Draft)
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

// Whether the treasury procedure runs on the main database, whose own
// treasury it then is: the cheque requests are at hand.
bool requestsAtHand(const Database &db) { return db.home().compare(QLatin1String(catalog::MainDatabase), Qt::CaseInsensitive) == 0; }

void requireButton(ProcedureContext &c, const QString &item, const QString &refusal)
{
    if (!Rights::holds(c.db(), c.session(), item, Rights::Enabled))
        c.failRight(refusal);
}

// The request known to the treasury by `orderNo`; invalid when none is.
Key requestOfOrder(Database &db, qint64 orderNo)
{
    return Key::fromVariantOrZero(db.scalar(QStringLiteral("SELECT d.DarkhastCheckSN FROM tDarkhastCheck d"
                                                           " WHERE CAST(%1 AS BIGINT) = ?")
                                                .arg(orderNumberSql(QStringLiteral("d"))),
                                            {orderNo}));
}

// On the local treasury a pay order is placed only as a draft's confirm
// would place it: for a request that may be confirmed now, with its values.
void requireDraftsValues(ProcedureContext &c, const po::Values &v)
{
    const Key request = requestOfOrder(c.db(), v.orderNo);
    if (!request.isValid())
        c.fail(QStringLiteral("درخواست چكي با اين شماره نيست"));
    checkedRow(c, request, Confirmed);
    po::Values own = valuesOf(c, request);
    own.date = v.date;
    if (own.amount != v.amount || own.payeeCode != v.payeeCode || own.payeeName != v.payeeName || own.purpose != v.purpose
        || own.needDate != v.needDate || own.type != v.type || own.unit != v.unit || own.description != v.description)
        c.fail(QStringLiteral("مقادير دستور پرداخت با درخواست چك يكسان نيست"));
}

// On the treasury: user, the ten values -> OrderID, PayCode.
const bool r3 = Procedures::add({
    QStringLiteral("_sp_InsertPayOrder_R"),
    QStringList{QStringLiteral("UserID")} + kTenValues,
    {QStringLiteral("OrderID"), QStringLiteral("PayCode")},
    [](ProcedureContext &c) {
        const int user = c.actingUser();
        requireButton(c, QStringLiteral("cmdDarkhastCheckTaeed"), QStringLiteral("شما اجازه تاييد درخواست چك را نداريد"));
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
        if (requestsAtHand(c.db()))
            requireDraftsValues(c, v);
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
        requireButton(c, QStringLiteral("cmdDarkhastCheckEbtal"), QStringLiteral("شما اجازه ابطال درخواست چك را نداريد"));
        const QString code = c.text(u"PayCode").trimmed();
        const QString reason = ProcedureArgs::requireText(c, u"Reason", QStringLiteral("دليل ابطال"));
        Database &db = c.db();
        // A live request's pay order goes with the request's void.
        if (requestsAtHand(db)) {
            const Key request = requestOfOrder(
                db, db.scalar(QStringLiteral("SELECT OrderNo FROM %1 WHERE PayCode = ?").arg(po::table(db, QStringLiteral("PayOrder"))),
                              {code})
                        .toLongLong());
            if (request.isValid() && requestStatus(db, kv(request), true) != Void)
                c.fail(QStringLiteral("دستور پرداخت درخواست چك با ابطال همان درخواست لغو مي شود"));
        }
        try {
            po::cancel(db, code, reason, db::serverToday(db));
        } catch (const DbError &e) {
            c.fail(e.message());
        }
    }});

// After the treasury's commit (or its word that the cheque is not written,
// for 1): request, new status (2, 1 or 6), [date], OrderID and PayCode the
// treasury gave (2), reason (6), [status shown].
const bool r5 = Procedures::add({
    QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat_R"),
    {QStringLiteral("DarkhastCheckSN"), QStringLiteral("Vaziyat"), QStringLiteral("Date"), QStringLiteral("OrderID"),
     QStringLiteral("PayCode"), QStringLiteral("Reason"), QStringLiteral("Status")},
    {},
    [](ProcedureContext &c) {
        const Key request = ProcedureArgs::requireKey(c, u"DarkhastCheckSN", kRequest);
        const int wanted = int(ProcedureArgs::requireInteger(c, u"Vaziyat", QStringLiteral("وضعيت جديد")));
        if (wanted != Confirmed && wanted != Void && wanted != Draft)
            c.fail(QStringLiteral("وضعيت درخواست چك فقط موقت، تاييد يا باطل است"));
        const RecordSet rs = checkedRow(c, request, wanted);
        QVariant payCode = c.param(u"PayCode");
        if (wanted == Confirmed && (!payCode.isValid() || payCode.toString().trimmed().isEmpty()))
            c.fail(QStringLiteral("خزانه داري كد دستور پرداخت را نداده است"));
        writeMove(c, request, int(rs.integer(0, u"Vaziyat")), wanted, payCode);
    }});

} // namespace
