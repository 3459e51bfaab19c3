#pragma once
// A second (third, ...) workstation for concurrency tests: a thread with its
// own connection to the test site's main database, running `work` `times`
// times. A database error ends it and is kept in `error`.

#include "db/Database.h"

#include <QThread>
#include <functional>

namespace testsupport {

class Workstation : public QThread {
public:
    using Work = std::function<void(db::Database &, int round, QString &error)>;
    Workstation(const db::ServerInfo &server, int times, Work work)
        : m_server(server), m_times(times), m_work(std::move(work)) {}

    QString error;

protected:
    void run() override;

private:
    db::ServerInfo m_server;
    int m_times;
    Work m_work;
};

} // namespace testsupport
