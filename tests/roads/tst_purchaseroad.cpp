// The road of a purchase, walked by the demo users in the real screens and
// only through what a user can do: the program started and logged into,
// menu items, visible commands, typing into boxes and cells, a combo's
// list, a cell's "..." and the answers to questions. 101 drafts a purchase
// request and sends it, 102 confirms it, 103 approves it; 104 orders its
// approved row from a supplier with the "..." picker, makes the order final,
// registers its purchase permits and prints the order form; the goods come
// into the stores (the warehouse's own system, stood in for by SQL); 104
// enters the purchase invoice, takes its line from the order with "...",
// links the receipt with its picker and makes it final; 106 previews the
// invoice's accounting document and sends it from "ارسال سند فاكتور" (once:
// a second sending posts nothing), makes a cheque request for the invoice
// and confirms it; the treasury (its own system, stood in for by SQL)
// writes the cheque of the pay order; the supplier's statement lists the
// invoice and the cheque. Each step ends with what the user looks at and
// the rows stored.

#include "support/AccountingSite.h"
#include "support/ChequeRequestSteps.h"
#include "support/RoadFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/ServerToday.h"
#include "db/neighbours/DemoRows.h"
#include "framework/Globals.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/reporting/DocumentText.h"
#include "reports/ReportWindow.h"
#include "shell/SubWindows.h"
#include "shell/mdiMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using rowkit::Prompts::IdOk;
using rowkit::Prompts::IdYes;

namespace {

// Chosen in the grid of kinds before the request is entered and again on the stage screens of 102
// and 103. The request made under it is expected to be stored with DarkhastType 1.
const QString kKind = QStringLiteral("درخواست خريد داخلي");
const QString kDepartment = QStringLiteral("واحد تداركات");
// The group is chosen in the row before the goods, so kGoods has to be offered under this group;
// change the two together.
const QString kGroup = QStringLiteral("مواد اوليه پليمري");
// The same supplier runs from the order to the statement. The receipt, the invoice, the document,
// the cheque request and the report are all tied to it by this name or by the row it stands for in
// tPeymankar.
const QString kSupplier = QStringLiteral("بازرگاني آريا تجارت");
const QString kGoods = QStringLiteral("گرانول پلي اتيلن سنگين گريد تزريقي");

// Later steps find the invoice by this number alone, so no other invoice in the test's database
// may have it. A second one would upset the row counts and the count of posted documents.
const QString kInvoiceNo = QStringLiteral("AR-7701");
const QString kChequeNo = QStringLiteral("884120");

QString today()
{
    return db::clockToday();
}

// The shown print-out whose tag (the caption its caller gives it) reads
// `tag` (any, when empty), once it has read its rows; nullptr when none.
reports::ReportWindow *printOut(const QString &tag)
{
    // The loop has no break, so when several print-outs match, the last one met wins. A caller
    // that passes an empty tag should have closed the earlier print-outs first.
    reports::ReportWindow *found = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w); r && r->isVisible() && (tag.isEmpty() || r->Tag == tag))
            found = r;
    // The window shows before its rows are read, and its pages are of use after that. A window
    // still running when the wait of 20000 runs out gives nullptr, the same answer as no window at
    // all.
    if (found && !waitUntil([found] { return !found->isRunning(); }, 20000))
        return nullptr;
    return found;
}

void closeScreen(QWidget *w)
{
    // A screen that sits in a sub-window is closed through that sub-window; one that has none is
    // closed itself.
    SubWindows::of(w) ? SubWindows::of(w)->close() : w->close();
}

} // namespace

// The slots are one chain and not independent tests. Qt Test runs them in the order they are
// declared, and each stage builds on rows stored by the ones before it: the request number feeds
// the order, the order the receipt and the invoice, the invoice the document and the cheque.
// Moving a slot, or running one by itself, takes away what it needs. The numbers the screens give
// out are carried from slot to slot in the members, while the invoice and cheque numbers are fixed
// constants.
class TestPurchaseRoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void requestDraftedAndSent();
    void requestConfirmed();
    void requestApproved();
    void orderedFinalWithPermits();
    void goodsReceived();
    void invoicedFromTheOrder();
    void documentSentOnce();
    void chequeRequestedAndConfirmed();
    void treasuryWritesTheCheque();
    void statementListsInvoiceAndCheque();

private:
    // The stage screen of the menu item at the road's request, its first tab
    // in front.
    QWidget *requestOnStageScreen(const QString &item);

    // Declared before m_road, so the directory outlives the fixture even if the object is
    // destroyed without cleanupTestCase, since members are destroyed in reverse order.
    QTemporaryDir m_siteDir;
    std::unique_ptr<RoadFixture> m_road;
    // Both numbers are given out by the program and read off the screen after a save. They stay
    // empty when the step that reads them stops early.
    QString m_requestNo, m_orderNo;
    // Key of the receipt's row, not of its header, because the invoice line is linked to a receipt
    // row (RadifeSanadID). An invalid value means that the receipt step has not got that far.
    QVariant m_receiptRow;
    // Also serves as the treasury's OrderNo: the pay order made by the confirmation is looked up
    // by it.
    QString m_chequeRequestNo;
};

void TestPurchaseRoad::initTestCase()
{
    // The site's file gives the accounting channel's login, as an
    // installation's does.
    QVERIFY(m_siteDir.isValid());
    // The site is set up before the fixture is made, so it is in place when the fixture and the
    // program started from it come to life.
    QVERIFY(useAccountingSite(m_siteDir.path()));
    m_road = std::make_unique<RoadFixture>(QStringLiteral("tst_purchaseroad"));
}

