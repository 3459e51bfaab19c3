// The contract screens from the main menu, offscreen as demo users: the two
// menu items open their screens; a commercial contract entered with a goods
// group and a brand, made final (its screen then only adds), a change from a
// stale screen refused, and put back by the super user with "موقت"; its
// Word document read back; the summary printed to PDF; the sales outline
// with its levels; the staff contract's document.

#include "db/Decimal.h"
#include "db/NumberFormat.h"
#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Fields.h"
#include "platform/rowkit/Grid.h"
#include "platform/office/WorkbookReader.h"
#include "reports/Frm_ExportToExcel.h"
#include "reports/OpenFile.h"
#include "reports/ReportWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/ContractDocuments.h"
#include "suppliers/Contracts.h"
#include "suppliers/screens/frmContract.h"
#include "suppliers/screens/frmGharardadPersonel.h"
#include "suppliers/screens/frmrptSaleGharardad.h"
#include "support/DocxRead.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/PrintCapture.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Key texts here are literals that must parse: the result is unwrapped at once, with no branch for
// a text that is not a key.
QVariant kv(const QString &text) { return QVariant::fromValue(Key::parse(text).value()); }

// Looked for as a part of the prompt texts, not as the whole message, so the refusal may carry
// more words around it.
const QString kLocked = QStringLiteral("اين قرارداد نهايي يا باطل شده است و قابل تغيير نمي باشد");

// The text of a filled document's paragraphs.

} // namespace

// One login object and one folder of templates serve all the tests, while the list of opened
// documents and the main window are cleared after each. A test logs in for itself and opens its
// screen by the menu item, so none of them depends on the user or the screen that the one before
// left.
class TestContractScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void menusOpenTheScreens_data();
    void menusOpenTheScreens();
    void contractLockedAndBack();
    void contractDocumentAndSummary();
    void salesOutline();
    void staffDocument();
    void documentsGoWithTheirScreen_data();
    void documentsGoWithTheirScreen();

private:
    // Callers cast the result to the class they expect and check it with QVERIFY, so a wrong or
    // absent screen ends the test before it is used.
    QWidget *open(const QString &item) { return m_site->open(item); }
    // Reads a single value straight from the database, past the screen, so a check sees what was
    // really written and not what the form still shows.
    QVariant stored(const QString &sql, const QVariantList &params = {}) { return m_site->db().main().scalar(sql, params); }

    std::unique_ptr<testsupport::LoggedIn> m_site;
    QTemporaryDir m_templates;
    // Paths handed to the file opener, in the order they came. Cleared after each test, so a test
    // can compare its size with the number of documents it printed itself.
    QStringList m_opened;
};

void TestContractScreens::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_contractscreens"));
    QVERIFY(suppliers::contracts::writeContractTemplates(m_templates.path()));
    suppliers::contracts::setTemplateFolder(m_templates.path());
    // Takes the place of opening the document in another program: the path is noted and true
    // reports success to the caller. The lambda holds `this`, so it must be taken out again before
    // the test object goes.
    reports::setFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
}

void TestContractScreens::cleanupTestCase()
{
    // The opener and the template folder are reset while the test object still lives, since the
    // opener points at it and the folder is removed together with it. The login goes last.
    reports::setFileOpener({});
    suppliers::contracts::setTemplateFolder({});
    m_site.reset();
}

void TestContractScreens::cleanup()
{
    // A document may be gone already, as when its screen removed it on closing; QFile::remove then
    // just returns false and the result is not used. Cleanup runs after a failed check too, so a
    // broken test leaves neither files nor the window to the next.
    for (const QString &path : std::as_const(m_opened))
        QFile::remove(path);
    m_opened.clear();
    m_site->closeWindow();
}

void TestContractScreens::menusOpenTheScreens_data()
{
    // The values of a row have to follow the order and types of these columns. The plain character
    // literals fit the QString columns because QTestData converts them.
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("contracts") << 104 << "mnuContract" << "frmContract" << "قرارداد ها";
    QTest::newRow("staff contracts") << 104 << "mnuGharardadPersonel" << "frmGharardadPersonel" << "قرارداد كاركنان";
}

