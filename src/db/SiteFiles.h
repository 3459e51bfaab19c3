#pragma once
// SQLite: what a site's folder holds, read before anything is opened, so
// that a start never builds a new database in place of one that is missing
// or damaged. A folder holds no site (a place for a new one), a whole site,
// or a site with a fault: a file of it missing, empty (zero bytes) or
// damaged (not a database file, or shorter than its own header says).
//
// A neighbour's file that is missing is a fault only when the site had that
// database: its main database records every database it was given
// (SchemaLoader::upgrade, rows "database:<name>" of its SchemaVersion). A
// database this program brings and the site never had is made by the
// upgrade. A site made before those records existed is taken to have had
// its main, users and security databases.

#include "db/Catalog.h"
#include "db/ServerInfo.h"

#include <QList>
#include <QString>
#include <optional>

namespace db {

class Database;

namespace SiteFiles {

enum class Fault {
    None,
    Missing,    // no file where the site keeps the database
    ZeroLength, // a file of zero bytes
    Damaged,    // not a database file, or cut short
};

struct File {
    QString database; // the logical database ("Kelvandar", "Common", ...)
    QString path;
    Fault fault = Fault::None;
};

struct Survey {
    QString folder;
    bool folderExists = false;
    QList<File> files; // one per logical database, the main one first
    // No file of the site is there: a place for a new site.
    bool holdsNoSite() const;
};

// Reads the folder and each file's header; opens no database, writes
// nothing.
Survey survey(const ServerInfo &server);

// The first fault that forbids opening the site: a file missing of a
// database the site has, or a file empty or damaged. Nothing when the site
// may be opened (a database new to the site is made by the upgrade), and
// nothing for a folder that holds no site. Only reads.
std::optional<File> fault(const Survey &survey);

// The Persian message of a fault: which file, that nothing was written and
// what to do.
QString message(const File &file);
// A folder the settings name that is not there.
QString missingFolderMessage(const QString &folder);

// The main database's records of the databases the site has, written by
// the upgrade for every database it brings; whether all are there.
void record(Database &main);
bool recordsEvery(Database &main);

} // namespace SiteFiles
} // namespace db
