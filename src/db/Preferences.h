#pragma once
// The site's settings (table Preferences of the main database, one row per
// key, maintained outside the program): one reader for every screen, report
// and procedure. Each key is read where it is needed, nothing is cached, and
// a missing row (or a NULL value) gives the value the site's settings table
// promises for it.

#include "db/Key.h"

#include <QList>
#include <QString>
#include <optional>

namespace db {

class Database;

namespace preferences {

// The columns of a key's row: empty when the row is missing or the value
// NULL.
struct Row {
    bool present = false;
    std::optional<QString> text; // PrefVarCharValue
    std::optional<qint64> int1;  // PrefInt1Value
    std::optional<qint64> int2;  // PrefInt2Value
};
Row read(Database &db, const QString &key);

std::optional<QString> text(Database &db, const QString &key);
std::optional<qint64> int1(Database &db, const QString &key);
std::optional<qint64> int2(Database &db, const QString &key);

// A text printed in a label ('ReportCompName', 'VahedSefaresh',
// 'SodoreCheque'): empty when the row is missing (the label keeps its design
// text); a NULL value prints as "".
std::optional<QString> labelText(Database &db, const QString &key);

// 'minConflictPrice': the tolerance in percent of a store invoice line's net
// against the supplier's price; the largest int1 of the key, 3 without one.
qint64 minConflictPrice(Database &db);
// 'ErsalSanadType' exactly "T": the first class of the accounting-document
// channel.
bool firstChannelClass(Database &db);
// 'RemoteKhazaneh' exactly "Y": cheque requests go to a remote treasury.
bool remoteTreasury(Database &db);
// 'RemoteTimeOut' read as a number of seconds; 15 when missing or unreadable.
int remoteTimeOut(Database &db);
// 'PrintChequeBarimet' "Y", trimmed and in any case: the group layout of
// the cheque request print.
bool groupChequeLayout(Database &db);
// 'AutoTotalChequePrice' "Y", trimmed and in any case: a cheque request's
// amount follows its lines and is never typed.
bool autoTotalChequePrice(Database &db);
// 'AnbarID': the warehouse the request screens count stock in; "" (every
// warehouse) when missing.
QString stockWarehouse(Database &db);
// 'Tahvilazanbar' exactly "T": the delivery screen shows its buttons.
bool deliveryButtons(Database &db);
// 'DarkhastNoeAnbar' exactly "1": request rows show the warehouse kind.
bool requestsShowWarehouseKind(Database &db);
// 'MinMarginValue' and 'MinMarginWarning' of the price lists: empty when
// missing (no check).
std::optional<qint64> minMarginValue(Database &db);
std::optional<qint64> minMarginWarning(Database &db);
// 'gSystemSN': the unit keys of its in-list text ("1.101, 2.101"); the
// current unit alone when missing or when no key can be read.
QList<Key> systemUnits(Database &db, Key currentUnit);

} // namespace preferences
} // namespace db
