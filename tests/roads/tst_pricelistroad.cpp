// The road of a price list, walked by the demo users in the real screens and
// only through what a user can do. 104 enters a firm-purchase list of
// "شركت پتروشيمي اراك" from today, types its first row and takes its second
// from the supplier's Excel sheet through "دريافت از Excel" (the workbook
// written here as the firm's own program writes one); he sends it for
// approval and on from the first stage of the cartable, 102 sends it on
// from the second and 103 makes it final at the last. Each step ends with
// what the user looks at and the rows stored. Then the stores receive both
// goods from the supplier (the warehouse's system, stood in for by SQL) and
// 104 enters the store invoice of that receipt, dated inside the list's
// dates: "ريالي كردن فاكتور از روي مصوبه" prices its lines from the new
// list, not from the older national list of the same supplier.

#include "support/RoadFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/StoreInvoiceSteps.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/ServerToday.h"
#include "db/neighbours/DemoRows.h"
#include "platform/office/XlsxWriter.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using rowkit::Prompts::IdOk;
using rowkit::Prompts::IdYes;

namespace {

const QString kSupplier = QStringLiteral("شركت پتروشيمي اراك");
const QString kTitle = QStringLiteral("مصوبه گرانول اراك");

QString today() { return db::clockToday(); }

} // namespace

class TestPriceListRoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void listEnteredWithARow();
    void rowImportedFromExcel();
    void sentThroughTheCartable_data();
    void sentThroughTheCartable();
    void invoicePricedFromTheList();

private:
    // The list's row chosen in the grid of lists shown on `screen`.
    bool listChosen(QWidget *screen);

    std::unique_ptr<RoadFixture> m_road;
    QTemporaryDir m_dir;
    // The two goods of the list: the first typed, the second from Excel.
    struct Goods {
        QVariant key;
        QString name, code;
    } m_typed, m_imported;
    QString m_listNo;
};

void TestPriceListRoad::initTestCase()
{
    m_road = std::make_unique<RoadFixture>(QStringLiteral("tst_pricelistroad"));
    // Two goods the supplier sells, as the buyer knows them.
    int i = 0;
    for (Goods *g : {&m_typed, &m_imported}) {
        g->key = demo::key(++i, 101);
        const db::RecordSet rs = m_road->db().main().query(QStringLiteral("SELECT Dsc, KalaCode FROM vw_aKala WHERE KalaSN = ?"), {g->key});
        QCOMPARE(rs.rowCount(), 1);
        g->name = rs.text(0, u"Dsc");
        g->code = QString::number(rs.value(0, u"KalaCode").toLongLong());
    }
}

void TestPriceListRoad::cleanupTestCase()
{
    m_road.reset();
}

void TestPriceListRoad::cleanup()
{
    m_road->stepEnded();
}

bool TestPriceListRoad::listChosen(QWidget *screen)
{
    rowkit::Grid *lists = gridWithColumn(screen, QStringLiteral("شماره قرارداد"));
    return lists && clickCell(lists, rowWith(lists, QStringLiteral("شماره قرارداد"), m_listNo), QStringLiteral("شماره قرارداد"));
}

