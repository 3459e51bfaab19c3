#pragma once
// What every road program sets up once: settings of its own, one database
// with the demo data and the program to start as the demo users; after each
// step a picture of the main window when the step failed, and the program
// closed.

#include "support/TestDb.h"
#include "support/UserActions.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace testsupport {

class RoadFixture {
public:
    // From the test's initTestCase: `testName` names its settings.
    explicit RoadFixture(const QString &testName);
    // From its cleanupTestCase: the program, its start file and the
    // database go.
    ~RoadFixture();

    TestDb &db() { return *m_db; }
    Program &program() { return *m_program; }
    // A value read from the main database, as the roads check stored rows.
    QVariant value(const QString &sql, const QVariantList &params = {});

    // From the test's cleanup(): a failed step leaves a picture of the main
    // window named after the step (and its data row); the program closes.
    void stepEnded();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Program> m_program;
};

} // namespace testsupport
