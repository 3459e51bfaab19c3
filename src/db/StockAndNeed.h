#pragma once
// The stock, receipt and need figures that the need reports show per goods
// or per goods group, as scalar subqueries over a column of the outer query.
// They are built here and nowhere else, on the stock rule of WarehouseStock
// (rows in force of documents effective by the date; received - issued).
//
// Each takes its arguments in the order of the database function it stands
// for; the goods or group is a column of the outer query (program text), the
// dates, year and months are bound. In every pair the first goes by goods,
// the G form by the goods' catalogue group.

#include "db/WarehouseStock.h"

namespace db::stockneed {

using stock::Documents;
using stock::Fragment;

// fnc_MojoodiAnbar_Vaziyat: the stock of a goods at a date; FinalOnly
// counts final documents (state 4), Every every document (state -1).
Fragment mojoodiAnbarVaziyat(const Database &db, const QString &date, const QString &goodsColumn, Documents docs);
// fnc_MojoodiAnbarG: the stock of a group at a date, final documents.
Fragment mojoodiAnbarG(const Database &db, const QString &date, const QString &groupColumn);
// fnc_MojoodiAnbar_Vaziyat_Vintaro / fnc_MojoodiAnbarG_Vintaro: the same,
// counting only the warehouses held at a contractor.
Fragment mojoodiAnbarVaziyatVintaro(const Database &db, const QString &date, const QString &goodsColumn,
                                    Documents docs);
Fragment mojoodiAnbarGVintaro(const Database &db, const QString &date, const QString &groupColumn);
// fnc_SumResidAnbarMavad / fnc_SumResidAnbarMavadG: the quantity received
// by final documents effective from `from` to `to`, both days included.
Fragment sumResidAnbarMavad(const Database &db, const QString &goodsColumn, const QString &from, const QString &to);
Fragment sumResidAnbarMavadG(const Database &db, const QString &groupColumn, const QString &from, const QString &to);
// fnc_SumPPNiaz / fnc_SumPPNiazG: the production plan's need over the
// months `fromMonth` to `toMonth` of a year, every factory together.
Fragment sumPPNiaz(const Database &db, const QString &goodsColumn, int year, int fromMonth, int toMonth);
Fragment sumPPNiazG(const Database &db, const QString &groupColumn, int year, int fromMonth, int toMonth);

} // namespace db::stockneed
