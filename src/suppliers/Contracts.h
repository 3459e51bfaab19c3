#pragma once
// Commercial contracts below their screen. A contract is temporary (1) while
// it is worked on; made void (0) or final (2) it is locked: whatever a screen
// showed, the write guards refuse every change to it and to its goods-group
// and brand rows. Only the super user puts it back to temporary, through the
// procedure "__SP_tContract_Temporary" (ContractId). Updates of a contract
// and of its group rows are stamped with the user and the day.

#include "db/RecordSet.h"

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace suppliers::contracts {

enum Status { Void = 0, Temporary = 1, Final = 2 };

// The end date a new contract proposes: the last day of the Jalali year of
// `today8` ("14030105" -> "14031230", "14040105" -> "14041229").
QString proposedEndDate(const QString &today8);

// The two prints' row of a contract (Vw_ContractPrint) with its goods groups
// (GorooheKala) and brands (Brand) as lists of names; empty when the
// contract is gone.
db::RecordSet printRow(db::Database &db, const QVariant &contractId);
// Its query in the words of the connection's engine; one '?', the key.
QString printSql(const db::Database &db);

// The summary's type boxes: 0 "قطعي", 1 "اماني", 2 "غرفه اي", by the type's
// key (the outright-purchase type 1.111 is "قطعي") or its name; -1 for a
// type of another name.
int typeBox(const QVariant &typeKey, const QString &typeName);

// The messages the guards and the procedure give.
QString lockedMessage();
QString goneMessage();

} // namespace suppliers::contracts
