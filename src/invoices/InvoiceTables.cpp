// Who writes the tables of invoices, petty cash and their links.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

// Registers, under the name "invoices", which operations the tables here admit; the initializer of
// this constant makes the call during static initialization, so no other code in the file has to
// run it. The letters I, U and D stand for insert, update and delete: tFactorReject has "ID"
// because its rows are added and deleted but not updated, while FundPayRequest has "IU" and so no
// delete. tReceiver names tFactorHa as its third argument, tying an allocation to the rights of
// its line. The checks themselves are registered separately by table name, as LinkGuards.cpp does
// for tFactorHaXSanad, so the names must match in both places.
const bool declared =
    declare(QStringLiteral("invoices"),
            {
                readOnlyTable("Kelvandar", "Preferences"),
                viewTable("Kelvandar", "tNoeFactor", "tNoeFactor", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tNoeFactorXKelvandar", "tNoeFactorXKelvandar", "IUD", "IUD", Guard::Rules),
                programTable("Kelvandar", "T_PeymankarHistory", "I"),
                readOnlyTable("Kelvandar", "lstTarakonesh_Kelvandar"),
                viewTable("Kelvandar", "tTankhahHa", "tTankhahHa", "IUD", "IUD", Guard::Rules),
                readOnlyTable("Kelvandar", "tFactorSanadAccount"),
                viewTable("Kelvandar", "tAvarezeFactor", "tAvarezeFactor", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tCashPayment", "tCashPayment", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tFactor", "tFactor", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tFactorChanges", "tFactorChanges", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tFactorHa", "tFactorHa", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tFactorHaAmaliat", "tFactorHaAmaliat", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tFactorHaEdited", "tFactorHaEdited", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tFactorHaXSanad", "tFactorHaXSanad", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tFactorReject", "tFactorReject", "ID", "ID", Guard::Rules,
                          "added and deleted on a temporary invoice, never changed"),
                viewTable("Kelvandar", "tHazinehFactor", "tHazinehFactor", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tReceiver", "tFactorHa", "IUD", "IUD", Guard::Rules,
                          "the allocation keeps its line's rights"),
                viewTable("Kelvandar", "tTankhah", "tTankhah", "IUD", "IUD", Guard::Rules),
                programTable("SornikaFinanceDataBase", "FundPayRequest", "IU"),
            });

} // namespace