void TestContractScreens::menusOpenTheScreens()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QVERIFY(m_site->loginAs(user));
    testsupport::checkMenuOpensScreen(item, form, caption);
}

// Follows one contract through its states: temporary (1), final (2), back to 1 by SQL, final again
// by SQL under an open edit, and back to 1 by the super user's button. Each part starts from the
// state the part before left, so their order cannot be changed. The delete at the end takes the
// contract out, which keeps the demo count of three true for whoever opens the screen next.
void TestContractScreens::contractLockedAndBack()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmContract *>(open(QStringLiteral("mnuContract")));
    QVERIFY(screen);
    // isHidden tells the button's own state; isVisible would also be false if only a parent were
    // not shown.
    QVERIFY(screen->CmdTemp->isHidden());
    CXDataView *contracts = screen->DVContract;
    const int demoRows = contracts->DataRows();
    QCOMPARE(demoRows, 3);

    // A new contract: the end of this year proposed.
    QVERIFY(contracts->AddNew());
    // Kept for two checks: the end date proposed for the new contract is worked out from it, and
    // the group row's uDate must equal it later.
    const QString today = Date_Module::TodayShamsi(QStringLiteral("LONG"));
    QCOMPARE(contracts->Fields()(QStringLiteral("EDate"))->Value().toString(),
             suppliers::contracts::proposedEndDate(today));
    contracts->Fields()(QStringLiteral("Tarafegharardadid"))->SetValue(kv(QStringLiteral("10.101")));
    contracts->Fields()(QStringLiteral("NoeGharardadid"))->SetValue(kv(QStringLiteral("2.111")));
    contracts->Fields()(QStringLiteral("Margin"))->SetValue(150);
    {   // A percentage above 100 is refused before it is written.
        testsupport::ScriptedPrompts prompts;
        QVERIFY(!contracts->Save());
        prompts.acknowledgeUnexpected();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("درصد حاشيه سود بايد بين 0 و 100 باشد")});
    }
    // The refused save left the new record open with its other fields, so only the margin is put
    // right, and the same Save then goes through without a second AddNew.
    contracts->Fields()(QStringLiteral("Margin"))->SetValue(20);
    QVERIFY(contracts->Save());
    // The key exists only after the save. All later SQL, and the return to this contract after a
    // refresh or a new login, go by it.
    const QVariant key = contracts->CurrentRecord().value(u"ContractID");
    QCOMPARE(stored(QStringLiteral("SELECT Status FROM tContract WHERE ContractID = ?"), {key}).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("SELECT iUserid FROM tContract WHERE ContractID = ?"), {key}).toInt(), 104);

    // The group and brand rows are not given a contract here; the two counts below find them by
    // the new key, which shows that they took it from the contract shown above them.
    QVERIFY(screen->DVContractHa->AddNew());
    screen->DVContractHa->Fields()(QStringLiteral("GorooheKalaID"))->SetValue(kv(QStringLiteral("31.101")));
    screen->DVContractHa->Fields()(QStringLiteral("EshPercent"))->SetValue(4);
    QVERIFY(screen->DVContractHa->Save());
    // A group row changed: stamped with the user and the day.
    QVERIFY(screen->DVContractHa->Edit());
    screen->DVContractHa->Fields()(QStringLiteral("EshPercent"))->SetValue(5);
    QVERIFY(screen->DVContractHa->Save());
    const db::RecordSet stamp = m_site->db().main().query(
        QStringLiteral("SELECT EshPercent, uUserid, uDate FROM tContractHa WHERE ContractID = ?"), {key});
    // 5 and not 4 shows that the second save reached the table.
    QCOMPARE(stamp.decimal(0, u"EshPercent"), Decimal(5));
    QCOMPARE(int(stamp.integer(0, u"uUserid")), 104);
    QCOMPARE(stamp.text(0, u"uDate"), today);
    QVERIFY(screen->DVBrand->AddNew());
    screen->DVBrand->Fields()(QStringLiteral("BrandId"))->SetValue(kv(QStringLiteral("56006.101")));
    QVERIFY(screen->DVBrand->Save());
    // Still one row after two saves: the edit changed the group row and did not add another.
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tContractHa WHERE ContractID = ?"), {key}).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tContractHaBrand WHERE ContractID = ?"), {key}).toInt(), 1);

    // Made final and saved: the screen then only adds contracts.
    QVERIFY(contracts->Edit());
    contracts->Fields()(QStringLiteral("Status"))->SetValue(2);
    QVERIFY(contracts->Save());
    QCOMPARE(stored(QStringLiteral("SELECT Status FROM tContract WHERE ContractID = ?"), {key}).toInt(), 2);
    QCOMPARE(stored(QStringLiteral("SELECT uUserid FROM tContract WHERE ContractID = ?"), {key}).toInt(), 104);
    // The mask with both bits gives 0 only when neither update nor delete is left. Insert is
    // tested by itself, because adding a contract must stay possible while the group and brand
    // views lose all three rights.
    QCOMPARE(contracts->AccessRight() & (rowkit::accUpdate | rowkit::accDelete), 0);
    QVERIFY(contracts->AccessRight() & rowkit::accInsert);
    QCOMPARE(screen->DVContractHa->AccessRight() & (rowkit::accInsert | rowkit::accUpdate | rowkit::accDelete), 0);
    QCOMPARE(screen->DVBrand->AccessRight() & (rowkit::accInsert | rowkit::accUpdate | rowkit::accDelete), 0);

    // Back to temporary from another workstation; the screen shows it open
    // again, then the contract is made final there while it is edited here.
    m_site->db().main().exec(QStringLiteral("UPDATE tContract SET Status = 1 WHERE ContractID = ?"), {key});
    // The status was changed by SQL, past the screen, so the view must read again before its
    // rights can follow. The contract is then selected by key, so the test does not lean on which
    // row a refresh leaves current.
    contracts->Refresh();
    contracts->SetCurrentKey(Key::fromVariantOrZero(key).toString());
    QVERIFY(contracts->AccessRight() & rowkit::accUpdate);
    QVERIFY(contracts->Edit());
    // The edit began while the contract was temporary, so the rights on the screen still allow it.
    // The refusal therefore has to come from the save itself, which must look at the status as it
    // is now.
    m_site->db().main().exec(QStringLiteral("UPDATE tContract SET Status = 2 WHERE ContractID = ?"), {key});
    // 35 lies within 0 to 100, so the range check cannot be what stops this save.
    contracts->Fields()(QStringLiteral("Margin"))->SetValue(35);
    {
        testsupport::ScriptedPrompts prompts;
        QVERIFY(!contracts->Save());
        prompts.acknowledgeUnexpected();
        QVERIFY2(prompts.texts().join(u'\n').contains(kLocked), qPrintable(prompts.texts().join(u'\n')));
    }
    contracts->Abort();
    // The stored margin is still the 20 of the first save: neither the refused 150 nor the refused
    // 35 got through.
    QCOMPARE(Decimal::fromVariantOrZero(stored(QStringLiteral("SELECT Margin FROM tContract WHERE ContractID = ?"), {key})),
             Decimal(20));

    // The super user sees "موقت" and puts it back.
    QVERIFY(m_site->loginAs(55));
    // A new login needs a new screen. `contracts` belongs to the screen of the first login and is
    // not used from here on.
    screen = qobject_cast<frmContract *>(open(QStringLiteral("mnuContract")));
    QVERIFY(screen);
    QVERIFY(!screen->CmdTemp->isHidden());
    screen->DVContract->SetCurrentKey(Key::fromVariantOrZero(key).toString());
    // Makes sure the selection landed on this contract before the button is pressed; otherwise the
    // click would change the status of another one.
    QCOMPARE(screen->DVContract->CurrentRecord().value(u"ContractID"), key);
    {
        testsupport::ScriptedPrompts prompts;
        // The answer is queued before the click because the question comes up while mouseClick is
        // still running.
        prompts.answerButton(rowkit::Prompts::IdYes);
        QTest::mouseClick(screen->CmdTemp, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد؟")});
        // Enter alone does not change the status.
        QCOMPARE(rowkit::Prompts::defaultResult(prompts.prompts().at(0).flags), int(rowkit::Prompts::IdNo));
    }
    QCOMPARE(stored(QStringLiteral("SELECT Status FROM tContract WHERE ContractID = ?"), {key}).toInt(), 1);
    // The rights come back on the open screen, with no Refresh called by the test.
    QVERIFY(screen->DVContract->AccessRight() & rowkit::accUpdate);
    m_site->db().main().exec(QStringLiteral("DELETE FROM tContract WHERE ContractID = ?"), {key});
}

