/*
 * Prepares and drives a store invoice for a test: a receipt is written straight into the database,
 * then an invoice on it is entered and priced through the program's screens. The steps build on
 * each other: receiveGoods() comes first so that the receipt's number can be found in the list
 * newStoreInvoice() chooses from, and the screen that returns goes to pricedFromTheLists(). A step
 * that goes wrong marks the test failed and returns an empty result, which the caller has to
 * check.
 */
#include "support/StoreInvoiceSteps.h"

#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/JalaliCalendar.h"
#include "db/ServerToday.h"
#include "db/neighbours/DemoRows.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdiMain.h"

#include <QtTest>

namespace testsupport {

namespace {

// QTest::qFail records the failure and returns, so the caller still has to leave by itself; the
// false result lets the call end a condition.
bool failed(const QString &why)
{
    QTest::qFail(qPrintable(why), __FILE__, __LINE__);
    return false;
}

QString today() { return db::clockToday(); }

// Looks at the whole of texts(), so a question still held there from an earlier step is reported
// under `what` too.
bool nothingAsked(const ScriptedPrompts &prompts, const QString &what)
{
    return prompts.texts().isEmpty() || failed(what + QStringLiteral(" asked: ") + prompts.texts().join(u'|'));
}

} // namespace

QVariant receiveGoods(TestDb &testDb, int receiptNo, const QString &supplier, const QList<ReceivedGoods> &goods)
{
    db::Database &db = testDb.main();
    const QVariant party = db.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE Sharh = ?"), {supplier});
    if (!party.isValid() || party.isNull()) {
        failed(QStringLiteral("no warehouse party for ") + supplier);
        return {};
    }
    const QVariant receipt = demo::key(receiptNo, 101);
    db.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID,"
                           " TarafeSanadID, Vaziyat) VALUES (?, ?, ?, ?, 1, (SELECT AnbarSN FROM Anbar.aAnbar WHERE AnbarCode = 104), ?, 4)"),
            {receipt, receiptNo, today(), today(), party});
    for (int i = 0; i < goods.size(); ++i) {
        const auto quantity = Decimal::parse(goods[i].quantity);
        if (!quantity) {
            failed(QStringLiteral("not a quantity: ") + goods[i].quantity);
            return {};
        }
        // Rows are numbered by the receipt's number times ten plus the position: receipt 7 gets
        // 70, 71 and so on, and up to ten goods stay clear of receipt 8, which begins at 80. An
        // unknown goods name selects nothing and inserts no row without an error; the count below
        // finds that out.
        db.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID, MeghdareVaredeh,"
                               " MeghdareSadereh) SELECT ?, ?, KalaSN, GorooheKalaID, ?, ? FROM Anbar.aKala WHERE Dsc = ?"),
                {demo::key(receiptNo * 10 + i, 101), receipt, QVariant::fromValue(*quantity), QVariant::fromValue(Decimal()),
                 goods[i].goods});
    }
    const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM vw_aRadifeSanad r INNER JOIN vw_Sanad s ON s.SanadId = r.SanadID"
                                              " WHERE s.SanadId = ?"),
                               {receipt})
                         .toInt();
    if (rows != goods.size()) {
        failed(QStringLiteral("the receipt offers %1 rows of %2").arg(rows).arg(goods.size()));
        return {};
    }
    return receipt;
}

QWidget *newStoreInvoice(Program &program, const ScriptedPrompts &prompts, const QString &invoiceNo,
                         const QString &supplier, int receiptNo)
{
    QWidget *screen = chooseMenu(*program.main(), {QStringLiteral("عمليات"), QStringLiteral("فاكتورها")});
    if (!screen || !chooseTab(screen, QStringLiteral("ليست فاكتورها")))
        return nullptr;
    keepPicture(screen, QStringLiteral("invoices"));
    rowkit::Grid *invoices = gridWithColumn(screen, QStringLiteral("شماره فاكتور"));
    // The chain stops at the first step that fails. Its result is kept instead of returned at
    // once, so that the picture below also shows a form that was left half filled.
    const bool header = invoices && clickNear(invoices, QStringLiteral("جديد"))
                        && chooseTab(screen, QStringLiteral("ايجاد / اصلاح"))
                        && typeInto(screen, QStringLiteral("شماره فاكتور"), invoiceNo)
                        && chooseIn(screen, QStringLiteral("تامين كننده"), supplier)
                        && chooseIn(screen, QStringLiteral("رسيد انبار"), QString::number(receiptNo));
    keepPicture(screen, QStringLiteral("invoice-header"));
    const QString date = shownIn(screen, QStringLiteral("تاريخ"));
    // The date is judged only after the whole header went in; otherwise an unfinished form would
    // add a misleading second message.
    if (header && date != jalali::toSlash(today())) {
        failed(QStringLiteral("the new invoice is dated ") + date);
        return nullptr;
    }
    // The list's tab has to be in front again before its save is pressed, because clickNear()
    // finds shown buttons only.
    if (!header || !chooseTab(screen, QStringLiteral("ليست فاكتورها")) || !clickNear(invoices, QStringLiteral("ذخيره"))
        || !nothingAsked(prompts, QStringLiteral("the invoice's save")))
        return nullptr;
    return screen;
}

rowkit::Grid *pricedFromTheLists(QWidget *screen, ScriptedPrompts &prompts, const QStringList &supplierPrices)
{
    rowkit::Grid *lines = gridWithColumn(screen, QStringLiteral("قيمت واحد"));
    if (!lines)
        return nullptr;
    for (int i = 0; i < supplierPrices.size(); ++i)
        if (!typeInCell(lines, i, QStringLiteral("قيمت تامين كننده"), supplierPrices[i])
            || !clickNear(lines, QStringLiteral("ذخيره")) || !nothingAsked(prompts, QStringLiteral("a line's save")))
            return nullptr;
    // The yes is queued before the click, since the question has been asked and answered by the
    // time click() returns.
    prompts.answerButton(rowkit::Prompts::IdYes);
    if (!click(screen, QStringLiteral("ريالي كردن فاكتور از روي مصوبه")))
        return nullptr;
    // Comparing the whole list demands exactly this one question: none at all fails as well as a
    // second one.
    if (prompts.texts() != QStringList{QStringLiteral("آيا مطمئن هستيد؟")}) {
        failed(QStringLiteral("the pricing asked: ") + prompts.texts().join(u'|'));
        return nullptr;
    }
    keepPicture(screen, QStringLiteral("invoice-priced"));
    return lines;
}

} // namespace testsupport
