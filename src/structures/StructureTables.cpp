// Who writes the tables of product structures, moulds and labels.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

// Declared while the program's constants are initialised. The program's own tables have insert and
// update but no delete, which fits their use: lockGoods adds a goods' row once and then raises its
// Uses, and __Ghaleb_StoreFile makes a mould's Files row once and then overwrites it. Under
// Guard::Rules a table has rules besides the user's right, as guardVersion and guardLine are for
// tSakhtar and tSakhtarHa; the two label parameter tables and tAlertSakhtarAccess_ go by the right
// alone. tSakhtarLabelHa is the one view table open to inserts only. The scratch names end in a
// star, so each entry covers a family of tables.
const bool declared =
    declare(QStringLiteral("structures"),
            {
                programTable("Kelvandar", "tSakhtarKalaLock", "IU"),
                viewTable("Kelvandar", "tGhalebVaziat", "tGhalebVaziat", "IUD", "IUD", Guard::Rules),
                programTable("Kelvandar", "tGhalebPlaqueBase", "IU"),
                viewTable("Kelvandar", "tGhalebXSituation", "tGhalebXSituation", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tLabelParam", "tLabelParam", "IUD", "IUD", Guard::RightAlone),
                viewTable("Kelvandar", "tLabelParamHa", "tLabelParamHa", "IUD", "IUD", Guard::RightAlone),
                viewTable("Kelvandar", "tAlertSakhtarAccess_", "tAlertSakhtarAccess_", "IUD", "IUD", Guard::RightAlone),
                programTable("Kelvandar", "Files", "IU"),
                viewTable("Kelvandar", "tGhaleb", "tGhaleb", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tGhalebXPeymankar", "tGhalebXPeymankar", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tGhalebXSpec", "tGhalebXSpec", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tLabelXParam", "tLabelXParam", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tSakhtar", "tSakhtar", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tSakhtarHa", "tSakhtarHa", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tSakhtarLabel", "tSakhtarLabel", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tSakhtarLabelHa", "tSakhtarLabelHa", "I", "I", Guard::Rules),
                viewTable("Kelvandar", "tSakhtarMavad", "tSakhtarMavad", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tSakhtarMavadHa", "tSakhtarMavadHa", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tTolidateGhaleb", "tTolidateGhaleb", "IUD", "IUD", Guard::Rules),
                scratchTable("Kelvandar", "Z_tmp_T*", "the mould allocation's calculation"),
                scratchTable("Kelvandar", "Z_tmp_Mavad*", "a material need list's kilograms"),
            });

} // namespace
