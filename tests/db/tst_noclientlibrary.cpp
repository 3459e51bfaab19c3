// A workstation where the PostgreSQL client library is not installed: Qt's
// driver over it does not load, and a PostgreSQL site is refused with a
// message that says so (not "try again in a moment"); SQLite works as ever.
// The process finds no SQL driver where Qt looks for them, as on such a
// machine it finds the PostgreSQL one unusable.

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ServerInfo.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

class TestNoClientLibrary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_noPlugins.isValid());
        // Before any driver is asked for: the drivers are looked up once.
        QCoreApplication::setLibraryPaths({m_noPlugins.path()});
        QVERIFY(!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")));
    }

    void postgresSiteRefusedWithAClearMessage()
    {
        db::ServerInfo server = db::ServerInfo::fromServerText(QStringLiteral("127.0.0.1:1/kelvandar"));
        server.user = QStringLiteral("Kelvandar");
        QCOMPARE(server.engine, db::Engine::PostgreSQL);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                db::Database::open(server, QStringLiteral("Kelvandar"));
                QFAIL("a PostgreSQL connection opened without its driver");
            } catch (const db::DbError &e) {
                QCOMPARE(e.message(),
                         QStringLiteral("نرم افزار ارتباط با سرور پايگاه داده (PostgreSQL) روي اين"
                                        " رايانه نصب نيست؛ به مسئول سيستم خبر دهيد"));
                QVERIFY(!e.isConnectionLost());
            }
        }
        // Nothing is left registered under the refused connection's name.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }

private:
    QTemporaryDir m_noPlugins;
};

QTEST_MAIN(TestNoClientLibrary)
#include "tst_noclientlibrary.moc"
