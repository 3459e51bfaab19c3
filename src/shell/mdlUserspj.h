#pragma once
// Connections that the users database describes per system location, the
// login routine and the user's access rights.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class RecordSet;
}
namespace rowkit {
class Connection;
}

namespace mdlUserspj {

// Opens, or keeps, the connection that the users database describes for the
// current system location and the given name. `ok` is true only when a new
// connection was opened; an unchanged description keeps the object as it is
// and returns true with `ok` false.
bool MakeConnection(rowkit::Connection *&connection, const QString &name, bool &ok);

// The default database server: from the workstation's IPv4 address and the
// site's host table, replaced by the fifth command-line word when given.
QString GetDefaultServer();
// The rule itself: "a.b.c" + the host number the third octet selects.
// Empty when the address is not a valid IPv4 address.
QString DefaultServerFor(const QString &ipAddress);

// ---- Login ---------------------------------------------------------------

// The application number of this program in the users database.
inline constexpr int ApplicationNo = 29;

// Logs `userText` in with `passwordText` (the authentication component's
// encoded form, never the typed password): checks the user, chooses the
// system location (the picker when he has several), reads company and site
// identifier, loads his rights and opens the main connection. Every refusal
// shows its message and returns false; a refusal of a user number is written
// to the activity log under that number (kind "Login", without any password
// text), also before any main connection exists.
//
// An unknown user, an inactive one and a wrong password take the same time
// and give the same message, and count as failures of the typed number in
// the users database: after too many in a short time the number is refused
// for a while, a right password too, on every workstation (the users
// database's procedures decide, at the server's time). A successful check
// clears the count.
bool Login(int application, const QString &userText, const QString &passwordText);

// Whether a login has succeeded in this run of the program.
bool LoginSucceededThisRun();

// ---- Access rights ---------------------------------------------------------
//
// Item bits, as the users database grants them per access item (a table,
// menu control or special item name): 1 Enabled, 2 Ins, 4 Upd, 8 Del.
// Data-view mask, as data views take it: 8 view, 1 insert, 2 update,
// 4 delete. The super user holds every right.

// The item bits; 255 for the super user; 0 when the item has no row or no
// rights were loaded yet. Names compare without regard to case, whole name
// only.
int GetAccessBits(const QString &item);
// The data-view mask of item bits: Enabled -> 8, Ins -> 1, Upd -> 2,
// Del -> 4; higher bits are dropped.
int DataViewAccessRight(int bits);
// The data-view mask of an item; 15 for the super user.
int GetAccessRight(const QString &item);
// True when the item's mask shares a bit with `maskBits` (mask bits: 8 view,
// 1 insert, 2 update, 4 delete).
bool HasAccess(const QString &item, int maskBits);

// The rights as a whole: the rows of _spv_SystemUserAccess (columns Name,
// Enabled, Ins, Upd, Del; a flag is set when its text is neither empty nor
// "0"). Replaces every right held before; no rows leave no rights.
void SetAccessRows(const db::RecordSet &rows);
// Forgets the rights altogether (as before the first login).
void ClearAccessRows();
// Whether rights were loaded (the rights grid exists).
bool AccessLoaded();

// The procurement sub-unit codes (Res1f) the user's lists are limited to,
// besides rows common to both (NULL): by the view right on the items
// "ZururazudUriroza" and "RevovozivIroz". Empty: no restriction.
QStringList VisibleSubUnitCodes();
// The condition for `column` (a fixed column name of the caller's query):
// "(column IS NULL OR column IN (?, ...))" with the codes appended to
// `params`, or empty when there is no restriction.
QString SubUnitCondition(const QString &column, QVariantList &params);

} // namespace mdlUserspj
