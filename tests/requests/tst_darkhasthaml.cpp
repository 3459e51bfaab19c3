// The delivery schedule of a request row: the row shown read only and its
// planned shipments entered in the grid under that row, by the rights on
// "tDarkhastHaHaml" (both engines).

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "requests/screens/frmDarkhastHaHaml.h"
#include "shell/mdlUserspj.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QGroupBox>
#include <QTimer>
#include <QtTest>

namespace {

// The parse result is unwrapped at once, so the literals passed here must be well-formed keys,
// written as a whole number and a fraction.
Key key(QStringView text)
{
    return Key::parse(text).value();
}

// The request, the open row and the shipment share the text 9101.101. They are keys of three
// different tables, so they do not collide.
const Key kRequest = key(u"9101.101");
const Key kRow = key(u"9101.101");      // HamlDafaat 0, TedadTasvib 2
const Key kOtherRow = key(u"9102.101"); // closed, with one shipment
// Belongs to kOtherRow although its number equals that of kRow, so a lookup by the wrong column
// would show up in the tests.
const Key kShipment = key(u"9101.101");

// Rights rows as the users database gives them: Name, Enabled, Ins, Upd, Del.
db::RecordSet rights(const QString &item, const QStringList &flags)
{
    db::RecordSet rows({QStringLiteral("Name"), QStringLiteral("Enabled"), QStringLiteral("Ins"), QStringLiteral("Upd"),
                        QStringLiteral("Del")});
    // An empty item gives a record set with its columns but no row, which is how the "no rights
    // row" case is built. A flag left out becomes an empty string through value().
    if (!item.isEmpty())
        rows.appendRow({item, flags.value(0), flags.value(1), flags.value(2), flags.value(3)});
    return rows;
}

} // namespace

// The slots share one database and run in declaration order, so rows saved by one test are still
// there for the next. After the first test the schedule of kOtherRow is therefore compared with a
// fresh count wherever it may have grown.
class TestDarkhastHaHaml : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void showsTheRowReadOnly();
    void rowWithoutDeliveriesGetsASchedule();
    void scheduleFollowsItsRow();
    void rightsOnTheSchedule_data();
    void rightsOnTheSchedule();
    void showForRunsModallyForTheRow();

private:
    int shipments(Key row);
    std::unique_ptr<testsupport::TestDb> m_db;
};

void TestDarkhastHaHaml::initTestCase()
{
    QVERIFY(mdlTemplate::CreateTemplate());
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, key(u"0.842")), qPrintable(gMainConnection->LastError()));

    db::Database &d = m_db->main();
    d.exec(
        QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date, Vaziat) "
                       "VALUES (?, 990009101, 1, ?, ?, '14050301', 4)"),
        {QVariant::fromValue(kRequest), QVariant::fromValue(key(u"1.111")), QVariant::fromValue(key(u"1.101"))});
    // The placeholders are, in order, the row key, the request key, Radif, HamlDafaat,
    // TavaghofeSefaresh and Description. The values 1, 0, 0 thus make an open first row, and 2, 1,
    // 1 a closed second row with one delivery. Both have the approved quantity 2.
    const char *const insertRow =
        "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, Tedad, TedadTasvib, NiazDate, HamlDafaat, "
        "TavaghofeSefaresh, Description) VALUES (?, ?, ?, 3, 2, '14050401', ?, ?, ?)";
    d.exec(QString::fromLatin1(insertRow),
           {QVariant::fromValue(kRow), QVariant::fromValue(kRequest), 1, 0, 0, QStringLiteral("رديف باز")});
    d.exec(QString::fromLatin1(insertRow),
           {QVariant::fromValue(kOtherRow), QVariant::fromValue(kRequest), 2, 1, 1, QStringLiteral("رديف بسته")});
    d.exec(QStringLiteral("INSERT INTO tDarkhastHaHaml (DarkhastHaHamlSN, DarkhastHaID, HamlDate, HamlTedad) "
                          "VALUES (?, ?, '14050410', 1)"),
           {QVariant::fromValue(kShipment), QVariant::fromValue(kOtherRow)});
}

void TestDarkhastHaHaml::cleanupTestCase()
{
    // The main connection was opened on *m_db, so it is closed before the database object is
    // destroyed.
    testsupport::closeMainConnection();
    m_db.reset();
    mdlTemplate::DoneTemplate();
}