void TestPriceListRoad::listEnteredWithARow()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(104));
    QWidget *screen = chooseMenu(*m_road->program().main(), {QStringLiteral("عمليات"), QStringLiteral("مصوبه ها")});
    ROAD_STEP(screen);
    // A new firm-purchase list of the supplier: from today to the year's end.
    rowkit::Grid *lists = gridWithColumn(screen, QStringLiteral("شماره قرارداد"));
    ROAD_STEP(lists);
    ROAD_STEP(clickNear(lists, QStringLiteral("جديد")));
    ROAD_STEP(typeInto(screen, QStringLiteral("عنوان قرارداد"), kTitle));
    ROAD_STEP(chooseIn(screen, QStringLiteral("نوع قرارداد"), QStringLiteral("خريد قطعي")));
    ROAD_STEP(chooseIn(screen, QStringLiteral("تامين كننده"), kSupplier));
    ROAD_STEP(clickNear(lists, QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    keepPicture(screen, QStringLiteral("list"));
    m_listNo = shownIn(screen, QStringLiteral("شماره قرارداد"));
    QVERIFY2(!m_listNo.isEmpty() && m_listNo != u"0", qPrintable(m_listNo));

    // Its first row typed: the purchase price and the consumer price.
    rowkit::Grid *rows = gridWithColumn(screen, QStringLiteral("كالا"));
    ROAD_STEP(rows);
    ROAD_STEP(clickNear(rows, QStringLiteral("جديد")));
    const int row = currentRow(rows);
    ROAD_STEP(chooseInCell(rows, row, QStringLiteral("كالا"), m_typed.name));
    ROAD_STEP(typeInCell(rows, row, QStringLiteral("بهاي خريد"), QStringLiteral("950")));
    ROAD_STEP(typeInCell(rows, row, QStringLiteral("قيمت مصرف كننده"), QStringLiteral("1200")));
    ROAD_STEP(clickNear(rows, QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    keepPicture(screen, QStringLiteral("list-row"));
    QCOMPARE(rowWith(rows, QStringLiteral("كالا"), m_typed.name), 0);

    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral("SELECT g.Vaziyat, g.StatusId, g.AzDate, g.TaDate, g.Sharh, p.Sharh AS Supplier, h.KalaID, h.Price, h.SalePrice"
                       " FROM tGharardad g INNER JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID"
                       " INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN WHERE g.GharardadNO = ?"),
        {m_listNo.toLongLong()});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.integer(0, u"Vaziyat"), 1);
    QVERIFY(stored.value(0, u"StatusId").isNull());
    QCOMPARE(stored.text(0, u"AzDate"), today());
    QCOMPARE(stored.text(0, u"TaDate").left(4), today().left(4));
    QCOMPARE(stored.text(0, u"Sharh"), kTitle);
    QCOMPARE(stored.text(0, u"Supplier"), kSupplier);
    QCOMPARE(Key::fromVariantOrZero(stored.value(0, u"KalaID")), Key::fromVariantOrZero(m_typed.key));
    QCOMPARE(stored.decimal(0, u"Price"), Decimal::fromWhole(950));
    QCOMPARE(stored.decimal(0, u"SalePrice"), Decimal::fromWhole(1200));
    m_road->program().close();
}

void TestPriceListRoad::rowImportedFromExcel()
{
    QVERIFY2(!m_listNo.isEmpty(), "the list was entered");
    // The supplier's sheet: its own column names, the goods code as text.
    const QString path = m_dir.filePath(QStringLiteral("arak-prices.xlsx"));
    {
        office::XlsxWriter book(path);
        QVERIFY(book.addSheet(QStringLiteral("قيمت ها")));
        const QStringList heads{QStringLiteral("كد كالا"), QStringLiteral("قيمت"), QStringLiteral("تخفيف"),
                                QStringLiteral("مصرف كننده")};
        for (int c = 0; c < heads.size(); ++c)
            book.writeText(0, c, heads.at(c));
        book.writeText(1, 0, m_imported.code);
        book.writeNumber(1, 1, 2400);
        book.writeNumber(1, 2, 2.5);
        book.writeNumber(1, 3, 3000);
        QVERIFY2(book.close(), qPrintable(book.errorText()));
    }

    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(104));
    QWidget *screen = chooseMenu(*m_road->program().main(), {QStringLiteral("عمليات"), QStringLiteral("مصوبه ها")});
    ROAD_STEP(screen);
    ROAD_STEP(listChosen(screen));
    int loaded = -1;
    QStringList unmatched{QStringLiteral("-")};
    WhenModalShows dialog([&](QWidget *window) {
        // The file chosen in the file dialog, its one sheet fetched.
        prompts.answerText(path);
        ROAD_STEP(click(window, QStringLiteral("انتخاب فايل اكسل ...")));
        rowkit::Grid *sheets = gridWithColumn(window, QStringLiteral("Table_Name"));
        ROAD_STEP(sheets);
        ROAD_STEP(clickCell(sheets, rowWith(sheets, QStringLiteral("Table_Name"), QStringLiteral("قيمت ها")),
                            QStringLiteral("Table_Name")));
        ROAD_STEP(click(window, QStringLiteral("فراخواني اطلاعات مربوطه از Sheet منتخب")));
        // Which column gives what, under "تعريف ساختار".
        rowkit::Grid *map = gridWithColumn(window, QStringLiteral("باركد"));
        ROAD_STEP(map);
        ROAD_STEP(chooseInCell(map, 0, QStringLiteral("باركد"), QStringLiteral("كد كالا")));
        ROAD_STEP(chooseInCell(map, 0, QStringLiteral("قيمت خريد"), QStringLiteral("قيمت")));
        ROAD_STEP(chooseInCell(map, 0, QStringLiteral("درصد تخفيف"), QStringLiteral("تخفيف")));
        ROAD_STEP(chooseInCell(map, 0, QStringLiteral("قيمت مصرف كننده"), QStringLiteral("مصرف كننده")));
        keepPicture(window, QStringLiteral("excel-map"));
        ROAD_STEP(click(window, QStringLiteral("درج اطلاعات در ساختار موقت")));
        // The rows loaded, in the grid below the map.
        for (rowkit::Grid *g : window->findChildren<rowkit::Grid *>())
            if (g != map && g->isVisible() && columnOf(g, QStringLiteral("قيمت خريد")) >= 0)
                loaded = rowCount(g);
        prompts.answerButton(IdYes).answerButton(IdOk);
        ROAD_STEP(click(window, QStringLiteral("درج اطلاعات در ساختار واقعي")));
        keepPicture(window, QStringLiteral("excel-inserted"));
        rowkit::Grid *bad = gridWithColumn(window, QStringLiteral("ليست باركدهاي مشكل دار"));
        unmatched = bad ? columnTexts(bad, QStringLiteral("ليست باركدهاي مشكل دار")) : QStringList{QStringLiteral("?")};
        window->close();
    });
    ROAD_STEP(click(screen, QStringLiteral("دريافت از Excel")));
    QVERIFY2(dialog.isDone(), "the import dialog came up");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(loaded, 1);
    QCOMPARE(unmatched, QStringList());
    // The file dialog's answer, then the question and the report.
    QCOMPARE(prompts.texts().mid(1), (QStringList{QStringLiteral("آيا براي عمل درج مطمئن هستيد ؟"),
                                           QStringLiteral("عمليات درج با موفقيت به اتمام رسيد.")}));
    // The list shows both rows.
    rowkit::Grid *rows = gridWithColumn(screen, QStringLiteral("كالا"));
    ROAD_STEP(rows);
    QCOMPARE(rowWith(rows, QStringLiteral("كالا"), m_typed.name), 0);
    QCOMPARE(rowWith(rows, QStringLiteral("كالا"), m_imported.name), 1);

    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral("SELECT h.Price, h.DiscountPercent, h.SalePrice FROM tGharardadHa h"
                       " INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId WHERE g.GharardadNO = ? AND h.KalaID = ?"),
        {m_listNo.toLongLong(), m_imported.key});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.decimal(0, u"Price"), Decimal::fromWhole(2400));
    QCOMPARE(stored.decimal(0, u"DiscountPercent"), Decimal::parse(u"2.5").value());
    QCOMPARE(stored.decimal(0, u"SalePrice"), Decimal::fromWhole(3000));
    m_road->program().close();
}

