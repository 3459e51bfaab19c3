#pragma once
// What the request stage-screen tests share: a fresh site per test, a real
// login as a demo user, fixture requests written directly, and the stage
// screens opened at one request.

#include "support/TestDb.h"

#include "db/Key.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class QWidget;
class frmDarkhastStage;
namespace requests {
enum class StatusButton;
}

namespace testsupport {

// A fixture request of type 1: its header, and `rows` rows of the goods group
// 11.101 with quantities 10, 20, ... (row keys: the request's serial followed
// by the row number, "80021.101").
struct FixtureRequest {
    QString sn;              // "8001.101"
    int status;
    int rows;
    QString dep = QStringLiteral("1.101");
    QString kind = QStringLiteral("1.111");
    int drafter = 101;
    QString date{};          // empty: today
};

class RequestStageFixture {
public:
    // Call from the test's initTestCase / cleanupTestCase / init / cleanup.
    static void initTestCase(const QString &testName);
    static void cleanupTestCase();
    void init();
    void cleanup();

    // Logs the demo user in (password 1234) as the login form does.
    void loginAs(int user);
    // As loginAs, then the program at `unit` as after choosing it in the main
    // window. The super user, whom the login would ask to choose among his
    // locations, acts after the buyer's (104) login.
    void loginAtUnit(int user, const Key &unit);
    void add(const FixtureRequest &request);
    // A new screen, shown; with `request` it is made current (its kind
    // first): nullptr when the screen does not list it.
    template<class Form> Form *open(const QString &request = {})
    {
        auto *form = new Form;
        keep(form);
        return current(form, request) ? form : nullptr;
    }
    bool makeCurrent(frmDarkhastStage *form, const QString &request);
    QVariant value(const QString &sql, const QVariantList &params = {});
    static QStringList enabledButtons(frmDarkhastStage *form);
    // A status command as the user reaches it: the header's tab brought
    // forward, then its button clicked; false (the test failed) when the
    // button is not shown or not enabled there.
    static bool clickStatus(frmDarkhastStage *form, requests::StatusButton button);
    static QString today();
    static QVariant keyValue(QStringView text);

    TestDb &db() { return *m_db; }

private:
    void keep(QWidget *form);
    bool current(frmDarkhastStage *form, const QString &request);

    std::unique_ptr<TestDb> m_db;
    QList<QWidget *> m_forms;
    qint64 m_number = 9990001;
};

} // namespace testsupport