// Runs after each test and each data row, also when a check has returned early. Without it the
// user, the super-user flag and the access rows set by rightsOnTheSchedule would carry over into
// the next test.
void TestDarkhastHaHaml::cleanup()
{
    mdlUserspj::ClearAccessRows();
    gUserID = 55;
    gIsSuperUser = true;
}

// Counts in the table itself and not through the form, so the grid can be compared with what is
// really stored.
int TestDarkhastHaHaml::shipments(Key row)
{
    return m_db->main()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHaHaml WHERE DarkhastHaID = ?"),
                {QVariant::fromValue(row)})
        .toInt();
}

void TestDarkhastHaHaml::showsTheRowReadOnly()
{
    frmDarkhastHaHaml form;
    // The keys are set before Load, which fills both views from them. Other tests here leave
    // pDarkhastID unset and still get their row and schedule.
    form.pDarkhastHaID = kOtherRow;
    form.pDarkhastID = kRequest;
    form.Load();
    QCOMPARE(form.windowTitle(), QStringLiteral("فرم رديف درخواست و برنامه حمل آن"));
    QCOMPARE(form.Frame2->title(), QStringLiteral("رديف درخواست مذكور"));
    QCOMPARE(form.Frame1->title(), QStringLiteral("برنامه حمل رديف درخواست"));
    CXDataView *row = form.dvDarkhastHa;
    QCOMPARE(row->DataRows(), 1);
    QCOMPARE(row->CurrentRecord().value(u"Description").toString(), QStringLiteral("رديف بسته"));
    QCOMPARE(row->CurrentRecord().value(u"VaziatBaz").toString(), QStringLiteral("بسته"));
    QCOMPARE(row->Fields()(QStringLiteral("VaziatBaz"))->Caption(), QStringLiteral("وضعيت رديف"));
    QCOMPARE(row->Fields()(QStringLiteral("DoIt"))->Caption(), QStringLiteral("اقدام شده"));
    // All three edits are refused on the row itself, while the schedule below accepts AddNew in
    // the next test. Read-only belongs to this view, not to the whole form.
    QVERIFY(!row->AddNew());
    QVERIFY(!row->Edit());
    QVERIFY(!row->Delete());
    // Its shipment shows under it.
    QCOMPARE(form.dvHaml->DataRows(), 1);
    QCOMPARE(form.dvHaml->Fields()(QStringLiteral("HamlDate"))->Caption(), QStringLiteral("تاريخ ارسال"));
    form.done(QDialog::Accepted);
}

void TestDarkhastHaHaml::rowWithoutDeliveriesGetsASchedule()
{
    frmDarkhastHaHaml form;
    form.pDarkhastHaID = kRow;
    form.Load();
    QCOMPARE(form.dvDarkhastHa->CurrentRecord().value(u"VaziatBaz").toString(), QStringLiteral("باز"));
    CXDataView *plan = form.dvHaml;
    QCOMPARE(plan->DataRows(), 0);
    // Two shipments adding up to more than the approved quantity: kept as typed.
    for (const char *tedad : {"2", "5"}) {
        QVERIFY(plan->AddNew());
        // Typed with slashes, but read back from the table below as the eight digits 14050501.
        plan->Fields()(QStringLiteral("HamlDate"))->SetText(QStringLiteral("1405/05/01"));
        plan->Fields()(QStringLiteral("HamlTedad"))->SetText(QString::fromLatin1(tedad));
        plan->Fields()(QStringLiteral("Description"))->SetText(QStringLiteral("ارسال"));
        QVERIFY(plan->Save());
    }
    QCOMPARE(plan->DataRows(), 2);
    QCOMPARE(shipments(kRow), 2);
    QCOMPARE(m_db->main()
                 .scalar(QStringLiteral(
                             "SELECT CAST(SUM(HamlTedad) AS INTEGER) FROM tDarkhastHaHaml WHERE DarkhastHaID = ?"),
                         {QVariant::fromValue(kRow)})
                 .toInt(),
             7);
    // No ordering is needed: both shipments were saved with the same date and must carry the same
    // key fraction, so either may come first.
    const db::RecordSet saved = m_db->main().query(
        QStringLiteral("SELECT DarkhastHaHamlSN, HamlDate FROM tDarkhastHaHaml WHERE DarkhastHaID = ?"),
        {QVariant::fromValue(kRow)});
    QCOMPARE(saved.value(0, u"HamlDate").toString(), QStringLiteral("14050501"));
    // The fraction of a newly made key must be the one handed to openMainConnection in
    // initTestCase.
    QCOMPARE(Key::fromVariantOrZero(saved.value(0, u"DarkhastHaHamlSN")).fraction(), key(u"0.842"));
    form.done(QDialog::Accepted);
}

