/*
 * Carries a request's confirm, return to draft and void through to the treasury, and reads back
 * how its pay order stands. With a local treasury each move is one procedure call on the main
 * database. With a remote one it takes three steps: the main database checks the request, the
 * treasury is asked over a connection opened for that purpose, and the main database then records
 * the new status. The first step that fails ends the move and its message is returned, so the
 * status is not recorded unless the treasury has agreed.
 */
#include "payments/ChequeTreasury.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Preferences.h"
#include "db/Procedures.h"
#include "payments/ChequeRequestRules.h"
#include "payments/ChequeRequestStatus.h"
#include "payments/PayOrders.h"
#include "platform/os/PeerLogin.h"

#include <QDir>

namespace payments::cheques {

using db::Database;
using db::ProcedureResult;
using db::Procedures::call;

namespace {

using db::kv;

// Keeps only success and message. A caller that also needs outputs, as confirm does, must hold on
// to the ProcedureResult itself.
Outcome of(const ProcedureResult &r) { return {r.ok, r.error}; }

// The treasury's login is not set or does not open: nothing was tried.
struct LoginRefused : db::DbError {
    using db::DbError::DbError;
};

// Runs `work` on a fresh connection to the remote treasury.
Outcome onRemote(Database &main, const RemoteOpener &remote, const std::function<ProcedureResult(Database &)> &work,
                 ProcedureResult &result)
{
    // Only opening the connection and setting its session are inside the try. An exception thrown
    // by `work` passes through to the caller, so work that queries directly must turn its errors
    // into a result, as toDraft does.
    std::unique_ptr<Database> treasury;
    try {
        treasury = remote();
        // LoginRefused derives from DbError, so its handler has to come first; otherwise its own
        // message would be replaced by the general one for an unreachable treasury.
        treasury->setSession(main.session());
    } catch (const LoginRefused &e) {
        return {false, e.message()};
    } catch (const db::DbError &) {
        return {false, kTreasuryUnreachable};
    }
    // `result` is written only when the connection opened, so callers read it only after a
    // successful Outcome.
    result = work(*treasury);
    // A connection lost during the work gives the same message as one that never opened. Other
    // failures keep the procedure's own error.
    if (!result.ok && result.failure && result.failure->isConnectionLost())
        return {false, kTreasuryUnreachable};
    return of(result);
}

} // namespace

db::ServerInfo remoteServer(Database &main, const RemoteLogin &login)
{
    // A missing or blank RemoteKIP falls back to the login's default server. The user and password
    // come from the login in either case.
    QString text = db::preferences::text(main, QStringLiteral("RemoteKIP")).value_or(QString()).trimmed();
    if (text.isEmpty())
        text = login.defaultServer;
    db::ServerInfo s = db::ServerInfo::fromServerText(text);
    s.user = login.user;
    s.password = login.password;
    s.connectTimeoutSeconds = db::preferences::remoteTimeOut(main);
    return s;
}

RemoteOpener openerFor(const db::ServerInfo &server)
{
    // The server is captured by value, so the opener stays usable after the argument is gone. Each
    // call opens another connection. The connectionLost thrown for a missing file is what onRemote
    // reports as an unreachable treasury.
    return [server] {
        // A folder without the treasury's file is no treasury: nothing is
        // made there.
        if (server.engine == db::Engine::SQLite && !QDir(server.folder).exists(QStringLiteral("Khazaneh.sqlite")))
            throw db::DbError::connectionLost(db::Engine::SQLite);
        return Database::open(server, QStringLiteral("Khazaneh"));
    };
}

RemoteOpener siteOpener(Database &main, const QString &defaultServer)
{
    // `main` is captured by reference and must outlive the opener. The login and the server
    // settings are read when the opener is called, not when it is made, so a change takes effect
    // at the next move.
    return [&main, defaultServer] {
        const os::PeerLogin::Login login =
            os::PeerLogin::read(QStringLiteral("Khazaneh"), QStringLiteral("User"), QStringLiteral("Password"));
        // Thrown as LoginRefused so that onRemote shows the reason for the refusal.
        if (!login.ok())
            throw LoginRefused(login.refusal);
        // The trailing call runs the opener at once, so the connection itself is returned.
        return openerFor(remoteServer(main, {defaultServer, login.user, login.password}))();
    };
}

Outcome confirm(Database &main, Key request, int shown, const RemoteOpener &remote)
{
    if (!db::preferences::remoteTreasury(main))
        return of(call(main, QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"),
                       {{QStringLiteral("DarkhastCheckSN"), kv(request)},
                        {QStringLiteral("Vaziyat"), int(Confirmed)},
                        {QStringLiteral("Status"), shown}}));
    // Run first because its outputs are the input of the treasury's procedure. If it fails, the
    // treasury is not contacted.
    const ProcedureResult values = call(main, QStringLiteral("_sp_Insert_DarkhastCheck_IN_KhazanehDari_R"),
                                        {{QStringLiteral("DarkhastCheckSN"), kv(request)}, {QStringLiteral("Status"), shown}});
    if (!values.ok)
        return of(values);
    ProcedureResult placed;
    const Outcome sent = onRemote(main, remote,
                                  [&](Database &treasury) {
                                      // The outputs are passed on as they are, so their names must
                                      // be the parameter names _sp_InsertPayOrder_R takes.
                                      return call(treasury, QStringLiteral("_sp_InsertPayOrder_R"), values.outputs);
                                  },
                                  placed);
    if (!sent.ok)
        return sent;
    // OrderID and PayCode exist only once the treasury has answered, so this call has to come
    // last. toVoid later reads the request's PayCode to name the order to cancel.
    return of(call(main, QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat_R"),
                   {{QStringLiteral("DarkhastCheckSN"), kv(request)},
                    {QStringLiteral("Vaziyat"), int(Confirmed)},
                    {QStringLiteral("OrderID"), placed.output(u"OrderID")},
                    {QStringLiteral("PayCode"), placed.output(u"PayCode")},
                    {QStringLiteral("Status"), shown}}));
}

Outcome toDraft(Database &main, Key request, int shown, const RemoteOpener &remote)
{
    // The pay order stays, and a new confirm updates it; once its cheque is
    // written the request no longer goes back.
    const QVariantMap move{{QStringLiteral("DarkhastCheckSN"), kv(request)},
                           {QStringLiteral("Vaziyat"), int(Draft)},
                           {QStringLiteral("Status"), shown}};
    if (!db::preferences::remoteTreasury(main))
        return of(call(main, QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"), move));
    const ProcedureResult check = call(main, QStringLiteral("_sp_Insert_DarkhastCheck_IN_KhazanehDari_R"), move);
    if (!check.ok)
        return of(check);
    // Read from the main database beforehand, because the work below is given only the treasury's
    // connection.
    const qint64 orderNo = orderNumber(main, request);
    ProcedureResult asked;
    const Outcome written = onRemote(main, remote,
                                     [&](Database &treasury) {
                                         ProcedureResult r;
                                         try {
                                             const auto order = payorders::live(treasury, orderNo);
                                             // Only a live order with a cheque refuses the move.
                                             // With no live order, or one still without a cheque,
                                             // the result is ok.
                                             r.ok = !(order && order->cheque);
                                             if (!r.ok)
                                                 r.error = kChequeWrittenMessage;
                                         } catch (const db::DbError &e) {
                                             // Caught here because onRemote does not catch what
                                             // its work throws. Keeping the exception in `failure`
                                             // lets onRemote recognise a lost connection and give
                                             // its own message for it.
                                             r.error = e.message();
                                             r.failure = e;
                                         }
                                         return r;
                                     },
                                     asked);
    if (!written.ok)
        return written;
    return of(call(main, QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat_R"), move));
}

Outcome toVoid(Database &main, Key request, int shown, const QString &reason, const RemoteOpener &remote)
{
    // A reason of spaces alone counts as none, and is refused before either database is called.
    if (reason.trimmed().isEmpty())
        return {false, QStringLiteral("دليل ابطال وارد نشده")};
    if (!db::preferences::remoteTreasury(main))
        return of(call(main, QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"),
                       {{QStringLiteral("DarkhastCheckSN"), kv(request)},
                        {QStringLiteral("Vaziyat"), int(Void)},
                        {QStringLiteral("Reason"), reason},
                        {QStringLiteral("Status"), shown}}));
    const QVariant payCode =
        main.scalar(QStringLiteral("SELECT PayCode FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {kv(request)});
    // Checked before the treasury is asked, so it is not cancelled there for
    // a request that cannot be voided here.
    const ProcedureResult check = call(main, QStringLiteral("_sp_Insert_DarkhastCheck_IN_KhazanehDari_R"),
                                       {{QStringLiteral("DarkhastCheckSN"), kv(request)},
                                        {QStringLiteral("Status"), shown},
                                        {QStringLiteral("Vaziyat"), int(Void)},
                                        {QStringLiteral("Reason"), reason}});
    if (!check.ok)
        return of(check);
    ProcedureResult cancelled;
    const Outcome sent = onRemote(main, remote,
                                  [&](Database &treasury) {
                                      // A null or blank pay code is sent as "0"; any other goes as
                                      // stored, so "125" is sent as "125".
                                      return call(treasury, QStringLiteral("_sp_CancelPayOrder_R"),
                                                  {{QStringLiteral("PayCode"),
                                                    payCode.toString().trimmed().isEmpty() ? QStringLiteral("0") : payCode.toString()},
                                                   {QStringLiteral("Reason"), reason}});
                                  },
                                  cancelled);
    if (!sent.ok)
        return sent;
    // Comes after the cancel, so a request the treasury refuses to cancel keeps its status here.
    return of(call(main, QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat_R"),
                   {{QStringLiteral("DarkhastCheckSN"), kv(request)},
                    {QStringLiteral("Vaziyat"), int(Void)},
                    {QStringLiteral("Reason"), reason},
                    {QStringLiteral("Status"), shown}}));
}

TreasuryState treasuryState(Database &main, Key request)
{
    const QVariant orderNo = main.scalar(QStringLiteral("SELECT CAST(%1 AS BIGINT) FROM tDarkhastCheck d WHERE d.DarkhastCheckSN = ?")
                                             .arg(orderNumberSql(QStringLiteral("d"))),
                                         {kv(request)});
    // A request without an order number has nothing to look up. This is the one answer whose last
    // field is true.
    if (!orderNo.isValid() || orderNo.isNull())
        return {QStringLiteral("اخطار"), QStringLiteral("درخواست چك شماره ندارد"), true};
    db::RecordSet rs;
    try {
        // One number can have several pay orders, and the sort picks the one to show: the latest
        // cheque date first, orders without a date last, then the lower Ebtaled, then the highest
        // OrderID. Of two undated orders with Ebtaled 0 and 1, the one with 0 is shown.
        rs = main.query(QStringLiteral("SELECT OrderNo, CurrentStepName, CurrentLocationName, ChequeNumber, EbtalDesc"
                                       " FROM _vw_Khazaneh_PayOrder WHERE OrderNo = ?"
                                       " ORDER BY ChequeDate DESC NULLS LAST, Ebtaled, OrderID DESC LIMIT 1"),
                        {orderNo});
    } catch (const db::DbError &e) {
        // A failure of this query becomes the text of the answer. The order number above is read
        // outside the try, so an error there reaches the caller.
        return {QStringLiteral("خطا"), e.message(), false};
    }
    if (rs.isEmpty())
        return {QStringLiteral("خطا"), QStringLiteral("اين شماره درخواست چك در سيستم مالي وجود ندارد"), false};
    const QString cr = QStringLiteral("\r");
    QString text = QStringLiteral("آخرين وضعيت درخواست چك شماره ") + cr + QString(23, u' ') + rs.text(0, u"OrderNo") + cr
                   + QStringLiteral(" به شرح زير است :") + cr + cr + QString(6, u' ') + cr
                   + QStringLiteral("مرحله جاري :")
                   + QString(6, u' ') + rs.text(0, u"CurrentStepName").trimmed() + cr + QStringLiteral("محل جاري :")
                   + QString(9, u' ') + rs.text(0, u"CurrentLocationName").trimmed() + cr + QStringLiteral("مشخصات چك :")
                   + QString(7, u' ') + rs.text(0, u"ChequeNumber").trimmed() + cr;
    // The line with the cancel reason is added only when EbtalDesc holds more than spaces.
    const QString reason = rs.text(0, u"EbtalDesc").trimmed();
    if (!reason.isEmpty())
        text += QString(6, u' ') + QStringLiteral("باطل شده است به دليل ") + rs.text(0, u"EbtalDesc") + cr;
    return {QStringLiteral("آخرين وضعيت درخواست چك"), text, false};
}

} // namespace payments::cheques
