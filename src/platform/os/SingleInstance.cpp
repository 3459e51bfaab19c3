/*
 * Holds a QLockFile for the object's lifetime to tell whether another copy is running. The
 * constructor only prepares the folder and the path; the lock is taken by tryLock() and given up
 * by release() or on destruction.
 */
#include "platform/os/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace os {

SingleInstance::SingleInstance(const QString &programName, const QString &folder)
{
    const QString dir = folder.isEmpty() ? defaultFolder() : folder;
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath(programName + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // A running copy may hold the lock for days: only a dead holder makes it stale.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock()
{
    // isLocked() comes first because QLockFile must not be locked twice by its holder. The timeout
    // of 0 gives an answer without waiting for the other copy.
    return m_lock->isLocked() || m_lock->tryLock(0);
}

void SingleInstance::release()
{
    if (m_lock->isLocked())
        m_lock->unlock();
}

bool SingleInstance::isLocked() const
{
    return m_lock->isLocked();
}

QString SingleInstance::defaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace os