void TestContractScreens::contractDocumentAndSummary()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmContract *>(open(QStringLiteral("mnuContract")));
    QVERIFY(screen);
    screen->DVContract->SetCurrentKey(QStringLiteral("56001.101"));
    {
        testsupport::ScriptedPrompts prompts;
        QTest::mouseClick(screen->cmdPrintGharardad, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList());
    }
    // Exactly one document for one click; the opener noted its path, and the text is read from
    // that very file.
    QCOMPARE(m_opened.size(), 1);
    const QString text = testsupport::docxText(m_opened.first());
    QVERIFY2(text.contains(QStringLiteral("نام تامين كننده: بازرگاني آريا تجارت")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("شعبه: شعبه شريعتي")));
    // Placeholders stand in square brackets, so counting the opening bracket counts those left
    // unfilled.
    QCOMPARE(text.count(u'['), 1);   // the economic code he has not got
    // Printed again: a new copy; the template keeps its placeholders.
    QTest::mouseClick(screen->cmdPrintGharardad, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 2);
    QVERIFY(m_opened.at(0) != m_opened.at(1));
    QVERIFY(testsupport::docxText(m_templates.filePath(QStringLiteral("Template.docx"))).contains(QStringLiteral("[Sharh]")));

    // The summary: the supplier, the terms, the groups and brands, the type
    // ticked, the user; to PDF and read back.
    testsupport::ScriptedPrompts none;
    // The click runs inside the helper, which hands back the report window it led to. `none` is
    // made before it and lives to the end of the test, with no answer queued, so a prompt raised
    // by the print would show up in its texts.
    const auto printed = testsupport::printedWindow(m_site->db().main(), [screen] {
        QTest::mouseClick(screen->cmdPrint, Qt::LeftButton);
    });
    QCOMPARE(none.texts(), QStringList());
    QVERIFY(printed);
    QCOMPARE(printed->layout().name, QStringLiteral("rptContract"));
    const reporting::Document &doc = printed->Pages();
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    QCOMPARE(doc.pageCount(), 1);
    const QStringList texts = testsupport::pageTexts(doc);
    // The list is searched for whole items, so each of these must be the full text of one item on
    // the page. The two goods groups, and likewise the two brands, are therefore expected joined
    // into one text with a Persian comma.
    for (const QString &t : {QStringLiteral("فرم خلاصه وضعيت قرارداد تامين كنندگان"), QStringLiteral("بازرگاني آريا تجارت"),
                             QStringLiteral("كارتن و جعبه، نايلون و ملزومات بسته بندي"), QStringLiteral("مهرام، كاله"),
                             QStringLiteral("1403/12/30"), QStringLiteral("بانك ملت"), QStringLiteral("زهرا محمدي")})
        QVERIFY2(texts.contains(t), qPrintable(t));
    // "قطعي" ticked for the outright purchase type, the others not.
    const reporting::PageItem *x = testsupport::itemWithText(doc, QStringLiteral("X"));
    const reporting::PageItem *certain = testsupport::itemWithText(doc, QStringLiteral("قطعي"));
    const reporting::PageItem *trust = testsupport::itemWithText(doc, QStringLiteral("اماني"));
    QVERIFY(x && certain && trust);
    // Nothing on the page links the tick to a caption, so it is matched by place: its right edge
    // must be nearer to that of "قطعي" than to that of "اماني".
    QVERIFY(qAbs(x->rect.right() - certain->rect.right()) < qAbs(x->rect.right() - trust->rect.right()));
    QCOMPARE(texts.count(QStringLiteral("X")), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("contract.pdf"));
    QString pdfText, error;
    QVERIFY2(testsupport::pdfText(doc, pdf, &pdfText, &error), qPrintable(error));
    // An empty text without an error is taken to mean that the tools are absent. The rest is then
    // skipped, after the checks on the laid-out page have already passed.
    if (pdfText.isEmpty())
        QSKIP("poppler-utils are not installed");
    // Digits and slashes only, so the check does not depend on the order in which right-to-left
    // words come back from a PDF.
    for (const QString &t : {QStringLiteral("1403/01/01"), QStringLiteral("6104337811225"), QStringLiteral("1009")})
        QVERIFY2(pdfText.contains(t), qPrintable(t));
    const QImage page = testsupport::pdfPageImage(pdf, 1, 60);
    QVERIFY(!page.isNull());
    // Shows that the page is not blank; the comparison after it returns an empty text when the PDF
    // page and the laid-out page agree.
    QVERIFY(testsupport::inkedPixels(page) > 500);
    QCOMPARE(testsupport::pdfPageDiffers(doc, pdf), QString());
}

