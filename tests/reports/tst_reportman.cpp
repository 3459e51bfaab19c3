// The report manager: which layout a print gets (report name, unit, company,
// the cheque-form setting), the message instead of an empty print, the
// document query with its key bound, the captions it sets, and the report
// parameters read from the security database.

#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"
#include "platform/rowkit/Connection.h"
#include "shell/ReportManSetup.h"

#include "db/JalaliCalendar.h"

#include <QtTest>

using namespace reports;

namespace {

// The parse result is unwrapped without a check, so only well-formed key text such as "1.101" may
// be passed here.
Key key(const char16_t *text)
{
    return Key::parse(text).value();
}

// A layout that prints its name, its captions and the query's Sharh column.
reporting::Layout namedLayout(const QString &name)
{
    // The five header rows start at 0, 300, 600, 900 and 1200 and are 300 high, so the last ends
    // at 1500 and fills the header exactly. A further row needs a taller header.
    reporting::LayoutBuilder b(name);
    auto header = b.pageHeader(1500);
    header.label(QStringLiteral("lblName"), {0, 0, 3000, 300}, name);
    // lblTitle starts with a text of its own, so a test can tell a title the manager replaced from
    // one it left alone.
    header.label(QStringLiteral("lblTitle"), {3000, 0, 3000, 300}, QStringLiteral("عنوان طراحي"));
    // The remaining header labels start empty. Any text found in them later was put there by the
    // manager, not by the layout.
    header.label(QStringLiteral("lblCompany"), {6000, 0, 3000, 300}, QString());
    header.label(QStringLiteral("pTitle"), {0, 300, 3000, 300}, QString());
    header.label(QStringLiteral("pSign"), {0, 600, 9000, 300}, QString()).noWrap();
    header.label(QStringLiteral("pCopies"), {0, 900, 9000, 300}, QString()).noWrap();
    header.label(QStringLiteral("pISONo"), {0, 1200, 3000, 300}, QString());
    b.detail(300).field(QStringLiteral("txtSharh"), {0, 0, 4000, 300}, QStringLiteral("Sharh"));
    return b.build();
}

// An empty unit or company sets no condition on that value. The layout name is captured by value,
// because the builder function is kept in the registry and runs after this call has returned.
LayoutChoice choice(const QString &report, std::optional<Key> unit, std::optional<int> company, const QString &variant,
                    const QString &layout)
{
    return {report, unit, company, variant, layout, [layout](const ReportContext &) { return namedLayout(layout); }, 0};
}

// The layouts of the system's documents, registered as their subsystems do.
void registerDocuments(ReportRegistry &r)
{
    // All the documents share this one query. The key stays a placeholder, and Sharh is the column
    // that the layout's detail field prints.
    const QString sql = QStringLiteral("SELECT KelvandarSN, KelvandarNO, Sharh FROM tKelvandar WHERE KelvandarSN = ?");
    for (const char *name :
         {"Darkhast", "DarkhastKala", "DarkhastEnteghal", "DarkhastTFA", "MojavezEnteghal", "MojavezAmani",
          "ErsalDaryaftHa", "SefareshHa_Plastic", "DarkhastCheck", "Factor_Full", "Factor_Full_New"})
        r.addDocument({QString::fromLatin1(name), sql});
    // Units 1.101 and 1.102 share one layout, and 2.101 and 19.101 share another. There is no open
    // row for Darkhast, so a unit such as 5.101 finds nothing.
    r.addLayout(choice(QStringLiteral("Darkhast"), key(u"1.101"), {}, {}, QStringLiteral("dsrDarkhastA4_")));
    r.addLayout(choice(QStringLiteral("Darkhast"), key(u"1.102"), {}, {}, QStringLiteral("dsrDarkhastA4_")));
    r.addLayout(choice(QStringLiteral("Darkhast"), key(u"2.101"), {}, {}, QStringLiteral("dsrDarkhastA4_Edari")));
    r.addLayout(choice(QStringLiteral("Darkhast"), key(u"19.101"), {}, {}, QStringLiteral("dsrDarkhastA4_Edari")));
    // Companies 23 and 2 have their own forms. The third row carries no condition and serves the
    // others, so company 7 gets dsrDarkhastKala.
    r.addLayout(choice(QStringLiteral("DarkhastKala"), {}, 23, {}, QStringLiteral("dsrDarkhastKala_")));
    r.addLayout(choice(QStringLiteral("DarkhastKala"), {}, 2, {}, QStringLiteral("dsrDarkhastKala_Co2")));
    r.addLayout(choice(QStringLiteral("DarkhastKala"), {}, {}, {}, QStringLiteral("dsrDarkhastKala")));
    r.addLayout(choice(QStringLiteral("DarkhastEnteghal"), {}, {}, {}, QStringLiteral("dsrDarkhastEnteghal")));
    // Here the variant decides. Self is the plain form, G is the form for the setting Y, and the
    // row with an empty variant takes the cases where the setting is N, null or absent.
    r.addLayout(choice(QStringLiteral("DarkhastCheck"), {}, {}, QStringLiteral("Self"),
                       QStringLiteral("dsrDarkhastCheckSelf")));
    r.addLayout(
        choice(QStringLiteral("DarkhastCheck"), {}, {}, QStringLiteral("G"), QStringLiteral("dsrDarkhastCheckSelf_G")));
    r.addLayout(choice(QStringLiteral("DarkhastCheck"), {}, {}, {}, QStringLiteral("dsrDarkhastCheckSelf_")));
    r.addLayout(choice(QStringLiteral("SefareshHa_Plastic"), {}, {}, {}, QStringLiteral("dsrSefareshPlastic_3")));
    // A layout only for unit 2.101 of company 23 is more specific than
    // either condition alone.
    r.addLayout(choice(QStringLiteral("MojavezAmani"), key(u"2.101"), {}, {}, QStringLiteral("dsrMojavezAmani_Unit")));
    r.addLayout(choice(QStringLiteral("MojavezAmani"), {}, 23, {}, QStringLiteral("dsrMojavezAmani_Co23")));
    // Unit 2.101 in company 23 fits this row and the two before it, so the choice has to rank a
    // row with two conditions above a row with one.
    r.addLayout(choice(QStringLiteral("MojavezAmani"), key(u"2.101"), 23, {}, QStringLiteral("dsrMojavezAmani_Both")));
}

using testsupport::pageTexts;

// Takes a Jalali day as eight digits, year, month, day. For example, 14030510 is 1403/05/10, which
// becomes 31 July 2024 at 10:00. The parse result is dereferenced unchecked, so the text must be a
// real date.
void setToday(const QString &jalali8)
{
    const QDate day = jalali::toQDate(*jalali::parse8(jalali8));
    os::Clock::setFakeNow(QDateTime(day, QTime(10, 0)));
}

} // namespace

