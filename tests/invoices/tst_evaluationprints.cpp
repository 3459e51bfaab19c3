// The goods evaluation prints from their screens, offscreen as the demo
// users, on the demo's evaluation (invoice 72010 of two goods bought over
// the year from two suppliers, with rial-valued receipts, one without a
// party; cheque request 400 asking for it): "چاپ ارزيابي" of the purchase
// and store invoice screens (104) and of the cheque request screen (106),
// each a maximised window with its reference line and the year in its
// footnote; the invoice's form numbers the sources of each goods and puts
// the one without a party on grey; the request's form gives the last,
// highest and lowest purchase. Rendered to PDF and read back with pdftotext
// and pdftoppm. "ارسال به Excel " writes the request's rows and says so; a
// request without invoices has nothing to write.

#include "support/LoggedIn.h"
#include "support/PrintCapture.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/ShamsiD.h"
#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "invoices/GoodsEvaluation.h"
#include "invoices/prints/dsr_DCH_Arzyabi2.h"
#include "payments/prints/dsr_DCH_Arzyabi3.h"
#include "invoices/screens/frmFactor.h"
#include "invoices/screens/frmFactorPOS.h"
#include "payments/screens/frmDarkhastCheck.h"
#include "platform/reporting/PageSetup.h"
#include "reports/ReportWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using namespace rowkit::Prompts;

namespace {

QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

const QString kInvoice = QStringLiteral("7210.101");     // 72010
const QString kRequest = QStringLiteral("7201.101");     // 400
const QString kNoInvoices = QStringLiteral("64005.101"); // 364, without lines
const QColor kGrey(128, 128, 128);

bool near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 16 && qAbs(qGreen(pixel) - colour.green()) < 16
        && qAbs(qBlue(pixel) - colour.blue()) < 16;
}

} // namespace

class TestEvaluationPrints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void invoiceScreens_data();
    void invoiceScreens();
    void invoiceForm();
    void requestForm();
    void requestWorkbook();

private:
    frmDarkhastCheck *requestScreen(const QString &request);
    // The PDF's letters and digits and its first page drawn by pdftoppm
    // (null when pdftoppm is missing); a failure of either is a failed test.
    QString pdf(const reporting::Document &doc, const QString &name, QImage *drawn);
    QString footnoteOf(const QString &date)
    {
        return invoices::evaluation::footnote(*invoices::evaluation::periodEndingOn(date));
    }
    QVariant stored(const QString &sql, const QVariantList &params = {})
    {
        return m_site->db().main().scalar(sql, params);
    }

    std::unique_ptr<testsupport::LoggedIn> m_site;
    QTemporaryDir m_dir;
};

void TestEvaluationPrints::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_evaluationprints"));
    QVERIFY(m_dir.isValid());
    // The cheque request list opens from the day chosen last.
    RegistrySettings::SaveSetting(
        QStringLiteral("Setting"), QStringLiteral("frmDarkhastCheck"),
        stored(QStringLiteral("SELECT MIN(DarkhastCheckDate) FROM tDarkhastCheck")).toString());
}

void TestEvaluationPrints::cleanupTestCase()
{
    m_site.reset();
}

void TestEvaluationPrints::cleanup()
{
    m_site->closeWindow();
}

frmDarkhastCheck *TestEvaluationPrints::requestScreen(const QString &request)
{
    auto *screen = qobject_cast<frmDarkhastCheck *>(m_site->open(QStringLiteral("mnuDarkhastCheck")));
    if (screen)
        screen->DataViewDarkhastCheck->SetCurrentKey(request);
    return screen;
}

QString TestEvaluationPrints::pdf(const reporting::Document &doc, const QString &name, QImage *drawn)
{
    const QString path = m_dir.filePath(name + QStringLiteral(".pdf"));
    QString text, error;
    if (!pdfText(doc, path, &text, &error)) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return {};
    }
    const QString differs = pdfPageDiffers(doc, path);
    if (!differs.isEmpty())
        QTest::qFail(qPrintable(differs), __FILE__, __LINE__);
    *drawn = pdfPageImage(path, 1, 72);
    return pdfLetters(text);
}