// The outline keeps its rows in the grid and hides those under a closed level, so the test counts
// rows that are not hidden. Row 1 is the grand total, with suppliers under it and years under each
// supplier; column 0 carries the "+" or "-" of a level.
void TestContractScreens::salesOutline()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmContract *>(open(QStringLiteral("mnuContract")));
    QVERIFY(screen);
    // Clicked twice: one report window.
    QTest::mouseClick(screen->CmdSale, Qt::LeftButton);
    QTest::mouseClick(screen->CmdSale, Qt::LeftButton);
    QList<frmrptSaleGharardad *> reports;
    // allWidgets also returns windows that are not shown, so a second report made by the second
    // click would be counted even if it stayed hidden.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<frmrptSaleGharardad *>(w))
            reports << r;
    QCOMPARE(reports.size(), 1);
    frmrptSaleGharardad *report = reports.first();
    rowkit::Grid *g = report->grid;
    // Counts from row 1, since row 0 holds the headings.
    auto visible = [g] {
        int n = 0;
        for (int r = 1; r < g->Rows(); ++r)
            n += g->RowHidden(r) ? 0 : 1;
        return n;
    };
    // Closed at first: the grand total alone.
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("جمع كل"));
    QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("+"));
    QCOMPARE(visible(), 1);
    // The expected total is summed from the view by SQL, so the check goes on holding when the
    // demo sales change.
    const Decimal sales = Decimal::fromVariantOrZero(stored(QStringLiteral("SELECT SUM(NetPrice) FROM Vw_RptGharardad")));
    QCOMPARE(g->TextDisplay(1, 6), NumberFormat::format(sales, u"#,#"));
    // Opened: the three suppliers, each closed.
    report->toggle(1);
    QCOMPARE(visible(), 4);
    QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("-"));
    QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("1001 - شركت پتروشيمي اراك"));
    // The first supplier opened: his two years; closing the total closes all.
    report->toggle(2);
    // The four rows from before and the supplier's two years make 6. His first year follows him
    // directly, in row 3.
    QCOMPARE(visible(), 6);
    QCOMPARE(g->TextMatrix(3, 3), QStringLiteral("1403"));

    // To Excel: the rows shown, the amounts as numbers.
    QTemporaryDir dir;
    // Given without an extension; the workbook is read back below under this name with ".xlsx"
    // added.
    const QString chosen = dir.filePath(QStringLiteral("sales"));
    {
        testsupport::ScriptedPrompts prompts;
        // Answers are queued in the order of use: first the file name, then the button that closes
        // the message.
        prompts.answerText(chosen);
        prompts.answerButton(rowkit::Prompts::IdOk);
        reports::Frm_ExportToExcel dialog;
        dialog.inti(report, *g, g->Rows(), g->Cols(), 1, QString());
        dialog.setFormat(0);
        dialog.Export();
    }
    office::Workbook book;
    QVERIFY2(book.open(chosen + QStringLiteral(".xlsx")), qPrintable(book.errorText()));
    // value(0) gives an empty name for a book without sheets, where at(0) would stop the program.
    const office::Sheet sheet = book.sheet(book.sheetNames().value(0));
    // The total, three suppliers and two years: as many as the grid showed, with the heading not
    // counted. Sheet rows start at 0, so grid row 3, the year 1403, is row 2 here.
    QCOMPARE(sheet.rows.size(), 6);
    const int salesCol = sheet.column(QStringLiteral("مبلغ فروش"));
    QVERIFY(salesCol >= 0);
    QCOMPARE(sheet.rows.at(0).at(0).text, QStringLiteral("جمع كل"));
    // Parsed and compared as a number with the SQL sum, where the grid's cell was compared as
    // formatted text.
    QCOMPARE(Decimal::parse(sheet.rows.at(0).at(salesCol).text), std::optional<Decimal>(sales));
    QCOMPARE(sheet.rows.at(2).at(sheet.column(QStringLiteral("سال"))).text, QStringLiteral("1403"));

    report->toggle(1);
    QCOMPARE(visible(), 1);
    // The supplier's own sign is back to "+", so closing the total closed his level too and did
    // not merely hide it.
    QCOMPARE(g->TextMatrix(2, 0), QStringLiteral("+"));
    report->close();
}

