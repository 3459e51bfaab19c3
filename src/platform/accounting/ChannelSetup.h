#pragma once
// Setting the accounting-document channel up, as every sending does anew
// before its postings:
//   1. the class: CSanadChannelSorted when the site's 'ErsalSanadType' is
//      exactly "T", else CSanadChannelOrdered;
//   2. ConnectionServer 'AccountinServerIP', ConnectionCatalog
//      'AccountinServerDB', ConnectionUser and ConnectionPass from the
//      settings "[Accounting] Login" and "[Accounting] Password" (the
//      password enciphered; the site's value, else the workstation user's
//      own: os::PeerLogin), SubSystem 10, hostname the workstation's name,
//      SysName "كلوندار", ToDay the server's day, UserID the logged-in user;
//   3. OpenChannel on the main connection.
// A missing site setting, preference or user stops it with a ChannelError
// naming it. The password is never part of a message.

#include "db/Key.h"
#include "platform/accounting/CSanadChannel.h"

namespace accounting {

// The selection as the channel of this class takes it: the other class
// gets the ordering clause " ORDER by row ,7, 2,5,3" appended.
Selection forClass(Selection select, bool sortedClass);

// Whether the site's 'ErsalSanadType' chooses CSanadChannelSorted.
bool sortedClass(db::Database &db);

std::unique_ptr<CSanadChannel> setUpChannel(db::Database &db);

// The register of posted sources (the accounting catalog's SanadSource, one
// row per source posted, with its factorsn or DarkhastCheckSn), as a
// table name for queries. A catalog the site's settings do not name rightly
// is a DbError.
QString postedRegister(db::Database &db);

// The document a source was posted in, when it was: `sourceColumn`
// "factorsn" (an invoice) or "DarkhastCheckSn" (a cheque request). A
// catalog the site's settings do not name rightly is a DbError.
std::optional<Key> postedDocument(db::Database &db, const QString &sourceColumn, Key source);

// The settings the channel logs in with.
QString loginSetting();    // "[Accounting] Login"
QString passwordSetting(); // "[Accounting] Password"

} // namespace accounting
