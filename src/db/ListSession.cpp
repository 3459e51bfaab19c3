#include "db/ListSession.h"

#include "db/Database.h"

#include <QHash>
#include <QMutex>
#include <memory>

namespace db::lists {

namespace {

struct Entry {
    std::unique_ptr<Database> session;
    Reads reads;
};

// Each database is used by one thread at a time, but workstations of a
// test or of the program run on threads of their own.
QMutex g_lock;
// Entries stay where they are while others come and go.
QHash<const Database *, std::shared_ptr<Entry>> &entries()
{
    static QHash<const Database *, std::shared_ptr<Entry>> all;
    return all;
}

Entry &entryOf(const Database &owner)
{
    std::shared_ptr<Entry> &e = entries()[&owner];
    if (!e)
        e = std::make_shared<Entry>();
    return *e;
}

// Whether `sql` names `name` as a whole word, case aside.
bool names(const QString &sql, const QString &name)
{
    const auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype at = sql.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = sql.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !word(sql.at(at - 1))) && (end >= sql.size() || !word(sql.at(end))))
            return true;
    }
    return false;
}

} // namespace

bool readOnOwner(Database &owner, const QString &sql)
{
    const RecordSet own = owner.query(
        QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace = pg_my_temp_schema()"));
    for (int i = 0; i < own.rowCount(); ++i) {
        if (names(sql, own.value(i, 0).toString()))
            return true;
    }
    return false;
}

Database &sessionOf(Database &owner)
{
    {
        QMutexLocker lock(&g_lock);
        const auto it = entries().constFind(&owner);
        if (it != entries().constEnd() && (*it)->session)
            return *(*it)->session;
    }
    // The site's shared SQL functions are there already: the session only
    // reads.
    std::unique_ptr<Database> session = Database::open(owner.server(), owner.home(), false);
    if (owner.server().lockWaitSeconds > 0)
        session->exec(QStringLiteral("SET lock_timeout = %1").arg(owner.server().lockWaitSeconds * 1000));
    session->setSession(owner.session());
    QMutexLocker lock(&g_lock);
    Entry &e = entryOf(owner);
    e.session = std::move(session);
    e.reads = Reads{};
    return *e.session;
}

Database *openedSessionOf(const Database &owner)
{
    QMutexLocker lock(&g_lock);
    const auto it = entries().constFind(&owner);
    return it == entries().constEnd() ? nullptr : (*it)->session.get();
}

Reads &readsOf(const Database &owner)
{
    QMutexLocker lock(&g_lock);
    return entryOf(owner).reads;
}

void endReads(const Database &owner, bool commit)
{
    Database *session = openedSessionOf(owner);
    if (!session)
        return;
    Reads &reads = readsOf(owner);
    reads.open = 0;
    ++reads.transaction;
    try {
        if (commit)
            session->commit();
        else
            session->rollback();
    } catch (const DbError &) {
        // Lost with its connection: nothing of it is left on the server.
    }
}

void closeSessionOf(const Database &owner)
{
    std::unique_ptr<Database> session;
    {
        QMutexLocker lock(&g_lock);
        const auto it = entries().find(&owner);
        if (it == entries().end())
            return;
        session = std::move((*it)->session);
        entries().erase(it);
    }
    // Closed outside the lock: closing rolls its read transaction back.
}

void sessionChanged(const Database &owner)
{
    if (Database *session = openedSessionOf(owner))
        session->setSession(owner.session());
}

} // namespace db::lists
