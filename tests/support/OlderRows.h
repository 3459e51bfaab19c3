#pragma once
// Rows an older site kept: written as a program did before a column had its
// domain, so that what reads stored data can be tried on values no write
// takes any more (the domain's constraint keeps such rows as they are).

#include <QString>

#include <functional>

namespace db {
class Database;
}

namespace testsupport {

// Runs `write` with the domain of `table`.`column` lifted, then puts the
// domain back as an upgrade does, over the rows already there.
void writtenBeforeItsDomain(db::Database &d, const QString &table, const QString &column,
                            const std::function<void()> &write);

} // namespace testsupport