void TestPriceListRoad::sentThroughTheCartable_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("stage");   // the stage code after it; empty: none
    QTest::addColumn<int>("vaziyat");

    const QStringList entry{QStringLiteral("عمليات"), QStringLiteral("مصوبه ها")};
    const QStringList cartable{QStringLiteral("عمليات"), QStringLiteral("كارتابل مصوبه ها")};
    QTest::newRow("104 sends it for approval") << 104 << entry << "ارسال براي تاييد" << "10" << 1;
    QTest::newRow("104 sends it on") << 104 << cartable << "ارسال به مدير تداركات" << "20" << 1;
    QTest::newRow("102 sends it on") << 102 << cartable << "ارسال به مدير عامل" << "30" << 1;
    QTest::newRow("103 makes it final") << 103 << cartable << "نهايي" << "30" << 2;
}

void TestPriceListRoad::sentThroughTheCartable()
{
    QFETCH(int, user);
    QFETCH(QStringList, menu);
    QFETCH(QString, command);
    QFETCH(QString, stage);
    QFETCH(int, vaziyat);
    QVERIFY2(!m_listNo.isEmpty(), "the list was entered");

    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(user));
    QWidget *screen = chooseMenu(*m_road->program().main(), menu);
    ROAD_STEP(screen);
    ROAD_STEP(listChosen(screen));
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, command));
    keepPicture(screen, QStringLiteral("stage-") + stage);
    QCOMPARE(prompts.pendingAnswers(), 0);
    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral("SELECT g.Vaziyat, s.Code FROM tGharardad g LEFT JOIN Status s ON s.StatusId = g.StatusId"
                       " WHERE g.GharardadNO = ?"),
        {m_listNo.toLongLong()});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.integer(0, u"Vaziyat"), vaziyat);
    QCOMPARE(stored.text(0, u"Code").trimmed(), stage);
    m_road->program().close();
}

