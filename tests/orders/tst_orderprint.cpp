// The printed purchase order through the report manager: lines numbered 1..n
// by goods code, quantities as "#,#"-numbers, each line's delivery plan
// beside it (an empty table for a line without one), the firm's name and the
// ordering unit from the settings (kept, emptied or replaced), supplier, fax
// and preparer; rendered to PDF and to an image.

#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "framework/Globals.h"
#include "orders/prints/dsrSefareshPlastic_3.h"
#include "platform/reporting/Renderer.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using namespace testsupport;

namespace {

QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Parses the decimal from text, so that 1200.25 is stored exactly and not by way of a double.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

const QString kOrder = QStringLiteral("9701.101");
const QString kPreparer = QStringLiteral("104_خريدار آزمايشي");

} // namespace

// initTestCase stores one order of three lines, and each case prints it through the one report
// manager with print(). The returned window lives until cleanup(), which runs after each data row,
// so no case may keep the pointer. The order itself is not changed after the set-up;
// settingsLabels changes one settings row at a time and puts it back.
class TestOrderPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void printsTheOrder();
    void settingsLabels_data();
    void settingsLabels();

private:
    ReportWindow *print();
    std::unique_ptr<TestDb> m_db;
    // Declared after m_db so that it is destroyed before it: the manager reaches the database
    // through a function that uses m_db.
    std::unique_ptr<CReportMan> m_man;
    struct Goods {
        QString code, name, unit;
    };
    QList<Goods> m_goods; // by goods code
    QString m_supplier, m_fax, m_store;
};

void TestOrderPrint::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    db::Database &d = m_db->main();
    // Three goods with their units, by code. The checks compare printed lines by position in this
    // list, so the order here is the order the print has to show.
    const db::RecordSet goods = d.query(QStringLiteral(
        "SELECT k.KalaSN, k.KalaCode, k.Dsc, v.Dsc AS Vahed FROM vw_aKala k"
        " INNER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID ORDER BY k.KalaCode LIMIT 3"));
    QCOMPARE(goods.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        m_goods.append({goods.text(r, u"KalaCode"), goods.text(r, u"Dsc"), goods.text(r, u"Vahed")});
    const QVariant supplier = d.scalar(QStringLiteral("SELECT MIN(PeymankarSN) FROM tPeymankar"));
    m_fax = QStringLiteral("021-44556677");
    // Writes a known fax number to the supplier, so the print can be checked for it whatever the
    // table held before.
    d.exec(QStringLiteral("UPDATE tPeymankar SET Fax = ? WHERE PeymankarSN = ?"), {m_fax, supplier});
    m_supplier = d.scalar(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {supplier}).toString();
    // The name of the warehouse with the lowest key, which is the one MIN(AnbarSN) picks for the
    // delivery plans below. The two choices have to agree, or the expected warehouse name is
    // wrong.
    m_store = d.scalar(QStringLiteral("SELECT Dsc FROM vw_aAnbar ORDER BY AnbarSN LIMIT 1")).toString();

    d.exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date, PeymankarID, Res2f, Res3f)"
                          " VALUES (?, '1039701', ?, '14030512', ?, 4, ?)"),
           {kv(kOrder), kv(u"1.101"), supplier, kPreparer});
    // Stored against the goods-code order: the print numbers them by code.
    const struct {
        const char16_t *sn;
        int goods;
        const char *tedad;
    } lines[] = {{u"97013.101", 2, "1200.25"}, {u"97011.101", 0, "1200"}, {u"97012.101", 1, "0.5"}};
    // Checks that exactly one row was written: the INSERT ... SELECT finds its goods by code and
    // would otherwise insert nothing without an error.
    for (const auto &l : lines)
        QCOMPARE(
            d.exec(QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, KalaID, VahedeSanjeshID, Tedad)"
                                  " SELECT ?, ?, KalaSN, VahedeSanjeshID, ? FROM vw_aKala WHERE KalaCode = ?"),
                   {kv(l.sn), kv(kOrder), dec(l.tedad), m_goods.at(l.goods).code.toLongLong()}),
            1);
    // Only the middle line (by code) has a delivery plan, stored late first.
    const QVariant anbar = d.scalar(QStringLiteral("SELECT MIN(AnbarSN) FROM vw_aAnbar"));
    const QString plan = QStringLiteral("INSERT INTO tZamanBandieErsal (ZamanBandieErsalSN, SefareshHaID, fDate, tDate,"
                                        " Meghdar, AnbarID) VALUES (?, ?, ?, ?, ?, ?)");
    d.exec(plan,
           {kv(u"97022.101"), kv(u"97012.101"), QStringLiteral("14030701"), QStringLiteral("14030715"), dec("0.25"),
            anbar});
    d.exec(plan,
           {kv(u"97021.101"), kv(u"97012.101"), QStringLiteral("14030601"), QStringLiteral("14030610"), dec("0.25"),
            anbar});

    m_man = std::make_unique<CReportMan>();
    // The manager gets a function and not a reference, and asks for the database when it needs it.
    // The function captures this test, so the manager must be gone before m_db is.
    m_man->mainDatabase = [this] { return &m_db->main(); };
    gKelvandarSN = Key::parse(u"1.101").value();
    gCompanyID = 23;
}

