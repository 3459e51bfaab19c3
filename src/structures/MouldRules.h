#pragma once
// The rules of the mould register below its screen: the makers its list
// offers, plate numbers and the one file (the picture) stored for a mould.

#include "db/Key.h"
#include "suppliers/SupplierLists.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace structures {

// The suppliers the register's maker list offers, and so all a mould's
// maker may be: those active in the user's procurement unit. `column` names
// the supplier key being filtered.
suppliers::Condition mouldMakers(const QString &column, Key unit);

// Gives a mould without a plate number the next free one, under the plates'
// lock; a mould that has one keeps it. Runs inside the caller's transaction.
// Returns the mould's plate number, empty when the mould is not stored.
std::optional<qint64> numberPlate(db::Database &db, Key mould);

// The file name as the mould keeps it: the name without its folder, one
// blank before and after; and back.
QString storedFileName(const QString &path);
QString shownFileName(const QString &stored);

// The largest picture a mould keeps, in bytes: "MaxMegabytes" of the
// section [Pictures] of the site settings, 5 megabytes when the site sets
// none. The refusal of a file of `bytes` bytes; empty when it is within.
qint64 pictureLimit();
QString pictureSizeRefusal(qint64 bytes);

// The bytes stored for an owner; empty when it has none.
QByteArray storedFile(db::Database &db, Key owner);

// The folder of the pictures written to be shown: one of ours in the user's
// cache folder.
QString scratchFolder();
// Writes the mould's stored picture into the scratch folder under its
// stored name, after removing the files the folder held (subfolders and
// links are left alone). Returns the file's path; empty when the mould has
// no picture or the file could not be written.
QString writeScratchPicture(db::Database &db, Key mould, const QString &storedName);

} // namespace structures
