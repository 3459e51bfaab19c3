#pragma once
// SQLite: one program at a time on a site's folder. Two programs on one
// embedded site (a shared folder, or two users of one computer) would each
// keep lists half read while the other writes, and refuse each other's
// saves; over a network share the engine's log is not shared at all. The
// first program to start holds the folder, and a second is told who holds
// it and that a site of several workstations belongs on a server.
//
// The hold is a lock the operating system keeps on a file in the folder
// ("Kelvandar.lock") and lets go of when the process ends, however it ends:
// nothing is left behind to clear by hand. The file names its holder's user
// and computer for the one refused.

#include <QString>
#include <memory>

namespace db {

class SiteInUse {
public:
    // Holds `folder` for this process, naming it `us` ("user" and
    // "computer"). Null when another process holds it: `holder` then names
    // him as his file does (empty when it names nobody). A folder whose lock
    // file cannot be made is not held and not refused: opening its
    // databases tells what is wrong.
    static std::unique_ptr<SiteInUse> take(const QString &folder, const QString &user, const QString &computer,
                                           QString *holderUser, QString *holderComputer);
    ~SiteInUse();
    SiteInUse(const SiteInUse &) = delete;
    SiteInUse &operator=(const SiteInUse &) = delete;

    // What the program refused tells its user.
    static QString refusalMessage(const QString &folder, const QString &holderUser, const QString &holderComputer);

    // The lock file's name in the folder.
    static QString fileName();

private:
    explicit SiteInUse(int handle) : m_handle(handle) {}
    int m_handle = -1;
};

} // namespace db