void TestPurchaseRoad::cleanupTestCase()
{
    // The reverse of the setup: the fixture goes first and the accounting site after it. If the
    // setup failed before the fixture was made, resetting the empty pointer does nothing.
    m_road.reset();
    leaveAccountingSite();
}

void TestPurchaseRoad::cleanup()
{
    // Qt Test calls this after each test slot, also after one that failed. A failed check returns
    // from its slot before the close() at the end, so what must happen after a failure as well
    // belongs here and not at the end of a step.
    m_road->stepEnded();
}

void TestPurchaseRoad::requestDraftedAndSent()
{
    // Collects the messages the program raises and gives the answers queued for them. The texts
    // pile up over the step until clear() is called, so an empty list after a save means that
    // nothing has been raised since the start.
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(101));
    QWidget *screen =
        chooseMenu(*m_road->program().main(),
                   {QStringLiteral("درخواست"), QStringLiteral("درخواست خريد"), QStringLiteral("تنظيم درخواست")});
    ROAD_STEP(screen);
    // The kind of request, then a new one on the first tab.
    rowkit::Grid *kinds = gridWithColumn(screen, QStringLiteral("نوع درخواست"));
    ROAD_STEP(kinds);
    // The kind has to be chosen before the new request is begun, as the request takes its type
    // from it.
    ROAD_STEP(clickCell(kinds, rowWith(kinds, QStringLiteral("نوع درخواست"), kKind), QStringLiteral("نوع درخواست")));
    ROAD_STEP(chooseTab(screen, QStringLiteral("ايجاد و تغيير يك درخواست")));
    // The date field serves as an anchor. The screen has a "جديد" and a "ذخيره" for the request
    // and another pair for its rows, and clickNear tells them apart by what they stand near.
    QWidget *details = field(screen, QStringLiteral("تاريخ"));
    ROAD_STEP(details);
    ROAD_STEP(clickNear(details, QStringLiteral("جديد")));
    ROAD_STEP(chooseIn(screen, QStringLiteral("واحد درخواست كننده"), kDepartment));
    ROAD_STEP(typeInto(screen, QStringLiteral("توضيحات"), QStringLiteral("خريد گرانول براي توليد درب")));
    ROAD_STEP(clickNear(details, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    // The number is known after the save and not before. It is the thread for the next steps: 102
    // and 103 find the request in their lists by it, and 104 finds its row in the order's picker.
    m_requestNo = shownIn(screen, QStringLiteral("شماره درخواست"));
    QVERIFY2(!m_requestNo.isEmpty(), "the new request shows its number");

    // A row: its goods group and goods from their lists, the quantity typed.
    rowkit::Grid *rows = gridWithColumn(screen, QStringLiteral("گروه كالا"));
    ROAD_STEP(rows);
    ROAD_STEP(clickNear(rows, QStringLiteral("جديد")));
    // "جديد" makes the new row the current one, and its index is kept for the cells filled below.
    const int row = currentRow(rows);
    // The group goes in before the goods, so that the goods can be chosen from the list that
    // belongs to it.
    ROAD_STEP(chooseInCell(rows, row, QStringLiteral("گروه كالا"), kGroup));
    ROAD_STEP(chooseInCell(rows, row, QStringLiteral("كالا"), kGoods));
    ROAD_STEP(typeInCell(rows, row, QStringLiteral("تعداد"), QStringLiteral("500")));
    keepPicture(screen, QStringLiteral("draft-row"));
    ROAD_STEP(clickNear(rows, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    // Row 0, because the new request has this one row. The cells are read again after the save, so
    // they show what the grid holds then and not just what was typed.
    QCOMPARE(cellText(rows, 0, QStringLiteral("كالا")), kGoods);
    QCOMPARE(cellText(rows, 0, QStringLiteral("تعداد")), QStringLiteral("500"));

    // "تنظيم شد" sends it to the confirmer, after its question.
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("تنظيم شد")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا درخواست براي شخص تاييد كننده ارسال شود؟")});
    // Once sent, the request must not be sent again from this screen, so the command has to be
    // there but disabled.
    QVERIFY(!command(screen, QStringLiteral("تنظيم شد"), false)->isEnabled());
    // The number is shown as text and bound as an integer. Text that is no number would turn into
    // 0, find no request and fail at the row count. The inner joins also make that count prove
    // that the request has one row and that its goods are known to vw_aKala.
    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral(
            "SELECT d.DarkhastSN, d.Vaziat, d.DarkhastType, d.DarkhastKonandehID, h.Tedad, h.TedadTasvib, k.Dsc AS Kala"
            " FROM tDarkhast d INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
            " INNER JOIN vw_aKala k ON k.KalaSN = h.KalaID WHERE d.DarkhastNO = ?"),
        {m_requestNo.toLongLong()});
    QCOMPARE(stored.rowCount(), 1);
    // The stages seen in Vaziat along this road are 1 after sending, 2 after the confirmation and
    // 4 after the approval.
    QCOMPARE(stored.integer(0, u"Vaziat"), 1);
    QCOMPARE(stored.integer(0, u"DarkhastType"), 1);
    QCOMPARE(stored.integer(0, u"DarkhastKonandehID"), 101);
    QCOMPARE(stored.decimal(0, u"Tedad"), Decimal::fromWhole(500));
    QCOMPARE(stored.text(0, u"Kala"), kGoods);
    m_road->program().close();
}

// Shared by the confirming and the approving step. It returns a pointer, so it can't use the
// checks that leave a void function: each failure becomes nullptr, and the caller's
// ROAD_STEP(screen) reports it.
QWidget *TestPurchaseRoad::requestOnStageScreen(const QString &item)
{
    QWidget *screen =
        chooseMenu(*m_road->program().main(), {QStringLiteral("درخواست"), QStringLiteral("درخواست خريد"), item});
    if (!screen)
        return nullptr;
    rowkit::Grid *kinds = gridWithColumn(screen, QStringLiteral("نوع درخواست"));
    // The kind comes first here too, then the request is sought by its number in the list beside
    // it, so other requests waiting at the same stage do no harm.
    if (!kinds
        || !clickCell(kinds, rowWith(kinds, QStringLiteral("نوع درخواست"), kKind), QStringLiteral("نوع درخواست")))
        return nullptr;
    rowkit::Grid *list = gridWithColumn(screen, QStringLiteral("شماره درخواست"));
    if (!list
        || !clickCell(list, rowWith(list, QStringLiteral("شماره درخواست"), m_requestNo),
                      QStringLiteral("شماره درخواست")))
        return nullptr;
    // The screen is handed out with the request's own tab in front, because the callers go
    // straight on to its fields and commands.
    return chooseTab(screen, QStringLiteral("ايجاد و تغيير يك درخواست")) ? screen : nullptr;
}

void TestPurchaseRoad::requestConfirmed()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(102));
    QWidget *screen = requestOnStageScreen(QStringLiteral("تاييد درخواست"));
    ROAD_STEP(screen);
    QCOMPARE(shownIn(screen, QStringLiteral("شماره درخواست")), m_requestNo);
    // The answer is queued before the click, since the question comes up while the click is still
    // being handled.
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("تاييد")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا درخواست تاييد شود ؟")});
    // Stage and confirmer are joined into one text, so a single comparison checks both. If no
    // confirmer was stored, the NULL makes the whole text NULL and the comparison fails.
    QCOMPARE(m_road
                 ->value(QStringLiteral("SELECT Vaziat || '/' || TaeedKonandehID FROM tDarkhast WHERE DarkhastNO = ?"),
                         {m_requestNo.toLongLong()})
                 .toString(),
             QStringLiteral("2/102"));
    m_road->program().close();
}

