// Who writes the tables of the accounting documents the program sends.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

// The constant gives declare a place to run during static initialisation, without a caller. Of the
// program tables only SanadNumberLock is declared with IU, the other three with I; the scratch
// tables carry a description in place of such letters.
const bool declared = declare(QStringLiteral("accounting"),
                              {
                                  programTable("SornikaFinanceDataBase", "Sanad", "I"),
                                  programTable("SornikaFinanceDataBase", "SanadNumberLock", "IU"),
                                  programTable("SornikaFinanceDataBase", "SanadRow", "I"),
                                  programTable("SornikaFinanceDataBase", "SanadSource", "I"),
                                  scratchTable("Kelvandar", "importerror", "the problems of a sending"),
                                  scratchTable("Kelvandar", "importposted", "what a sending posted"),
                                  scratchTable("Kelvandar", "PrintSanad", "a printed accounting document"),
                              });

} // namespace