void TestDarkhastHaHaml::scheduleFollowsItsRow()
{
    // Only the schedule of the form's row is listed.
    frmDarkhastHaHaml form;
    form.pDarkhastHaID = kOtherRow;
    form.Load();
    // By now kRow has two shipments of its own from the previous test, so an unfiltered list would
    // show three lines instead of one.
    QCOMPARE(form.dvHaml->DataRows(), shipments(kOtherRow));
    QCOMPARE(Key::fromVariantOrZero(form.dvHaml->CurrentRecord().value(u"DarkhastHaHamlSN")), kShipment);
}

void TestDarkhastHaHaml::rightsOnTheSchedule_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("mayAdd");

    QTest::newRow("no rights row: shown read-only") << "" << QStringList{} << 1 << false;
    QTest::newRow("view only") << "tDarkhastHaHaml" << QStringList{"1", "0", "0", "0"} << 1 << false;
    // Has to stay the last data row. It saves a second shipment for kOtherRow, and the rows before
    // it expect to see exactly one.
    QTest::newRow("view and insert") << "tDarkhastHaHaml" << QStringList{"1", "1", "0", "0"} << 1 << true;
}

void TestDarkhastHaHaml::rightsOnTheSchedule()
{
    QFETCH(QString, item);
    QFETCH(QStringList, flags);
    QFETCH(int, shown);
    QFETCH(bool, mayAdd);

    gUserID = 101;
    gIsSuperUser = false;
    // User and rights are in place before the form is built and loaded, so that its views open
    // under them.
    mdlUserspj::SetAccessRows(rights(item, flags));
    const int before = shipments(kOtherRow);
    frmDarkhastHaHaml form;
    form.pDarkhastHaID = kOtherRow;
    form.Load();
    QCOMPARE(form.dvDarkhastHa->DataRows(), 1);
    QCOMPARE(form.dvHaml->DataRows(), shown);
    QCOMPARE(Key::fromVariantOrZero(form.dvHaml->CurrentRecord().value(u"DarkhastHaHamlSN")), kShipment);
    // Upd and Del are 0 or absent in each data row, so changing and deleting must be refused even
    // where inserting is allowed.
    QVERIFY(!form.dvHaml->Edit());
    QVERIFY(!form.dvHaml->Delete());
    // This call also opens the new record when it is allowed; the branch below goes on filling
    // that same record.
    QCOMPARE(form.dvHaml->AddNew(), mayAdd);
    if (mayAdd) {
        form.dvHaml->Fields()(QStringLiteral("HamlTedad"))->SetText(QStringLiteral("1"));
        QVERIFY(form.dvHaml->Save());
        QCOMPARE(shipments(kOtherRow), before + 1);
    } else {
        QCOMPARE(shipments(kOtherRow), before);
    }
}

void TestDarkhastHaHaml::showForRunsModallyForTheRow()
{
    Key shownRow, shownRequest;
    // Starts at -1, a count no grid can give, so the test fails if the timer never finds the form.
    int shownShipments = -1;
    bool modal = false;
    // Queued before ShowFor because that call blocks in the dialog's own event loop. The timer
    // fires inside the loop, copies what the form shows and ends it with done(); otherwise ShowFor
    // would not return.
    QTimer::singleShot(0, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<frmDarkhastHaHaml *>(w); form && form->isVisible()) {
                modal = form->isModal();
                shownRow = form->pDarkhastHaID;
                shownRequest = form->pDarkhastID;
                shownShipments = form->dvHaml->DataRows();
                form->done(QDialog::Rejected);
            }
    });
    frmDarkhastHaHaml::ShowFor(nullptr, kOtherRow, kRequest);
    QVERIFY(modal);
    QCOMPARE(shownRow, kOtherRow);
    QCOMPARE(shownRequest, kRequest);
    QCOMPARE(shownShipments, shipments(kOtherRow));
}

QTEST_MAIN(TestDarkhastHaHaml)
#include "tst_darkhasthaml.moc"