// Both invoice screens print the current invoice's evaluation.
void TestEvaluationPrints::invoiceScreens_data()
{
    QTest::addColumn<bool>("store");
    QTest::newRow("purchase invoice screen") << false;
    QTest::newRow("store invoice screen") << true;
}

void TestEvaluationPrints::invoiceScreens()
{
    QFETCH(bool, store);
    QVERIFY(m_site->loginAs(104));
    QPushButton *button = nullptr;
    QString number;
    if (store) {
        auto *screen = qobject_cast<frmFactorPOS *>(m_site->open(QStringLiteral("mnuFactor")));
        QVERIFY(screen);
        // The list from the first day of the year.
        screen->txtFromDate->SetDateString(Date_Module::TodayShamsi(QStringLiteral("LONG")).left(4)
                                           + QStringLiteral("0101"));
        QTest::mouseClick(screen->cmdShow, Qt::LeftButton);
        QVERIFY(screen->dvFactor->DataRows() > 0);
        number = screen->dvFactor->CurrentRecord().text(u"FactorNO");
        button = screen->cmdPrintArzyabi;
    } else {
        frmFactor *screen = frmFactor::DefaultInstance(m_site->main()->mdiArea());
        screen->pSearchFactorSN = kv(kInvoice);
        screen->SearchFactor();
        number = QStringLiteral("72010");
        button = screen->cmdPrintArzyabi;
    }
    QVERIFY(button && button->isEnabled() && button->isVisibleTo(button->window()));
    ScriptedPrompts prompts;
    const auto window = printedWindow(m_site->db().main(), [button] { QTest::mouseClick(button, Qt::LeftButton); });
    QVERIFY2(window, qPrintable(prompts.texts().join(u'\n')));
    QVERIFY(prompts.prompts().isEmpty());
    QCOMPARE(window->Tag, QStringLiteral("چاپ ارزيابي كالاهاي فاكتور"));
    QVERIFY(window->maximised);
    QCOMPARE(window->layout().name, QStringLiteral("dsr_DCH_Arzyabi2"));
    QVERIFY(pageTexts(window->Pages()).contains(QChar(0x202B) + QStringLiteral("شماره فاكتور : ") + number));
}

