#pragma once
// The table dictionary: what the user calls each table of the main database
// and of the neighbours' databases the screens write, named in the messages
// about its rows ("اين رديف در «درخواست» به كار رفته است و حذف نمي شود").

namespace rowkit {
class Connection;
}

// Defines every table's caption on the connection (DefineTable per table).
// Runs each time the main connection or a users-database connection has been
// opened.
void DefineTableDictionary(rowkit::Connection &connection);
