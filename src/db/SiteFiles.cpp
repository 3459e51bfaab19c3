#include "db/SiteFiles.h"
#include "db/Database.h"
#include "db/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QtEndian>
#include <sqlite3.h>

namespace db::SiteFiles {

namespace {

const QString kRecord = QStringLiteral("database:");

// Databases every site has had since its first start.
bool alwaysThere(const QString &database)
{
    static const QStringList first = {QString::fromLatin1(catalog::MainDatabase), QStringLiteral("Common"),
                                      QStringLiteral("SornikaSecurity")};
    return first.contains(database, Qt::CaseInsensitive);
}

// A log or journal beside the file holding pages: the file alone is not the
// last word on its length.
bool hasPendingPages(const QString &path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    const QFileInfo journal(path + QStringLiteral("-journal"));
    return (log.exists() && log.size() > 0) || (journal.exists() && journal.size() > 0);
}

// Whether the file's header is a database's and its length what the header
// says. A file that cannot be read is left to the open, which tells so.
bool looksWhole(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return false;
    const uchar *h = reinterpret_cast<const uchar *>(header.constData());
    const quint32 raw = qFromBigEndian<quint16>(h + 16);
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return false;
    if (hasPendingPages(path))
        return true;
    // Pages are written whole: a file cut short ends inside a page, or
    // holds fewer pages than its header counts (a count the engine itself
    // trusts while the header's change counter and its copy agree).
    if (size % pageSize != 0)
        return false;
    const quint32 pages = qFromBigEndian<quint32>(h + 28);
    const bool countValid = qFromBigEndian<quint32>(h + 24) == qFromBigEndian<quint32>(h + 92);
    return !countValid || pages == 0 || qint64(pages) * pageSize <= size;
}

// The databases the main database at `path` records, read without a
// connection of the program (which would make its log files): through the
// file alone when no log holds newer pages. Empty when it cannot be read.
QSet<QString> recordedIn(const QString &path)
{
    QSet<QString> names;
    const QString name = hasPendingPages(path)
        ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro")
        : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(name).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Module FROM SchemaVersion WHERE Module LIKE 'database:%'", -1, &s, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW)
                names.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)))
                                 .mid(kRecord.size())
                                 .toLower());
        }
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
    return names;
}

// The records as a connection of the program reads them, in lower case.
QSet<QString> recordedBy(Database &main)
{
    const RecordSet rs = main.query(QStringLiteral("SELECT Module FROM SchemaVersion WHERE Module LIKE ?"),
                                    {kRecord + QStringLiteral("%")});
    QSet<QString> recorded;
    for (int r = 0; r < rs.rowCount(); ++r)
        recorded.insert(rs.text(r, u"Module").toLower());
    return recorded;
}

QString tail()
{
    return QStringLiteral("برنامه چيزي در آن ننوشت و سايت را از نو نمي سازد. فايل سالم را از نسخه پشتيبان"
                          " به جاي آن بگذاريد يا به مسئول سيستم خبر دهيد");
}

} // namespace

bool Survey::holdsNoSite() const
{
    for (const File &f : files)
        if (f.fault != Fault::Missing)
            return false;
    return true;
}

Survey survey(const ServerInfo &server)
{
    Survey s;
    s.folder = server.folder;
    s.folderExists = QFileInfo(server.folder).isDir();
    for (const LogicalDatabase &ld : catalog::all()) {
        File f;
        f.database = ld.name;
        f.path = sqliteFile(server, ld);
        const QFileInfo info(f.path);
        if (!s.folderExists || !info.exists())
            f.fault = Fault::Missing;
        else if (info.size() == 0)
            f.fault = Fault::ZeroLength;
        else if (!looksWhole(f.path, info.size()))
            f.fault = Fault::Damaged;
        s.files << f;
    }
    return s;
}

std::optional<File> fault(const Survey &survey)
{
    if (survey.holdsNoSite())
        return std::nullopt;
    for (const File &f : survey.files)
        if (f.fault == Fault::ZeroLength || f.fault == Fault::Damaged
            || (f.fault == Fault::Missing && alwaysThere(f.database)))
            return f;
    // Whole so far: a neighbour missing is a fault when the site had it.
    QSet<QString> recorded;
    bool read = false;
    for (const File &f : survey.files) {
        if (f.fault != Fault::Missing)
            continue;
        if (!read) {
            recorded = recordedIn(survey.files.first().path);
            read = true;
        }
        if (recorded.contains(f.database.toLower()))
            return f;
    }
    return std::nullopt;
}

QString message(const File &file)
{
    const QString path = QDir::toNativeSeparators(file.path);
    switch (file.fault) {
    case Fault::Missing: return QStringLiteral("فايلي از پايگاه داده اين سايت پيدا نشد:\n%1\n").arg(path) + tail();
    case Fault::ZeroLength:
        return QStringLiteral("فايلي از پايگاه داده اين سايت خالي است (صفر بايت):\n%1\n").arg(path) + tail();
    case Fault::Damaged:
        return QStringLiteral("فايلي از پايگاه داده اين سايت آسيب ديده است (ناقص يا خراب است):\n%1\n").arg(path)
            + tail();
    case Fault::None: break;
    }
    return {};
}

QString missingFolderMessage(const QString &folder)
{
    return QStringLiteral("پوشه پايگاه داده اي كه StartInfo.ini نام مي برد پيدا نشد:\n%1\n"
                          "شايد پوشه اشتراكي وصل نيست. برنامه چيزي نساخت؛ پوشه را در دسترس بگذاريد"
                          " يا ServerIP را در StartInfo.ini درست كنيد")
        .arg(QDir::toNativeSeparators(folder));
}

void record(Database &main)
{
    const QSet<QString> recorded = recordedBy(main);
    for (const LogicalDatabase &ld : catalog::all()) {
        if (recorded.contains((kRecord + ld.name).toLower()))
            continue;
        main.exec(QStringLiteral("INSERT INTO SchemaVersion (Module, Version) VALUES (?, 1)"), {kRecord + ld.name});
    }
}

bool recordsEvery(Database &main)
{
    const QSet<QString> recorded = recordedBy(main);
    for (const LogicalDatabase &ld : catalog::all())
        if (!recorded.contains((kRecord + ld.name).toLower()))
            return false;
    return true;
}

} // namespace db::SiteFiles
