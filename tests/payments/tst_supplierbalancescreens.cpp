// The supplier balance and statement screens from the main menu, driven
// offscreen as demo users (tst_incomescreens checks who the menu items
// open them for): the balance list from the first of the month, a
// row before it hidden and shown again; a balance row saved, made final,
// then neither edited nor deleted and a second "نهايي" refused, a viewer
// refused; the statement of the demo supplier run without a supplier and
// with one, printed with and without the stores' stock, read back as PDF
// text and as a picture of its coloured rows.

#include "db/Decimal.h"
#include "db/JalaliCalendar.h"
#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/ShamsiD.h"
#include "payments/screens/frmRptSupplierBalance.h"
#include "payments/screens/frmSupplierBalance.h"
#include "payments/prints/rptSupplierBalance.h"
#include "payments/SupplierStatement.h"
#include "platform/rowkit/Prompts.h"
#include "reports/ReportWindow.h"
#include "shell/QueryFilters.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "support/LoggedIn.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Wraps a key written as text, such as "5.101", so it can be set as a field's value or bound as an
// SQL parameter. The parse result is unwrapped without a check, so the text must be a well-formed
// key.
QVariant kv(const QString &text) { return QVariant::fromValue(Key::parse(text).value()); }

// The demo supplier with a whole statement, and his party.
const QString kDemoSupplier = QStringLiteral("8401.101");

// The item of the party box that holds the demo party; -1 when none does.
int demoPartyIndex(const QComboBox *box) { return queryfilters::keyIndex(box, Key::parse(kDemoSupplier).value()); }

} // namespace

// All tests share one logged-in site and its database. Each test logs in as the user whose rights
// it needs and opens its own window, while rows it writes stay for the tests after it unless it
// deletes them itself.
class TestSupplierBalanceScreens : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared, apart from the specially
    // named ones: these two run once around the whole set and cleanup() after each test. Helpers
    // therefore belong in the plain private section, or they would be run as tests.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void listFromTheDateBox();
    void balanceMadeFinal();
    void viewerMayNotMakeFinal();
    void statementNeedsASupplier();
    // Paired with statementPrinted by the _data suffix; renaming one without the other loses the
    // rows.
    void statementPrinted_data();
    void statementPrinted();

private:
    // Hands back a plain widget. Callers cast it to the screen they expect and verify the pointer,
    // so a wrong window fails there.
    QWidget *open(const QString &item) { return m_site->open(item); }
    static QStringList listed(frmSupplierBalance *screen);
    QStringList storedFrom(const QString &date);
    // Reads one value straight from the database, so a check does not rely on what the screen
    // claims to have saved.
    QVariant stored(const QString &sql, const QVariantList &params = {}) { return m_site->db().main().scalar(sql, params); }

    // Exists from initTestCase to cleanupTestCase; every helper that uses it counts on that.
    std::unique_ptr<testsupport::LoggedIn> m_site;
    // Today's Shamsi date as digits without separators: the first four are the year, the first six
    // year and month. The fixed width lets such dates be compared as text in SQL.
    QString m_today;
};

void TestSupplierBalanceScreens::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_supplierbalancescreens"));
    m_today = Date_Module::TodayShamsi(QStringLiteral("LONG"));
}

void TestSupplierBalanceScreens::cleanupTestCase()
{
    m_site.reset();
}

// Also runs when a QVERIFY has returned early from a test, and after each data row, so no window
// is left open for the next login.
void TestSupplierBalanceScreens::cleanup() { m_site->closeWindow(); }

QStringList TestSupplierBalanceScreens::listed(frmSupplierBalance *screen)
{
    QStringList keys;
    // The view counts its rows from 1, so the last one is DataRows() itself; the record set in
    // storedFrom counts from 0. Keys keep the order shown, which makes a comparison with
    // storedFrom check the sorting too.
    for (int row = 1; row <= screen->DVBalance->DataRows(); ++row)
        keys << Key::fromVariantOrZero(screen->DVBalance->FieldValue(QStringLiteral("BalanceId"), row)).toString();
    return keys;
}

// The balance rows dated from `date` on, by the supplier number.
QStringList TestSupplierBalanceScreens::storedFrom(const QString &date)
{
    const db::RecordSet rs = m_site->db().main().query(
        QStringLiteral("SELECT b.BalanceId FROM tSupplierBalance b INNER JOIN tPeymankar p ON p.PeymankarSN = b.SupplierId"
                       " WHERE b.BalanceDate >= ? ORDER BY p.PeymankarNo, b.BalanceDate"),
        {date});
    QStringList keys;
    for (int r = 0; r < rs.rowCount(); ++r)
        keys << rs.key(r, u"BalanceId").toString();
    return keys;
}