void TestContractScreens::staffDocument()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmGharardadPersonel *>(open(QStringLiteral("mnuGharardadPersonel")));
    QVERIFY(screen);
    QCOMPARE(screen->DV->DataRows(), 3);
    // Compared with the whole mask and not with one bit: the staff contracts may be viewed here
    // and nothing more.
    QCOMPARE(screen->DV->AccessRight(), int(rowkit::accView));
    QTest::mouseClick(screen->CmdPrint, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    const QString text = testsupport::docxText(m_opened.first());
    // The name comes from the current row, so the check holds whichever person the screen shows
    // first.
    const QString person = screen->DV->CurrentRecord().value(u"name").toString();
    QVERIFY2(text.contains(QStringLiteral("كارگر: ") + person), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("كارفرما: شركت صنايع پلاستيك كلوندار")));
    QVERIFY(!text.contains(u'['));

    // Without its template beside the program: a message, nothing opens.
    QTemporaryDir empty;
    // A fresh temporary folder holds no file, so "Gharardad.docx" cannot be found in it. The
    // folder with the templates is put back below, because the tests after this one print again.
    suppliers::contracts::setTemplateFolder(empty.path());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QTest::mouseClick(screen->CmdPrint, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("فايل الگوي \"Gharardad.docx\" خوانده نشد")});
    }
    suppliers::contracts::setTemplateFolder(m_templates.path());
    // Still the one document from the first print; the failed one did not reach the opener.
    QCOMPARE(m_opened.size(), 1);
}

