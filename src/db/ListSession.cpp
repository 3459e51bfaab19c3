#include "db/ListSession.h"

#include "db/Database.h"

#include <QHash>
#include <QAtomicInt>
#include <QMutex>
#include <QSet>
#include <algorithm>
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
QAtomicInt g_quietSeconds = kQuietSeconds;
// The memory a sort or grouping of a list may take on the server, in kB.
constexpr qint64 kReadMemoryKb = 64 * 1024;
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

// The list sessions open (guarded by g_lock).
QSet<const Database *> &sessions()
{
    static QSet<const Database *> all;
    return all;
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
    const RecordSet own =
        owner.query(QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace = pg_my_temp_schema()"));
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
    {
        QMutexLocker lock(&g_lock);
        sessions().insert(session.get());
    }
    try {
        setUp(*session);
        session->setSession(owner.session());
    } catch (const DbError &) {
        QMutexLocker lock(&g_lock);
        sessions().remove(session.get());
        throw;
    }
    QMutexLocker lock(&g_lock);
    Entry &e = entryOf(owner);
    if (e.session)
        sessions().remove(e.session.get());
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
        sessions().remove(session.get());
        entries().erase(it);
    }
    // Closed outside the lock: closing rolls its read transaction back.
}

int quietSeconds()
{
    return g_quietSeconds.loadRelaxed();
}

void setQuietSeconds(int seconds)
{
    g_quietSeconds.storeRelaxed(std::max(0, seconds));
}

void setUp(Database &session)
{
    {
        QMutexLocker lock(&g_lock);
        if (!sessions().contains(&session))
            return;
    }
    // A row another workstation holds is waited for as long as the owner
    // waits, then the read fails with lock_not_available.
    if (session.server().lockWaitSeconds > 0)
        session.exec(QStringLiteral("SET lock_timeout = %1").arg(session.server().lockWaitSeconds * 1000));
    session.exec(QStringLiteral("SET default_transaction_read_only = on"));
    // A list left unread for a while lets its read transaction go: the
    // server ends the session, and the lists read on from where they stood
    // on a new one. Meanwhile nothing of theirs holds back the server's
    // clean-up or another workstation's change of a table's layout.
    session.exec(QStringLiteral("SET idle_in_transaction_session_timeout = %1").arg(qint64(quietSeconds()) * 1000));
    // A report sums and sorts a year's rows or more: the server may keep
    // that in memory (the least it may take for a sort or a grouping is
    // raised for these reads alone, never lowered below the site's).
    session.exec(QStringLiteral("SELECT set_config('work_mem', ?, false) FROM pg_settings"
                                " WHERE name = 'work_mem' AND CAST(setting AS BIGINT) < ?"),
                 {QStringLiteral("%1kB").arg(kReadMemoryKb), kReadMemoryKb});
}

bool isSession(const Database &d)
{
    QMutexLocker lock(&g_lock);
    return sessions().contains(&d);
}

void sessionChanged(const Database &owner)
{
    if (Database *session = openedSessionOf(owner))
        session->setSession(owner.session());
}

} // namespace db::lists
