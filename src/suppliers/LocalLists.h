#pragma once
// A procurement unit's local price lists: valid only for the stores the unit
// chooses, temporary until made final on their own screen, without stages.
// Their numbers run apart from the main lists'; the write guards keep a
// final local list, its rows and its stores as they are (each written under
// a lock on its list), take only the suppliers, goods and stores the screen
// offers, and a booth rent only on a booth list.

#include "db/Key.h"
#include "db/Numbering.h"
#include "suppliers/SupplierLists.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace suppliers::locallists {

// The local lists whose AzDate falls in `year`: yy100001 .. yy999999 with
// yy = year mod 100 (1404: 4100001, 4100002, ...), whatever the main lists
// of that year hold.
db::Numbering::Series numberSeries(int year);

struct StoredLocal {
    Key key;
    int vaziyat = 0;
    bool final() const;
};
// `lock`: the list's row is held until the transaction ends (its rows,
// stores and status move one after the other).
std::optional<StoredLocal> storedLocal(db::Database &db, const QVariant &key, bool lock = false);
bool hasRows(db::Database &db, const QVariant &key);

// What the local screen's pickers offer, and so all that a local list's
// writes take (the guards run the same conditions): the suppliers active in
// the list's unit, the goods of the supplier's price lists
// (vw_KalaPeymankar), the stores of the user's store locations
// (VW_LocalKelvandar). `column` names the key being filtered.
Condition supplierChoices(const QString &column, Key unit);
Condition goodsChoices(const QString &column, Key supplier);
Condition storeChoices(const QString &column, int user);

} // namespace suppliers::locallists
