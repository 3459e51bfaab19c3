#pragma once
// Stock and issued quantities from the warehouse documents, in one place.
//
// A document row counts while it is in force (ESVaziyat NULL) and its
// document's effective date (MoaserDate) is on or before the date asked.
// A document is final at Vaziyat 4; "final only" counts those alone, "every
// document" counts the temporary ones too. Stock = received - issued.
//
// Each figure comes two ways: evaluated here in exact decimals, and as an SQL
// fragment (a correlated subquery with its values bound) for a list that
// shows it per row. Column expressions handed to a fragment are program
// text, never user text.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {

class Database;

namespace stock {

// A piece of SQL with '?' marks and the values that fill them, in order.
struct Fragment {
    QString text;
    QVariantList params;
};

enum class Documents { FinalOnly, Every };

// The received and issued totals of a goods, split by document state.
struct Movement {
    Decimal receivedUnconfirmed, receivedConfirmed, issuedUnconfirmed, issuedConfirmed;
    // What the warehouse still holds: confirmed receipts less every issue.
    Decimal stock() const { return receivedConfirmed - (issuedUnconfirmed + issuedConfirmed); }
};

// The movement of a goods up to `date` in one warehouse, or in every
// warehouse when `warehouse` is empty.
Movement movement(Database &db, Key goods, const QString &date, std::optional<Key> warehouse = {});

// fnc_MojoodiAnbar_Ghatat: the stock of a goods at `date` over every warehouse.
Decimal goodsStock(Database &db, const QString &date, Key goods, Documents docs = Documents::FinalOnly);
// fnc_MojoodiAnbar_Ghatat_Gorooh: the same over the rows of a goods group.
Decimal groupStock(Database &db, const QString &date, Key group, Documents docs = Documents::FinalOnly);
// fnc_DarkhastHa_SumHavaleh: what the rows in force issued against a
// request row, whatever their document's state.
Decimal requestRowIssued(Database &db, Key requestRow);
// fnc_Darkhast_HavalehNo: the numbers of the documents with a row in force
// for a row of the request, by date, joined by ", ".
QString requestIssueNumbers(Database &db, Key request);

// The same figures as scalar subqueries over a column of the outer query
// ("tDarkhastHa.KalaID"); `date` is bound.
Fragment goodsStockSql(const Database &db, const QString &goodsColumn, const QString &date,
                       Documents docs = Documents::FinalOnly);
Fragment groupStockSql(const Database &db, const QString &groupColumn, const QString &date,
                       Documents docs = Documents::FinalOnly);
// The stock of a goods in one warehouse, both named by columns of the outer
// query ("h.KalaID", "d.TAnbarID").
Fragment goodsStockInWarehouseSql(const Database &db, const QString &goodsColumn, const QString &warehouseColumn,
                                  const QString &date, Documents docs = Documents::FinalOnly);
Fragment requestRowIssuedSql(const Database &db, const QString &requestRowColumn);
// How many rows in force issued against a request row.
Fragment requestRowIssueCountSql(const Database &db, const QString &requestRowColumn);
Fragment requestIssueNumbersSql(const Database &db, const QString &requestColumn);
// The same two figures for a permit row: what the rows in force that serve
// it issued, and how many they are.
Fragment permitRowIssuedSql(const Database &db, const QString &permitRowColumn);
Fragment permitRowIssueCountSql(const Database &db, const QString &permitRowColumn);
// fnc_Mojavez_HavalehNos: the numbers of the documents with a row in force
// that served a permit row, by date, joined by ", ".
Fragment permitRowIssueNumbersSql(const Database &db, const QString &permitRowColumn);

// What a figure is matched on: the rows of one goods, or of the goods whose
// catalogue group (aKala.GorooheKalaID) is the one asked.
enum class By { Goods, GoodsGroup };
// Which warehouses count: every one, or those held at a contractor
// (aAnbar.ISPeymankari = 1).
enum class Warehouses { Every, AtContractors };

// The stock over a column of the outer query at `date` (bound).
Fragment stockSql(const Database &db, By by, const QString &outerColumn, const QString &date, Documents docs,
                  Warehouses warehouses);
// What the rows in force of final documents received from `from` to `to`
// (both bound, both days included).
Fragment receivedSql(const Database &db, By by, const QString &outerColumn, const QString &from, const QString &to);

// A sum rounded to the scale of quantities: SQLite adds them as REALs.
QString roundedSumSql(const QString &expression);

} // namespace stock
} // namespace db
