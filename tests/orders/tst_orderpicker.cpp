// The order-line picker of the invoice screens, as they use it: the
// supplier's final order lines with what remains to invoice, read by column
// name; "انتخاب" off on an empty list; whether "انتخاب" took a line or the
// caller's line came back after "انصراف"; the filters of the last list back
// in the next picker.

#include "support/RequestStageFixture.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "orders/screens/frmSelectSefaresh.h"
#include "platform/rowkit/Grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Wraps a key literal as a QVariant for a bound statement parameter. value() needs a text that
// parses, so only well-formed key literals belong here.
QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }
Key key(QStringView text) { return Key::parse(text).value(); }

const QString kOrder = QStringLiteral("9811.101");
const QString kLineA = QStringLiteral("98111.101");   // goods 0, 10
const QString kLineB = QStringLiteral("98112.101");   // goods 1, 5.5
const QString kOrderNo = QStringLiteral("1039811");

// Walks the rows below the grid's fixed ones and compares the key read by column name. The result
// is a grid row number, which SetRow takes as it is, or -1 when the line is not listed.
int rowOf(frmSelectSefaresh &picker, const QString &line)
{
    for (int r = picker.Viewer->Grid()->FixedRows(); r < picker.Viewer->Grid()->Rows(); ++r)
        if (Key::fromVariantOrZero(picker.Viewer->FieldValue(QStringLiteral("SefareshHaSN"), r)) == key(line))
            return r;
    return -1;
}

} // namespace

// The cases share one database, in which initTestCase stores one order of two lines, and picker()
// opens a new screen on it for each of them. Filters outlive a screen, so filtersComeBack, which
// narrows the list to one line, has to stay the last slot: the cases before it expect both lines
// to be listed without a filter.
class TestOrderPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void takesALine();
    void nothingTaken_data();
    void nothingTaken();
    void filtersComeBack();

private:
    std::unique_ptr<frmSelectSefaresh> picker(const QVariant &supplier);
    testsupport::RequestStageFixture f;
    // The supplier of the stored order, and another one to whom this test gives no order.
    QVariant m_supplier, m_other;
    // Filled in step with m_codes: index 0 is the goods of line A, index 1 those of line B.
    QList<QVariant> m_goods;
    QList<QString> m_codes;
};

void TestOrderPicker::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_orderpicker"));
    f.init();
    f.loginAs(104);
    // Has to be the key stored as the order's KelvandarID below.
    gKelvandarSN = key(u"1.101");
    db::Database &d = f.db().main();
    m_supplier = d.scalar(QStringLiteral("SELECT MIN(PeymankarSN) FROM tPeymankar"));
    m_other = d.scalar(QStringLiteral("SELECT MAX(PeymankarSN) FROM tPeymankar"));
    // With a single supplier in the table MIN and MAX would be the same key, and the rows meant to
    // find no open line would find this order's lines.
    QVERIFY(m_supplier != m_other);
    // Ordered by code so that a range from the first code to the first code takes line A and
    // leaves line B out.
    const db::RecordSet goods = d.query(QStringLiteral("SELECT KalaSN, KalaCode FROM vw_aKala ORDER BY KalaCode LIMIT 2"));
    for (int r = 0; r < 2; ++r) {
        m_goods << goods.value(r, u"KalaSN");
        m_codes << goods.text(r, u"KalaCode");
    }
    // A final order of the supplier dated today, none invoiced yet.
    d.exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date, PeymankarID, Res2f)"
                          " VALUES (?, ?, ?, ?, ?, 4)"),
           {kv(kOrder), kOrderNo, kv(u"1.101"), f.today(), m_supplier});
    // The unit comes from the goods' own record through INSERT ... SELECT. Goods that are not
    // found would insert no line at all, and the cases would then miss it.
    const QString line = QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, KalaID, VahedeSanjeshID, Tedad)"
                                        " SELECT ?, ?, KalaSN, VahedeSanjeshID, ? FROM vw_aKala WHERE KalaSN = ?");
    d.exec(line, {kv(kLineA), kv(kOrder), QVariant::fromValue(Decimal::fromWhole(10)), m_goods.at(0)});
    d.exec(line, {kv(kLineB), kv(kOrder), QVariant::fromValue(Decimal::parse(u"5.5").value()), m_goods.at(1)});
}

