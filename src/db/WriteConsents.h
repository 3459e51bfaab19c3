#pragma once
// What a user agreed to on screen before a write that a guard refuses unless
// agreed (a quantity above what remains of the row it is taken from). The
// screen reads the figure, shows it with its question and, on Yes, records
// the agreement with the figure it showed. The guard of the write takes the
// agreement inside the write's transaction and holds to it only while what
// it reads under its lock is no worse than what the user was shown: what
// another workstation took meanwhile is refused, never agreed to blindly.
//
// An agreement belongs to one connection and names what it is about
// (`topic`, and the row `item`). It stands for the save it was given for:
// the screen withdraws it before its next save asks again, and the guard
// only reads it (a save may run the guard more than once: the data view and
// the insert procedure both do).

#include <QString>
#include <QVariant>
#include <optional>

namespace db {

class Database;

namespace WriteConsents {

// Records that the user agreed to `topic` on `item`, having been shown
// `shown`; an earlier agreement on the same item is replaced.
void give(const Database &db, const QString &topic, const QVariant &item, const QVariant &shown);
// The figure shown with the agreement; empty when the user agreed to
// nothing on the item.
std::optional<QVariant> agreed(const Database &db, const QString &topic, const QVariant &item);
// Drops the agreement on the item (a save asks afresh every time).
void withdraw(const Database &db, const QString &topic, const QVariant &item);
// Drops every agreement of the connection (it is closed).
void forgetAll(const Database &db);

} // namespace WriteConsents
} // namespace db
