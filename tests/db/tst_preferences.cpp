// The site settings reader: what each key gives when its row is missing,
// its value NULL, or written in another case or with spaces, the tolerance
// of store invoice pricing, and the unit list of 'gSystemSN'.

#include "support/TestDb.h"

#include "db/Preferences.h"

#include <QtTest>

using namespace db;

namespace {

// The value given when the test writes no row.
const QString kMissing = QStringLiteral("<missing>");

} // namespace

// Each row writes one setting through write() and reads it back through the function in
// preferences that owns the key. The readers return different types, so keys() turns every result
// into text and one "read" column serves them all.
class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keys_data();
    void keys();
    void systemUnits_data();
    void systemUnits();

private:
    // Writes the key's row: the text (kMissing: no row; a null QString:
    // NULL) into PrefVarCharValue and `int1` (-1: NULL).
    void write(const QString &key, const QString &text, int int1 = -1);

    // One database serves all rows. write() clears only its own key, so rows of other keys stay
    // behind from earlier tests.
    std::unique_ptr<testsupport::TestDb> m_db;
};

void TestPreferences::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>(false);
}

void TestPreferences::write(const QString &key, const QString &text, int int1)
{
    Database &d = m_db->main();
    // Deleting first keeps each key to one row, and makes kMissing mean no row whatever an earlier
    // test wrote.
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"), {key});
    if (text == kMissing)
        return;
    // The null variants carry their column's type. A negative int1 becomes NULL, which leaves 0
    // free as a real value.
    d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefInt1Value) VALUES (?, ?, ?)"),
           {key, text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text),
            int1 < 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(int1)});
}

// Missing and NULL are separate rows because the readers may tell them apart, as the label does.
void TestPreferences::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("int1");
    QTest::addColumn<QString>("read"); // what the key's reader gives
    // A default QString is null, not just empty, and write() turns that into NULL.
    const QString null;
    QTest::newRow("channel class: T") << "ErsalSanadType"
                                      << "T" << -1 << "true";
    // This flag compares case exactly, unlike the group cheque layout below, which trims and
    // accepts either case.
    QTest::newRow("channel class: lower case t is the other class") << "ErsalSanadType"
                                                                    << "t" << -1 << "false";
    QTest::newRow("channel class: missing") << "ErsalSanadType" << kMissing << -1 << "false";
    QTest::newRow("group cheque layout: ' y ' trimmed, any case") << "PrintChequeBarimet"
                                                                  << " y " << -1 << "true";
    QTest::newRow("group cheque layout: NULL") << "PrintChequeBarimet" << null << -1 << "false";
    // No trimming for this key: the leading space alone makes it false.
    QTest::newRow("remote treasury: ' Y' is not exactly Y") << "RemoteKhazaneh"
                                                            << " Y" << -1 << "false";
    QTest::newRow("time-out: missing") << "RemoteTimeOut" << kMissing << -1 << "15";
    QTest::newRow("time-out: NULL") << "RemoteTimeOut" << null << -1 << "15";
    // The number is read from text with blanks around it. Without a value the reader gives 15.
    QTest::newRow("time-out: a number") << "RemoteTimeOut"
                                        << " 40 " << -1 << "40";
    QTest::newRow("tolerance: missing") << "minConflictPrice" << kMissing << -1 << "3";
    QTest::newRow("tolerance: NULL int1") << "minConflictPrice" << null << -1 << "3";
    QTest::newRow("tolerance: 5") << "minConflictPrice" << null << 5 << "5";
    // Zero is a tolerance in its own right and must not fall back to 3 as NULL does.
    QTest::newRow("tolerance: 0 is kept") << "minConflictPrice" << null << 0 << "0";
    // No row gives no value, so the caller's own text stays. A row holding NULL gives an empty
    // text, which replaces it.
    QTest::newRow("label: missing keeps the design text") << "ReportCompName" << kMissing << -1 << "<design>";
    QTest::newRow("label: NULL prints empty") << "ReportCompName" << null << -1 << "";
    // Here a missing row and NULL mean the same: no margin at all, which differs from a margin of
    // 0.
    QTest::newRow("margin: missing, no check") << "MinMarginValue" << kMissing << -1 << "<none>";
    QTest::newRow("margin: NULL, no check") << "MinMarginValue" << null << -1 << "<none>";
    QTest::newRow("margin: 5") << "MinMarginValue" << null << 5 << "5";
    QTest::newRow("request rows' warehouse kind: '1 ' is not exactly 1") << "DarkhastNoeAnbar"
                                                                         << "1 " << -1 << "false";
    QTest::newRow("stock warehouse: trimmed key") << "AnbarID"
                                                  << " 1.101 " << -1 << "1.101";
    // An empty result stands for no restriction to one warehouse.
    QTest::newRow("stock warehouse: missing, every warehouse") << "AnbarID" << kMissing << -1 << "";
}

// The key also picks the reader below. A key added to the table needs its own branch, or nothing
// is read for it.
void TestPreferences::keys()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, int1);
    QFETCH(QString, read);
    write(key, text, int1);
    Database &d = m_db->main();
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    QString got;
    if (key == u"ErsalSanadType")
        got = flag(preferences::firstChannelClass(d));
    else if (key == u"PrintChequeBarimet")
        got = flag(preferences::groupChequeLayout(d));
    else if (key == u"RemoteKhazaneh")
        got = flag(preferences::remoteTreasury(d));
    else if (key == u"RemoteTimeOut")
        got = QString::number(preferences::remoteTimeOut(d));
    else if (key == u"minConflictPrice")
        got = QString::number(preferences::minConflictPrice(d));
    else if (key == u"ReportCompName")
        got = preferences::labelText(d, key).value_or(QStringLiteral("<design>"));
    else if (key == u"MinMarginValue")
        got = preferences::minMarginValue(d) ? QString::number(*preferences::minMarginValue(d))
                                             : QStringLiteral("<none>");
    else if (key == u"DarkhastNoeAnbar")
        got = flag(preferences::requestsShowWarehouseKind(d));
    else if (key == u"AnbarID")
        got = preferences::stockWarehouse(d);
    QCOMPARE(got, read);
}

// Units are listed in the order expected back, joined by single spaces.
void TestPreferences::systemUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("units");
    QTest::newRow("an in-list") << "1.101, 2.101"
                                << "1.101 2.101";
    // A repeated key is kept once, at its first place, and the order is that of the text, not
    // sorted: 3.101 stays ahead of 1.101.
    QTest::newRow("spaces and a repeated key") << " 3.101 ,1.101,3.101 "
                                               << "3.101 1.101";
    QTest::newRow("missing: the current unit") << kMissing << "9.101";
    // Unreadable pieces are skipped without an error. With none left, the result is the same as
    // for a missing row.
    QTest::newRow("nothing readable: the current unit") << ", x"
                                                        << "9.101";
}

void TestPreferences::systemUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, units);
    // int1 is left at -1, so the number column is NULL and the list comes from the text alone.
    write(QStringLiteral("gSystemSN"), text);
    QStringList got;
    // 9.101 is passed as the current unit and appears in none of the written lists, so seeing it
    // in the result proves the fallback was taken.
    for (const Key &k : preferences::systemUnits(m_db->main(), Key::parse(u"9.101").value()))
        got << k.toString();
    QCOMPARE(got.join(u' '), units);
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
