// The requester-rights screen opened from the main menu: its rows and
// captions, the lists of its combos, and a rights row added in the grid as it
// reaches the database.

#include "framework/CXDataView.h"
#include "framework/FieldDictionary.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "requests/screens/frmDastresiDarkhast.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

namespace {

// For literals known to be well formed: the parse result is unwrapped without a check.
Key key(QStringView text)
{
    return Key::parse(text).value();
}
QVariant keyValue(QStringView text)
{
    return QVariant::fromValue(key(text));
}

// A missing field or one whose component is not a combo box gives an empty list, so the caller
// fails on the comparison instead of on a null pointer.
QStringList comboTexts(rowkit::Field *field)
{
    QStringList texts;
    if (auto *combo = qobject_cast<QComboBox *>(field ? field->Component() : nullptr))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    return texts;
}

} // namespace

// The database and connection last for the whole run, while each test and data row gets a new main
// window. Nothing here deletes the rows a test adds, so row counts are compared with a fresh COUNT
// or with a value taken beforehand, not with a fixed number.
class TestDastresiDarkhast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void opensWithTheRightsAndCaptions();
    void combosList_data();
    void combosList();
    void userListShowsNumberAndName();
    void rowAddedInTheGridIsSaved_data();
    void rowAddedInTheGridIsSaved();

private:
    frmDastresiDarkhast *open();
    QString userText(int user);

    std::unique_ptr<testsupport::TestDb> m_db;
    // Declared after m_db so that it is destroyed first if cleanup() has not already released it.
    std::unique_ptr<mdiMain> m_main;
};

void TestDastresiDarkhast::initTestCase()
{
    // The hooks are static, so they are cleared before the first mdiMain is built in init().
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    m_db = std::make_unique<testsupport::TestDb>();
    // The super user at the Tehran site.
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, key(u"0.101")), qPrintable(gMainConnection->LastError()));
}

void TestDastresiDarkhast::cleanupTestCase()
{
    // The connection was opened on m_db, so it is closed before the database object goes.
    testsupport::closeMainConnection();
    m_db.reset();
}

void TestDastresiDarkhast::init()
{
    m_main = std::make_unique<mdiMain>();
    // Stopped before the window is shown, so that its timeout cannot fire in the middle of a test.
    m_main->tmrFirstForm.stop();
    m_main->show();
}

void TestDastresiDarkhast::cleanup()
{
    m_main.reset();
    // The access rows are not part of the window and would outlive it into the next test.
    mdlUserspj::ClearAccessRows();
}

// Goes through the menu action as a user would. The result is null if the action is missing or
// disabled, or if the active subwindow holds another screen, so callers check it first. The
// subwindow is read right after trigger(), so the menu has to open the screen within that call.
frmDastresiDarkhast *TestDastresiDarkhast::open()
{
    QAction *a = m_main->menuControl(QStringLiteral("mnuDastresiDarkhast"));
    if (!a || !a->isEnabled())
        return nullptr;
    a->trigger();
    QMdiSubWindow *active = m_main->mdiArea()->activeSubWindow();
    return active ? qobject_cast<frmDastresiDarkhast *>(active->widget()) : nullptr;
}

// Builds the text the user combo shows: the number, " - ", then the name looked up in the
// database, so user 104 gives "104 - " and the name.
QString TestDastresiDarkhast::userText(int user)
{
    return QStringLiteral("%1 - %2").arg(user).arg(
        m_db->main()
            .scalar(QStringLiteral("SELECT UserName FROM SornikaSecurity.Users WHERE UserId = ?"), {user})
            .toString());
}

void TestDastresiDarkhast::opensWithTheRightsAndCaptions()
{
    frmDastresiDarkhast *screen = open();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("فرم دسترسي درخواست كنندگان"));
    CXDataView *view = screen->DataViewDas;
    QCOMPARE(view->TableName(), QStringLiteral("tDastresiDarkhast"));
    // Compared with the whole table: the screen must not filter the rights rows.
    QCOMPARE(view->DataRows(), m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tDastresiDarkhast")).toInt());
    QStringList captions;
    for (const auto &f : view->Fields())
        captions << f->Caption();
    // The first field is skipped and the other twelve are compared in field order. One caption
    // occurs twice, so position is what tells those two fields apart.
    QCOMPARE(captions.mid(1),
             (QStringList{"كاربر", "نوع درخواست", "واحد درخواست كننده", "درخواست كننده", "تاييد كننده", "تصويب كننده",
                          "تحويل دهنده", "سفارش دهنده", "نوع درخواست", "شركت", "غير فعال", "دسترسي گروه كالا"}));
    screen->close();
}

