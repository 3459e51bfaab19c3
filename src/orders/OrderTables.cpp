// Who writes the tables of orders, their plans and the contractors' documents.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

// Registers the write rules for these tables while static objects are initialised; the constant
// exists only so that its initialiser makes the call. Program tables carry one string of operation
// letters, while view tables carry an access item, two such strings and a guard. Stages
// (tMarahelSefaresh) are the one view table declared with RightAlone; the others use Rules. The
// tSefaresh entry names two access items separated by a bar. The two Anbar tables are declared
// with a single letter, narrower than the rest.
const bool declared =
    declare(QStringLiteral("orders"),
            {
                programTable("Kelvandar", "tSefareshNumberBase", "IU"),
                programTable("Kelvandar", "tErsalDaryaftNumberBase", "IU"),
                programTable("Kelvandar", "tMojoodiePeymankarNumberBase", "IU"),
                viewTable("Kelvandar", "tElameErsalDaryaft", "tElameErsalDaryaft", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tErsalDaryaft", "tErsalDaryaft", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tErsalDaryaftHa", "tErsalDaryaftHa", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tMarahelSefaresh", "tMarahelSefaresh", "IUD", "IUD", Guard::RightAlone),
                viewTable("Kelvandar", "tMojoodiePeymankar", "tMojoodiePeymankar", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tMojoodiePeymankarHa", "tMojoodiePeymankarHa", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tSefaresh", "tSefaresh|mnuEditSefaresh", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tSefareshHa", "tSefareshHa", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tSefareshXMarahel", "tSefareshXMarahel", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tZamanBandieErsal", "tZamanBandieErsal", "IUD", "IUD", Guard::Rules),
                programTable("Anbar", "aBarnameh", "I"),
                programTable("Anbar", "aRadifeBarnameh", "I"),
            });

} // namespace
