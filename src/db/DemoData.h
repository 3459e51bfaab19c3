#pragma once
// Demo data: realistic rows for every subsystem, written into a new site that
// the run command creates on first start and into every test database. Each
// folder registers its filler with an order; a filler runs once per site.

#include <QString>
#include <functional>

namespace db {

class Database;

namespace DemoData {

struct Filler {
    int order = 0;                            // lower runs first (neighbours before the main database)
    QString name;                             // unique, recorded in the site once it ran
    std::function<void(Database &main)> fill; // runs on a main-database connection
};

bool add(Filler f);

// Marks the site as a demo site and runs every filler it has not run yet,
// each in its own transaction. Does nothing on a site not marked as demo
// unless `markAsDemo` is true.
void apply(Database &main, bool markAsDemo);
// Whether apply would write nothing: every filler has run on a demo site, or
// the site is not marked as demo and `markAsDemo` is false.
bool isCurrent(Database &main, bool markAsDemo);
// Whether the site is marked as a demo site.
bool isDemoSite(Database &main);
// The names of every filler, one a line, sorted: two programs with the same
// fillers give the same text.
QString fillerNames();

} // namespace DemoData
} // namespace db
