#pragma once
// A print run by a screen, caught: the report manager of the test site
// stands in for the program's while `print` runs, and the one report window
// it opened (a window of its own or in the main window) comes back rendered.

#include <functional>
#include <memory>

namespace db {
class Database;
}
namespace reports {
class ReportWindow;
}

namespace testsupport {

// nullptr when `print` opened no report window, or more than one.
std::unique_ptr<reports::ReportWindow> printedWindow(db::Database &db, const std::function<void()> &print);

} // namespace testsupport
