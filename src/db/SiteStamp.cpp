#include "db/SiteStamp.h"
#include "db/Catalog.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/DemoData.h"
#include "db/SchemaLoader.h"
#include "db/SqliteFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <sqlite3.h>

namespace db::SiteStamp {

namespace {

// This program's mark: never 0, the user version of a file nothing marked.
int markOf(bool demoSite)
{
    static const QByteArray brings =
        (SchemaLoader::fingerprint(Engine::SQLite) + u'\n' + DemoData::fillerNames()).toUtf8();
    const QByteArray hash =
        QCryptographicHash::hash(brings + (demoSite ? "\ndemo site" : ""), QCryptographicHash::Sha1);
    const int mark = int((quint32(quint8(hash[0])) << 24 | quint32(quint8(hash[1])) << 16
                          | quint32(quint8(hash[2])) << 8 | quint32(quint8(hash[3])))
                         & 0x7fffffff);
    return mark == 0 ? 1 : mark;
}

// The user version as the header of the file at `path` holds it, read
// without opening the file as a database (which makes and removes its log
// and shared-memory files); -1 when the header may not be the last word: a
// write-ahead log with frames beside it (its pages are newer than the
// file's) or a rollback journal (a write under way or left by a crash).
int markInHeader(const QString &path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if ((log.exists() && log.size() > 0) || (journal.exists() && journal.size() > 0))
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The header's first 100 bytes: the format's name, the user version at 60.
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return -1;
    return qFromBigEndian<qint32>(header.constData() + 60);
}

// The user version of the SQLite file at `path`; 0 when it cannot be read.
int markIn(const QString &path, int busyMs)
{
    if (const int mark = markInHeader(path); mark >= 0)
        return mark;
    sqlite3 *db = nullptr;
    int mark = 0;
    // Read and write, never create: a missing file is no site's.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyMs);
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK
            && sqlite3_step(s) == SQLITE_ROW)
            mark = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
    return mark;
}

} // namespace

bool isCurrent(const ServerInfo &server, bool demoSite)
{
    if (server.engine != Engine::SQLite)
        return false;
    const int demo = markOf(true);
    const int plain = markOf(false);
    for (const LogicalDatabase &ld : catalog::all()) {
        const int mark = markIn(sqliteFile(server, ld), server.connectTimeoutSeconds * 1000);
        if (mark != demo && (demoSite || mark != plain))
            return false;
    }
    return true;
}

void mark(Database &main)
{
    if (main.engine() != Engine::SQLite)
        return;
    try {
        const int mark = markOf(DemoData::isDemoSite(main));
        for (const LogicalDatabase &ld : catalog::all()) {
            // A header value is no statement's parameter: the mark is this
            // program's number, the names the fixed catalogue's.
            const QString alias = ld.name == main.home() ? QStringLiteral("main") : ld.name;
            main.exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(alias).arg(mark));
        }
    } catch (const DbError &) {
        // Busy or read-only: only the next start's speed depends on it.
    }
}

} // namespace db::SiteStamp