// Each test function, and each data row of one, runs between its own init and cleanup. A row may
// therefore change globals, preferences or callbacks without affecting the next one.
class TestReportMan : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The database comes first, because the security connection is opened from it and the
        // manager's callbacks hand out both.
        m_db = std::make_unique<testsupport::TestDb>();
        m_security = m_db->open(QStringLiteral("SornikaSecurity"));
        m_registry = std::make_unique<ReportRegistry>();
        registerDocuments(*m_registry);
        m_man = std::make_unique<CReportMan>(*m_registry);
        m_man->mainDatabase = [this] { return &m_db->main(); };
        // The callbacks return plain pointers while the fixture keeps ownership. They also count
        // the calls, which lets tests check that each opening is matched by a closing.
        m_man->openSecurity = [this] {
            ++m_securityOpened;
            return m_security.get();
        };
        // Closing is only counted. The connection itself stays open until cleanup, so a test can
        // call the manager again.
        m_man->closeSecurity = [this] { ++m_securityClosed; };
        // The test object is the same for the whole run, so the counters have to start again at
        // zero for each row.
        m_securityOpened = m_securityClosed = 0;
        // These globals are the login state the manager reads. Tests that need another unit or
        // company overwrite them before calling it.
        gKelvandarSN = key(u"1.101");
        gCompanyID = 23;
        gCompanyName = QStringLiteral("شركت صنايع بسته بندي كلوندار");
        // The date decides which report parameters are in force, so it is fixed to keep the
        // expected titles independent of the real day.
        setToday(QStringLiteral("14030510"));
    }
    // Runs after a failed test too, so windows that a broken check left behind are also removed
    // here.
    void cleanup()
    {
        // The windows are collected first and deleted afterwards. A QPointer turns null if its
        // window goes away along with another one, and deleting null does nothing.
        QList<QPointer<ReportWindow>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(w))
                windows.append(r);
        // The windows go before the manager and the databases, since a window may still have a
        // query running on them.
        qDeleteAll(windows);
        m_man.reset();
        m_security.reset();
        m_db.reset();
        // Replaces the fixed day with a null date-time, so that a test's date does not stay behind
        // in the shared clock.
        os::Clock::setFakeNow(QDateTime());
    }

    void layoutChoice_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("company");
        // Goes into bytRepType. In the cheque rows, 0 selects the plain form and 1 makes the
        // PrintChequeBarimet setting count.
        QTest::addColumn<int>("repType");
        QTest::addColumn<QString>("preference"); // "-" no row, "NULL" a null value
        QTest::addColumn<QString>("expected");   // layout name; empty: the no-layout message

        QTest::newRow("request, unit 1.101") << "Darkhast"
                                             << "1.101" << 23 << 0 << "N"
                                             << "dsrDarkhastA4_";
        // Company 7 gives the same layout as company 23 above, because the Darkhast rows carry no
        // company condition.
        QTest::newRow("request, unit 1.102") << "Darkhast"
                                             << "1.102" << 7 << 0 << "N"
                                             << "dsrDarkhastA4_";
        QTest::newRow("request, unit 2.101") << "Darkhast"
                                             << "2.101" << 23 << 0 << "N"
                                             << "dsrDarkhastA4_Edari";
        QTest::newRow("request, unit 19.101") << "Darkhast"
                                              << "19.101" << 23 << 0 << "N"
                                              << "dsrDarkhastA4_Edari";
        QTest::newRow("request, unit 5.101 has none") << "Darkhast"
                                                      << "5.101" << 23 << 0 << "N"
                                                      << "";
        QTest::newRow("from warehouse, company 23") << "DarkhastKala"
                                                    << "1.101" << 23 << 0 << "N"
                                                    << "dsrDarkhastKala_";
        QTest::newRow("from warehouse, company 2") << "DarkhastKala"
                                                   << "1.101" << 2 << 0 << "N"
                                                   << "dsrDarkhastKala_Co2";
        QTest::newRow("from warehouse, company 7") << "DarkhastKala"
                                                   << "5.101" << 7 << 0 << "N"
                                                   << "dsrDarkhastKala";
        QTest::newRow("transfer, any unit") << "DarkhastEnteghal"
                                            << "5.101" << 2 << 0 << "N"
                                            << "dsrDarkhastEnteghal";
        // The setting is Y, yet the plain form is expected: with report type 0 the setting plays
        // no part.
        QTest::newRow("cheque plain form") << "DarkhastCheck"
                                           << "1.101" << 23 << 0 << "Y"
                                           << "dsrDarkhastCheckSelf";
        QTest::newRow("cheque, setting Y") << "DarkhastCheck"
                                           << "1.101" << 23 << 1 << "Y"
                                           << "dsrDarkhastCheckSelf_G";
        // Spaces around the value and its case must not matter, so ' y ' counts as Y.
        QTest::newRow("cheque, setting ' y '") << "DarkhastCheck"
                                               << "1.101" << 23 << 1 << " y "
                                               << "dsrDarkhastCheckSelf_G";
        QTest::newRow("cheque, setting N") << "DarkhastCheck"
                                           << "1.101" << 23 << 1 << "N"
                                           << "dsrDarkhastCheckSelf_";
        // A null value and a missing row both have to behave like N instead of failing.
        QTest::newRow("cheque, setting null") << "DarkhastCheck"
                                              << "1.101" << 23 << 1 << "NULL"
                                              << "dsrDarkhastCheckSelf_";
        QTest::newRow("cheque, no setting row") << "DarkhastCheck"
                                                << "1.101" << 23 << 1 << "-"
                                                << "dsrDarkhastCheckSelf_";
        // Three rows fit unit 2.101 with company 23, and the one that names both has to win.
        QTest::newRow("unit and company beat either") << "MojavezAmani"
                                                      << "2.101" << 23 << 0 << "N"
                                                      << "dsrMojavezAmani_Both";
        QTest::newRow("unit beats company") << "MojavezAmani"
                                            << "2.101" << 2 << 0 << "N"
                                            << "dsrMojavezAmani_Unit";
        QTest::newRow("company alone") << "MojavezAmani"
                                       << "1.101" << 23 << 0 << "N"
                                       << "dsrMojavezAmani_Co23";
        QTest::newRow("neither fits") << "MojavezAmani"
                                      << "1.101" << 2 << 0 << "N"
                                      << "";
        // Factor_Full is registered as a document but has no layout row, so the document is found
        // and only the layout is missing.
        QTest::newRow("document without any layout") << "Factor_Full"
                                                     << "1.101" << 23 << 0 << "N"
                                                     << "";
    }
    // Calls choose directly, so the selection is tested without opening a window or running the
    // document query.
    void layoutChoice()
    {
        QFETCH(QString, report);
        QFETCH(QString, unit);
        QFETCH(int, company);
        QFETCH(int, repType);
        QFETCH(QString, preference);
        QFETCH(QString, expected);

        db::Database &main = m_db->main();
        // Any existing row for the setting is removed first. Otherwise the "-" case would not
        // really be a missing row, and the other cases could leave two.
        main.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"),
                  {QStringLiteral("PrintChequeBarimet")});
        // The text NULL is turned into a typed null variant, which is stored as an SQL null and
        // not as an empty string or the word itself.
        if (preference != QLatin1String("-"))
            main.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES (?, ?)"),
                      {QStringLiteral("PrintChequeBarimet"),
                       preference == QLatin1String("NULL") ? QVariant(QMetaType::fromType<QString>())
                                                           : QVariant(preference)});
        gKelvandarSN = Key::parse(unit).value();
        gCompanyID = company;
        m_man->bytRepType = repType;

        const CReportMan::Choice c = m_man->choose(report);
        // The document has to be found even when no layout is expected. This keeps a missing
        // layout apart from an unknown report name, which has a different message.
        QVERIFY(c.document);
        if (expected.isEmpty()) {
            QVERIFY(!c.layout);
            QCOMPARE(c.message, CReportMan::noLayoutMessage(report));
        } else {
            QVERIFY2(c.layout, qPrintable(c.message));
            QCOMPARE(c.layout->layoutName, expected);
        }
    }

    void namesAreComparedExactly_data()
    {
        QTest::addColumn<QString>("report");
        // The registered name is Darkhast. Only the first letter differs, and that is enough for
        // it not to be found.
        QTest::newRow("other case") << "darkhast";
        QTest::newRow("unknown") << "Sanad";
        QTest::newRow("empty") << "";
    }
    void namesAreComparedExactly()
    {
        QFETCH(QString, report);
        testsupport::ScriptedPrompts prompts;
        // The answer is queued before the call, so the message box is answered by the script and
        // does not wait for a user.
        prompts.answerButton(rowkit::Prompts::IdOk);
        // The key passed is valid, so the refusal can only come from the report name.
        QVERIFY(!m_man->ShowReport(report, QString(), {QStringLiteral("1.101")}));
        QCOMPARE(prompts.texts(), QStringList{CReportMan::noDocumentMessage(report)});
    }

    void unitWithoutLayoutIsTold()
    {
        // No Darkhast layout is registered for unit 5.101, although the document itself is known.
        gKelvandarSN = key(u"5.101");
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!m_man->ShowReport(QStringLiteral("Darkhast"), QString(), {QStringLiteral("1.101")}));
        QCOMPARE(prompts.texts(), QStringList{CReportMan::noLayoutMessage(QStringLiteral("Darkhast"))});
        // The mask keeps bits 4 to 7, which hold the icon, so the button bits below them do not
        // affect the comparison.
        QCOMPARE(prompts.prompts().at(0).flags & 0xF0, int(rowkit::Prompts::Exclamation));
    }

    void missingKeyIsTold_data()
    {
        QTest::addColumn<QVariantList>("parameters");
        QTest::newRow("no element") << QVariantList();
        // The text begins with a valid key but goes on after it. The whole element has to be a
        // key, so it is refused and not cut short.
        QTest::newRow("not a key") << QVariantList{QStringLiteral("1.101; DROP TABLE tKelvandar")};
    }
    void missingKeyIsTold()
    {
        QFETCH(QVariantList, parameters);
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        // DarkhastEnteghal has a layout for any unit and company, so the missing key is the only
        // thing that can stop this print.
        QVERIFY(!m_man->ShowReport(QStringLiteral("DarkhastEnteghal"), QString(), parameters));
        QCOMPARE(prompts.texts(), QStringList{CReportMan::noKeyMessage()});
        // All six rows are still there, which shows that the refused text was not run as a
        // statement.
        QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tKelvandar")).toInt(), 6);
    }

    void showsTheDocumentOfElementZeroWithItsCaptions()
    {
        // Two keys are passed, and only element zero may be used. The second is there to show that
        // it is ignored.
        ReportWindow *w = m_man->ShowReport(QStringLiteral("DarkhastEnteghal"), QStringLiteral("spr_ResidOrHavaleh"),
                                            {QStringLiteral("2.101"), QStringLiteral("19.101")});
        QVERIFY(w);
        QCOMPARE(w->DataControl1.parameters, QVariantList{QVariant::fromValue(key(u"2.101"))});
        // The key must travel as a bound parameter, so its text may not appear in the query
        // source.
        QVERIFY(!w->DataControl1.source.contains(QLatin1String("2.101")));
        // The query runs on after ShowReport returns. This keeps the event loop going until it
        // ends, and the pages are read only after that.
        QTRY_VERIFY(!w->isRunning());
        QVERIFY2(w->lastError().isEmpty(), qPrintable(w->lastError()));
        const QStringList texts = pageTexts(w->Pages());
        QVERIFY(texts.contains(QStringLiteral("كلوندار اداري قزوين")));
        // This text belongs to another row, so its absence shows that the key really limits the
        // query.
        QVERIFY(!texts.contains(QStringLiteral("كلوندار كارخانه ساوه")));
        // A string list matches whole entries only, so this short caption is not satisfied by the
        // longer title checked next.
        QVERIFY(texts.contains(QStringLiteral("درخواست انتقال")));
        // The report parameters in force for company 23 on 1403/05/10.
        QVERIFY(texts.contains(QStringLiteral("درخواست انتقال كالا بين انبارها")));
        QVERIFY(texts.contains(QStringLiteral("QF-AN-07/02")));
        // One print opens the security database once and closes it once.
        QCOMPARE(m_securityOpened, 1);
        QCOMPARE(m_securityClosed, 1);
        QVERIFY(w->toolCaptions().contains(QStringLiteral("بازگشت")));
    }

    void captionsByReportName_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("title"); // lblTitle
        QTest::addColumn<QString>("companyLabel");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("maximised");
        // The same text that namedLayout gives lblTitle. Expecting it means the manager must leave
        // the title as designed.
        const QString designed = QStringLiteral("عنوان طراحي");
        // Equals the company name set in init. It stays the same in the row for company 2, because
        // only the company number changes there.
        const QString loginCompany = QStringLiteral("شركت صنايع بسته بندي كلوندار");
        QTest::newRow("purchase request") << "Darkhast"
                                          << "1.101" << 23 << "درخواست خريد"
                                          << ""
                                          << "" << false;
        QTest::newRow("administrative form keeps its title") << "Darkhast"
                                                             << "2.101" << 23 << designed << ""
                                                             << "" << false;
        // The same layout as for unit 2.101, but here the company label is filled, and with the
        // unit's own company name instead of the login company.
        QTest::newRow("unit 19.101 names its company")
            << "Darkhast"
            << "19.101" << 23 << designed << CReportMan::unitCompanyName() << "" << false;
        // Company 23 gets a new title, while company 2 in the next row keeps the designed one.
        // Both show the login company.
        QTest::newRow("from warehouse, company 23")
            << "DarkhastKala"
            << "1.101" << 23 << "درخواست از انبار" << loginCompany << "" << false;
        QTest::newRow("from warehouse, company 2") << "DarkhastKala"
                                                   << "1.101" << 2 << designed << loginCompany << "" << false;
        // The only row that expects a window tag and a maximised window.
        QTest::newRow("purchase order") << "SefareshHa_Plastic"
                                        << "1.101" << 23 << designed << ""
                                        << "چاپ فرم سفارش" << true;
    }
    void captionsByReportName()
    {
        QFETCH(QString, report);
        QFETCH(QString, unit);
        QFETCH(int, company);
        QFETCH(QString, title);
        QFETCH(QString, companyLabel);
        QFETCH(QString, tag);
        QFETCH(bool, maximised);
        gKelvandarSN = Key::parse(unit).value();
        gCompanyID = company;
        // The key is 1.101 in every row, so differences in the captions come from the report name,
        // the unit and the company alone.
        ReportWindow *w = m_man->ShowReport(report, QString(), {QStringLiteral("1.101")});
        QVERIFY(w);
        // The captions are checked on the window's layout as soon as ShowReport returns, with no
        // need to wait for the query.
        QCOMPARE(w->layout().control(u"lblTitle")->text, title);
        QCOMPARE(w->layout().control(u"lblCompany")->text, companyLabel);
        QCOMPARE(w->Tag, tag);
        QCOMPARE(w->maximised, maximised);
        // Lets the query finish before cleanup deletes the window and the database under it.
        QTRY_VERIFY(!w->isRunning());
    }

    void reportInfo_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("title"); // "-": nothing found, the outputs keep their texts
        QTest::addColumn<QString>("isoNo");
        // On 1403/05/10 both the 07/01 and the 07/02 rows have come into force and the newer one
        // is taken. The 07/03 row still lies in the future.
        QTest::newRow("newest in force wins") << "DarkhastEnteghal" << 23 << "14030510"
                                              << "درخواست انتقال كالا بين انبارها"
                                              << "QF-AN-07/02";
        // The first day counts as in force: 1402/07/01 already gives 07/02, while 1402/06/30 in
        // the next row still gives 07/01.
        QTest::newRow("in force from its own day") << "DarkhastEnteghal" << 23 << "14020701"
                                                   << "درخواست انتقال كالا بين انبارها"
                                                   << "QF-AN-07/02";
        QTest::newRow("day before: the older row") << "DarkhastEnteghal" << 23 << "14020630"
                                                   << "درخواست انتقال كالا"
                                                   << "QF-AN-07/01";
        QTest::newRow("future row once its day comes") << "DarkhastEnteghal" << 23 << "14990101"
                                                       << "فرم جديد درخواست انتقال"
                                                       << "QF-AN-07/03";
        // In 1398 no row has started yet, so the result is "not found" and not the oldest row.
        QTest::newRow("before every row") << "DarkhastEnteghal" << 23 << "13980101"
                                          << "-"
                                          << "";
        QTest::newRow("another company") << "DarkhastEnteghal" << 2 << "14030510"
                                         << "درخواست انتقال كالا - سپهر البرز"
                                         << "SA-F-112";
        QTest::newRow("company without rows") << "DarkhastEnteghal" << 7 << "14030510"
                                              << "-"
                                              << "";
        // MojavezEnteghal has no layout in the registry, yet its parameters are found, because
        // this lookup does not depend on a layout.
        QTest::newRow("another report") << "MojavezEnteghal" << 23 << "14030510"
                                        << "مجوز انتقال كالا"
                                        << "QF-AN-08/01";
        QTest::newRow("another application's report") << "ResidAnbar" << 23 << "14030510"
                                                      << "-"
                                                      << "";
        // The quote has to be treated as part of the name: the lookup finds nothing, and the
        // outputs keep their texts.
        QTest::newRow("name with a quote") << "Darkhast'Enteghal" << 23 << "14030510"
                                           << "-"
                                           << "";
    }
    void reportInfo()
    {
        QFETCH(QString, report);
        QFETCH(int, company);
        QFETCH(QString, today);
        QFETCH(QString, title);
        QFETCH(QString, isoNo);
        gCompanyID = company;
        setToday(today);
        // Each output starts with a different marker, so the check below can see whether a failed
        // lookup touched or swapped one of them.
        QString t = QStringLiteral("t"), sign = QStringLiteral("s"), copies = QStringLiteral("c"),
                iso = QStringLiteral("i");
        const bool found = m_man->GetReportInfo(report, t, sign, copies, iso);
        QCOMPARE(found, title != QLatin1String("-"));
        if (found) {
            QCOMPARE(t, title);
            QCOMPARE(iso, isoNo);
            // Sign and copies are only required to be filled. Their exact texts are not part of
            // the data rows.
            QVERIFY(!sign.isEmpty());
            QVERIFY(!copies.isEmpty());
        } else {
            QCOMPARE(QStringList({t, sign, copies, iso}), QStringList({"t", "s", "c", "i"}));
        }
        // The security database is closed once whether or not a row was found.
        QCOMPARE(m_securityClosed, 1);
    }

    void reportInfoWithoutSecurityDatabase()
    {
        // Replaces the opener with one that yields no database. The next init builds a new
        // manager, so the change ends with this test.
        m_man->openSecurity = [] { return nullptr; };
        QString t, sign, copies, iso;
        QVERIFY(!m_man->GetReportInfo(QStringLiteral("DarkhastEnteghal"), t, sign, copies, iso));
        QVERIFY(t.isEmpty());
        // Closing is still called once after an opening that gave nothing, so a close callback has
        // to cope with that case.
        QCOMPARE(m_securityClosed, 1);
    }

    void managerLivesFromLoginToShutDown()
    {
        const db::ServerInfo &s = m_db->server();
        // A connection of its own, made from the test server's details, because CreateReportMan
        // takes a Connection and not the database object the other tests use.
        rowkit::Connection main(s.serverText(), QStringLiteral("Kelvandar"), s.user, s.password);
        QVERIFY(main.OpenConnection());
        // The global points to a local object, so it is cleared at the end of the test, before
        // that object goes away.
        gMainConnection = &main;
        mdlKelvandar::CreateReportMan(main);
        reports::CReportMan *first = gReportMan;
        QVERIFY(first);
        QCOMPARE(gMainConnection, &main); // the same connection stays
        // Checks that CreateReportMan has set both security callbacks. They are not called here.
        QVERIFY(first->openSecurity && first->closeSecurity);
        QCOMPARE(first->mainDatabase(), main.database());
        // A new login makes a new manager.
        mdlKelvandar::CreateReportMan(main);
        // Only the global is read from here on. The pointer taken before the second login is not
        // used again.
        QVERIFY(gReportMan);
        mdlKelvandar::ReleaseReportMan();
        QVERIFY(!gReportMan);
        gMainConnection = nullptr;
    }

private:
    // Members are destroyed in reverse order, so the manager goes first and the test database
    // last, the same direction cleanup follows.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<db::Database> m_security;
    std::unique_ptr<ReportRegistry> m_registry;
    std::unique_ptr<CReportMan> m_man;
    // Raised by the callbacks set in init and compared by the tests that print or read report
    // parameters.
    int m_securityOpened = 0;
    int m_securityClosed = 0;
};

// Supplies main and the application object that the report windows need. The moc file is included
// below because the test class is declared in this source and not in a header.
QTEST_MAIN(TestReportMan)
#include "tst_reportman.moc"