void TestOrderPicker::cleanupTestCase()
{
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

// Opens a picker as a caller does: loaded first, then given the supplier and the invoice date.
// Both must be set before a case clicks cmdOk, since that click fills the list. The caller owns
// the screen.
std::unique_ptr<frmSelectSefaresh> TestOrderPicker::picker(const QVariant &supplier)
{
    auto p = std::make_unique<frmSelectSefaresh>();
    p->Load();
    p->pPeymankarSN = Key::fromVariantOrZero(supplier);
    p->pDateFactor = f.today();
    // Shown, as the invoice line's "..." shows it, for its commands to be clicked.
    p->show();
    return p;
}

void TestOrderPicker::takesALine()
{
    auto p = picker(m_supplier);
    QCOMPARE(p->windowTitle(), QStringLiteral("انتخاب سفارش براي ثبت فاكتور"));
    // Before a list has been made there is nothing to take, so the command starts disabled; cmdOk
    // enables it once lines are found.
    QVERIFY(!p->cmdSelect->isEnabled());
    QVERIFY(testsupport::clickNamed(p.get(), QStringLiteral("cmdOk")));
    QVERIFY(p->cmdSelect->isEnabled());
    // Line B is the one taken, because its goods and its 5.5 differ from line A's, so the checks
    // below show that the chosen row came back.
    const int row = rowOf(*p, kLineB);
    QVERIFY(row >= 0);
    QVERIFY(rowOf(*p, kLineA) >= 0);
    p->Viewer->Grid()->SetRow(row);
    QVERIFY(testsupport::clickNamed(p.get(), QStringLiteral("cmdSelect")));
    QVERIFY(p->blnOk);
    QCOMPARE(p->SelectedSN(), key(kLineB));
    // What the invoice line takes, by column name.
    const rowkit::Record taken = p->CurrentLine();
    QCOMPARE(Key::fromVariantOrZero(taken.value(u"KalaID")), Key::fromVariantOrZero(m_goods.at(1)));
    QCOMPARE(Decimal::fromVariantOrZero(taken.value(u"Mandeh")), Decimal::parse(u"5.5").value());
    QCOMPARE(taken.value(u"SefareshNO").toString(), kOrderNo);
}

void TestOrderPicker::nothingTaken_data()
{
    QTest::addColumn<bool>("otherSupplier");
    QTest::addColumn<QString>("preset");    // the caller's order line
    QTest::addColumn<bool>("select");       // "انتخاب" (when enabled), else "انصراف"
    QTest::addColumn<bool>("selectable");
    QTest::newRow("no open line: nothing to take") << true << QString() << true << false;
    QTest::newRow("no open line: the caller's line back") << true << kLineA << false << false;
    QTest::newRow("lines shown, left: the caller's line back") << false << kLineA << false << true;
}

void TestOrderPicker::nothingTaken()
{
    QFETCH(bool, otherSupplier);
    QFETCH(QString, preset);
    QFETCH(bool, select);
    QFETCH(bool, selectable);
    auto p = picker(otherSupplier ? m_other : m_supplier);
    if (!preset.isEmpty())
        p->SetSelectedSN(key(preset));
    QVERIFY(testsupport::clickNamed(p.get(), QStringLiteral("cmdOk")));
    QCOMPARE(p->cmdSelect->isEnabled(), selectable);
    QCOMPARE(p->Viewer->DataRows() > 0, selectable);
    // Puts the grid on line B, so that line A coming back can only be the caller's preset and not
    // the current row.
    if (selectable)
        p->Viewer->Grid()->SetRow(rowOf(*p, kLineB));
    // With no line listed cmdSelect is disabled, so the first data row ends through cmdCancel
    // although it asked for a selection.
    if (select && p->cmdSelect->isEnabled())
        QVERIFY(testsupport::clickNamed(p.get(), QStringLiteral("cmdSelect")));
    else
        QVERIFY(testsupport::clickNamed(p.get(), QStringLiteral("cmdCancel")));
    QVERIFY(!p->blnOk);
    QCOMPARE(p->SelectedSN(), preset.isEmpty() ? Key() : key(preset));
}

void TestOrderPicker::filtersComeBack()
{
    {
        auto p = picker(m_supplier);
        p->txtFShomareh->setText(kOrderNo);
        p->txtTShomareh->setText(kOrderNo);
        p->dbcFKala->setCurrentIndex(p->dbcFKala->findData(m_codes.at(0)));
        p->dbcTKala->setCurrentIndex(p->dbcTKala->findData(m_codes.at(0)));
        QVERIFY(testsupport::clickNamed(p.get(), QStringLiteral("cmdOk")));
        // The order number alone matches both lines; the goods range from the first code to the
        // first code leaves line A.
        QCOMPARE(p->Viewer->DataRows(), 1);
        QVERIFY(rowOf(*p, kLineA) >= 0);
    }
    // The next picker, for another caller, starts from them.
    auto p = picker(m_supplier);
    QCOMPARE(p->txtFShomareh->text(), kOrderNo);
    QCOMPARE(p->txtTShomareh->text(), kOrderNo);
    QCOMPARE(p->dbcFKala->currentData().toString(), m_codes.at(0));
    QCOMPARE(p->dbcTKala->currentData().toString(), m_codes.at(0));
    // A filter left empty in the first picker comes back empty too.
    QVERIFY(p->dbcFGKala->currentText().isEmpty());
    QVERIFY(testsupport::clickNamed(p.get(), QStringLiteral("cmdOk")));
    QCOMPARE(p->Viewer->DataRows(), 1);
    QVERIFY(rowOf(*p, kLineA) >= 0);
}

QTEST_MAIN(TestOrderPicker)
#include "tst_orderpicker.moc"
