#pragma once
// The figures of the firm's goods held at a contractor over a period
// [from, to] (both days included), each an SQL fragment (a scalar subquery
// over columns of the outer query, its dates bound) for the stock reports:
//
// - the opening stock: rows of the contractor's final stock counts dated in
//   the period;
// - the movements: rows in force of final warehouse documents whose party is
//   the contractor's (tPeymankar.TarafeSanadID), effective in the period, of
//   one movement kind;
// - the materials in products: for each product row of a movement kind, each
//   line of the product's structure version in force at the document's date
//   naming the material, by the structure's weight, by its approximate
//   weight, or by the row's weighed grams (the structure's weight where the
//   row was not weighed). Pieces x grams x percent / 100000.
//
// Column expressions are program text, never user text.

#include "db/WarehouseStock.h"

#include <QString>
#include <span>

namespace db {
class Database;
}

namespace contractors {

using db::stock::Fragment;

enum class Movement {
    MaterialsInTrust,  // materials issued to the contractor in trust
    MaterialsReturned, // materials the contractor gave back
    ProductsToRecycle, // products issued to the contractor for recycling
    ProductsReturned,  // products returned to the contractor
    ProductsReceived,  // products received from the contractor
};

struct MovementKind {
    Movement movement;
    int transactionKind; // aTarakonesh.TarakoneshID
    bool received;       // counted on MeghdareVaredeh, else MeghdareSadereh
    const char *column;  // the report's column of the count
};
std::span<const MovementKind> movementKinds();
const MovementKind &movementKind(Movement m);

// The outer query's columns and the period a figure is asked for.
struct StockScope {
    QString contractorColumn; // a tPeymankar.PeymankarSN
    QString goodsColumn;      // the goods (for materials in products: the material)
    QString from, to;         // yyyymmdd
    // For materials in products only, optional: the product and the
    // structure version the figure is narrowed to.
    QString productColumn{};
    QString versionColumn{};
};

// A table of the warehouse database as this connection writes it.
QString anbarTable(const db::Database &db, const char *table);

// SumMojoodi.
Fragment openingStockSql(const db::Database &db, const StockScope &s);
// The count of a movement kind, and its weighed grams (NULL rows add nothing).
Fragment movementSql(const db::Database &db, Movement m, const StockScope &s);
Fragment movementWeightSql(const db::Database &db, Movement m, const StockScope &s);

enum class Measure {
    Structure,   // pieces x the version's Vazn
    Approximate, // pieces x the version's Taghrib
    Weighed,     // the row's grams, else pieces x the version's Vazn
};
// The material (s.goodsColumn) in the products of a movement kind.
Fragment materialInProductsSql(const db::Database &db, Movement m, Measure measure, const StockScope &s);

// The figures of every contractor and material in the period, computed once
// per pair: a query (to be used as a derived table) of PeymankarSN, KalaID,
// SumMojoodi, SumHavalehMavad, SumBargashtMavad and the materials in
// products of the three product movements by the weighed grams (MavadBaziaft,
// MavadBargasht, MasrafMavad), by the structure (…Sakhtar) and approximately
// (…Taghrib), each sum rounded, its dates bound; a pair with nothing counted
// or moved has no row.
Fragment materialFiguresSql(const db::Database &db, const QString &from, const QString &to);

// The stock of every contractor and goods in the period, computed once per
// pair: the opening stock + issued in trust - returned + in products for
// recycling + in products returned - in products received (by the weighed
// grams), each figure's sum rounded. A query (to be used as a derived table)
// of PeymankarSN, KalaID and Stock, its dates bound; a pair with nothing
// counted or moved has no row.
Fragment stockAtContractorsSql(const db::Database &db, const QString &from, const QString &to);

} // namespace contractors
