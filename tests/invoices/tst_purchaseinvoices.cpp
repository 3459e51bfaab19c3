// Purchase invoices below their screen, on a small fixture: a type that
// requires lines and receipts in unit A, one disabled in A and enabled in B,
// one without conditions, one without unit rows; a compared supplier and a
// special one. Making final (each condition, quantities, the special
// supplier, a line added meanwhile), the duty tolerance in the duty's own
// write path, the special suppliers' history, the types a unit offers, the
// write guards by status and right, and the header's save checks.

#include "support/TestDb.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "invoices/PurchaseInvoices.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace invoices;
using namespace invoices::purchase;

namespace {

QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }
Key k(QStringView text) { return Key::parse(text).value(); }
QVariant dec(const char *text) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value()); }

const Key kFraction = Key::parse(u"0.999").value();
rowkit::RowWriter::Target target(const char *table, const char *key, const char *update = "")
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), {}, QString::fromLatin1(update), {}, kFraction};
}

// Types: 961 lines and receipts required in A, 962 disabled in A and
// enabled in B, 963 without conditions in A, 964 without unit rows.
const QString kNeedsReceipts = QStringLiteral("961.999"), kDisabledInA = QStringLiteral("962.999"),
              kFree = QStringLiteral("963.999"), kNoUnitRow = QStringLiteral("964.999");
// Suppliers: 961 compared in A, 962 special (not compared) in A.
const QString kCompared = QStringLiteral("961.999"), kSpecial = QStringLiteral("962.999");

} // namespace

class TestPurchaseInvoices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void makingFinal_data();
    void makingFinal();
    void dutyTolerance_data();
    void dutyTolerance();
    void specialSupplierHistory();
    void typesOfferedPerUnit();
    void guards_data();
    void guards();
    void headerSaveChecks_data();
    void headerSaveChecks();

private:
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    // An invoice keyed serial.999 of unit A, stored directly.
    QVariant addInvoice(const QString &type, const QString &supplier, int status, const char *jameKol = "0");
    // A line of `quantity`, linked to a receipt row of its own with `linked`
    // (none when empty).
    QVariant addLine(const QVariant &invoice, const char *quantity, const char *linked);

    std::unique_ptr<testsupport::TestDb> m_db;
    QVariant m_unitA, m_unitB;
    QString m_today;
    int m_serial = 9600, m_rows = 0;
};

void TestPurchaseInvoices::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    m_today = jalali::compose8(jalali::fromQDate(d.serverNow().date()));
    const RecordSet units = d.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN LIMIT 2"));
    m_unitA = units.value(0, u"KelvandarSN");
    m_unitB = units.value(1, u"KelvandarSN");
    // Each supplier with a party of its own (a party belongs to one supplier).
    d.exec(QStringLiteral("INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (961.999, 9961, 'طرف آزمون')"));
    d.exec(QStringLiteral("INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (962.999, 9962, 'طرف آزمون دوم')"));
    for (const QString &s : {kCompared, kSpecial}) {
        d.exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) VALUES (?, ?, 'تامين كننده آزمون', ?)"),
               {kv(s), s.section(u'.', 0, 0).toInt() + 9000, kv(s)});
        d.exec(QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, res3f) VALUES (?, ?, ?, ?)"),
               {kv(s), m_unitA, kv(s), s == kSpecial ? 1 : 0});
    }
    for (const QString &t : {kNeedsReceipts, kDisabledInA, kFree, kNoUnitRow})
        d.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh, Res2f) VALUES (?, 'نوع آزمون', '3')"), {kv(t)});
    const auto unitRow = [&](const QString &key, const QString &type, const QVariant &unit, int lines, int receipts, int disabled) {
        d.exec(QStringLiteral("INSERT INTO tNoeFactorXKelvandar (NoeFactorXKelvandarSN, NoeFactorID, KelvandarID, FactorHa, Sanad,"
                              " Disabled) VALUES (?, ?, ?, ?, ?, ?)"),
               {kv(key), kv(type), unit, lines, receipts, disabled});
    };
    unitRow(QStringLiteral("961.999"), kNeedsReceipts, m_unitA, 1, 1, 0);
    unitRow(QStringLiteral("962.999"), kDisabledInA, m_unitA, 0, 0, 1);
    unitRow(QStringLiteral("963.999"), kDisabledInA, m_unitB, 0, 0, 0);
    unitRow(QStringLiteral("964.999"), kFree, m_unitA, 0, 0, 0);
    d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID, TarafeSanadID, Vaziyat)"
                          " SELECT 961.999, 88961, '14050101', '14050101', 1, MIN(AnbarSN), 961.999, 4 FROM Anbar.aAnbar"));
    d.exec(QStringLiteral("INSERT INTO tNoeAvarez (NoeAvarezSN, Sharh, Darsad) VALUES (961.999, 'ماليات', 9)"));
    d.exec(QStringLiteral("INSERT INTO tNoeAvarez (NoeAvarezSN, Sharh, Darsad) VALUES (962.999, 'عوارض', 3)"));
}

