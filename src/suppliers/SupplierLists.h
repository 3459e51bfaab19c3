#pragma once
// Which suppliers a procurement unit deals with, as conditions the supplier
// lists of every subsystem add to their queries (with '?' marks, the unit's
// key bound):
//  - activeInUnit: suppliers with an active link (Res2f 1) to the unit, the
//    only ones offered for new documents;
//  - linkedToUnit: suppliers with any link to it, active or not, for the
//    reports and lists (an inactive supplier's documents stay in them).
// `column` is the program's text naming the supplier key being filtered
// ("tPeymankar.PeymankarSN", "f.SaderKonandehID").

#include "db/Key.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

namespace suppliers {

struct Condition {
    QString sql; // with '?' marks
    QVariantList params;
};

Condition activeInUnit(const QString &column, Key unit);
Condition linkedToUnit(const QString &column, Key unit);

// The procurement unit the logged-in user works for (the screens' current
// unit): the unit whose site identifier is that of the session's location;
// empty when no unit has it.
std::optional<Key> sessionUnit(db::Database &db);

} // namespace suppliers