void TestDastresiDarkhast::combosList_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("listSql");

    QTest::newRow("kinds") << "TKhadamatID"
                           << "SELECT Sharh FROM tTKhadamat";
    QTest::newRow("departments") << "DepID"
                                 << "SELECT DepName FROM tDeparteman";
    QTest::newRow("types") << "DarkhastType"
                           << "SELECT DarkhastTypeSharh FROM _vw_DarkhastType";
    QTest::newRow("companies") << "Res4f"
                               << "SELECT Sharh FROM Common.uCompany";
}

void TestDastresiDarkhast::combosList()
{
    QFETCH(QString, field);
    QFETCH(QString, listSql);

    frmDastresiDarkhast *screen = open();
    QVERIFY(screen);
    QStringList texts = comboTexts(screen->DataViewDas->Fields()(field));
    const db::RecordSet rs = m_db->main().query(listSql);
    QStringList expected;
    for (int r = 0; r < rs.rowCount(); ++r)
        expected << rs.value(r, 0).toString();
    // The queries have no ORDER BY, so both sides are sorted and the order in the combo is not
    // tested. Duplicates still count, because these are lists and not sets.
    texts.sort();
    expected.sort();
    QCOMPARE(texts, expected);
    screen->close();
}

// Unlike combosList, this test does check order: item r must be the r-th lowest user number, with
// the number itself as item data.
void TestDastresiDarkhast::userListShowsNumberAndName()
{
    frmDastresiDarkhast *screen = open();
    QVERIFY(screen);
    rowkit::Field *user = screen->DataViewDas->Fields()(QStringLiteral("UserID"));
    QVERIFY(user);
    auto *combo = qobject_cast<QComboBox *>(user->Component());
    QVERIFY(combo);
    const db::RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT UserId FROM SornikaSecurity.Users ORDER BY UserId"));
    // Checked before the loop, so that extra items are noticed and each index r exists in the
    // combo.
    QCOMPARE(combo->count(), rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        const int id = int(rs.integer(r, u"UserId"));
        QCOMPARE(combo->itemText(r), userText(id));
        QCOMPARE(combo->itemData(r).toInt(), id);
    }
    screen->close();
}

// Each check box is ticked in exactly one of the two rows and clear in the other, and groups takes
// both 0 and 1, so a box stuck at either value fails one row.
void TestDastresiDarkhast::rowAddedInTheGridIsSaved_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("department");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("flags"); // checked boxes: DarkhastKonandeh ... Disabled
    QTest::addColumn<int>("groups");    // res2f option

    QTest::newRow("buyer drafts and confirms at Tehran") << 104 << "2.111"
                                                         << "3.101" << 1 << 23 << "DarkhastKonandeh,TaeedKonandeh" << 0;
    QTest::newRow("switched-off permit approver at Saveh")
        << 110 << "5.111"
        << "4.101" << 8 << 2 << "TasvibKonandeh,res1f,res3f,Disabled" << 1;
}