void TestSupplierBalanceScreens::listFromTheDateBox()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmSupplierBalance *>(open(QStringLiteral("mnuSupplierBalance")));
    QVERIFY(screen);
    // For 14030517 this gives 140305 and then 01, that is 14030501.
    const QString monthStart = m_today.left(6) + QStringLiteral("01");
    QCOMPARE(screen->txtDate->DateString(), monthStart);
    QCOMPARE(listed(screen), storedFrom(monthStart));
    // Two empty lists would also compare equal, so the comparison above proves something only if
    // there are rows.
    QVERIFY(!listed(screen).isEmpty());
    // The demo's final balance at the start of the year shows once the box
    // reaches back to it.
    const QString yearStart = m_today.left(4) + QStringLiteral("0101");
    // In the first month of the year both dates are the same day; the checks still hold then, but
    // the list does not change between them.
    screen->txtDate->SetDateString(yearStart);
    QTest::mouseClick(screen->cmdOk, Qt::LeftButton);
    QVERIFY(listed(screen).contains(QStringLiteral("8451.101")));
    QCOMPARE(listed(screen), storedFrom(yearStart));
    // Going back to the later date shows that rows before it are dropped again, not just added
    // when the box moves back.
    screen->txtDate->SetDateString(monthStart);
    QTest::mouseClick(screen->cmdOk, Qt::LeftButton);
    QCOMPARE(listed(screen), storedFrom(monthStart));
    // The supplier is shown by his padded number and name.
    screen->DVBalance->SetCurrentKey(QStringLiteral("8452.101"));
    // The field gives the text of the current record, hence the key set just before.
    QCOMPARE(screen->DVBalance->Fields()(QStringLiteral("Supplier"))->Text(),
             QStringLiteral("008401 - شركت لبنيات دشت سبز"));
}

void TestSupplierBalanceScreens::balanceMadeFinal()
{
    QVERIFY(m_site->loginAs(106));
    auto *screen = qobject_cast<frmSupplierBalance *>(open(QStringLiteral("mnuSupplierBalance")));
    QVERIFY(screen);
    CXDataView *dv = screen->DVBalance;
    {
        // The scripted prompts live only for this block, so each step starts with an empty record
        // of texts. If the save fails, those texts become the failure message.
        testsupport::ScriptedPrompts prompts;
        QVERIFY(dv->AddNew());
        dv->Fields()(QStringLiteral("Supplier"))->SetValue(kv(QStringLiteral("5.101")));
        dv->Fields()(QStringLiteral("BalanceAmount"))->SetText(QStringLiteral("1234000"));
        QVERIFY2(dv->Save(), qPrintable(prompts.texts().join(u'|')));
    }
    // The row just saved is still the current one; its key identifies it in all the checks below.
    const QVariant key = dv->CurrentRecord().value(u"BalanceId");
    const QString sql = QStringLiteral("SELECT BalanceStatus FROM tSupplierBalance WHERE BalanceId = ?");
    // A saved row starts with status 1 and becomes 2 once made final. User and date were not
    // entered here, yet are stored as the logged-in user and today.
    QCOMPARE(stored(sql, {key}).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("SELECT iUserid FROM tSupplierBalance WHERE BalanceId = ?"), {key}).toInt(), 106);
    QCOMPARE(stored(QStringLiteral("SELECT BalanceDate FROM tSupplierBalance WHERE BalanceId = ?"), {key}).toString(), m_today);
    // The rights depend on the current row as well as the user: the same user loses this bit
    // below, once the row is final.
    QVERIFY(dv->AccessRight() & rowkit::accUpdate);

    {   // No changes nothing.
        testsupport::ScriptedPrompts prompts;
        // The answer is queued before the click, because the question comes up while the click is
        // still being handled.
        prompts.answerButton(rowkit::Prompts::IdNo);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد؟")});
    }
    QCOMPARE(stored(sql, {key}).toInt(), 1);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        QVERIFY(!prompts.hadUnexpected());
    }
    QCOMPARE(stored(sql, {key}).toInt(), 2);
    QCOMPARE(stored(QStringLiteral("SELECT uUserid FROM tSupplierBalance WHERE BalanceId = ?"), {key}).toInt(), 106);

    // Still current: shown, neither edited nor deleted.
    QCOMPARE(dv->CurrentRecord().value(u"BalanceId"), key);
    // Masking with both bits and comparing with 0 fails if either right is left.
    QCOMPARE(dv->AccessRight() & (rowkit::accUpdate | rowkit::accDelete), 0);
    {
        testsupport::ScriptedPrompts prompts;
        QVERIFY(!dv->Edit());
        QVERIFY(!dv->Delete());
        // Whatever messages the two refusals bring up are accepted without checking their wording;
        // what counts is the false results and the row still being stored.
        prompts.acknowledgeUnexpected();
    }
    QVERIFY(stored(QStringLiteral("SELECT COUNT(*) FROM tSupplierBalance WHERE BalanceId = ?"), {key}).toInt() == 1);
    // A second "نهايي" is refused and keeps the stamp.
    m_site->db().main().exec(QStringLiteral("UPDATE tSupplierBalance SET uDate = '14000101' WHERE BalanceId = ?"), {key});
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        // The order matters: the question is asked first, and only after a yes is the row found to
        // be final already.
        QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("آيا مطمئن هستيد؟"), QStringLiteral("اين مانده قبلا نهايي شده است")}));
        prompts.acknowledgeUnexpected();
    }
    // The row was made final today, so a fresh stamp would look the same as the first. The old
    // date planted above makes any rewrite show.
    QCOMPARE(stored(QStringLiteral("SELECT uDate FROM tSupplierBalance WHERE BalanceId = ?"), {key}).toString(),
             QStringLiteral("14000101"));
    // A new row still goes in beside it.
    {
        testsupport::ScriptedPrompts prompts;
        QVERIFY(dv->AddNew());
        // No amount is entered this time, and the save must still go through.
        dv->Fields()(QStringLiteral("Supplier"))->SetValue(kv(QStringLiteral("6.101")));
        QVERIFY2(dv->Save(), qPrintable(prompts.texts().join(u'|')));
    }
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tSupplierBalance WHERE SupplierId = ?"), {kv(QStringLiteral("6.101"))})
                 .toInt(),
             1);
    // Clears both rows with SQL, since the screen refuses to delete the final one. The count of 1
    // above depends on supplier 6.101 having no other balance rows.
    m_site->db().main().exec(QStringLiteral("DELETE FROM tSupplierBalance WHERE SupplierId IN (?, ?)"),
                      {kv(QStringLiteral("5.101")), kv(QStringLiteral("6.101"))});
}

