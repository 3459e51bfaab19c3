#pragma once
// The transfer requests report by date: its rows' query and its date rule.
// A row shows its goods' stock today in the request's delivering warehouse
// (final documents) and, kept out of the grid, what was issued against it.

#include "db/WarehouseStock.h"

namespace db {
class Database;
}

namespace warehouse_requests::transferreport {

// Every column of _vw_RptDarkhastHa with Mojoodi (the stock of KalaID in
// TAnbarID at `date`) and TededTahvil (the issued sum of the row).
db::stock::Fragment rowsSelect(const db::Database &db, const QString &date);

// The list runs only over two eight-digit dates.
bool rangeGiven(const QString &from, const QString &to);

} // namespace warehouse_requests::transferreport
