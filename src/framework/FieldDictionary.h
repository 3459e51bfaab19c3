#pragma once
// The field dictionary: the Persian captions of the columns of the main
// database's tables and of the warehouse and planning tables the screens
// read. A data-view field whose screen sets no caption shows the caption
// defined here; a key or link column mostly has an empty caption.

namespace rowkit {
class Connection;
}

// Defines every caption on the connection (DefineField per column). Runs
// each time the main connection has been opened.
void DefineFieldDictionary(rowkit::Connection &connection);
