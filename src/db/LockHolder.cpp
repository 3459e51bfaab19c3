/*
 * Finds out which user and workstation block a waiting PostgreSQL statement, and words the
 * messages about it. A HolderWatch queues an Ask with a due time. The single Asker thread takes it
 * when due, queries the server on a separate connection and stores the answer in the Ask, where
 * holder() picks it up. Destroying the watch takes an Ask not yet begun out of the queue. The last
 * holder is kept per thread for whoever words the error later.
 */
#include "db/LockHolder.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace db {

using Clock = std::chrono::steady_clock;

// Shared by the watch and the asking thread. The server, pid and due time are set before it is
// queued and must not change afterwards, since the thread reads them without the lock; the other
// fields are guarded by Asker's lock.
struct HolderWatch::Ask {
    ServerInfo server;
    qint64 pid = 0;
    Clock::time_point due;
    bool taken = false; // the asker has begun
    bool answered = false;
    Holder holder;
};

namespace {

QAtomicInt g_counter;

// The server's answer for the session `pid` waiting now, on a connection of
// this thread's own.
Holder askServer(const ServerInfo &server, qint64 pid)
{
    // Qt keeps connections by name for the whole process, so each ask needs a name of its own.
    const QString name = QStringLiteral("kel_holder_%1").arg(g_counter.fetchAndAddRelaxed(1));
    // The inner block makes the connection and query objects go before removeDatabase(), which
    // must not run while any of them still uses the connection.
    Holder holder;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(server.host);
        d.setPort(server.port);
        d.setDatabaseName(server.database);
        d.setUserName(server.user.toLower());
        d.setPassword(server.password);
        d.setConnectOptions(QStringLiteral("connect_timeout=2"));
        if (d.open()) {
            QSqlQuery q(d);
            q.prepare(QStringLiteral("SELECT application_name, COALESCE(host(client_addr), '')"
                                     " FROM pg_stat_activity WHERE pid = ANY (pg_blocking_pids(?)) ORDER BY pid"));
            q.addBindValue(pid);
            static const QRegularExpression userOf(QStringLiteral("^kelvandar u(\\d+)$"));
            int user = 0;
            if (q.exec()) {
                // Several sessions may block at once; the one with the lowest pid that carries a
                // user number above 0 is named, and the others are passed over.
                while (q.next() && user == 0) {
                    const QRegularExpressionMatch m = userOf.match(q.value(0).toString());
                    if (m.hasMatch() && m.captured(1).toInt() > 0) {
                        user = m.captured(1).toInt();
                        holder.workstation = q.value(1).toString();
                    }
                }
            }
            if (user > 0) {
                // Stands as the name when the user table cannot be read or has no name for this
                // number.
                holder.user = QStringLiteral("كاربر %1").arg(user);
                QSqlQuery u(d);
                u.prepare(QStringLiteral("SELECT UserName FROM common.tUsers WHERE UserID = ?"));
                u.addBindValue(user);
                if (u.exec() && u.next() && !u.value(0).toString().trimmed().isEmpty())
                    holder.user = u.value(0).toString().trimmed();
            }
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return holder;
}

// One thread asks for every watched statement of the process, each when it
// has waited long enough; a statement that ends first is never asked about.
class Asker {
public:
    static Asker &instance()
    {
        static Asker asker;
        return asker;
    }

    void add(const std::shared_ptr<HolderWatch::Ask> &ask)
    {
        std::lock_guard lock(m_lock);
        // The thread starts with the first ask, so a process that never watches a statement has no
        // such thread.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { work(); });
        // The front is not always the earliest, as the list is unsorted. An ask earlier than every
        // other is also earlier than the front, so no needed wake is missed; a needless one only
        // makes work() look again.
        const bool wake = m_asks.empty() || ask->due < m_asks.front()->due;
        m_asks.push_back(ask);
        if (wake)
            m_wake.notify_one();
    }

    void remove(const std::shared_ptr<HolderWatch::Ask> &ask)
    {
        std::lock_guard lock(m_lock);
        // Does nothing once the thread has taken the ask. The thread's own shared pointer then
        // keeps it alive, so a watch can go without waiting for the server.
        std::erase(m_asks, ask);
    }

    // An ask not yet begun gives an empty holder at once. One under way is waited for up to 3
    // seconds, a second longer than the connection attempt may take, and then also gives an empty
    // holder.
    Holder answer(const std::shared_ptr<HolderWatch::Ask> &ask)
    {
        std::unique_lock lock(m_lock);
        // An answer under way comes within its connection's time limit.
        if (ask->taken)
            m_answered.wait_for(lock, std::chrono::seconds(3), [&] { return ask->answered; });
        return ask->answered ? ask->holder : Holder{};
    }

    ~Asker()
    {
        {
            // The lock has to be released before join(), because the thread needs it to wake and
            // see m_stop.
            std::lock_guard lock(m_lock);
            m_stop = true;
            m_wake.notify_one();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    Asker() = default;

    void work()
    {
        // The lock is held except while waiting or asking. Each wake goes back to the loop's
        // start, so early wakes and asks added or removed meanwhile need no special handling.
        std::unique_lock lock(m_lock);
        while (!m_stop) {
            if (m_asks.empty()) {
                m_wake.wait(lock);
                continue;
            }
            auto first = std::min_element(m_asks.begin(), m_asks.end(),
                                          [](const auto &a, const auto &b) { return a->due < b->due; });
            // A copy, since erasing invalidates `first` and the watch may drop its own pointer
            // during the query.
            const std::shared_ptr<HolderWatch::Ask> ask = *first;
            if (Clock::now() < ask->due) {
                m_wake.wait_until(lock, ask->due);
                continue;
            }
            m_asks.erase(first);
            ask->taken = true;
            // Watches can be added and removed while the server is asked. Asks falling due
            // meanwhile wait their turn.
            lock.unlock();
            const Holder holder = askServer(ask->server, ask->pid);
            lock.lock();
            ask->holder = holder;
            ask->answered = true;
            m_answered.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake, m_answered;
    std::vector<std::shared_ptr<HolderWatch::Ask>> m_asks;
    std::thread m_thread;
    bool m_stop = false;
};

} // namespace

HolderWatch::HolderWatch(const ServerInfo &server, qint64 waitingPid, int lockWaitMs)
{
    if (server.engine != Engine::PostgreSQL || lockWaitMs <= 0 || waitingPid <= 0)
        return;
    m_ask = std::make_shared<Ask>();
    m_ask->server = server;
    m_ask->pid = waitingPid;
    // Late enough that a statement that merely waits a moment costs the
    // server nothing, early enough that the answer is there when the wait
    // ends.
    const int askAfter = std::max(lockWaitMs / 2, lockWaitMs - 600);
    m_ask->due = Clock::now() + std::chrono::milliseconds(askAfter);
    Asker::instance().add(m_ask);
}

HolderWatch::~HolderWatch()
{
    if (m_ask)
        Asker::instance().remove(m_ask);
}

namespace {

// One per thread, so a failure on one thread does not replace the holder another is about to
// report. It keeps its value until set again.
thread_local Holder t_lastHolder;

} // namespace

Holder lastHolder()
{
    return t_lastHolder;
}

void setLastHolder(const Holder &holder)
{
    t_lastHolder = holder;
}

QString heldWhileReadingMessage(const QString &user)
{
    if (user.trimmed().isEmpty())
        return QStringLiteral("اطلاعات خوانده نشد: ايستگاه ديگري در همين لحظه آن را در دست دارد."
                              " لحظه اي بعد دوباره سعي كنيد");
    return QStringLiteral("اطلاعات خوانده نشد: ايستگاه ديگري (كاربر: %1) در همين لحظه آن را در دست دارد."
                          " لحظه اي بعد دوباره سعي كنيد")
        .arg(user.trimmed());
}

QString heldWhileUpgradingMessage(const QString &user, const QString &workstation)
{
    QString holder = workstation.trimmed().isEmpty() ? QStringLiteral("ايستگاه ديگري")
                                                     : QStringLiteral("ايستگاه %1").arg(workstation.trimmed());
    if (!user.trimmed().isEmpty())
        holder += QStringLiteral(" (كاربر: %1)").arg(user.trimmed());
    return QStringLiteral("پايگاه داده براي اين نسخه برنامه به روز نشد: %1 با همان اطلاعات كار مي كند و آن را"
                          " رها نكرد. از او بخواهيد فهرست هاي باز را ببندد يا از برنامه خارج شود، سپس برنامه را"
                          " دوباره باز كنيد؛ چيزي از اطلاعات از دست نرفته است")
        .arg(holder);
}

// Empty for a watch that asks nothing: another engine, no lock wait or no valid pid.
Holder HolderWatch::holder() const
{
    return m_ask ? Asker::instance().answer(m_ask) : Holder{};
}

} // namespace db
