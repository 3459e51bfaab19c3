/*
 * One database serves all steps of a test program, so rows written by one step are there for the
 * next, while the program itself is closed after each step.
 */
#include "support/RoadFixture.h"

#include "support/Session.h"

#include "db/Database.h"
#include "shell/mdiMain.h"

#include <QtTest>

namespace testsupport {

RoadFixture::RoadFixture(const QString &testName)
{
    isolateSettings(testName);
    m_db = std::make_unique<TestDb>();
    m_program = std::make_unique<Program>(*m_db);
}

RoadFixture::~RoadFixture()
{
    // The program was built on the database, so it goes first.
    m_program.reset();
    removeStartInfo();
    m_db.reset();
}

QVariant RoadFixture::value(const QString &sql, const QVariantList &params)
{
    return m_db->main().scalar(sql, params);
}

void RoadFixture::stepEnded()
{
    if (!m_program->main())
        return;
    // The picture needs the main window, so it is taken before the program closes.
    if (QTest::currentTestFailed()) {
        QString name = QString::fromLatin1(QTest::currentTestFunction());
        if (const char *row = QTest::currentDataTag(); row && *row)
            name += u'-' + QString::fromLatin1(row).replace(u' ', u'-');
        keepPicture(m_program->main(), name);
    }
    m_program->close();
}

} // namespace testsupport
