// Who writes the tables of the records of every database: its schema's marks and its key counters.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

const bool declared = declare(QStringLiteral("db"), {
    setupTable("Kelvandar", "SchemaVersion"),
    programTable("Kelvandar", "KeySerials", "IU", "the key counters"),
    setupTable("Kelvandar", "SchemaDomains"),
    setupTable("Common", "SchemaVersion"),
    programTable("Common", "KeySerials", "IU", "the key counters"),
    setupTable("SornikaSecurity", "SchemaVersion"),
    programTable("SornikaSecurity", "KeySerials", "IU", "the key counters"),
    setupTable("Anbar", "SchemaVersion"),
    programTable("Anbar", "KeySerials", "IU", "the key counters"),
    setupTable("ProductPlanning", "SchemaVersion"),
    programTable("ProductPlanning", "KeySerials", "IU", "the key counters"),
    setupTable("Pos", "SchemaVersion"),
    programTable("Pos", "KeySerials", "IU", "the key counters"),
    setupTable("SornikaFinanceDataBase", "SchemaVersion"),
    programTable("SornikaFinanceDataBase", "KeySerials", "IU", "the key counters"),
    setupTable("Khazaneh", "SchemaVersion"),
    programTable("Khazaneh", "KeySerials", "IU", "the key counters"),
});

} // namespace
