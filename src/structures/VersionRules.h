#pragma once
// The rules every write of a structure version keeps, below the screens:
// the save check of execution dates against the goods' other final
// versions, version numbers, and who may change a version and its lines.
// The procedures and the write guards decide by these; the screens show
// the same messages before a save.

#include "db/Key.h"
#include "db/Rights.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace structures {

extern const QString kMsgDateRequired;
extern const QString kMsgLaterFinalExists;
extern const QString kMsgDateOutOfOrder;

// A version as it is about to be saved.
struct VersionToSave {
    Key key; // zero for a new version
    Key goods;
    int noskheh = 0; // 0: not numbered yet
    QString ejraDate;
    int vaziat = 0;
};

// The save check: the refusal message, or nullopt when the version may be
// saved. Only a final version is checked against the goods' other final
// versions: their execution dates may not fall as the version number rises
// (equal dates are allowed).
std::optional<QString> saveCheck(db::Database &db, const VersionToSave &v);

// Two saves of one goods wait here for each other until the first one's
// transaction ends; must run inside the save's transaction.
void lockGoods(db::Database &db, Key goods);
// The goods' highest version number + 1 (1 for its first); call under
// lockGoods.
int nextNoskheh(db::Database &db, Key goods);

// The refusal, or nullopt, for a write that needs `bit` on `item`
// ("tSakhtar" or "tSakhtarHa") on a version of stored status `vaziat`: a
// final version changes only for the super user, a temporary one for
// whoever holds the right.
std::optional<QString> refusalToChange(db::Database &db, int vaziat, const QString &item, db::Rights::Bit bit);
// The same rule for the rows of formulas and labels, with their own words.
std::optional<QString> refusalToChange(db::Database &db, int vaziat, const QString &item, db::Rights::Bit bit,
                                       const QString &finalRefusal, const QString &noRight);

// The registrar stamp of the logged-in user: his number, "_" and his name.
QString registrarStamp(db::Database &db);

} // namespace structures
