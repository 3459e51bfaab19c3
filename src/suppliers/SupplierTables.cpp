// Who writes the tables of suppliers, price lists, contracts and their codes.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

const bool declared = declare(
    QStringLiteral("suppliers"),
    {
        readOnlyTable("Kelvandar", "tlimit"),
        programTable("Kelvandar", "tGharardadNumberBase", "IU"),
        viewTable("Kelvandar", "tGharardadKelvandar", "tGharardadKelvandar", "ID", "ID", Guard::Rules),
        viewTable("Kelvandar", "tGharardadKelvandarLocal", "tGharardadKelvandarLocal", "ID", "ID", Guard::Rules),
        programTable("Kelvandar", "tGharardadLocalNumberBase", "IU"),
        viewTable("Kelvandar", "tGharardadXParam", "tGharardadXParam", "I", "ID", Guard::Rules),
        viewTable("Kelvandar", "tGharardadHaXParam", "tGharardadHaXParam", "I", "ID", Guard::Rules),
        viewTable("Kelvandar", "AutomaticDemandsEdits", "AutomaticDemandsEdits", "IUD", "IUD", Guard::Rules),
        programTable("Kelvandar", "Cycle", "ID"),
        viewTable("Kelvandar", "PoorsantPercent", "PoorsantPercent", "IU", "IU", Guard::RightAlone),
        viewTable("Kelvandar", "Status", "Status", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "StatusChanges", "StatusChanges", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tAvarezeGharardad", "tAvarezeGharardad", "I", "ID", Guard::Rules),
        readOnlyTable("Kelvandar", "tBank"),
        viewTable("Kelvandar", "tContract", "tContract", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tContractHa", "tContractHa", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tContractHaBrand", "tContractHaBrand", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tDeparteman", "tDeparteman", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tGharardad", "tGharardad", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tGharardadHa", "tGharardadHa", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tGharardadHaLocal", "tGharardadHaLocal", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tGharardadHaXSanad", "tGharardadHaXSanad", "IU", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tGharardadLocal", "tGharardadLocal", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tGharardadParam", "tGharardadParam", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tHazineh", "tHazineh", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tKelvandar", "tKelvandar", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tKelvandarXPeymankar", "tKelvandarXPeymankar", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tKelvandarXTKhadamat", "tKelvandarXTKhadamat", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tNoeAmaliat", "tNoeAmaliat", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tNoeAvarez", "tNoeAvarez", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tNoeGharardad", "tNoeGharardad", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tPeymankar", "tPeymankar", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tPeymankarXPKhadamat", "tPeymankarXPKhadamat", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tPKhadamat", "tPKhadamat", "IUD", "IUD", Guard::Rules),
        programTable("Kelvandar", "tReplicationRequest", "I"),
        viewTable("Kelvandar", "tTKhadamat", "tTKhadamat", "IUD", "IUD", Guard::Rules),
        viewTable("Kelvandar", "tTKhadamatXKala", "tTKhadamatXKala", "IUD", "IUD", Guard::RightAlone),
        viewTable("Kelvandar", "tZamanbandiePardakht", "tZamanbandiePardakht", "I", "ID", Guard::Rules),
        viewTable("Kelvandar", "tZamanbandieTahvil", "tZamanbandieTahvil", "I", "ID", Guard::Rules),
        viewTable("Kelvandar", "tZarfiateTolid", "tZarfiateTolid", "IUD", "IUD", Guard::Rules),
        viewTable("Anbar", "aTarafeSanad", "aTarafeSanad", "IUD", "IUD", Guard::Rules),
        programTable("Pos", "Product", "U"),
        scratchTable("Kelvandar", "T_excel", "the rows of a price list import"),
        scratchTable("Kelvandar", "T_Error", "the goods an import did not find"),
    });

} // namespace