QVariant TestPurchaseInvoices::addInvoice(const QString &type, const QString &supplier, int status, const char *jameKol)
{
    const QVariant invoice = kv(QStringLiteral("%1.999").arg(++m_serial));
    m_db->main().exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, SaderKonandehID, Date, Res3f, Res4f,"
                                     " JameKol, Takhfif, darsadehazineh) VALUES (?, ?, ?, ?, '14050201', '14050201', ?, ?, 0, 0)"),
                      {invoice, m_unitA, kv(type), kv(supplier), QString::number(status), dec(jameKol)});
    return invoice;
}

QVariant TestPurchaseInvoices::addLine(const QVariant &invoice, const char *quantity, const char *linked)
{
    Database &d = m_db->main();
    const QVariant line = kv(QStringLiteral("%1.999").arg(90000 + ++m_rows));
    d.exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, Tedad, GheymateVahed, res2f) VALUES (?, ?, ?, 1000, '1')"),
           {line, invoice, dec(quantity)});
    if (*linked) {
        const QVariant row = kv(QStringLiteral("%1.999").arg(90000 + m_rows));
        d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, MeghdareVaredeh) VALUES (?, 961.999, ?)"),
               {row, dec(linked)});
        d.exec(QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, Meghdar) VALUES (?, ?, ?, ?)"),
               {row, line, row, dec(linked)});
    }
    return line;
}

void TestPurchaseInvoices::makingFinal_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("lines");     // quantity:linked, ...; linked empty: no link
    QTest::addColumn<bool>("lineAddedMeanwhile");
    QTest::addColumn<QString>("refusal");   // empty: made final
    QTest::newRow("no unit row for the type") << kNoUnitRow << kCompared << "" << false << "اين نوع فاكتور در اين كلوندار تعريف نشده است";
    QTest::newRow("disabled in the unit") << kDisabledInA << kCompared << "" << false << "اين نوع فاكتور غير فعال شده است";
    QTest::newRow("no lines") << kNeedsReceipts << kCompared << "" << false << "اين فاكتور بايد رديف داشته باشد";
    QTest::newRow("one of two lines unlinked") << kNeedsReceipts << kCompared << "40:40,10:" << false
                                               << "تمام رديفهاي اين فاكتور بايد سند انبار داشته باشند";
    QTest::newRow("quantity against receipts differs") << kNeedsReceipts << kCompared << "40:30" << false
                                                       << "مقدار وارد شده در رديفهاي فاكتور برابر با مقدار وارده شده در اسناد انبار نيست ";
    QTest::newRow("receipts not required: quantities still compared") << kFree << kCompared << "40:30" << false
                                                                      << "مقدار وارد شده در رديفهاي فاكتور برابر با مقدار وارده شده در اسناد انبار نيست ";
    QTest::newRow("special supplier: not compared") << kNeedsReceipts << kSpecial << "40:30" << false << "";
    QTest::newRow("every line linked with its quantity") << kNeedsReceipts << kCompared << "40:40,10:10" << false << "";
    QTest::newRow("a line added meanwhile by another workstation") << kNeedsReceipts << kCompared << "40:40" << true
                                                                   << "تمام رديفهاي اين فاكتور بايد سند انبار داشته باشند";
}

