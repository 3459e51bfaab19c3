// Who writes the tables of cheque requests, income and supplier balances.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

// Initialising this constant is what calls declare, as the program starts; its value is read
// nowhere in this file. The order of such initialisers across source files is not fixed by the
// language, so the entries use literals and no constants built elsewhere. Each viewTable entry
// carries Guard::Rules: for tSupplierBalance those rules are guardBalance, added through
// WriteGuards. The two programTable entries, tDarkhastCheckNumberBase and PayOrder, name "IU" and
// no "D".
const bool declared =
    declare(QStringLiteral("payments"),
            {
                viewTable("Kelvandar", "tIncomeType", "tIncomeType", "IUD", "IUD", Guard::Rules,
                          "a type an income names is kept"),
                readOnlyTable("Kelvandar", "tPaymentType"),
                readOnlyTable("Kelvandar", "tOwner"),
                readOnlyTable("Kelvandar", "tKosooratType"),
                programTable("Kelvandar", "tDarkhastCheckNumberBase", "IU"),
                readOnlyTable("Kelvandar", "DarkhastCheckVaziyatCode"),
                viewTable("Kelvandar", "tDarkhastCheck", "tDarkhastCheck", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tDarkhastCheckHa", "tDarkhastCheckHa", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tDarkhastCheckHaBes", "tDarkhastCheckHaBes", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tInCome", "tInCome", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tInComeD", "tInComeD", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tInComeOwner", "tInComeOwner", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tSupplierBalance", "tSupplierBalance", "IUD", "IUD", Guard::Rules),
                programTable("Khazaneh", "PayOrder", "IU"),
            });

} // namespace
