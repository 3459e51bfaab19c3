// The drafter saves his request with Ctrl+S while the super user's
// workstation holds it, in the real screens of a 1366×768 main window: the
// message that another workstation (the super user) is changing it comes
// once the site's lock wait has run, no later, and nothing is saved; once
// the super user's workstation is done, the first Ctrl+S saves. On both
// engines (SQLite: the other workstation holds the database file).

#include "support/RoadFixture.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

using namespace testsupport;

namespace {

const QString kKind = QStringLiteral("درخواست خريد داخلي");
const QString kDepartment = QStringLiteral("واحد تداركات");
const QString kBefore = QStringLiteral("خريد گرانول");
const QString kAfter = QStringLiteral("خريد گرانول، فوري");

// Ctrl+S as the keyboard gives it, a moment after the user's last step: to
// the window that holds the keyboard, where it reaches the widget holding
// the focus. False when no window holds the keyboard (the key is lost).
bool pressSave()
{
    waitUntil([] { return QGuiApplication::focusWindow() != nullptr; }, 1000);
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return false;
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    return true;
}

} // namespace

class TestHeldRequestWalk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_road = std::make_unique<RoadFixture>(QStringLiteral("tst_heldrequestwalk")); }
    void cleanupTestCase() { m_road.reset(); }
    void cleanup() { m_road->stepEnded(); }

    void savedAfterTheOtherWorkstationIsDone()
    {
        ROAD_STEP(m_road->program().start(101));
        mdiMain *main = m_road->program().main();
        main->setGeometry(0, 0, 1366, 768);
        QWidget *screen = chooseMenu(
            *main, {QStringLiteral("درخواست"), QStringLiteral("درخواست خريد"), QStringLiteral("تنظيم درخواست")});
        ROAD_STEP(screen);
        rowkit::Grid *kinds = gridWithColumn(screen, QStringLiteral("نوع درخواست"));
        ROAD_STEP(kinds);
        ROAD_STEP(
            clickCell(kinds, rowWith(kinds, QStringLiteral("نوع درخواست"), kKind), QStringLiteral("نوع درخواست")));
        ROAD_STEP(chooseTab(screen, QStringLiteral("ايجاد و تغيير يك درخواست")));
        QWidget *details = field(screen, QStringLiteral("تاريخ"));
        ROAD_STEP(details);
        ROAD_STEP(clickNear(details, QStringLiteral("جديد")));
        ROAD_STEP(chooseIn(screen, QStringLiteral("واحد درخواست كننده"), kDepartment));
        ROAD_STEP(typeInto(screen, QStringLiteral("توضيحات"), kBefore));
        ROAD_STEP(clickNear(details, QStringLiteral("ذخيره")));
        const QString number = shownIn(screen, QStringLiteral("شماره درخواست"));
        QVERIFY(!number.isEmpty());
        const QVariant request = m_road->value(
            QStringLiteral("SELECT DarkhastSN FROM tDarkhast WHERE DarkhastNO = ? AND IUserid = 101"), {number});
        QVERIFY(request.isValid());

        // The super user's workstation holds the request.
        const std::unique_ptr<db::Database> holder = m_road->db().open();
        holder->setSession(db::Session{55, 23, {}});
        holder->begin();
        holder->exec(QStringLiteral("UPDATE tDarkhast SET Sharh = Sharh WHERE DarkhastSN = ?"), {request});

        ROAD_STEP(clickNear(details, QStringLiteral("اصلاح")));
        ROAD_STEP(typeInto(screen, QStringLiteral("توضيحات"), kAfter));
        QString told;
        qint64 toldAfter = -1;
        QElapsedTimer clock;
        {
            WhenModalShows box([&](QWidget *w) {
                toldAfter = clock.elapsed();
                if (auto *m = qobject_cast<QMessageBox *>(w))
                    told = m->text();
                QTest::keyClick(w, Qt::Key_Return);
            });
            clock.start();
            QVERIFY2(pressSave(), "no window holds the keyboard");
            QVERIFY(waitUntil([&] { return box.isDone() && !QApplication::activeModalWidget(); }, 60000));
        }
        const bool server = m_road->db().isPostgres();
        QCOMPARE(told, db::DbError::heldElsewhereMessage(server ? QStringLiteral("مدير سيستم") : QString()));
        const int wait = rowkit::Connection::lockWaitSeconds() * 1000;
        QVERIFY2(toldAfter >= wait - 100, qPrintable(QString::number(toldAfter)));
        // No later than the wait, give or take a loaded machine's while.
        QVERIFY2(toldAfter < wait + 2000, qPrintable(QString::number(toldAfter)));
        QCOMPARE(
            m_road->value(QStringLiteral("SELECT Tozih FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toString(),
            kBefore);

        // The super user's workstation is done: the first Ctrl+S saves.
        holder->commit();
        QString second;
        {
            WhenModalShows box([&](QWidget *w) {
                if (auto *m = qobject_cast<QMessageBox *>(w))
                    second = m->text();
                QTest::keyClick(w, Qt::Key_Return);
            });
            QVERIFY2(pressSave(), "no window holds the keyboard after the message");
            waitUntil([&] { return false; }, 300);
        }
        QCOMPARE(second, QString());
        QCOMPARE(
            m_road->value(QStringLiteral("SELECT Tozih FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toString(),
            kAfter);
    }

private:
    std::unique_ptr<RoadFixture> m_road;
};

QTEST_MAIN(TestHeldRequestWalk)
#include "tst_heldrequestwalk.moc"
