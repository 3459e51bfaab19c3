/*
 * Keeps, in memory for the whole process, the figures users agreed to, in one hash per connection
 * inside a single store. Every public function takes the store's one mutex, so threads may call
 * them at once.
 */
#include "db/WriteConsents.h"

#include "db/Key.h"

#include <QHash>
#include <QMutex>

namespace db::WriteConsents {

namespace {

// The connection's address is the key, so forgetAll() has to run before that address can belong to
// another Database, which would otherwise find the old agreements.
struct Store {
    QMutex mutex;
    // connection -> "topic|item" -> the figure shown
    QHash<const Database *, QHash<QString, QVariant>> byConnection;
};

Store &store()
{
    static Store s;
    return s;
}

// Keys compare by value whatever form they come in.
QString itemText(const QVariant &item)
{
    // An item that does not read as a Key falls back to its plain text.
    if (const auto k = Key::fromVariant(item))
        return k->toString();
    return item.toString();
}

QString slot(const QString &topic, const QVariant &item)
{
    return topic + u'|' + itemText(item);
}

} // namespace

void give(const Database &db, const QString &topic, const QVariant &item, const QVariant &shown)
{
    Store &s = store();
    const QMutexLocker lock(&s.mutex);
    s.byConnection[&db].insert(slot(topic, item), shown);
}

std::optional<QVariant> agreed(const Database &db, const QString &topic, const QVariant &item)
{
    Store &s = store();
    const QMutexLocker lock(&s.mutex);
    const auto connection = s.byConnection.constFind(&db);
    // Looking up with constFind adds no empty entry for a connection that has agreed to nothing.
    if (connection == s.byConnection.cend())
        return std::nullopt;
    const auto it = connection->constFind(slot(topic, item));
    if (it == connection->cend())
        return std::nullopt;
    return it.value();
}

void withdraw(const Database &db, const QString &topic, const QVariant &item)
{
    Store &s = store();
    const QMutexLocker lock(&s.mutex);
    const auto connection = s.byConnection.find(&db);
    if (connection == s.byConnection.end())
        return;
    connection->remove(slot(topic, item));
    // The last agreement takes the connection's entry with it.
    if (connection->isEmpty())
        s.byConnection.erase(connection);
}

void forgetAll(const Database &db)
{
    Store &s = store();
    const QMutexLocker lock(&s.mutex);
    s.byConnection.remove(&db);
}

} // namespace db::WriteConsents
