// The alert screens of the main window: loaded at login and kept only when
// they found something; the status-bar panel "Alert" shows them again.

#include "shell/AlertHost.h"
#include "shell/mdiMain.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

namespace {

// Registers a made-up alert with AlertHost and drives a mdiMain through LoadAlerts() and the
// "Alert" panel, to see when an alert window is kept, made anew or only brought forward. The
// registered factory takes the row count from m_rows and notes its work in m_made and m_last,
// which the tests then read. Registrations outlive a window, so init() adds the alert and
// cleanup() takes it away again.
const QString kAlert = QStringLiteral("frmTestAlert");

// An alert screen that "finds" as many rows as the test says.
class TestAlert : public QWidget {
public:
    explicit TestAlert(int rows) : rows(rows) { setWindowTitle(QStringLiteral("هشدار")); }
    int rows;
};

} // namespace

class TestAlerts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loginKeepsAnAlertOnlyWithRows_data();
    void loginKeepsAnAlertOnlyWithRows();
    void panelShowsTheAlertEvenWhenEmpty();
    void panelBringsTheOpenAlertForward();
    void alertClosedByTheUserComesBackFromThePanel();

private:
    std::unique_ptr<mdiMain> m_main;
    // Read at the moment an alert is made, so a test must set it before the call that makes one.
    int m_rows = 0;
    int m_made = 0;
    // Turns null by itself when the widget is destroyed, which is how the tests notice an unloaded
    // alert.
    QPointer<QWidget> m_last;
};

void TestAlerts::init()
{
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    m_rows = 0;
    m_made = 0;
    // Only the test's own alert: the program's alert screens have tests of their own.
    AlertHost::remove(QStringLiteral("frmAlertGharardad"));
    // The cast in the row counter holds only because the factory makes nothing but TestAlert.
    AlertHost::add({kAlert,
                    [this] {
                        ++m_made;
                        m_last = new TestAlert(m_rows);
                        return m_last.data();
                    },
                    [](QWidget *w) { return static_cast<TestAlert *>(w)->rows; }});
    m_main = std::make_unique<mdiMain>();
    // Stopped so that the timer cannot fire in the middle of a test.
    m_main->tmrFirstForm.stop();
    m_main->show();
}

void TestAlerts::cleanup()
{
    m_main.reset();
    AlertHost::remove(kAlert);
}

void TestAlerts::loginKeepsAnAlertOnlyWithRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("shown");
    QTest::newRow("nothing new") << 0 << false;
    QTest::newRow("one new approval") << 1 << true;
    QTest::newRow("several") << 12 << true;
}

void TestAlerts::loginKeepsAnAlertOnlyWithRows()
{
    QFETCH(int, rows);
    QFETCH(bool, shown);

    m_rows = rows;
    m_main->LoadAlerts();
    // The alert is made even for 0 rows, since its rows are counted on the finished widget; only
    // then is it dropped.
    QCOMPARE(m_made, 1);
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), shown ? 1 : 0);
    QCOMPARE(m_last.isNull(), !shown); // an empty one is unloaded
    QCOMPARE(AlertHost::openInstance(kAlert) != nullptr, shown);
    if (shown)
        QCOMPARE(m_main->mdiArea()->activeSubWindow()->widget(), m_last.data());
}

void TestAlerts::panelShowsTheAlertEvenWhenEmpty()
{
    m_main->LoadAlerts();
    QVERIFY(m_main->mdiArea()->subWindowList().isEmpty());
    QTest::mouseClick(m_main->panel(QStringLiteral("Alert")), Qt::LeftButton);
    // One alert was made and dropped by LoadAlerts(), the second by the click, and that one stays
    // despite 0 rows.
    QCOMPARE(m_made, 2);
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    QVERIFY(!m_last.isNull());
}

void TestAlerts::panelBringsTheOpenAlertForward()
{
    m_rows = 3;
    m_main->LoadAlerts();
    QWidget *alert = m_last.data();
    auto *other = new QWidget;
    m_main->mdiArea()->addSubWindow(other)->show();
    // addSubWindow() wraps the widget in a QMdiSubWindow, which becomes its parent. Making it
    // active first gives the panel click something to change.
    m_main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(other->parentWidget()));

    m_main->StatusBarPanelClick(QStringLiteral("Alert"));
    QCOMPARE(m_made, 1);
    QCOMPARE(m_main->mdiArea()->activeSubWindow()->widget(), alert);
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2);

    // Other panels do nothing.
    m_main->StatusBarPanelClick(QStringLiteral("Date"));
    QCOMPARE(m_made, 1);
}

void TestAlerts::alertClosedByTheUserComesBackFromThePanel()
{
    m_rows = 2;
    m_main->LoadAlerts();
    // A pointer of its own, because m_last moves on to the second alert.
    QPointer<QWidget> first = m_last;
    qobject_cast<QMdiSubWindow *>(first->parentWidget())->close();
    // Waits with the event loop running, as the closed window may be deleted only there.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!AlertHost::openInstance(kAlert));

    m_rows = 0;
    m_main->StatusBarPanelClick(QStringLiteral("Alert"));
    QCOMPARE(m_made, 2);
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
}

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