void TestPurchaseRoad::requestApproved()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(103));
    QWidget *screen = requestOnStageScreen(QStringLiteral("تصويب درخواست"));
    ROAD_STEP(screen);
    keepPicture(screen, QStringLiteral("approve"));
    // The approved quantity lowered on the row, then the request approved.
    rowkit::Grid *rows = gridWithColumn(screen, QStringLiteral("تعداد تصويب"));
    ROAD_STEP(rows);
    // The approved quantity differs from the 500 asked for on purpose of the check: from here on
    // 400 must turn up in the order, the receipt and the invoice, and a 500 there would show that
    // the wrong column was taken.
    ROAD_STEP(typeInCell(rows, 0, QStringLiteral("تعداد تصويب"), QStringLiteral("400")));
    // The row is saved before the approval, so the lowered quantity is stored by the time the
    // request changes its stage.
    ROAD_STEP(clickNear(rows, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("تصويب")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا درخواست تصويب شود ؟")});
    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral("SELECT d.Vaziat, d.TasvibKonandehID, h.Tedad, h.TedadTasvib FROM tDarkhast d"
                       " INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN WHERE d.DarkhastNO = ?"),
        {m_requestNo.toLongLong()});
    QCOMPARE(stored.integer(0, u"Vaziat"), 4);
    QCOMPARE(stored.integer(0, u"TasvibKonandehID"), 103);
    // Approval leaves the quantity asked for as it was. The lowered figure is kept beside it in
    // TedadTasvib: 500 asked, 400 approved.
    QCOMPARE(stored.decimal(0, u"Tedad"), Decimal::fromWhole(500));
    QCOMPARE(stored.decimal(0, u"TedadTasvib"), Decimal::fromWhole(400));
    m_road->program().close();
}