void TestPurchaseInvoices::makingFinal()
{
    QFETCH(QString, type);
    QFETCH(QString, supplier);
    QFETCH(QString, lines);
    QFETCH(bool, lineAddedMeanwhile);
    QFETCH(QString, refusal);
    const QVariant invoice = addInvoice(type, supplier, 1, "1000");
    for (const QString &line : lines.split(u',', Qt::SkipEmptyParts))
        addLine(invoice, line.section(u':', 0, 0).toLatin1().constData(), line.section(u':', 1).toLatin1().constData());
    m_db->main().exec(QStringLiteral("INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, NoeAvarezID, Mablagh) VALUES (?, ?, 961.999, 90)"),
                      {kv(QStringLiteral("%1.999").arg(91000 + ++m_rows)), invoice});
    if (lineAddedMeanwhile) {
        auto other = m_db->open();
        other->exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, Tedad) VALUES (?, ?, 5)"),
                    {kv(QStringLiteral("%1.999").arg(90000 + ++m_rows)), invoice});
    }
    actAs(104);
    const ProcedureResult r = Procedures::call(m_db->main(), QStringLiteral("_sp_Change_Vaziyat_Factor"),
                                               {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("NewStatus"), 4},
                                                {QStringLiteral("Status"), QStringLiteral("1")}});
    const RecordSet stored = m_db->main().query(QStringLiteral("SELECT Res4f, Mablagh FROM tFactor WHERE FactorSN = ?"), {invoice});
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(stored.text(0, u"Res4f"), QStringLiteral("4"));
        // The payable amount is stored again: lines' total 1000 and the duty.
        QCOMPARE(stored.decimal(0, u"Mablagh").toString(), QStringLiteral("1090"));
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.error, refusal);
        QCOMPARE(stored.text(0, u"Res4f"), QStringLiteral("1"));
    }
}

void TestPurchaseInvoices::dutyTolerance_data()
{
    QTest::addColumn<QString>("preference");   // EditAvarez "int1,int2", or "none"
    QTest::addColumn<QString>("amount");       // the proposal is 900
    QTest::addColumn<bool>("typeChanged");     // saved at 900, then its type changed (proposal 300)
    QTest::addColumn<bool>("saved");
    QTest::newRow("5 above with tolerance 5") << "1,5" << "905" << false << true;
    QTest::newRow("5 below with tolerance 5") << "1,5" << "895" << false << true;
    QTest::newRow("6 above with tolerance 5") << "1,5" << "906" << false << false;
    QTest::newRow("6 below with tolerance 5") << "1,5" << "894" << false << false;
    QTest::newRow("no row: not editable, the proposal only") << "none" << "901" << false << false;
    QTest::newRow("no row: the proposal itself") << "none" << "900" << false << true;
    QTest::newRow("editing switched off: tolerance ignored") << "0,5" << "903" << false << false;
    QTest::newRow("type changed without a new proposal") << "1,5" << "900" << true << false;
}

