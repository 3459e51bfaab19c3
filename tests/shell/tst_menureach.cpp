// Every demo user, at each of his locations, logs in through the login form;
// every menu item he holds a right to must then be reachable: shown, and
// every menu above it shown too. A right granted on a sub-item without its
// parent leaves the user a screen he can never open from the menu.

#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "db/neighbours/DemoUsers.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace testsupport;

namespace {

// "caption > caption" of the menus above an item and the item itself.
QString pathOf(const QStringList &parents, const QAction *a)
{
    return (QStringList(parents) << a->text()).join(QStringLiteral(" > "));
}

// The items shown by their own right whose way down from the menu bar is
// cut by a hidden menu.
void unreachable(const QList<QAction *> &actions, bool pathShown, const QStringList &parents, QStringList &out)
{
    for (QAction *a : actions) {
        if (a->isSeparator() || a->objectName().isEmpty())
            continue;
        if (a->isVisible() && !pathShown)
            out << QStringLiteral("%1 (%2)").arg(pathOf(parents, a), a->objectName());
        if (a->menu())
            unreachable(a->menu()->actions(), pathShown && a->isVisible(), QStringList(parents) << a->text(), out);
    }
}

} // namespace

class TestMenuReach : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyGrantedItemIsReachable_data();
    void everyGrantedItemIsReachable();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Program> m_program;
};

void TestMenuReach::initTestCase()
{
    isolateSettings(QStringLiteral("tst_menureach"));
    m_db = std::make_unique<TestDb>();
    m_program = std::make_unique<Program>(*m_db);
}

void TestMenuReach::cleanupTestCase()
{
    m_program.reset();
    removeStartInfo();
    m_db.reset();
}

void TestMenuReach::everyGrantedItemIsReachable_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("location");
    // Every membership of an active demo user in this application.
    QSet<int> inactive;
    for (const demo::DemoUser &u : demo::users())
        if (!u.active)
            inactive << u.id;
    const db::RecordSet rows = m_db->main().query(
        QStringLiteral("SELECT DISTINCT gu.UserID, l.Sharh FROM Common.uGroupUser gu"
                       " INNER JOIN Common.uSystemLocation l ON l.SystemLocationSN = gu.SystemLocationID"
                       " INNER JOIN Common.uSystem s ON s.SystemSN = l.SystemID"
                       " WHERE s.SystemNO = ? ORDER BY gu.UserID, l.Sharh"),
        {mdlUserspj::ApplicationNo});
    QVERIFY(!rows.isEmpty());
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int user = int(rows.integer(r, u"UserID"));
        if (inactive.contains(user))
            continue;
        const QString location = rows.text(r, u"Sharh");
        QTest::addRow("%d at %s", user, qPrintable(location)) << user << location;
    }
}

void TestMenuReach::everyGrantedItemIsReachable()
{
    QFETCH(int, user);
    QFETCH(QString, location);
    // What the login tells the user on the way (the view-only location has
    // no unit of its own) is not what this looks at.
    ScriptedPrompts prompts;
    const bool started = m_program->start(user, QStringLiteral("1234"), location);
    prompts.acknowledgeUnexpected();
    ROAD_STEP(started);
    QStringList cut;
    unreachable(m_program->main()->menuBar()->actions(), true, {}, cut);
    m_program->close();
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("held but not reachable: ") + cut.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestMenuReach)
#include "tst_menureach.moc"