void TestSupplierBalanceScreens::viewerMayNotMakeFinal()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmSupplierBalance *>(open(QStringLiteral("mnuSupplierBalance")));
    QVERIFY(screen);
    QCOMPARE(screen->DVBalance->AccessRight() & (rowkit::accInsert | rowkit::accUpdate | rowkit::accDelete), 0);
    // This row still has status 1, so the refusal below comes from the user's rights and not from
    // the row being final.
    screen->DVBalance->SetCurrentKey(QStringLiteral("8452.101"));
    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdYes);
    QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
    // The first text is the confirmation, the second the refusal. value(1) gives an empty string
    // when there is no second text, so the comparison fails instead of reading past the end.
    QCOMPARE(prompts.texts().value(1), QStringLiteral("شما مجاز به نهايي كردن مانده تامين كنندگان نيستيد"));
    prompts.acknowledgeUnexpected();
    QCOMPARE(stored(QStringLiteral("SELECT BalanceStatus FROM tSupplierBalance WHERE BalanceId = ?"),
                    {kv(QStringLiteral("8452.101"))})
                 .toInt(),
             1);
}

void TestSupplierBalanceScreens::statementNeedsASupplier()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmRptSupplierBalance *>(open(QStringLiteral("mnuR04SupplierBalance")));
    QVERIFY(screen);
    // The year's dates and the groups' defaults.
    QCOMPARE(screen->txtFromDate->DateString(), m_today.left(4) + QStringLiteral("0101"));
    // The last day is computed because the Shamsi year ends on the 29th or, in a leap year, the
    // 30th of its last month.
    QCOMPARE(screen->txtToDate->DateString(), jalali::yearEnd8(m_today.left(4).toInt()));
    QCOMPARE(screen->grpKharid->checkedId(), 0);
    for (QButtonGroup *g : {screen->grpMarjooi, screen->grpKasri, screen->grpFoorosh})
        QCOMPARE(g->checkedId(), 2);
    QVERIFY(!screen->chkMojoodi->isChecked());
    // The party is there to be chosen, so the message below is about the missing choice and not
    // about an empty box.
    QVERIFY(demoPartyIndex(screen->cboSupplier) >= 0);

    testsupport::ScriptedPrompts prompts;
    QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تامين كننده مورد نظر را انتخاب نماييد.")});
    prompts.acknowledgeUnexpected();
    QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
    // Polled, as the window may go away only after the event loop has run.
    QTRY_VERIFY(!m_site->main()->findChild<frmRptSupplierBalance *>());
}

void TestSupplierBalanceScreens::statementPrinted_data()
{
    QTest::addColumn<bool>("withStock");
    QTest::newRow("with the stores' stock") << true;
    QTest::newRow("without") << false;
}

