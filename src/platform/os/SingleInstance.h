#pragma once
// One running copy of the program per workstation user: a lock file named
// after the program in the user's runtime folder. A lock left behind by a
// copy that died is taken over (the lock file records the holder's process).

#include <QLockFile>
#include <QString>
#include <memory>

namespace os {

class SingleInstance {
public:
    // `folder` empty: the user's runtime folder, or the temporary folder
    // when the system has none.
    explicit SingleInstance(const QString &programName, const QString &folder = {});
    ~SingleInstance();

    // True when this copy now holds the lock (also when it already did);
    // false when another copy holds it or the file cannot be made.
    bool tryLock();
    void release();
    bool isLocked() const;
    QString lockFilePath() const { return m_path; }

    static QString defaultFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace os