void TestPurchaseInvoices::dutyTolerance()
{
    QFETCH(QString, preference);
    QFETCH(QString, amount);
    QFETCH(bool, typeChanged);
    QFETCH(bool, saved);
    Database &d = m_db->main();
    const RecordSet before = d.query(QStringLiteral("SELECT PrefInt1Value, PrefInt2Value FROM Preferences WHERE PreferenceKey = 'EditAvarez'"));
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'EditAvarez'"));
    if (preference != u"none")
        d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefInt2Value) VALUES ('EditAvarez', ?, ?)"),
               {preference.section(u',', 0, 0).toInt(), preference.section(u',', 1).toInt()});
    const QVariant invoice = addInvoice(kFree, kCompared, 1, "10000");
    actAs(104);
    const auto duties = target("tAvarezeFactor", "AvarezeFactorSN");
    rowkit::RowWriter::Result r = rowkit::RowWriter::insert(
        d, duties, {{QStringLiteral("AvarezeFactorSN"), QVariant::fromValue(kFraction)}, {QStringLiteral("FactorID"), invoice},
                    {QStringLiteral("NoeAvarezID"), kv(u"961.999")}, {QStringLiteral("Mablagh"), dec(amount.toLatin1().constData())}});
    if (typeChanged && r.ok)
        r = rowkit::RowWriter::update(d, duties, r.key, {{QStringLiteral("NoeAvarezID"), kv(u"962.999")}},
                                      {{QStringLiteral("NoeAvarezID"), kv(u"961.999")}}, {});
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'EditAvarez'"));
    if (!before.isEmpty())
        d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefInt2Value) VALUES ('EditAvarez', ?, ?)"),
               {before.value(0, u"PrefInt1Value"), before.value(0, u"PrefInt2Value")});
    QCOMPARE(r.ok, saved);
    if (!saved)
        QCOMPARE(r.error, dutyOutOfRangeMessage());
}

void TestPurchaseInvoices::specialSupplierHistory()
{
    // Two saves of the same flag write two rows; a refused save none.
    Database &d = m_db->main();
    const auto links = target("tKelvandarXPeymankar", "KelvandarXPeymankarSN", "SP_tKelvandarXPeymankar_Update_Compare");
    const auto save = [&](int flag) {
        return rowkit::RowWriter::update(d, links, kv(kCompared), {{QStringLiteral("res3f"), flag}}, {},
                                         {{QStringLiteral("KelvandarXPeymankarSN"), kv(kCompared)}, {QStringLiteral("res3f"), flag}});
    };
    const auto history = [&] {
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM T_PeymankarHistory WHERE KelvandarXPeymankarID = ? AND PeymankarID = ?"
                                       " AND userid = 104 AND disable = 1"),
                        {kv(kCompared), kv(kCompared)})
            .toInt();
    };
    actAs(104);
    for (int save1 = 1; save1 <= 2; ++save1) {
        const auto r = save(1);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(history(), save1);
    }
    QVERIFY(!save(2).ok);
    actAs(106);   // an accountant: no update right on the unit's suppliers
    QVERIFY(!save(0).ok);
    QCOMPARE(history(), 2);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM T_PeymankarHistory WHERE KelvandarXPeymankarID = ?"), {kv(kCompared)}).toInt(), 2);
    QCOMPARE(d.scalar(QStringLiteral("SELECT res3f FROM tKelvandarXPeymankar WHERE KelvandarXPeymankarSN = ?"), {kv(kCompared)}).toInt(), 1);
    const QString when = d.scalar(QStringLiteral("SELECT MAX(date) FROM T_PeymankarHistory WHERE KelvandarXPeymankarID = ?"),
                                  {kv(kCompared)})
                             .toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d - \\d{4}/\\d\\d/\\d\\d$")).match(when).hasMatch(), qPrintable(when));
    d.exec(QStringLiteral("UPDATE tKelvandarXPeymankar SET res3f = 0 WHERE KelvandarXPeymankarSN = ?"), {kv(kCompared)});
}

