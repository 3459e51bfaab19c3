#pragma once
// The rules of supplier balances below their screen: the statuses of a
// balance row and who may make one final, which the procedure and the write
// guards decide by, and where the stores' stock of a party's suppliers is
// read. A supplier is written "000123 - name" by the view
// vw_PeymankarLabel (his number padded by fnc_ZeroPad on both engines).

#include "db/Key.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace payments::balances {

// tSupplierBalance.BalanceStatus.
enum BalanceStatus { BalanceTemporary = 1, BalanceFinal = 2 };

inline const QString kBalanceFinal = QStringLiteral("اين مانده نهايي شده و تغيير نمي كند");

// The refusal, or nullopt, for making final a balance row stored with
// `stored` (nullopt: the row is gone): only a temporary row, and only with
// the update right on tSupplierBalance.
std::optional<QString> refusalToMakeFinal(db::Database &db, std::optional<int> stored);

// The stored status of a balance row; nullopt when there is none.
std::optional<int> storedStatus(db::Database &db, const QVariant &balance);

// The stock the stores hold of the suppliers of one document party (its
// one `?`), per supplier, store and contract type, from vw_RptMjd: in the
// users database on PostgreSQL, a TEMP view of the connection on SQLite.
// Matched on the supplier number, so a renamed supplier keeps his stock.
QString partyStockSql(const db::Database &db);

} // namespace payments::balances
