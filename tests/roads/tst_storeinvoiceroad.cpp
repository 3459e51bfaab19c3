// The road of a store invoice, walked by the demo users in the real screens
// and only through what a user can do: the stores receive goods from a
// supplier whose approved price list is in force (the warehouse's own
// system, stood in for by SQL); 104 enters the store invoice on that
// receipt, types the supplier's prices, prices it from the list and makes
// it final; 106 approves it, sends its accounting document once, and writes
// and confirms a cheque request for it (the treasury's pay order follows).
// Each step ends with what the user looks at and the rows stored.

#include "support/AccountingSite.h"
#include "support/ChequeRequestSteps.h"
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
#include "invoices/ChequeRequestCodes.h"
#include "platform/accounting/ChannelSetup.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdiMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using rowkit::Prompts::IdOk;
using rowkit::Prompts::IdYes;

namespace {

// A supplier with the national price list of this year: 1 000 a unit of
// the first goods less 50 and 9 percent tax, 2 500 of the second with 225
// tax less 2 percent.
const QString kSupplier = QStringLiteral("شركت پتروشيمي اراك");
const QString kGoods[] = {QStringLiteral("گرانول پلي اتيلن سبك گريد تزريقي"), QStringLiteral("گرانول پلي اتيلن سبك گريد بادي")};
const QString kInvoiceNo = QStringLiteral("ST-5501");
constexpr int kReceiptNo = 59951;

QString today() { return db::clockToday(); }

} // namespace

class TestStoreInvoiceRoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void goodsReceived();
    void invoicedPricedAndFinal();
    void approvedAndDocumentSent();
    void chequeRequested();

private:
    // The store invoice screen with the road's invoice current.
    QWidget *invoiceOnScreen();
    // The status option of the invoice screen that is checked.
    QString statusShown(QWidget *screen);

    // The site's accounting channel login.
    QTemporaryDir m_site;
    std::unique_ptr<RoadFixture> m_road;
};

void TestStoreInvoiceRoad::initTestCase()
{
    m_road = std::make_unique<RoadFixture>(QStringLiteral("tst_storeinvoiceroad"));
    QVERIFY(m_site.isValid());
    QVERIFY(useAccountingSite(m_site.path()));
}

void TestStoreInvoiceRoad::cleanupTestCase()
{
    m_road.reset();
    leaveAccountingSite();
}

void TestStoreInvoiceRoad::cleanup()
{
    m_road->stepEnded();
}

void TestStoreInvoiceRoad::goodsReceived()
{
    // The warehouse's own system records the final purchase receipt in the
    // Tehran store's warehouse: 100 of the first goods, 40 of the second.
    QVERIFY(receiveGoods(m_road->db(), kReceiptNo, kSupplier, {{kGoods[0], QStringLiteral("100")}, {kGoods[1], QStringLiteral("40")}})
                .isValid());
}

QString TestStoreInvoiceRoad::statusShown(QWidget *screen)
{
    // The status is shown under the invoice's boxes.
    if (!chooseTab(screen, QStringLiteral("ايجاد / اصلاح")))
        return {};
    for (const QString &caption : {QStringLiteral("ابطال"), QStringLiteral("موقت"), QStringLiteral("نهايي"),
                                   QStringLiteral("تاييد مالي"), QStringLiteral("صدور سند حسابداري")})
        if (QAbstractButton *o = option(screen, caption, false); o && o->isChecked())
            return caption;
    return {};
}