void TestPurchaseInvoices::typesOfferedPerUnit()
{
    Database &d = m_db->main();
    const auto offered = [&](const QVariant &unit) {
        const Fragment f = offeredTypes(Key::fromVariantOrZero(unit));
        QStringList keys;
        const RecordSet rs = d.query(QStringLiteral("SELECT NoeFactorSN FROM tNoeFactor WHERE %1 AND NoeFactorSN IN (?, ?, ?, ?, 1.842, 2.842)"
                                                    " ORDER BY NoeFactorSN")
                                         .arg(f.text),
                                     f.params + QVariantList{kv(kNeedsReceipts), kv(kDisabledInA), kv(kFree), kv(kNoUnitRow)});
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.key(r, u"NoeFactorSN").toString();
        return keys.join(u' ');
    };
    QCOMPARE(offered(m_unitA), QStringLiteral("961.999 963.999"));
    QCOMPARE(offered(m_unitB), QStringLiteral("962.999"));
    // The store modes are no types: they get no unit rows and do not change
    // as types.
    actAs(55);
    const auto unitRow = rowkit::RowWriter::insert(d, target("tNoeFactorXKelvandar", "NoeFactorXKelvandarSN"),
                                                   {{QStringLiteral("NoeFactorXKelvandarSN"), QVariant::fromValue(kFraction)},
                                                    {QStringLiteral("NoeFactorID"), kv(u"1.842")},
                                                    {QStringLiteral("KelvandarID"), m_unitA}});
    QVERIFY(!unitRow.ok);
    const auto renamed = rowkit::RowWriter::update(d, target("tNoeFactor", "NoeFactorSN"), kv(u"2.842"),
                                                   {{QStringLiteral("Sharh"), QStringLiteral("نوع ديگر")}}, {}, {});
    QVERIFY(!renamed.ok);
}

void TestPurchaseInvoices::guards_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("write");   // "header:Column=value", "new header:...", "cost", "line"
    QTest::addColumn<bool>("allowed");
    QTest::newRow("temporary header changed by the buyer") << 104 << 1 << false << "header:FactorNO=77" << true;
    QTest::newRow("final header changed by the buyer") << 104 << 4 << false << "header:FactorNO=77" << false;
    QTest::newRow("final header changed by the super user") << 55 << 4 << false << "header:FactorNO=77" << true;
    QTest::newRow("status written past its procedure") << 104 << 1 << false << "header:Res4f=4" << false;
    QTest::newRow("type of an invoice with lines") << 104 << 1 << true << "header:NoeFactorID=961.999" << false;
    QTest::newRow("type of one without lines") << 104 << 1 << false << "header:NoeFactorID=961.999" << true;
    QTest::newRow("type disabled in the unit") << 104 << 1 << false << "header:NoeFactorID=962.999" << false;
    QTest::newRow("header changed by a user without the right") << 107 << 1 << false << "header:FactorNO=77" << false;
    QTest::newRow("a cost on a temporary invoice") << 104 << 1 << false << "cost" << true;
    QTest::newRow("a cost on a final invoice") << 104 << 4 << false << "cost" << false;
    QTest::newRow("a line of a final invoice by the super user") << 55 << 4 << false << "line" << true;
    QTest::newRow("new invoice of an offered type") << 104 << 0 << false << "new:963.999" << true;
    QTest::newRow("new invoice of a type not offered") << 104 << 0 << false << "new:964.999" << false;
    QTest::newRow("new invoice saved as final") << 104 << 0 << false << "new:963.999:4" << false;
}