void TestSupplierBalanceScreens::statementPrinted()
{
    QFETCH(bool, withStock);
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmRptSupplierBalance *>(open(QStringLiteral("mnuR04SupplierBalance")));
    QVERIFY(screen);
    // Checked first because setCurrentIndex(-1) would just clear the choice, and the failure would
    // show up later as a missing report.
    QVERIFY(demoPartyIndex(screen->cboSupplier) >= 0);
    screen->cboSupplier->setCurrentIndex(demoPartyIndex(screen->cboSupplier));
    screen->chkMojoodi->setChecked(withStock);
    auto *report = qobject_cast<reports::ReportWindow *>(
        testsupport::windowBroughtUpBy([screen] { testsupport::clickNamedQuietly(screen, QStringLiteral("cmdOk")); }));
    QVERIFY(report);
    // The report is filled while the event loop runs, so the error and the pages are read only
    // once it has stopped, with 20 seconds at most.
    QTRY_VERIFY_WITH_TIMEOUT(!report->isRunning(), 20000);
    QVERIFY2(report->lastError().isEmpty(), qPrintable(report->lastError()));

    // Must outlive the picture taken at the end, which reads the same PDF; the folder is removed
    // when the test returns.
    QTemporaryDir dir;
    QString text, error;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    QVERIFY2(testsupport::pdfText(report->Pages(), pdf, &text, &error), qPrintable(error));
    const QStringList texts = testsupport::pageTexts(report->Pages());
    // contains() matches whole texts, not parts of them, so each entry must equal a printed text
    // exactly, including the leading space before the colon.
    for (const QString &expected :
         {QStringLiteral("گزارش صورت وضعيت تامين كنندگان"), QStringLiteral("008401 - شركت لبنيات دشت سبز"),
          QStringLiteral("مانده بدهكار"), QStringLiteral("مانده بستانكار"), QStringLiteral(" :مجموع"),
          payments::statement::kOpening, payments::statement::kInvoice, payments::statement::kCheque,
          payments::statement::kReturn, payments::statement::kShortage, payments::statement::kSale,
          QStringLiteral("812301"), QStringLiteral("812377")})
        QVERIFY2(texts.contains(expected), qPrintable(expected));
    // The loop above has already shown that texts is not empty, so in effect this demands readable
    // text in the PDF as well.
    QVERIFY(!text.isEmpty() || texts.isEmpty());
    // The opening: the final balance at the year's start (the temporary one
    // of this month does not count); the invoices per document, the void
    // one left out; returns, shortages and sales per year.
    QVERIFY(testsupport::textsOnLineOf(report->Pages(), payments::statement::kOpening).contains(QStringLiteral("150,000,000")));
    QVERIFY(!texts.contains(QStringLiteral("84004")));
    const QStringList invoices = testsupport::columnBelow(report->Pages(), QStringLiteral("شماره سند"));
    QVERIFY2(invoices.contains(QStringLiteral("84001")) && invoices.contains(QStringLiteral("84005")),
             qPrintable(invoices.join(u'|')));
    // The final balance: 150,000,000 + 1,572,550,000 of invoices - 700,000,000
    // of cheques - 22,200,000 returned - 9,600,000 short - 28,800,000 sold.
    const QStringList total = testsupport::textsOnLineOf(report->Pages(), QStringLiteral(" :مجموع"), true);
    // Step by step: 1,722,550,000 after the invoices, 1,022,550,000 after the cheques,
    // 1,000,350,000 after the returns, 990,750,000 after the shortages and 961,950,000 after the
    // sales.
    QVERIFY2(total.contains(QStringLiteral("961,950,000")), qPrintable(total.join(u'|')));
    // The stock part only when asked for.
    QCOMPARE(texts.contains(QStringLiteral("سرجمع ريال موجودي")), withStock);
    QCOMPARE(texts.contains(QStringLiteral("فروشگاه ونك")), withStock);

    // The rows' backgrounds by kind, as drawn from the PDF.
    const QImage page = testsupport::pdfPageImage(pdf, 1, 60);
    // Only the colour check needs the picture. All checks on texts and sums have run by now, so
    // skipping here loses none of them.
    if (page.isNull())
        QSKIP("pdftoppm is missing");
    // Counts the pixels whose red, green and blue each differ by at most 5 from the wanted colour:
    // for a channel of 200, 195 to 205 match. The margin absorbs small rounding differences in
    // drawing.
    const auto count = [&page](QColor c) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor p = page.pixelColor(x, y);
                n += qAbs(p.red() - c.red()) < 6 && qAbs(p.green() - c.green()) < 6 && qAbs(p.blue() - c.blue()) < 6;
            }
        return n;
    };
    // Asking for more than 200 pixels means a filled background is needed; a few stray pixels of a
    // similar colour are not enough.
    for (const QString &type : {payments::statement::kCheque, payments::statement::kInvoice, payments::statement::kShortage})
        QVERIFY2(count(payments::statementRowColor(type)) > 200, qPrintable(type));
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here for
// the slots to be found.
QTEST_MAIN(TestSupplierBalanceScreens)
#include "tst_supplierbalancescreens.moc"