void TestStoreInvoiceRoad::invoicedPricedAndFinal()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(104));
    // A new invoice of the supplier on his receipt, dated today.
    QWidget *screen = newStoreInvoice(m_road->program(), prompts, kInvoiceNo, kSupplier, kReceiptNo);
    ROAD_STEP(screen);

    // The receipt's rows are its lines; the list prices them.
    rowkit::Grid *lines = gridWithColumn(screen, QStringLiteral("قيمت واحد"));
    ROAD_STEP(lines);
    const QStringList goods = columnTexts(lines, QStringLiteral("كالا"));
    QCOMPARE(goods.size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(goods[i].endsWith(kGoods[i]), qPrintable(goods[i]));
    QCOMPARE(columnTexts(lines, QStringLiteral("تعداد")), (QStringList{QStringLiteral("100"), QStringLiteral("40")}));
    // He types the supplier's net price of each line as the supplier's
    // invoice reads; the list prices the lines, and the second, 7 percent
    // dearer than the supplier asks (more than 3), is coloured.
    ROAD_STEP(pricedFromTheLists(screen, prompts, {QStringLiteral("104000"), QStringLiteral("100000")}));
    QCOMPARE(columnTexts(lines, QStringLiteral("قيمت خالص قابل پرداخت")),
             (QStringList{QStringLiteral("104,000"), QStringLiteral("107,000")}));
    const auto colour = [lines](int row) { return lines->Cell(rowkit::cpBackColor, lines->gridRowOf(row), 1).value<QColor>(); };
    QVERIFY(colour(0) != QColor(245, 170, 141));
    QCOMPARE(colour(1), QColor(245, 170, 141));
    QCOMPARE(columnTexts(lines, QStringLiteral("قيمت واحد")), (QStringList{QStringLiteral("1,000"), QStringLiteral("2,500")}));
    QCOMPARE(statusShown(screen), QStringLiteral("موقت"));

    // "نهايي " after its warning.
    prompts.clear();
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("نهايي")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("فاكتور بعد از نهايي كردن قابل تغيير نمي باشد.\nآيا مطمئن هستيد؟")});
    QCOMPARE(statusShown(screen), QStringLiteral("نهايي"));
    ROAD_STEP(chooseTab(screen, QStringLiteral("ليست فاكتورها")));
    QVERIFY(rowWith(gridWithColumn(screen, QStringLiteral("شماره فاكتور")), QStringLiteral("شماره فاكتور"), kInvoiceNo) >= 0);

    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral("SELECT f.Res4f, f.SanadId, p.Sharh AS Supplier, h.Tedad, h.Fee, h.SupplierPrice, h.GharardadHaId FROM tFactor f"
                       " INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                       " INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN WHERE f.FactorNO = ? ORDER BY h.Row"),
        {kInvoiceNo});
    QCOMPARE(stored.rowCount(), 2);
    QCOMPARE(stored.text(0, u"Res4f").trimmed(), QStringLiteral("2"));
    QCOMPARE(Key::fromVariantOrZero(stored.value(0, u"SanadId")), Key::fromVariantOrZero(demo::key(kReceiptNo, 101)));
    QCOMPARE(stored.text(0, u"Supplier"), kSupplier);
    QCOMPARE(stored.decimal(0, u"Tedad"), Decimal::fromWhole(100));
    QCOMPARE(stored.decimal(0, u"Fee"), Decimal::fromWhole(1000));
    QCOMPARE(stored.decimal(1, u"Tedad"), Decimal::fromWhole(40));
    QCOMPARE(stored.decimal(1, u"Fee"), Decimal::fromWhole(2500));
    QCOMPARE(stored.decimal(0, u"SupplierPrice"), Decimal::fromWhole(104000));
    QCOMPARE(stored.decimal(1, u"SupplierPrice"), Decimal::fromWhole(100000));
    QVERIFY(!stored.value(0, u"GharardadHaId").isNull());
}

QWidget *TestStoreInvoiceRoad::invoiceOnScreen()
{
    QWidget *screen = chooseMenu(*m_road->program().main(), {QStringLiteral("عمليات"), QStringLiteral("فاكتورها")});
    if (!screen || !maximize(screen) || !chooseTab(screen, QStringLiteral("ليست فاكتورها")))
        return nullptr;
    rowkit::Grid *invoices = gridWithColumn(screen, QStringLiteral("شماره فاكتور"));
    if (!invoices)
        return nullptr;
    const int row = rowWith(invoices, QStringLiteral("شماره فاكتور"), kInvoiceNo);
    if (row < 0) {
        QTest::qFail("the road's invoice is listed", __FILE__, __LINE__);
        return nullptr;
    }
    return clickCell(invoices, row, QStringLiteral("شماره فاكتور")) && chooseTab(screen, QStringLiteral("ايجاد / اصلاح"))
               ? screen
               : nullptr;
}