// The demo invoice's form: its goods with their sources, numbered per goods,
// the one without a party on grey, the year in the footnote; A5 landscape.
void TestEvaluationPrints::invoiceForm()
{
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = frmFactor::DefaultInstance(m_site->main()->mdiArea());
    screen->pSearchFactorSN = kv(kInvoice);
    screen->SearchFactor();
    const auto window =
        printedWindow(m_site->db().main(), [screen] { QTest::mouseClick(screen->cmdPrintArzyabi, Qt::LeftButton); });
    QVERIFY(window);
    const reporting::Document &doc = window->Pages();
    QCOMPARE(window->Printer().paperSize, reporting::PageSetup::A5);
    QCOMPARE(window->Printer().orientation, reporting::Orientation::Landscape);

    const QStringList texts = pageTexts(doc);
    const QString date =
        stored(QStringLiteral("SELECT Date FROM tFactor WHERE FactorSN = ?"), {kv(kInvoice)}).toString();
    QVERIFY(texts.contains(footnoteOf(date)));
    for (const QString &t : {QStringLiteral("قيمت هاي تمام شده انبار"), QStringLiteral("قيمت هاي كلوندار"),
                             QStringLiteral("رئيس حسابداري مديريت"), QStringLiteral("مدير كلوندار")})
        QVERIFY2(texts.contains(t), qPrintable(t));

    // One goods has three sources (two suppliers and the receipt without a
    // party), the other two: numbered 1 to 3, then from 1 again.
    QStringList numbers = columnBelow(doc, QStringLiteral("رديف"));
    numbers.removeAll(QStringLiteral("رديف"));
    QVERIFY2(numbers == (QStringList{"1", "2", "3", "1", "2"}) || numbers == (QStringList{"1", "2", "1", "2", "3"}),
             qPrintable(numbers.join(u',')));

    // One grey source cell, on the third source's line.
    QList<const reporting::PageItem *> grey, third;
    for (const reporting::PageItem &item : doc.pages.first().items) {
        if (item.kind == reporting::PageItem::Kind::Text && item.style.background == kGrey)
            grey << &item;
        if (item.text == QStringLiteral("3"))
            third << &item;
    }
    QCOMPARE(grey.size(), 1);
    QVERIFY(std::any_of(third.cbegin(), third.cend(), [&](const reporting::PageItem *i) {
        return qAbs(i->rect.top() - grey.first()->rect.top()) < 1;
    }));

    QImage drawn;
    const QString pdfText = pdf(doc, QStringLiteral("invoice"), &drawn);
    QVERIFY(pdfText.contains(pdfLetters(QStringLiteral("مواد/خدمات خريداري شده"))));
    QVERIFY(pdfText.contains(pdfLetters(QStringLiteral("شماره فاكتور : 72010"))));
    QVERIFY(pdfText.contains(pdfLetters(QStringLiteral("مربوط به يك سال اخير مي باشد"))));
    if (drawn.isNull())
        QSKIP("pdftoppm is missing");
    // Twips to pixels at 72 dots per inch: 1/20.
    const QRectF cell = grey.first()->rect;
    QVERIFY(near(drawn.pixel(int(cell.center().x() / 20), int(cell.center().y() / 20)), kGrey));
    // Another source's cell keeps the page's white beside its text.
    const reporting::PageItem *other = nullptr;
    for (const reporting::PageItem &item : doc.pages.first().items)
        if (item.kind == reporting::PageItem::Kind::Text && item.rect.width() == cell.width()
            && item.rect.left() == cell.left() && item.rect.top() != cell.top() && !item.text.isEmpty()
            && item.text != QStringLiteral("منبع تهيه"))
            other = &item;
    QVERIFY(other);
    QVERIFY(near(drawn.pixel(int((other->rect.left() + 60) / 20), int(other->rect.center().y() / 20)), Qt::white));
}

