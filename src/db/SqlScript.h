#pragma once
// Splits an SQL script into statements for one engine.
//  - statements end with ";" outside quotes, comments, $$ bodies and the
//    BEGIN ... END of an SQLite trigger (a statement of its body must not
//    end on a CASE's END: the trigger would end there);
//  - a line "-- @sqlite" or "-- @postgres" starts text for that engine only,
//    "-- @all" returns to text for both.

#include "db/ServerInfo.h"
#include <QStringList>

namespace db::SqlScript {

QStringList statements(const QString &script, Engine engine);

// The comma-separated parts of a list (a table's body, a column or value
// list, SET's assignments), trimmed; commas inside brackets and quotes kept.
QStringList topLevelParts(QStringView text);

} // namespace db::SqlScript