void TestDastresiDarkhast::rowAddedInTheGridIsSaved()
{
    QFETCH(int, user);
    QFETCH(QString, kind);
    QFETCH(QString, department);
    QFETCH(int, type);
    QFETCH(int, company);
    QFETCH(QString, flags);
    QFETCH(int, groups);

    // Created before the screen opens, so that messages raised on the way are recorded; their
    // texts become the failure message if the save is refused.
    testsupport::ScriptedPrompts prompts;
    frmDastresiDarkhast *screen = open();
    QVERIFY(screen);
    CXDataView *view = screen->DataViewDas;
    const int before = view->DataRows();
    db::Database &d = m_db->main();
    // Turns a key into the text its list shows, because SetText below picks by text while the data
    // rows carry keys.
    const auto name = [&d](const QString &sql, const QVariant &k) { return d.scalar(sql, {k}).toString(); };

    QVERIFY(view->AddNew());
    rowkit::FieldCollection &f = view->Fields();
    // The user picked in the grid cell's list, by the text it shows.
    rowkit::Grid *grid = view->Grid();
    // The grid column is looked up by the field's own FieldName, not by the name used to fetch it
    // from the collection.
    const int userColumn = grid->ColIndex(f(QStringLiteral("UserID"))->FieldName());
    QVERIFY(userColumn >= 0);
    grid->edit(grid->model()->index(view->CurrentRow(), grid->modelColOf(userColumn)));
    auto *list = qobject_cast<QComboBox *>(grid->activeEditor());
    QVERIFY(list);
    // findText gives -1 when no item matches, which clears the selection; the next check catches
    // that.
    list->setCurrentIndex(list->findText(userText(user)));
    QVERIFY(list->currentIndex() >= 0);
    // The edit has to be committed and the editor gone before the field is read. The value must
    // then be the bare number, such as 110, not the text that was picked.
    grid->commitEdit();
    QVERIFY(!grid->activeEditor());
    QCOMPARE(f(QStringLiteral("UserID"))->Value().toInt(), user);
    // The other combos picked by the text their lists show.
    f(QStringLiteral("TKhadamatID"))
        ->SetText(name(QStringLiteral("SELECT Sharh FROM tTKhadamat WHERE TKhadamatSN = ?"), keyValue(kind)));
    f(QStringLiteral("DepID"))
        ->SetText(name(QStringLiteral("SELECT DepName FROM tDeparteman WHERE DepID = ?"), keyValue(department)));
    f(QStringLiteral("DarkhastType"))
        ->SetText(name(QStringLiteral("SELECT DarkhastTypeSharh FROM _vw_DarkhastType WHERE DarkhastType = ?"), type));
    f(QStringLiteral("Res4f"))
        ->SetText(name(QStringLiteral("SELECT Sharh FROM Common.uCompany WHERE CompanyNO = ?"), company));
    const QStringList boxes{"DarkhastKonandeh", "TaeedKonandeh", "TasvibKonandeh", "res1f", "res3f", "Disabled"};
    // The flags are split and matched as whole names, and boxes not named are written as 0
    // explicitly, so no default decides the result.
    for (const QString &box : boxes)
        f(box)->SetValue(flags.split(u',').contains(box) ? 1 : 0);
    f(QStringLiteral("res2f"))->SetText(groups ? QStringLiteral("همه") : QStringLiteral("هيچ"));
    QVERIFY2(view->Save(), qPrintable(prompts.texts().join(u'\n')));
    QVERIFY2(!prompts.hadUnexpected(), qPrintable(prompts.texts().join(u'\n')));
    QCOMPARE(view->DataRows(), before + 1);

    // After the save the view must still stand on the new row, since its key is what finds the row
    // in the database.
    const Key saved = Key::fromVariantOrZero(view->CurrentRecord().value(u"DastresiDarkhastSN"));
    // The new key must carry the fraction of the site the connection was opened with, 0.101.
    QCOMPARE(saved.fraction(), key(u"0.101"));
    const db::RecordSet rs = d.query(QStringLiteral("SELECT * FROM tDastresiDarkhast WHERE DastresiDarkhastSN = ?"),
                                     {QVariant::fromValue(saved)});
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.integer(0, u"UserID"), qint64(user));
    QCOMPARE(rs.key(0, u"TKhadamatID"), key(kind));
    QCOMPARE(rs.key(0, u"DepID"), key(department));
    QCOMPARE(rs.integer(0, u"DarkhastType"), qint64(type));
    QCOMPARE(rs.integer(0, u"Res4f"), qint64(company));
    for (const QString &box : boxes)
        QCOMPARE(rs.integer(0, box), qint64(flags.split(u',').contains(box) ? 1 : 0));
    QCOMPARE(rs.integer(0, u"res2f"), qint64(groups));
    screen->close();
}

QTEST_MAIN(TestDastresiDarkhast)
#include "tst_dastresidarkhast.moc"
