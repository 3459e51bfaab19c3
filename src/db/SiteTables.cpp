// Who writes the tables of the records of every database: its schema's marks and its key counters.
// A database's counters are the program's to write only where a table the
// program inserts into takes its keys from them.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

const bool declared =
    declare(QStringLiteral("db"),
            {
                setupTable("Kelvandar", "SchemaVersion"),
                programTable("Kelvandar", "KeySerials", "IU", "the key counters"),
                setupTable("Kelvandar", "SchemaDomains"),
                setupTable("Common", "SchemaVersion"),
                programTable("Common", "KeySerials", "IU", "the key counters"),
                setupTable("SornikaSecurity", "SchemaVersion"),
                setupTable("SornikaSecurity", "KeySerials", "no row the program writes there takes a key"),
                setupTable("Anbar", "SchemaVersion"),
                programTable("Anbar", "KeySerials", "IU", "the key counters"),
                setupTable("ProductPlanning", "SchemaVersion"),
                setupTable("ProductPlanning", "KeySerials", "no row the program writes there takes a key"),
                setupTable("Pos", "SchemaVersion"),
                setupTable("Pos", "KeySerials", "no row the program writes there takes a key"),
                setupTable("SornikaFinanceDataBase", "SchemaVersion"),
                programTable("SornikaFinanceDataBase", "KeySerials", "IU", "the key counters"),
                setupTable("Khazaneh", "SchemaVersion"),
                setupTable("Khazaneh", "KeySerials", "no row the program writes there takes a key"),
            });

} // namespace