void TestStoreInvoiceRoad::approvedAndDocumentSent()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(106));
    QWidget *screen = invoiceOnScreen();
    ROAD_STEP(screen);
    QCOMPARE(statusShown(screen), QStringLiteral("نهايي"));
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("تاييد مالي")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد؟")});
    QCOMPARE(statusShown(screen), QStringLiteral("تاييد مالي"));

    // Its document goes to the finance database once: a second send is
    // refused.
    prompts.clear();
    prompts.answerButton(IdYes);
    prompts.answerButton(IdOk);
    ROAD_STEP(click(screen, QStringLiteral("ارسال سند")));
    QCOMPARE(prompts.texts().size(), 2);
    QCOMPARE(prompts.texts().value(0), QStringLiteral("اين فاكتور بصورت سند به حسابداري ارسال شود؟"));
    QVERIFY2(QRegularExpression(QStringLiteral("^سند حسابداري شماره \\d+ ثبت شد$")).match(prompts.texts().value(1)).hasMatch(),
             qPrintable(prompts.texts().value(1)));
    QCOMPARE(statusShown(screen), QStringLiteral("صدور سند حسابداري"));
    prompts.clear();
    prompts.answerButton(IdYes);
    prompts.answerButton(IdOk);
    ROAD_STEP(click(screen, QStringLiteral("ارسال سند")));
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("اين فاكتور بصورت سند به حسابداري ارسال شود؟"),
                                           QStringLiteral("سند حسابداري اين فاكتور قبلاً صادر شده است")}));
    keepPicture(screen, QStringLiteral("document-sent"));

    QCOMPARE(m_road->value(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorNO = ?"), {kInvoiceNo}).toString().trimmed(),
             QStringLiteral("4"));
    QCOMPARE(m_road->value(QStringLiteral("SELECT COUNT(*) FROM %1 s INNER JOIN tFactor f ON f.FactorSN = s.factorsn WHERE f.FactorNO = ?")
                       .arg(accounting::postedRegister(m_road->db().main())),
                   {kInvoiceNo})
                 .toInt(),
             1);
}

void TestStoreInvoiceRoad::chequeRequested()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(106));
    // A new request for the supplier, paid by cheque, needed today; its line
    // pays the road's invoice: the whole of it is proposed.
    QWidget *screen = draftChequeRequest(m_road->program(), prompts, kSupplier, kInvoiceNo, today());
    ROAD_STEP(screen);

    const QVariant invoicePrice = m_road->value(QStringLiteral("SELECT Price FROM tFactor WHERE FactorNO = ?"), {kInvoiceNo});
    const Decimal price = Decimal::fromVariantOrZero(invoicePrice);
    QVERIFY(!price.isZero());

    // "تاييد " sends it to the treasury as a pay order.
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("تاييد")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تاييد گردد؟")});
    keepPicture(screen, QStringLiteral("cheque-confirmed"));

    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral("SELECT d.Vaziyat, d.DarkhastCheckMablagh, h.Mablagh, f.FactorNO FROM tDarkhastCheck d"
                       " INNER JOIN tDarkhastCheckHa h ON h.DarkhastCheckID = d.DarkhastCheckSN"
                       " INNER JOIN tFactor f ON f.FactorSN = h.FactorID WHERE f.FactorNO = ?"),
        {kInvoiceNo});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.integer(0, u"Vaziyat"), 2);
    QCOMPARE(stored.decimal(0, u"Mablagh"), price);
    QCOMPARE(stored.decimal(0, u"DarkhastCheckMablagh"), price);
    // The treasury holds its live pay order.
    QCOMPARE(m_road->value(QStringLiteral("SELECT COUNT(*) FROM _vw_Khazaneh_PayOrder v INNER JOIN tDarkhastCheck d"
                                  " ON CAST(%1 AS BIGINT) = v.OrderNo INNER JOIN tDarkhastCheckHa h ON h.DarkhastCheckID = d.DarkhastCheckSN"
                                  " INNER JOIN tFactor f ON f.FactorSN = h.FactorID WHERE f.FactorNO = ? AND v.Ebtaled = 0")
                       .arg(payments::cheques::orderNumberSql(QStringLiteral("d"))),
                   {kInvoiceNo})
                 .toInt(),
             1);
}

QTEST_MAIN(TestStoreInvoiceRoad)
#include "tst_storeinvoiceroad.moc"