void TestPurchaseInvoices::guards()
{
    QFETCH(int, user);
    QFETCH(int, status);
    QFETCH(bool, withLine);
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    Database &d = m_db->main();
    const auto headers = target("tFactor", "FactorSN");
    rowkit::RowWriter::Result r;
    if (write.startsWith(u"new:")) {
        actAs(user);
        r = rowkit::RowWriter::insert(d, headers,
                                      {{QStringLiteral("FactorSN"), QVariant::fromValue(kFraction)},
                                       {QStringLiteral("KelvandarID"), m_unitA},
                                       {QStringLiteral("NoeFactorID"), kv(write.section(u':', 1, 1))},
                                       {QStringLiteral("SaderKonandehID"), kv(kCompared)},
                                       {QStringLiteral("Date"), m_today},
                                       {QStringLiteral("darsadehazineh"), 0},
                                       {QStringLiteral("Res4f"), write.section(u':', 2, 2).isEmpty() ? QStringLiteral("1")
                                                                                                   : write.section(u':', 2, 2)}});
    } else {
        const QVariant invoice = addInvoice(kFree, kCompared, status);
        if (withLine)
            addLine(invoice, "1", "");
        actAs(user);
        if (write.startsWith(u"header:")) {
            const QString column = write.section(u':', 1).section(u'=', 0, 0);
            QVariant value = write.section(u'=', 1);
            if (column == u"NoeFactorID")
                value = kv(value.toString());
            r = rowkit::RowWriter::update(d, headers, invoice, {{column, value}}, {}, {});
        } else if (write == u"cost") {
            r = rowkit::RowWriter::insert(d, target("tHazinehFactor", "HazinehFactorSN"),
                                          {{QStringLiteral("HazinehFactorSN"), QVariant::fromValue(kFraction)},
                                           {QStringLiteral("FactorID"), invoice}, {QStringLiteral("Mablagh"), dec("500")}});
        } else {
            r = rowkit::RowWriter::insert(d, target("tFactorHa", "FactorHaSN"),
                                          {{QStringLiteral("FactorHaSN"), QVariant::fromValue(kFraction)},
                                           {QStringLiteral("FactorID"), invoice}, {QStringLiteral("Tedad"), dec("2")}});
        }
    }
    QVERIFY2(r.ok == allowed, qPrintable(r.error));
    if (!allowed)
        QVERIFY(!r.error.isEmpty());
}

void TestPurchaseInvoices::headerSaveChecks_data()
{
    QTest::addColumn<QString>("date");        // "today", "tomorrow" or a date
    QTest::addColumn<QVariant>("percent");    // typed text, or the number read back from the row
    QTest::addColumn<QString>("delivery");
    QTest::addColumn<QStringList>("messages");
    const QVariant none;
    QTest::newRow("sound") << "today" << QVariant(QStringLiteral("0")) << "today" << QStringList{};
    QTest::newRow("stored percent of 0 read back: sound")
        << "today" << QVariant::fromValue(Decimal()) << "today" << QStringList{};
    QTest::newRow("empty date and cost percent: both") << "" << none << "today"
                                                       << QStringList{QStringLiteral(" تاريخ فاکتور وارد نشده است."),
                                                                      QStringLiteral(" ثبت درصد هزينه اجباري ميباشد.")};
    QTest::newRow("blank cost percent") << "today" << QVariant(QStringLiteral(" ")) << "today"
                                        << QStringList{QStringLiteral(" ثبت درصد هزينه اجباري ميباشد.")};
    QTest::newRow("delivered tomorrow: that message only") << "today" << QVariant(QStringLiteral("10")) << "tomorrow"
                                                           << QStringList{QStringLiteral("تاريخ تحويل فاكتور از تاريخ روز جلوتر است.")};
    QTest::newRow("dated tomorrow") << "tomorrow" << QVariant(QStringLiteral("10")) << "today"
                                    << QStringList{QStringLiteral("تاريخ فاكتور از تاريخ روز جلوتر است")};
}

void TestPurchaseInvoices::headerSaveChecks()
{
    QFETCH(QString, date);
    QFETCH(QVariant, percent);
    QFETCH(QString, delivery);
    QFETCH(QStringList, messages);
    const QDate now = jalali::toQDate(*jalali::parse8(m_today));
    const auto day = [&](const QString &which) {
        return which == u"today" ? m_today : which == u"tomorrow" ? jalali::compose8(jalali::fromQDate(now.addDays(1))) : which;
    };
    const QVariantMap header{{QStringLiteral("Date"), day(date)},
                             {QStringLiteral("darsadehazineh"), percent},
                             {QStringLiteral("Res3f"), day(delivery)}};
    QCOMPARE(headerSaveMessages(m_db->main(), header, std::nullopt, m_today), messages);
}

QTEST_GUILESS_MAIN(TestPurchaseInvoices)
#include "tst_purchaseinvoices.moc"