// A filled copy holds national codes, salaries and bank accounts: it goes
// when the screen that printed it closes.
void TestContractScreens::documentsGoWithTheirScreen_data()
{
    // Buttons are named by their object names, so one test body can find them on both screen
    // classes.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("button");

    QTest::newRow("a contract") << "mnuContract" << "cmdPrintGharardad";
    QTest::newRow("a staff contract") << "mnuGharardadPersonel" << "CmdPrint";
}

void TestContractScreens::documentsGoWithTheirScreen()
{
    QFETCH(QString, item);
    QFETCH(QString, button);

    QVERIFY(m_site->loginAs(104));
    // Turns null by itself when the screen is destroyed, which is what the check after the close
    // relies on; a plain pointer would be left dangling.
    QPointer<QWidget> screen = open(item);
    QVERIFY(screen);
    auto *print = screen->findChild<QPushButton *>(button);
    QVERIFY(print && print->isEnabled());
    QTest::mouseClick(print, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    // Two copies, so that closing must remove every copy the screen made and not just the latest.
    QCOMPARE(m_opened.size(), 2);
    // The files must be there first; otherwise their absence after the close would prove nothing.
    for (const QString &path : std::as_const(m_opened))
        QVERIFY2(QFile::exists(path), qPrintable(path));
    screen->close();
    // A deleteLater only takes effect when control returns to the event loop, which does not
    // happen inside a test function. Sending the deferred deletes by hand destroys the closed
    // screen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!screen);
    for (const QString &path : std::as_const(m_opened))
        QVERIFY2(!QFile::exists(path), qPrintable(path));
}

// Makes the QApplication and runs the slots. The .moc include is needed because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_MAIN(TestContractScreens)
#include "tst_contractscreens.moc"