void TestOrderPrint::cleanupTestCase()
{
    // The manager goes first, while the database it asks for still exists.
    m_man.reset();
    m_db.reset();
}

void TestOrderPrint::cleanup()
{
    // The windows are gathered before any is deleted, so the widget list is not walked while it
    // changes. A QPointer turns null if deleting one window takes another with it, and deleting
    // null does nothing.
    QList<QPointer<ReportWindow>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportWindow *>(w))
            windows.append(r);
    qDeleteAll(windows);
}

// Runs the report and returns its window, or null when no window opened, the run did not end
// within the wait's time limit, a prompt appeared or the window holds an error. Callers therefore
// check the pointer before they use it.
ReportWindow *TestOrderPrint::print()
{
    ScriptedPrompts prompts;
    ReportWindow *w = m_man->ShowReport(QStringLiteral("SefareshHa_Plastic"), QString(), {kv(kOrder)});
    if (!w)
        return nullptr;
    // The run goes on while events are processed, so the wait spins the event loop and does not
    // block.
    if (!QTest::qWaitFor([w] { return !w->isRunning(); }))
        return nullptr;
    return prompts.prompts().isEmpty() && w->lastError().isEmpty() ? w : nullptr;
}

void TestOrderPrint::printsTheOrder()
{
    ReportWindow *w = print();
    QVERIFY(w);
    QCOMPARE(w->layout().name, QStringLiteral("dsrSefareshPlastic_3"));
    QCOMPARE(w->Tag, QStringLiteral("چاپ فرم سفارش"));
    QVERIFY(w->maximised);
    const reporting::Document &doc = w->Pages();
    // A column that the layout names and the data lacks is recorded here, where it would otherwise
    // show only as a blank on paper.
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(doc.page.paperSize, reporting::PageSetup::A4);

    const QStringList texts = pageTexts(doc);
    for (const QString &t : {QStringLiteral("فرم سفارش "), QStringLiteral("1039701"), QStringLiteral("1403/05/12"),
                             m_supplier, m_fax, kPreparer, QStringLiteral("با تشكر")})
        QVERIFY2(texts.contains(t), qPrintable(t));

    // By goods code: number, code, name, total quantity, unit; only the
    // second has a plan, in date order: month/day, month/day, quantity,
    // warehouse. Each name starts with the right-to-left embedding mark.
    const QStringList quantities{QStringLiteral("1,200"), QStringLiteral("0.5"), QStringLiteral("1,200.25")};
    const QChar rtl(0x202B);
    for (int i = 0; i < 3; ++i) {
        const Goods &g = m_goods.at(i);
        QStringList expected{QString::number(i + 1), g.code, rtl + g.name, quantities.at(i), g.unit};
        if (i == 1)
            expected << QStringLiteral("06/01") << QStringLiteral("06/10") << QStringLiteral("0.25") << m_store;
        QCOMPARE(textsOnLineOf(doc, rtl + g.name), expected);
    }
    const reporting::PageItem *early = itemWithText(doc, QStringLiteral("06/01"));
    const reporting::PageItem *late = itemWithText(doc, QStringLiteral("07/01"));
    QVERIFY(early && late);
    // The second delivery stands on a row of its own, below the first and above the third order
    // line, so a plan stays within the line it belongs to.
    QVERIFY(late->rect.top() > early->rect.top());
    QVERIFY(late->rect.top() < itemWithText(doc, rtl + m_goods.at(2).name)->rect.top());

    QTemporaryDir dir;
    QString text, error;
    QVERIFY2(pdfText(doc, dir.filePath(QStringLiteral("order.pdf")), &text, &error), qPrintable(error));
    // An extracted text that is empty passes, so the contents are compared only where text could
    // be read out of the PDF.
    for (const QString &t : quantities + QStringList{m_goods.at(0).code, m_fax})
        QVERIFY2(text.isEmpty() || text.contains(t), qPrintable(t));
    const QImage image = pageImage(doc);
    QVERIFY(image.save(dir.filePath(QStringLiteral("order.png"))));
    // Ink on the page, none of it red.
    QVERIFY(image.convertToFormat(QImage::Format_Grayscale8) != QImage(image.size(), QImage::Format_Grayscale8));
    QCOMPARE(redPixels(image), 0);
}