void TestPriceListRoad::invoicePricedFromTheList()
{
    QVERIFY2(!m_listNo.isEmpty(), "the list was entered");
    QCOMPARE(m_road->value(QStringLiteral("SELECT Vaziyat FROM tGharardad WHERE GharardadNO = ?"), {m_listNo.toLongLong()}).toInt(), 2);
    const QString invoiceNo = QStringLiteral("PL-5601");
    constexpr int receiptNo = 59961;
    // The stores receive 100 of the typed goods and 40 of the imported.
    const QVariant receipt =
        receiveGoods(m_road->db(), receiptNo, kSupplier, {{m_typed.name, QStringLiteral("100")}, {m_imported.name, QStringLiteral("40")}});
    QVERIFY(receipt.isValid());

    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(104));
    // He invoices the receipt today, the list's first day.
    QWidget *screen = newStoreInvoice(m_road->program(), prompts, invoiceNo, kSupplier, receiptNo);
    ROAD_STEP(screen);

    // The supplier's invoice asks what the list does: 100 x 950, and
    // 40 x 2 400 less 2.5 percent; no line departs from it.
    rowkit::Grid *lines = pricedFromTheLists(screen, prompts, {QStringLiteral("95000"), QStringLiteral("93600")});
    ROAD_STEP(lines);
    QCOMPARE(columnTexts(lines, QStringLiteral("كالا")).size(), 2);
    QCOMPARE(columnTexts(lines, QStringLiteral("قيمت واحد")), (QStringList{QStringLiteral("950"), QStringLiteral("2,400")}));
    QCOMPARE(columnTexts(lines, QStringLiteral("تخفيف")).value(1), QStringLiteral("2,400"));
    QCOMPARE(columnTexts(lines, QStringLiteral("قيمت خالص قابل پرداخت")),
             (QStringList{QStringLiteral("95,000"), QStringLiteral("93,600")}));
    QCOMPARE(shownIn(screen, QStringLiteral("سرجمع فاكتور:")), QStringLiteral("191,000"));
    QCOMPARE(shownIn(screen, QStringLiteral("سرجمع تخفيف:")), QStringLiteral("2,400"));
    for (int row = 0; row < 2; ++row)
        QVERIFY(lines->Cell(rowkit::cpBackColor, lines->gridRowOf(row), 1).value<QColor>() != QColor(245, 170, 141));

    // Each line keeps the new list's row it was priced from.
    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral("SELECT h.KalaID, h.Tedad, h.Fee, h.DisCount, h.Vat, h.GharardadHaId, r.KalaID AS ListGoods,"
                       " g.GharardadNO, f.Date, f.Price, f.SanadId FROM tFactor f INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN"
                       " LEFT JOIN tGharardadHa r ON r.GharardadHaSN = h.GharardadHaId"
                       " LEFT JOIN tGharardad g ON g.GharardadSN = r.GharardadId WHERE f.FactorNO = ? ORDER BY h.Row"),
        {invoiceNo});
    QCOMPARE(stored.rowCount(), 2);
    QCOMPARE(Key::fromVariantOrZero(stored.value(0, u"SanadId")), Key::fromVariantOrZero(receipt));
    QCOMPARE(stored.text(0, u"Date"), today());
    QCOMPARE(stored.decimal(0, u"Price"), Decimal::fromWhole(188600));
    const struct {
        const Goods &goods;
        int quantity, fee, discount;
    } expected[] = {{m_typed, 100, 950, 0}, {m_imported, 40, 2400, 2400}};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(Key::fromVariantOrZero(stored.value(i, u"KalaID")), Key::fromVariantOrZero(expected[i].goods.key));
        QCOMPARE(Key::fromVariantOrZero(stored.value(i, u"ListGoods")), Key::fromVariantOrZero(expected[i].goods.key));
        QCOMPARE(stored.value(i, u"GharardadNO").toLongLong(), m_listNo.toLongLong());
        QCOMPARE(stored.decimal(i, u"Tedad"), Decimal::fromWhole(expected[i].quantity));
        QCOMPARE(stored.decimal(i, u"Fee"), Decimal::fromWhole(expected[i].fee));
        QCOMPARE(stored.decimal(i, u"DisCount"), Decimal::fromWhole(expected[i].discount));
        QVERIFY(stored.decimal(i, u"Vat").isZero());
    }
    m_road->program().close();
}

QTEST_MAIN(TestPriceListRoad)
#include "tst_pricelistroad.moc"
