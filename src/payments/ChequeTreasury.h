#pragma once
// Confirming, returning to draft and voiding a cheque request with the
// treasury, without widgets. In local mode the status procedure of the main
// database does it all in one transaction, its pay order included. In
// remote mode (RemoteKhazaneh exactly "Y") the pay order is placed or
// cancelled first on the remote treasury, over a connection of its own
// opened for the one operation, and the request's status moves after that
// commit; an unreachable treasury leaves the request as it was.

#include "db/Key.h"
#include "db/ServerInfo.h"

#include <QString>
#include <functional>
#include <memory>

namespace db {
class Database;
}

namespace payments::cheques {

inline const QString kTreasuryUnreachable = QStringLiteral("ارتباط با سرور خزانه داري برقرار نمي باشد");

struct Outcome {
    bool ok = false;
    QString message; // the refusal or failure to show
};

// Where the remote treasury is: RemoteKIP (a server text, "sqlite:<folder>"
// or "host[:port][/database]"), or `defaultServer` when it is blank; its
// login from the site settings; time-out RemoteTimeOut (15).
struct RemoteLogin {
    QString defaultServer;
    QString user;
    QString password;
};
db::ServerInfo remoteServer(db::Database &main, const RemoteLogin &login);

// Opens the remote treasury's database; throws db::DbError when it cannot.
using RemoteOpener = std::function<std::unique_ptr<db::Database>()>;
// The opener of `server`, home the treasury's database.
RemoteOpener openerFor(const db::ServerInfo &server);
// The opener of the treasury remoteServer() names, with the login of the
// settings' [Khazaneh] section (User, Password: os::PeerLogin), read when a
// remote operation opens it. A login missing or not opening stops the
// operation with a message naming the setting; `main` must outlive it.
RemoteOpener siteOpener(db::Database &main, const QString &defaultServer);

// `shown`: the status the screen showed. Back to draft keeps the pay order
// for the next confirm to update, and is refused once the treasury wrote
// its cheque: in remote mode the treasury is asked first. Void is refused
// once the cheque is written too: the treasury's cancel refuses a pay
// order with a cheque, and the request stays confirmed.
Outcome confirm(db::Database &main, Key request, int shown, const RemoteOpener &remote);
Outcome toDraft(db::Database &main, Key request, int shown, const RemoteOpener &remote);
Outcome toVoid(db::Database &main, Key request, int shown, const QString &reason, const RemoteOpener &remote);

// "وضعيت درخواست": the treasury's latest state of the request, read from
// its pay orders (the latest cheque first, orders without a cheque last).
// `text` is the message to show, `title` its title; `warning` for a
// request without a number.
struct TreasuryState {
    QString title;
    QString text;
    bool warning = false; // otherwise information
};
TreasuryState treasuryState(db::Database &main, Key request);

} // namespace payments::cheques
