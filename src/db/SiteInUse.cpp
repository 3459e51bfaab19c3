#include "db/SiteInUse.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db {

namespace {

#ifdef Q_OS_UNIX
// The file's text: the holder's user and computer, a line each.
QStringList holderOf(int handle)
{
    QByteArray text(512, '\0');
    const ssize_t n = ::pread(handle, text.data(), text.size(), 0);
    text.resize(n > 0 ? int(n) : 0);
    return QString::fromUtf8(text).split(u'\n');
}

// Opens the lock file, made readable and writable by the folder's group
// when this process makes it (two users of one computer share one site);
// read-only where the holder's name cannot be written. -1 when it cannot be
// opened at all.
int openLockFile(const QByteArray &path, bool *writable)
{
    *writable = true;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
    if (fd >= 0) {
        (void)!::fchmod(fd, 0664);
        return fd;
    }
    fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0)
        return fd;
    *writable = false;
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}
#endif

} // namespace

QString SiteInUse::fileName()
{
    return QStringLiteral("Kelvandar.lock");
}

std::unique_ptr<SiteInUse> SiteInUse::take(const QString &folder, const QString &user, const QString &computer,
                                           QString *holderUser, QString *holderComputer)
{
#ifdef Q_OS_UNIX
    bool writable = true;
    const int fd = openLockFile(QFile::encodeName(QDir(folder).filePath(fileName())), &writable);
    if (fd < 0)
        return std::unique_ptr<SiteInUse>(new SiteInUse(-1));
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        const QStringList names = holderOf(fd);
        ::close(fd);
        if (!held) // a file system without locks: nothing to go by
            return std::unique_ptr<SiteInUse>(new SiteInUse(-1));
        if (holderUser)
            *holderUser = names.value(0).trimmed();
        if (holderComputer)
            *holderComputer = names.value(1).trimmed();
        return nullptr;
    }
    if (writable) {
        const QByteArray text = (user + u'\n' + computer + u'\n').toUtf8();
        if (::ftruncate(fd, 0) == 0)
            (void)!::pwrite(fd, text.constData(), size_t(text.size()), 0);
    }
    return std::unique_ptr<SiteInUse>(new SiteInUse(fd));
#else
    Q_UNUSED(folder);
    Q_UNUSED(user);
    Q_UNUSED(computer);
    Q_UNUSED(holderUser);
    Q_UNUSED(holderComputer);
    return std::unique_ptr<SiteInUse>(new SiteInUse(-1));
#endif
}

SiteInUse::~SiteInUse()
{
#ifdef Q_OS_UNIX
    // Closing lets the lock go; the file stays for the next holder.
    if (m_handle >= 0)
        ::close(m_handle);
#endif
}

QString SiteInUse::refusalMessage(const QString &folder, const QString &holderUser, const QString &holderComputer)
{
    QString who;
    if (!holderUser.isEmpty() && !holderComputer.isEmpty())
        who = QStringLiteral(" (كاربر %1 روي رايانه %2)").arg(holderUser, holderComputer);
    else if (!holderUser.isEmpty())
        who = QStringLiteral(" (كاربر %1)").arg(holderUser);
    return QStringLiteral("برنامه ديگري%1 با پايگاه داده اين سايت كار مي كند:\n%2\n"
                          "پايگاه داده اي كه در يك پوشه است (SQLite) را هر بار يك برنامه به كار مي برد."
                          " آن برنامه را ببنديد و دوباره برنامه را باز كنيد؛ براي كار چند ايستگاه با هم،"
                          " سايت را روي سرور PostgreSQL بگذاريد")
        .arg(who, QDir::toNativeSeparators(folder));
}

} // namespace db