void TestPurchaseRoad::orderedFinalWithPermits()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(104));
    QWidget *screen = chooseMenu(*m_road->program().main(), {QStringLiteral("عمليات"), QStringLiteral("سفارشات خريد")});
    ROAD_STEP(screen);
    // A new order of the supplier, saved without a number: it takes the
    // unit's next.
    rowkit::Grid *orders = gridWithColumn(screen, QStringLiteral("نام پيمانكار"));
    ROAD_STEP(orders);
    ROAD_STEP(clickNear(orders, QStringLiteral("جديد")));
    const int order = currentRow(orders);
    ROAD_STEP(chooseInCell(orders, order, QStringLiteral("نام پيمانكار"), kSupplier));
    ROAD_STEP(clickNear(orders, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    // The row is asked for again after the save and not taken from the index held in `order`, so
    // the number is still found if saving moved the row.
    m_orderNo = cellText(orders, currentRow(orders), QStringLiteral("شماره سفارش"));
    QVERIFY2(!m_orderNo.isEmpty(), "the new order shows its number");

    // Its line takes the approved request row with the "..." of
    // "انتخاب درخواست": the list of open rows, the road's row, "انتخاب".
    rowkit::Grid *lines = gridWithColumn(screen, QStringLiteral("انتخاب درخواست"));
    ROAD_STEP(lines);
    ROAD_STEP(clickNear(lines, QStringLiteral("جديد")));
    const int line = currentRow(lines);
    // Filled inside the picker and compared after it has closed. A return in the lambda leaves
    // just the lambda, so if it stops early this stays empty and the comparison with 400 fails.
    QString offered;
    ROAD_STEP(pickInCell(lines, line, QStringLiteral("انتخاب درخواست"), [this, &offered](QWidget *picker) {
        ROAD_STEP(click(picker, QStringLiteral("مشاهده درخواست")));
        rowkit::Grid *open = gridWithColumn(picker, QStringLiteral("ميتواندسفارش شود"));
        ROAD_STEP(open);
        const int row = rowWith(open, QStringLiteral("شماره درخواست"), m_requestNo);
        // The request's row must be among those still open for ordering; without this check the
        // next lines would work on a row that does not exist.
        ROAD_STEP(row >= 0);
        offered = cellText(open, row, QStringLiteral("ميتواندسفارش شود"));
        ROAD_STEP(clickCell(open, row, QStringLiteral("شماره درخواست")));
        ROAD_STEP(click(picker, QStringLiteral("انتخاب")));
    }));
    QCOMPARE(offered, QStringLiteral("400"));
    // Nothing was typed into these cells. Quantity and goods have come over from the picked
    // request row, the quantity as approved (400) and not as asked for (500).
    QCOMPARE(cellText(lines, line, QStringLiteral("مقدار سفارشي")), QStringLiteral("400"));
    QCOMPARE(cellText(lines, line, QStringLiteral("كالاي كد شده")), kGoods);
    ROAD_STEP(typeInCell(lines, line, QStringLiteral("قيمت واحد"), QStringLiteral("1250000")));
    ROAD_STEP(clickNear(lines, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());

    // "نهايي " makes it final; "درج مجوز خريد" registers its permits.
    ROAD_STEP(click(screen, QStringLiteral("نهايي")));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(shownIn(screen, QStringLiteral("وضعيت")), QStringLiteral("نهايي"));
    // Registering the permits ends with a report and not with a question, so the queued answer is
    // its OK button.
    prompts.answerButton(IdOk);
    ROAD_STEP(click(screen, QStringLiteral("درج مجوز خريد")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("درج مجوزهاي خريد طبق سفارش با موفقيت انجام شد")});

    // The lines' print shows the order form to send the supplier; closing
    // it brings the order screen back to the front.
    ROAD_STEP(clickNear(lines, QStringLiteral("چاپ")));
    // Found by its title here and not through printOut, so the waiting has to be done by hand
    // below. A window of another type would give nullptr and fail the next check.
    auto *form = qobject_cast<reports::ReportWindow *>(windowTitled(QStringLiteral("چاپ فرم سفارش")));
    QVERIFY2(form, "the order form is previewed");
    keepPicture(form, QStringLiteral("order-print"));
    QCOMPARE(m_road->program().activeScreen(), form);
    // The pages are read after the report has stopped running; before that, the text searched
    // below might not be there yet.
    QVERIFY(waitUntil([form] { return !form->isRunning(); }, 20000));
    QVERIFY2(form->lastError().isEmpty(), qPrintable(form->lastError()));
    const QString printed = reporting::documentText(form->Pages());
    for (const QString &text : {m_orderNo, kSupplier, kGoods, QStringLiteral("400")})
        QVERIFY2(printed.contains(text), qPrintable(text));
    SubWindows::of(form) ? SubWindows::of(form)->close() : form->close();
    QCOMPARE(m_road->program().activeScreen(), screen);

    // The permits are counted in a subquery and not joined, so they can't multiply the order's
    // rows: one order with one line stays one row, whatever the count. A permit counts when it
    // belongs both to this order and to this line.
    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral(
            "SELECT s.SefareshSN, s.Res2f, h.Tedad, h.Gheymat, p.Sharh AS Supplier,"
            " (SELECT COUNT(*) FROM Anbar.aRadifeBarnameh r INNER JOIN Anbar.aBarnameh b ON b.BarnamehSN = r.BarnamehID"
            "  WHERE b.SefareshID = s.SefareshSN AND r.SefareshHaID = h.SefareshHaSN) AS Permits"
            " FROM tSefaresh s INNER JOIN tSefareshHa h ON h.SefareshID = s.SefareshSN"
            " INNER JOIN tPeymankar p ON p.PeymankarSN = s.PeymankarID WHERE s.SefareshNO = ?"),
        {m_orderNo});
    QCOMPARE(stored.rowCount(), 1);
    // 4 is how the order stores its final state, which the screen shows as "نهايي".
    QCOMPARE(stored.integer(0, u"Res2f"), 4);
    QCOMPARE(stored.decimal(0, u"Tedad"), Decimal::fromWhole(400));
    QCOMPARE(stored.decimal(0, u"Gheymat"), Decimal::fromWhole(1250000));
    QCOMPARE(stored.text(0, u"Supplier"), kSupplier);
    QCOMPARE(stored.integer(0, u"Permits"), 1);
    m_road->program().close();
}

void TestPurchaseRoad::goodsReceived()
{
    // The warehouse's own system records the final purchase receipt of the
    // 400 ordered in the stores database: it stands in for it here.
    QVERIFY2(!m_orderNo.isEmpty(), "the order step ran");
    // Goods and supplier are read from the stored order and not looked up by name, so the receipt
    // fits what was really ordered. TarafeSanadID is the supplier's key on the warehouse's side.
    const db::RecordSet order = m_road->db().main().query(
        QStringLiteral(
            "SELECT h.KalaID, p.TarafeSanadID FROM tSefaresh s INNER JOIN tSefareshHa h ON h.SefareshID = s.SefareshSN"
            " INNER JOIN tPeymankar p ON p.PeymankarSN = s.PeymankarID WHERE s.SefareshNO = ?"),
        {m_orderNo});
    QCOMPARE(order.rowCount(), 1);
    // The header and its single row get the same key. They live in different tables, so the two
    // don't clash.
    const QVariant receipt = demo::key(59901, 101);
    m_receiptRow = demo::key(59901, 101);
    // This local variable hides the function today() for the rest of the slot, so the clock is
    // asked directly here.
    const QString today = db::clockToday();
    m_road->db().main().exec(
        QStringLiteral(
            "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID,"
            " TarafeSanadID, Vaziyat) VALUES (?, ?, ?, ?, 1, (SELECT MIN(AnbarSN) FROM Anbar.aAnbar), ?, 4)"),
        {receipt, 59901, today, today, order.value(0, u"TarafeSanadID")});
    m_road->db().main().exec(
        QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh)"
                       " VALUES (?, ?, ?, ?)"),
        {m_receiptRow, receipt, order.value(0, u"KalaID"), QVariant::fromValue(Decimal::fromWhole(400))});
    // The row is counted through the views, joined to its header, and not in the tables just
    // written. A header or row that the views leave out would make the count 0.
    QCOMPARE(m_road
                 ->value(QStringLiteral(
                             "SELECT COUNT(*) FROM vw_aRadifeSanad r INNER JOIN vw_Sanad s ON s.SanadId = r.SanadID"
                             " WHERE r.RadifeSanadSN = ?"),
                         {m_receiptRow})
                 .toInt(),
             1);
}