// The demo request's form: per goods the last, highest and lowest purchase
// with the year's totals; the year ends on the confirmation date.
void TestEvaluationPrints::requestForm()
{
    QVERIFY(m_site->loginAs(106));
    frmDarkhastCheck *screen = requestScreen(kRequest);
    QVERIFY(screen);
    QVERIFY(screen->cmdPrintArzyabi->isEnabled());
    ScriptedPrompts prompts;
    const auto window =
        printedWindow(m_site->db().main(), [screen] { QTest::mouseClick(screen->cmdPrintArzyabi, Qt::LeftButton); });
    QVERIFY2(window, qPrintable(prompts.texts().join(u'\n')));
    QCOMPARE(window->Tag, QStringLiteral("چاپ ارزيابي كالاهاي درخواست چك"));
    QVERIFY(window->maximised);
    QCOMPARE(window->Printer().paperSize, reporting::PageSetup::A5);
    QCOMPARE(window->Printer().orientation, reporting::Orientation::Landscape);
    const reporting::Document &doc = window->Pages();
    const QStringList texts = pageTexts(doc);
    QVERIFY(texts.contains(QChar(0x202B) + QStringLiteral("سريال درخواست چك : 7201.101")));
    const QString confirmed =
        stored(QStringLiteral("SELECT TaeedDate FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {kv(kRequest)})
            .toString();
    QVERIFY(texts.contains(footnoteOf(confirmed)));

    // The goods bought four times in the year before the invoice, which is
    // set against them and never among them: last and highest 72004 at
    // 1,300,000, lowest 72001 at 1,050,000 (72005, older than a year, and
    // the temporary 72006 do not count).
    const QStringList last = textsOnLineOf(doc, QStringLiteral("خريد اخير"));
    QVERIFY2(last.contains(QStringLiteral("72004")) && last.contains(QStringLiteral("1,300,000"))
                 && !last.contains(QStringLiteral("72010")),
             qPrintable(last.join(u'|')));
    const QStringList high = textsOnLineOf(doc, QStringLiteral("بالاترين نرخ"));
    QVERIFY2(high.contains(QStringLiteral("72004")) && high.contains(QStringLiteral("1,300,000")),
             qPrintable(high.join(u'|')));
    const QStringList low = textsOnLineOf(doc, QStringLiteral("پايين ترين نرخ"));
    QVERIFY2(low.contains(QStringLiteral("72001")) && low.contains(QStringLiteral("1,050,000")),
             qPrintable(low.join(u'|')));
    const QStringList totals = textsOnLineOf(doc, QStringLiteral("مجموع خريد"));
    QVERIFY2(totals.contains(QStringLiteral("31")) && totals.contains(QStringLiteral("35,540,000"))
                 && totals.contains(QStringLiteral("1,146,451.613")),
             qPrintable(totals.join(u'|')));

    QImage drawn;
    const QString pdfText = pdf(doc, QStringLiteral("request"), &drawn);
    QVERIFY(pdfText.contains(pdfLetters(QStringLiteral("سريال درخواست چك : 7201.101"))));
    QVERIFY(pdfText.contains(pdfLetters(QStringLiteral("پايين ترين نرخ"))));
    QVERIFY(pdfText.contains(QStringLiteral("1300000")));
    if (!drawn.isNull())
        QVERIFY(inkedPixels(drawn) > 0);
}

// The request's rows to a workbook: the file asked, the rows written, the
// message; a request without invoices has nothing to write.
void TestEvaluationPrints::requestWorkbook()
{
    QVERIFY(m_site->loginAs(106));
    frmDarkhastCheck *screen = requestScreen(kRequest);
    QVERIFY(screen);
    const QString path = m_dir.filePath(QStringLiteral("evaluation.xlsx"));
    {
        ScriptedPrompts prompts;
        prompts.answerText(path).answerButton(IdOk);
        QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdExcel")));
        QCOMPARE(prompts.prompts().size(), 2);
        QCOMPARE(prompts.prompts().at(0).kind, Kind::SaveFile);
        QCOMPARE(prompts.prompts().at(1).text, QStringLiteral("عمليات انجام شد"));
        QCOMPARE(prompts.prompts().at(1).title, QStringLiteral("EXCEL"));
    }
    const QList<QStringList> rows = xlsxRows(path);
    QCOMPARE(rows.size(), 3); // the captions and the two goods
    const int number = rows.first().indexOf(QStringLiteral("LastFactorNo"));
    const int price = rows.first().indexOf(QStringLiteral("maxGheymat"));
    QVERIFY(number >= 0 && price >= 0);
    // The last purchase is one before the invoice, never the invoice itself.
    for (int r = 1; r < 3; ++r)
        QCOMPARE(rows.at(r).at(number), QStringLiteral("72004"));
    const auto plain = [&](int r) { return QString(rows.at(r).at(price)).remove(u','); };
    QVERIFY2(plain(1) == QStringLiteral("1300000") || plain(2) == QStringLiteral("1300000"), qPrintable(plain(1)));

    screen->DataViewDarkhastCheck->SetCurrentKey(kNoInvoices);
    QCOMPARE(screen->DataViewDarkhastCheck->CurrentRecord().value(u"DarkhastCheckSN").toString(),
             kv(kNoInvoices).toString());
    ScriptedPrompts prompts;
    prompts.answerButton(IdOk);
    QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdExcel")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("گزارشي موجود نيست")});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("EXCEL"));

    // Without a key nothing is asked, printed or written.
    prompts.clear();
    QVERIFY(!payments::showRequestEvaluation(QVariant()));
    QVERIFY(!invoices::showInvoiceEvaluation(QVariant()));
    QVERIFY(prompts.prompts().isEmpty());
}

QTEST_MAIN(TestEvaluationPrints)
#include "tst_evaluationprints.moc"
