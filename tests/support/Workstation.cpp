#include "support/Workstation.h"

#include "db/DbError.h"

namespace testsupport {

void Workstation::run()
{
    try {
        auto d = db::Database::open(m_server, QStringLiteral("Kelvandar"));
        for (int i = 0; i < m_times && error.isEmpty() && !m_stop.loadRelaxed(); ++i)
            m_work(*d, i, error);
    } catch (const db::DbError &e) {
        error = e.message();
    }
}

} // namespace testsupport