void TestOrderPrint::settingsLabels_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("row"); // 0 none, 1 NULL value, 2 a text
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("absent"); // the designed text, when replaced
    // Three states for each of two settings. Without a row the designed text stays, a NULL value
    // empties the label, and a text takes the place of the design, which must then be gone from
    // the page.
    for (const char *setting : {"ReportCompName", "VahedSefaresh"}) {
        const bool company = QByteArray(setting) == "ReportCompName";
        const QString designed = company ? QStringLiteral("نام شركت") : QStringLiteral("واحد سفارش دهنده");
        const QString label = company ? QStringLiteral("lblCompany") : QStringLiteral("Label18");
        QTest::addRow("%s: no row keeps the design", setting) << setting << label << 0 << designed << QString();
        QTest::addRow("%s: null empties", setting) << setting << label << 1 << QString() << designed;
        QTest::addRow("%s: a text", setting) << setting << label << 2 << QStringLiteral("كارخانه نمونه") << designed;
    }
}

void TestOrderPrint::settingsLabels()
{
    QFETCH(QString, setting);
    QFETCH(QString, label);
    QFETCH(int, row);
    QFETCH(QString, printed);
    QFETCH(QString, absent);
    db::Database &d = m_db->main();
    // Keeps the row that was there, because the test deletes it to stage its own state.
    const db::RecordSet saved = d.query(QStringLiteral("SELECT * FROM Preferences WHERE PreferenceKey = ?"), {setting});
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"), {setting});
    // State 0 leaves the row out. State 1 binds a typed null, so the column holds NULL and not an
    // empty text.
    if (row > 0)
        d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES (?, ?)"),
               {setting, row == 2 ? QVariant(printed) : QVariant(QMetaType::fromType<QString>())});
    ReportWindow *w = print();
    // The settings are put back before the first check, because a failed check leaves the function
    // at once and would leave the staged row for the next case.
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"), {setting});
    if (!saved.isEmpty())
        d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefInt1Value, PrefInt2Value)"
                              " VALUES (?, ?, ?, ?)"),
               {setting, saved.value(0, u"PrefVarCharValue"), saved.value(0, u"PrefInt1Value"),
                saved.value(0, u"PrefInt2Value")});
    QVERIFY(w);
    // The label is checked in the layout as well as on the page, since an emptied label leaves no
    // text on the page to look for.
    QCOMPARE(w->layout().control(label)->text, printed);
    const QStringList texts = pageTexts(w->Pages());
    if (!printed.isEmpty())
        QVERIFY(texts.contains(printed));
    if (!absent.isEmpty())
        QVERIFY(!texts.contains(absent));
}

QTEST_MAIN(TestOrderPrint)
#include "tst_orderprint.moc"
