/*
 * Lets a test store values that a column's check constraint refuses, by lifting the constraint
 * around the callback. SQLite switches off check constraints for the whole connection, other
 * engines drop just the one that matches.
 */
#include "support/OlderRows.h"

#include "db/Database.h"
#include "db/Domains.h"

namespace testsupport {

void writtenBeforeItsDomain(db::Database &d, const QString &table, const QString &column,
                            const std::function<void()> &write)
{
    if (d.engine() == db::Engine::SQLite) {
        d.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        try {
            write();
        } catch (...) {
            // Without this the connection would go on ignoring checks after a failed write.
            d.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
            throw;
        }
        d.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        return;
    }
    for (const db::Domains::Domain &domain : db::Domains::all()) {
        if (domain.table.compare(table, Qt::CaseInsensitive) != 0
            || domain.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        d.exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, domain.name()));
        write();
        // NOT VALID skips the rows already stored, which would otherwise make this fail, yet
        // checks new writes.
        d.exec(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 CHECK (%3) NOT VALID")
                   .arg(table, domain.name(), domain.condition(d.engine())));
        return;
    }
    // The column has no domain, so there is nothing to lift.
    write();
}

} // namespace testsupport