void TestPurchaseRoad::invoicedFromTheOrder()
{
    ScriptedPrompts prompts;
    QVERIFY2(m_receiptRow.isValid(), "the goods were received");
    ROAD_STEP(m_road->program().start(104));
    // The purchase invoices screen is reached from an invoice report's row.
    QWidget *report = chooseMenu(*m_road->program().main(),
                                 {QStringLiteral("گزارش ها"), QStringLiteral("10- گزارش فاكتورهاي رسيد نشده")});
    ROAD_STEP(report);
    // Widens the report so that it has rows to show. The invoice this road enters does not exist
    // yet, so the row needed below has to come from the demo data.
    ROAD_STEP(tick(report, QStringLiteral("هر دو")));
    ROAD_STEP(click(report, QStringLiteral("تاييد")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    rowkit::Grid *found = gridWithColumn(report, QStringLiteral("شماره فاكتور"));
    ROAD_STEP(found);
    ROAD_STEP(rowCount(found) > 0);
    // Any row will do: it is a way into the invoices screen, and the invoice it leads to is not
    // touched.
    ROAD_STEP(clickCell(found, 0, QStringLiteral("شماره فاكتور")));
    ROAD_STEP(click(report, QStringLiteral("رجوع به فاكتور")));
    QWidget *screen = windowTitled(QStringLiteral("فاكتورهاي خريد"));
    ROAD_STEP(screen);
    keepPicture(screen, QStringLiteral("invoice-screen"));

    // A new raw-materials invoice of the supplier, dated today.
    ROAD_STEP(chooseTab(screen, QStringLiteral("ليست فاكتورها")));
    rowkit::Grid *invoices = gridWithColumn(screen, QStringLiteral("شماره فاكتور"));
    ROAD_STEP(invoices);
    ROAD_STEP(clickNear(invoices, QStringLiteral("جديد")));
    ROAD_STEP(chooseTab(screen, QStringLiteral("فاكتور")));
    // This caption has the Persian letter "ک", while most captions here have the Arabic "ك". They
    // look alike but are different characters to a string comparison, so copy the captions from
    // the screen and don't retype them.
    ROAD_STEP(chooseIn(screen, QStringLiteral("نوع فاکتور"), QStringLiteral("خريد مواد اوليه")));
    ROAD_STEP(typeInto(screen, QStringLiteral("شماره فاكتور"), kInvoiceNo));
    ROAD_STEP(typeInto(screen, QStringLiteral("تاريخ:"), db::clockToday()));
    ROAD_STEP(chooseIn(screen, QStringLiteral("صادر كننده فاكتور"), kSupplier));
    keepPicture(screen, QStringLiteral("invoice-header"));
    // The header is filled in on one tab, but the "ذخيره" that stores it stands by the list of
    // invoices on the other, so the tab is changed back before saving.
    ROAD_STEP(chooseTab(screen, QStringLiteral("ليست فاكتورها")));
    ROAD_STEP(clickNear(invoices, QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));

    // Its line from the order with the "..." of "شماره سفارش".
    ROAD_STEP(chooseTab(screen, QStringLiteral("رديف فاکتور")));
    rowkit::Grid *lines = gridWithColumn(screen, QStringLiteral("شماره سفارش"));
    ROAD_STEP(lines);
    ROAD_STEP(clickNear(lines, QStringLiteral("جديد")));
    const int line = currentRow(lines);
    ROAD_STEP(pickInCell(lines, line, QStringLiteral("شماره سفارش"), [this](QWidget *picker) {
        keepPicture(picker, QStringLiteral("order-picker"));
        rowkit::Grid *open = gridWithColumn(picker, QStringLiteral("شماره سفارش"));
        ROAD_STEP(open);
        const int row = rowWith(open, QStringLiteral("شماره سفارش"), m_orderNo);
        ROAD_STEP(row >= 0);
        ROAD_STEP(clickCell(open, row, QStringLiteral("شماره سفارش")));
        ROAD_STEP(click(picker, QStringLiteral("انتخاب")));
    }));
    QCOMPARE(cellText(lines, line, QStringLiteral("شماره سفارش")), m_orderNo);
    // The quantity comes with the picked order line: the 400 ordered, with nothing typed.
    QCOMPARE(cellText(lines, line, QStringLiteral("تعداد")), QStringLiteral("400"));
    ROAD_STEP(chooseInCell(lines, line, QStringLiteral("نوع عمليات"), QStringLiteral("خريد")));
    // The price is typed again, equal to the order's. 400 x 1,250,000 makes 500,000,000, the
    // amount that the document, the cheque request, the pay order and the cheque are checked
    // against.
    ROAD_STEP(typeInCell(lines, line, QStringLiteral("بهاي واحد"), QStringLiteral("1250000")));
    keepPicture(screen, QStringLiteral("invoice-line"));
    ROAD_STEP(clickNear(lines, QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));

    // The receipt linked with the "..." of its number: the 400 received.
    rowkit::Grid *links = gridWithColumn(screen, QStringLiteral("نام انبار"));
    ROAD_STEP(links);
    ROAD_STEP(clickNear(links, QStringLiteral("جديد")));
    const int link = currentRow(links);
    ROAD_STEP(pickInCell(links, link, QStringLiteral("شماره"), [](QWidget *picker) {
        keepPicture(picker, QStringLiteral("receipt-picker"));
        rowkit::Grid *open = gridWithColumn(picker, QStringLiteral("شماره رسيد"));
        ROAD_STEP(open);
        const int row = rowWith(open, QStringLiteral("شماره رسيد"), QStringLiteral("59901"));
        ROAD_STEP(row >= 0);
        // No invoice has used the receipt yet, so all of the 400 received is still free to be
        // linked.
        QCOMPARE(cellText(open, row, QStringLiteral("مقدار تخصيص نيافته")), QStringLiteral("400"));
        ROAD_STEP(clickCell(open, row, QStringLiteral("شماره رسيد")));
        ROAD_STEP(click(picker, QStringLiteral("انتخاب")));
    }));
    ROAD_STEP(clickNear(links, QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));

    // "نهايي " makes it final.
    ROAD_STEP(chooseTab(screen, QStringLiteral("فاكتور")));
    ROAD_STEP(click(screen, QStringLiteral("نهايي")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    keepPicture(screen, QStringLiteral("invoice-final"));

    // The inner joins follow the invoice line to its order line and on to the order, so a line
    // that lost its order gives no row. The receipt link is a left join: a missing link keeps the
    // row but leaves Meghdar and RadifeSanadID empty, and the checks below point at the link. A
    // second link would make two rows.
    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral(
            "SELECT f.Res4f, f.SaderKonandehID, h.Tedad, h.Fee, x.Meghdar, x.RadifeSanadID, s.SefareshNO"
            " FROM tFactor f INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN"
            " INNER JOIN tSefareshHa o ON o.SefareshHaSN = h.SefareshHaID INNER JOIN tSefaresh s ON s.SefareshSN = o.SefareshID"
            " LEFT JOIN tFactorHaXSanad x ON x.FactorHaID = h.FactorHaSN WHERE f.FactorNO = ?"),
        {kInvoiceNo});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.text(0, u"Res4f").trimmed(), QStringLiteral("4"));
    QCOMPARE(stored.text(0, u"SefareshNO").trimmed(), m_orderNo);
    QCOMPARE(stored.decimal(0, u"Tedad"), Decimal::fromWhole(400));
    QCOMPARE(stored.decimal(0, u"Fee"), Decimal::fromWhole(1250000));
    QCOMPARE(stored.decimal(0, u"Meghdar"), Decimal::fromWhole(400));
    QCOMPARE(Key::fromVariantOrZero(stored.value(0, u"RadifeSanadID")), Key::fromVariantOrZero(m_receiptRow));
    m_road->program().close();
}

void TestPurchaseRoad::documentSentOnce()
{
    // 106 (accountant) sends the purchase invoices' documents per supplier
    // and day: today's, of the road's supplier.
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(106));
    QWidget *screen =
        chooseMenu(*m_road->program().main(), {QStringLiteral("عمليات حسابداري"), QStringLiteral("ارسال سند فاكتور")});
    ROAD_STEP(screen);
    ROAD_STEP(typeInto(screen, QStringLiteral("از تاريخ:"), today()));
    // Documents are made per supplier, so just the road's supplier is ticked and the other shops'
    // invoices stay out of the preview and the sending.
    ROAD_STEP(tickRow(screen, QStringLiteral("انتخاب"), QStringLiteral("نام فروشگاه"), kSupplier));

    // The preview: the invoice's lines under the supplier's document.
    ROAD_STEP(click(screen, QStringLiteral("مشاهده اسناد")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    reports::ReportWindow *preview = printOut(QStringLiteral("مشاهده اسناد مالي"));
    QVERIFY2(preview, "the document is previewed");
    keepPicture(preview, QStringLiteral("document-preview"));
    QVERIFY2(preview->lastError().isEmpty(), qPrintable(preview->lastError()));
    const QString previewed = reporting::documentText(preview->Pages());
    for (const QString &text : {QStringLiteral("خريد كالا از ") + kSupplier, kInvoiceNo, QStringLiteral("500,000,000")})
        QVERIFY2(previewed.contains(text), qPrintable(text + QStringLiteral(" in: ") + previewed));
    // Closed before the sending, so the preview is not left in front of the screen whose command
    // is clicked next.
    closeScreen(preview);

    // Sent after its question; it says which document it posted, and no
    // problem list comes up.
    const auto documents = [this] {
        // Counts the source rows that tie an accounting document to the invoice: 0 before the
        // sending, 1 after it, and still 1 after the second try. The 0 also shows that the preview
        // posted nothing.
        return m_road
            ->value(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.SanadSource x INNER JOIN tFactor f"
                                   " ON f.FactorSN = x.factorsn WHERE f.FactorNO = ?"),
                    {kInvoiceNo})
            .toInt();
    };
    QCOMPARE(documents(), 0);
    const QString question = QStringLiteral("اين فاكتور بصورت سند به حسابداري ارسال شود؟");
    prompts.clear();
    // Two answers for two prompts in turn: Yes to the question, then OK to the message that tells
    // the result.
    prompts.answerButton(IdYes).answerButton(IdOk);
    ROAD_STEP(click(screen, QStringLiteral("صدور سند حسابداري")));
    const QStringList said = prompts.texts();
    // The document's number is given out on posting and can't be known beforehand, so the message
    // is checked by its beginning and its end.
    QVERIFY2(said.size() == 2 && said.at(0) == question && said.at(1).startsWith(QStringLiteral("سند حسابداري شماره "))
                 && said.at(1).endsWith(QStringLiteral(" ثبت شد")),
             qPrintable(said.join(u'|')));
    QVERIFY(!printOut(QStringLiteral("گزارش ارسال سند")));
    QCOMPARE(documents(), 1);
    // Both sides of the document are summed over its rows and must be equal, 500,000,000 each. The
    // join with SanadSource would double the sums if the invoice had two source rows; the count of
    // 1 above rules that out.
    const db::RecordSet posted = m_road->db().main().query(
        QStringLiteral(
            "SELECT s.Sharh, s.SanadDate, SUM(r.Bed) AS Bed, SUM(r.Bes) AS Bes FROM SornikaFinanceDataBase.Sanad s"
            " INNER JOIN SornikaFinanceDataBase.SanadSource x ON x.SanadID = s.SanadID"
            " INNER JOIN tFactor f ON f.FactorSN = x.factorsn"
            " INNER JOIN SornikaFinanceDataBase.SanadRow r ON r.SanadID = s.SanadID"
            " WHERE f.FactorNO = ? GROUP BY s.Sharh, s.SanadDate"),
        {kInvoiceNo});
    QCOMPARE(posted.rowCount(), 1);
    QCOMPARE(posted.text(0, u"Sharh"), QStringLiteral("خريد كالا از ") + kSupplier);
    QCOMPARE(posted.text(0, u"SanadDate"), today());
    QCOMPARE(posted.decimal(0, u"Bed"), Decimal::fromWhole(500000000));
    QCOMPARE(posted.decimal(0, u"Bes"), Decimal::fromWhole(500000000));

    // Sent again: nothing more is posted for it.
    const QVariant before = m_road->value(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad"));
    // Drops the texts of the first sending, so the list compared below holds the second round
    // alone.
    prompts.clear();
    prompts.answerButton(IdYes).answerButton(IdOk);
    ROAD_STEP(click(screen, QStringLiteral("صدور سند حسابداري")));
    QCOMPARE(prompts.texts(), (QStringList{question, QStringLiteral("سندي ثبت نشد")}));
    QCOMPARE(documents(), 1);
    // The total of all documents is compared as well, since a document posted without a source row
    // for this invoice would escape documents().
    QCOMPARE(m_road->value(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad")), before);
    m_road->program().close();
}

void TestPurchaseRoad::chequeRequestedAndConfirmed()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(106));
    QWidget *screen = draftChequeRequest(m_road->program(), prompts, kSupplier, kInvoiceNo, today());
    ROAD_STEP(screen);
    m_chequeRequestNo = shownIn(screen, QStringLiteral("شماره قبض"));
    QVERIFY2(!m_chequeRequestNo.isEmpty(), "the new request shows its number");
    // Its line took the invoice's whole amount; the header follows the line.
    rowkit::Grid *requests = gridWithColumn(screen, QStringLiteral("جهت تامين كننده"));
    rowkit::Grid *lines = gridWithColumn(screen, QStringLiteral("فاكتور"));
    ROAD_STEP(requests && lines);
    // The amount has come from the invoice, 400 x 1,250,000, and the header shows the same sum
    // because this is the request's single line.
    QCOMPARE(cellText(lines, currentRow(lines), QStringLiteral("مبلغ")), QStringLiteral("500,000,000"));
    QCOMPARE(shownIn(screen, QStringLiteral("مبلغ ريالي درخواست چك")), QStringLiteral("500,000,000"));

    // "تاييد " after its question sends it to the treasury.
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("تاييد")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تاييد گردد؟")});
    keepPicture(screen, QStringLiteral("cheque-request-confirmed"));

    // Still in the list once it is read again, confirmed.
    ROAD_STEP(click(screen, QStringLiteral("انتخاب")));
    // Still the one text from the confirmation: reading the list again raised no message of its
    // own.
    QVERIFY2(prompts.texts().size() == 1, qPrintable(prompts.texts().join(u'|')));
    const int row = rowWith(requests, QStringLiteral("جهت تامين كننده"), kSupplier);
    ROAD_STEP(row >= 0);
    ROAD_STEP(clickCell(requests, row, QStringLiteral("جهت تامين كننده")));
    // The row was found by the supplier's name, which other requests could share. The number makes
    // sure that it is the road's own request.
    QCOMPARE(shownIn(screen, QStringLiteral("شماره قبض")), m_chequeRequestNo);
    QCOMPARE(shownIn(screen, QStringLiteral("نوع دستور")), QStringLiteral("چك"));
    QCOMPARE(shownIn(screen, QStringLiteral("وضعيت")), QStringLiteral("تاييد"));

    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral("SELECT d.Vaziyat, d.res2f, d.DarkhastCheckMablagh, p.Sharh AS Supplier, h.Mablagh, f.FactorNO"
                       " FROM tDarkhastCheck d INNER JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID"
                       " INNER JOIN tDarkhastCheckHa h ON h.DarkhastCheckID = d.DarkhastCheckSN"
                       " INNER JOIN tFactor f ON f.FactorSN = h.FactorID WHERE d.DarkhastCheckNO = ?"),
        {m_chequeRequestNo.toLongLong()});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.integer(0, u"Vaziyat"), 2);
    QCOMPARE(stored.text(0, u"res2f"), QStringLiteral("1"));
    QCOMPARE(stored.decimal(0, u"DarkhastCheckMablagh"), Decimal::fromWhole(500000000));
    QCOMPARE(stored.decimal(0, u"Mablagh"), Decimal::fromWhole(500000000));
    QCOMPARE(stored.text(0, u"Supplier"), kSupplier);
    QCOMPARE(stored.text(0, u"FactorNO"), kInvoiceNo);
    // The treasury holds its pay order.
    const db::RecordSet order = m_road->db().main().query(
        QStringLiteral("SELECT Payamount, TypeID, Ebtaled FROM Khazaneh.PayOrder WHERE OrderNo = ? AND Ebtaled = 0"),
        {m_chequeRequestNo.toLongLong()});
    // The confirmation must leave exactly one pay order in force for the request, with its whole
    // amount; one with Ebtaled set is not counted.
    QCOMPARE(order.rowCount(), 1);
    QCOMPARE(order.decimal(0, u"Payamount"), Decimal::fromWhole(500000000));
    QCOMPARE(order.integer(0, u"TypeID"), 1);
    m_road->program().close();
}

void TestPurchaseRoad::treasuryWritesTheCheque()
{
    // The treasury's own system issues the cheque of the pay order and moves
    // it to its cheque step: SQL stands in for it on its tables.
    QVERIFY2(!m_chequeRequestNo.isEmpty(), "the cheque request step ran");
    const QVariant orderId =
        m_road->value(QStringLiteral("SELECT OrderID FROM Khazaneh.PayOrder WHERE OrderNo = ? AND Ebtaled = 0"),
                      {m_chequeRequestNo.toLongLong()});
    QVERIFY(orderId.isValid());
    // The order is moved on before its cheque is written, both by key, so no other pay order is
    // touched.
    m_road->db().main().exec(
        QStringLiteral("UPDATE Khazaneh.PayOrder SET CurrentStepID = 3, CurrentLocationID = 3 WHERE OrderID = ?"),
        {orderId});
    // The cheque copies its amount from the pay order and takes the order's key as its own. The
    // placeholders are, in order, the cheque's number, its date, the step date, the insert date
    // and the order's key.
    m_road->db().main().exec(
        QStringLiteral(
            "INSERT INTO Khazaneh.Cheque (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID,"
            " StepDate, InsertDate) SELECT OrderID, OrderID, ?, ?, Payamount, 1, ?, ? FROM Khazaneh.PayOrder"
            " WHERE OrderID = ?"),
        {kChequeNo, today(), today(), today(), orderId});
    // No cheque or a wrong amount both fail here, since a missing value counts as zero and not as
    // 500,000,000.
    QCOMPARE(Decimal::fromVariantOrZero(m_road->value(
                 QStringLiteral("SELECT ChequeAmount FROM Khazaneh.Cheque WHERE ChequeNumber = ?"), {kChequeNo})),
             Decimal::fromWhole(500000000));
}

void TestPurchaseRoad::statementListsInvoiceAndCheque()
{
    ScriptedPrompts prompts;
    QVERIFY2(!m_chequeRequestNo.isEmpty(), "the cheque request step ran");
    ROAD_STEP(m_road->program().start(106));
    QWidget *screen = chooseMenu(*m_road->program().main(),
                                 {QStringLiteral("گزارش ها"), QStringLiteral("04- گزارش صورت وضعيت تامين كنندگان")});
    ROAD_STEP(screen);
    QComboBox *suppliers = qobject_cast<QComboBox *>(field(screen, QStringLiteral("تامين كننده")));
    ROAD_STEP(suppliers);
    ROAD_STEP(choose(suppliers, kSupplier));
    ROAD_STEP(click(screen, QStringLiteral("تاييد")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    // No tag is given, so whichever print-out is visible is taken. That works because the program
    // was started afresh for this step and the statement is the one report opened in it.
    reports::ReportWindow *statement = printOut({});
    QVERIFY2(statement, "the statement is printed");
    keepPicture(statement, QStringLiteral("statement"));
    QVERIFY2(statement->lastError().isEmpty(), qPrintable(statement->lastError()));
    const QString printed = reporting::documentText(statement->Pages());
    // The invoice and the cheque have the same amount, so the amount alone would not tell them
    // apart. Their numbers and the two kinds of entry show that both are listed.
    for (const QString &text : {kSupplier, QStringLiteral("فاكتور خريد"), kInvoiceNo, QStringLiteral("چك پرداختي"),
                                kChequeNo, QStringLiteral("500,000,000")})
        QVERIFY2(printed.contains(text), qPrintable(text + QStringLiteral(" in: ") + printed));
    closeScreen(statement);
    m_road->program().close();
}

// Provides main() with a QApplication, which the real screens need. The .moc include after it is
// required because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestPurchaseRoad)
#include "tst_purchaseroad.moc"
