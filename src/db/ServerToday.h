#pragma once
// Today on the server, as eight-digit Jalali text ("14050922"), in its two
// readings:
// - serverToday(db) asks the database server in the running connection: the
//   day a write stamps and checks inside its transaction;
// - clockToday() is the program's clock service, which keeps the offset of
//   the workstation's clock to the server's (and a test's fixed time), with
//   no query. The two agree but for the seconds around midnight and a
//   test's fixed time.

#include <QString>

namespace db {

class Database;

QString serverToday(Database &db);
QString clockToday();

} // namespace db
