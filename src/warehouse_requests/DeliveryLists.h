#pragma once
// The lists of the delivery screen: the request kinds and the departments
// that have requests from the warehouse, the approved requests of one kind
// and department with their issue-note numbers and delivery state, and the
// rows of one request with what was issued against each and the stock of
// its goods and of its group at a date. Each list is a query with bound
// values; its conditions name the query's output columns, as a viewer reads
// them.

#include "db/Key.h"
#include "db/WarehouseStock.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace warehouse_requests::delivery {

using Query = db::stock::Fragment;

// "تحويل شد" / "تحويل نشده", as the requests list shows the mark.
QString deliveredText();
QString notDeliveredText();

// Whether the site keeps delivery marks (the preference "Tahvilazanbar" = "T").
bool siteKeepsDelivery(db::Database &db);

// The request kinds (TKhadamatSN, Sharh) with requests from the warehouse,
// only `kind` when it is not zero; by Sharh.
Query kindsQuery(Key kind);
// The departments (DepID, DepName) with requests from the warehouse, only
// `department` when it is not zero; by DepName.
Query departmentsQuery(Key department);

// The approved requests from the warehouse: DarkhastSN, DarkhastNO, Date (as
// shown), HavalehNo, Tanz, Taee, Tasv, TahSt, TKhadamatID, DepID and
// DarkhastDate (stored, for the date bound and the order).
Query requestsSelect(const db::Database &db);
// Order of the requests list.
QString requestsOrder();
// The requests of a kind and a department (and only `request` when it is
// not zero); nothing when either is missing.
Query requestsCondition(std::optional<Key> kind, std::optional<Key> department, Key request);
// The output column the date bound applies to.
QString requestsDateColumn();

// The rows of a request (none without one): GKalaDsc, KalaDsc, Vahed, Tedad,
// TedadTasvib, SumHavaleh, MojoodiGorooh and MojoodiKala (NULL for a row
// that names a group only) at `date`, Description, VAZ "بسته شده"/"باز".
Query rowsQuery(const db::Database &db, std::optional<Key> request, const QString &date);
// Order of the rows list: by group, then goods.
QString rowsOrder();

} // namespace warehouse_requests::delivery
