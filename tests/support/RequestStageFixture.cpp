/*
 * Each test gets its own database, and cleanup puts the program's global state back, since the
 * connections, the user and the location would outlive the test. init comes first, then a login
 * for the screens to work under. add writes through the test database's own connection and so
 * needs no login, but must come before the screen that is to list the request is opened. Opened
 * forms are owned here until cleanup.
 */
#include "support/RequestStageFixture.h"

#include "support/GridReading.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/UserActions.h"

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmDarkhastStage.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QPushButton>
#include <QtTest>

namespace testsupport {

void RequestStageFixture::initTestCase(const QString &testName)
{
    isolateSettings(testName);
}

void RequestStageFixture::cleanupTestCase()
{
    removeStartInfo();
}

void RequestStageFixture::init()
{
    QVERIFY(mdlTemplate::CreateTemplate());
    m_db = std::make_unique<TestDb>();
    QVERIFY(writeStartInfo(*m_db));
}

void RequestStageFixture::cleanup()
{
    // The forms go while the connections and the database behind them still exist. The list is
    // cleared so that the next cleanup does not delete them again.
    qDeleteAll(m_forms);
    m_forms.clear();
    mdlKelvandar::CloseConnection(gMainConnection);
    mdlKelvandar::CloseConnection(gCommonConnection);
    mdlKelvandar::CloseConnection(gSecurityConnection);
    mdlUserspj::ClearAccessRows();
    Date_Module::ResetServerDateCache();
    gUserID = 0;
    gIsSuperUser = false;
    gKelvandarSN = Key();
    mdlTemplate::DoneTemplate();
    m_db.reset();
}

void RequestStageFixture::loginAs(int user)
{
    // A test may log in more than once, so the previous user's connection and access rows are
    // dropped first.
    mdlKelvandar::CloseConnection(gMainConnection);
    mdlUserspj::ClearAccessRows();
    ScriptedPrompts prompts;
    // QVERIFY2 leaves only this function: after a failed login the caller runs on with the test
    // already marked failed. The prompts' texts become the failure message.
    QVERIFY2(mdlUserspj::Login(mdlUserspj::ApplicationNo, QString::number(user),
                               encodedPassword(QString::number(user), QStringLiteral("1234"))),
             qPrintable(prompts.texts().join(u" / ")));
    QCOMPARE(gUserID, user);
}

void RequestStageFixture::loginAtUnit(int user, const Key &unit)
{
    constexpr int superUser = 55, buyer = 104;
    loginAs(user == superUser ? buyer : user);
    if (user == superUser)
        actAs(superUser);
    // Set last, so that it replaces whatever location the login left.
    gKelvandarSN = unit;
}

void RequestStageFixture::add(const FixtureRequest &f)
{
    db::Database &d = m_db->main();
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, Vaziat) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"),
           {keyValue(f.sn), ++m_number, keyValue(f.kind), keyValue(f.dep), f.date.isEmpty() ? today() : f.date,
            f.drafter, f.status});
    const QString serial = f.sn.section(u'.', 0, 0);
    // Request 8001.101 with 2 rows gets 80011.101 with quantity 10 and 80012.101 with 20. Serials
    // of equal length keep these keys apart between requests.
    for (int i = 1; i <= f.rows; ++i)
        d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, Tedad,"
                              " TedadTasvib) VALUES (?, ?, ?, ?, ?, ?)"),
               QVariantList{keyValue(QStringLiteral("%1%2.101").arg(serial).arg(i)), keyValue(f.sn), i,
                            keyValue(u"11.101"), QVariant::fromValue(Decimal::fromWhole(10 * i)),
                            QVariant::fromValue(Decimal::fromWhole(10 * i))});
}

bool RequestStageFixture::makeCurrent(frmDarkhastStage *form, const QString &request)
{
    const QVariant kind = QVariant::fromValue(Key::fromVariantOrZero(
        value(QStringLiteral("SELECT TKhadamatID FROM tDarkhast WHERE DarkhastSN = ?"), {keyValue(request)})));
    // The request is looked for only once its stored kind has been selected; either one not found
    // ends the attempt.
    if (!selectRow(form->DataViewTKhadamat, kind) || !selectRow(form->DataViewDarkhast, keyValue(request)))
        return false;
    return Key::fromVariantOrZero(form->DataViewDarkhast->CurrentRecord().value(u"DarkhastSN"))
        == Key::fromVariantOrZero(keyValue(request));
}

void RequestStageFixture::keep(QWidget *form)
{
    // Kept before the request is looked up, so cleanup deletes the form even when open returns
    // nullptr.
    m_forms << form;
    form->show();
}

bool RequestStageFixture::current(frmDarkhastStage *form, const QString &request)
{
    return request.isEmpty() || makeCurrent(form, request);
}

QVariant RequestStageFixture::value(const QString &sql, const QVariantList &params)
{
    return m_db->main().scalar(sql, params);
}

QStringList RequestStageFixture::enabledButtons(frmDarkhastStage *form)
{
    QStringList names;
    // isEnabled does not ask whether a button is visible, so one on a tab that is not in front
    // counts too. The names are sorted below to make the result independent of the screen's button
    // order.
    for (QPushButton *b : form->statusButtons)
        if (b->isEnabled())
            names << b->objectName();
    names.sort();
    return names;
}

bool RequestStageFixture::clickStatus(frmDarkhastStage *form, requests::StatusButton button)
{
    return chooseTab(form, form->sstParent->tabText(0))
        && clickNamed(form, QString::fromLatin1(requests::rule(button).name));
}

QString RequestStageFixture::today()
{
    return mdlTemplate::ShamsiDate(os::Clock::today(), 0);
}

QVariant RequestStageFixture::keyValue(QStringView text)
{
    // The text must be a valid key: unlike fromVariantOrZero, this has no zero key to fall back
    // on.
    return QVariant::fromValue(Key::parse(text).value());
}

} // namespace testsupport
