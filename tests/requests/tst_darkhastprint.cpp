// The printed purchase request: the document query (one line per row in
// row order, status texts, a request without rows), the layout each
// procurement unit gets through the report manager with its captions,
// status colour, running line numbers and signers, the PDF and image output,
// the property-office note, and the message for a unit without a layout.

#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/reporting/PagePainter.h"
#include "platform/reporting/Renderer.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"
#include "requests/DarkhastPrintQuery.h"
#include "requests/prints/dsrDarkhastA4_.h"
#include "requests/prints/dsrDarkhastA4_Edari.h"
#include "requests/prints/dsrDarkhastParts.h"

#include "db/JalaliCalendar.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using namespace testsupport;

namespace {

// Takes a plain UTF-16 pointer so that the request constants below can be passed directly. The
// text must be a well-formed key.
Key key(const char16_t *text)
{
    return Key::parse(text).value();
}

// Requests of the fixture: keys and numbers no demo request uses.
const char16_t *const Confirmed = u"9101.101"; // status 2, rows stored as Radif 3, 1, 2
const char16_t *const Approved = u"9102.101";  // status 4, three signers
const char16_t *const Empty = u"9103.101";     // status 5, no rows

// An article already in the database, with the group and unit that a request row needs. The name
// is kept because the document must print it.
struct Goods {
    Key kala, group, unit;
    QString name;
};

} // namespace

// The slots share one database, filled once. statusTexts and propertyOfficeNote change records and
// put them back before their first check, so a failed check cannot spoil the tests after them.
class TestDarkhastPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        db::Database &d = m_db->main();
        // Real articles are used, ordered by key, so that an index into m_goods means the same
        // article in the row table and in the expectations.
        const db::RecordSet goods = d.query(
            QStringLiteral("SELECT KalaSN, GorooheKalaID, VahedeSanjeshID, Dsc FROM vw_aKala ORDER BY KalaSN LIMIT 3"));
        QCOMPARE(goods.rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            m_goods.append({goods.key(r, u"KalaSN"), goods.key(r, u"GorooheKalaID"), goods.key(r, u"VahedeSanjeshID"),
                            goods.text(r, u"Dsc")});
        const db::RecordSet store =
            d.query(QStringLiteral("SELECT AnbarSN, Dsc FROM vw_aAnbar ORDER BY AnbarSN LIMIT 1"));
        m_store = store.text(0, u"Dsc");
        for (int user : {101, 102, 103})
            m_users.append(
                d.scalar(QStringLiteral("SELECT UserName FROM vw_Users WHERE UserId = ?"), {user}).toString());
        // An unknown user would give an empty name, and the later checks for which signers are
        // printed would then mean nothing.
        QVERIFY(!m_users.contains(QString()));
        m_company = d.scalar(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?"),
                             {QStringLiteral("ReportCompName")})
                        .toString();
        QVERIFY(!m_company.isEmpty());

        const QString header = QStringLiteral(
            "INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date, DarkhastKonandehID, "
            "TaeedKonandehID, TasvibKonandehID, DarkhastKonandehDate, TaeedKonandehDate, TasvibKonandehDate, Tozih, Vaziat) "
            "VALUES (?, ?, 1, ?, ?, '14030502', ?, ?, ?, ?, ?, ?, ?, ?)");
        // A typed null stands for a signer who has not signed. The Confirmed request lacks the
        // approver, and Empty lacks the confirmer as well.
        const QVariant none(QMetaType::fromType<int>());
        d.exec(header,
               {QVariant::fromValue(key(Confirmed)), 9999019101LL, QVariant::fromValue(key(u"1.111")),
                QVariant::fromValue(key(u"1.101")), 101, 102, none, QStringLiteral("14030502"),
                QStringLiteral("14030503"), QStringLiteral(""), QStringLiteral("براي خط توليد"), 2});
        d.exec(header,
               {QVariant::fromValue(key(Approved)), 9999019102LL, QVariant::fromValue(key(u"1.111")),
                QVariant::fromValue(key(u"1.101")), 101, 102, 103, QStringLiteral("14030502"),
                QStringLiteral("14030503"), QStringLiteral("14030504"), QStringLiteral("تامين فصلي"), 4});
        d.exec(header,
               {QVariant::fromValue(key(Empty)), 9999019103LL, QVariant::fromValue(key(u"1.111")),
                QVariant::fromValue(key(u"1.101")), 101, none, none, QStringLiteral("14030502"), QStringLiteral(""),
                QStringLiteral(""), QVariant(QMetaType::fromType<QString>()), 5});

        // Each row gets the store with the smallest key, the same one whose name was read into
        // m_store above.
        const QString row = QStringLiteral(
            "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID, VahedeSanjeshID, Tedad, "
            "TedadTasvib, NiazDate, NiazTDate, AnbarID, Description, TavaghofeSefaresh) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '14030601', '14030615', (SELECT MIN(AnbarSN) FROM vw_aAnbar), ?, ?)");
        // Stored out of order; the last one is closed for ordering and still prints.
        const struct {
            const char16_t *sn;
            const char16_t *request;
            int radif;
            // Index into m_goods. It is always Radif minus 1, so the lines in row order show the
            // three articles in their own order.
            int goods;
            // Kept as text and parsed to a Decimal, so that 1250.5 is stored without passing
            // through a binary floating-point number.
            const char *tedad, *tasvib;
            const char16_t *description;
            // Goes into TavaghofeSefaresh.
            int closed;
        } rows[] = {
            {u"9101.101", Confirmed, 3, 2, "10", "7", u"بسته بندي شده", 1},
            {u"9102.101", Confirmed, 1, 0, "1500", "1250.5", u"فوري", 0},
            {u"9103.101", Confirmed, 2, 1, "50", "40", u"", 0},
            {u"9104.101", Approved, 2, 1, "3", "3", u"", 0},
            {u"9105.101", Approved, 1, 0, "20", "12", u"", 0},
        };
        for (const auto &r : rows) {
            const Goods &g = m_goods.at(r.goods);
            d.exec(row,
                   {QVariant::fromValue(key(r.sn)), QVariant::fromValue(key(r.request)), r.radif,
                    QVariant::fromValue(g.group), QVariant::fromValue(g.kala), QVariant::fromValue(g.unit),
                    QVariant::fromValue(*Decimal::parse(QString::fromLatin1(r.tedad))),
                    QVariant::fromValue(*Decimal::parse(QString::fromLatin1(r.tasvib))),
                    QString::fromUtf16(r.description), r.closed});
        }

        m_man = std::make_unique<CReportMan>();
        // The manager fetches the database through this callback, which reads m_db when called. It
        // must therefore be gone before m_db is, and cleanupTestCase resets the two in that order.
        m_man->mainDatabase = [this] { return &m_db->main(); };
        gCompanyID = 23;
        // Fixes the printed date and time: the standard layout must show 1403/05/10 - 09:45 and
        // the administrative one the date alone.
        os::Clock::setFakeNow(QDateTime(jalali::toQDate(*jalali::parse8(QStringLiteral("14030510"))), QTime(9, 45)));
    }
    void cleanupTestCase()
    {
        m_man.reset();
        m_db.reset();
        os::Clock::setFakeNow(QDateTime());
    }
    void cleanup()
    {
        // Guarded pointers are used because deleting one window may take another with it. The
        // entry of such a window turns null, and deleting null does nothing.
        QList<QPointer<ReportWindow>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(w))
                windows.append(r);
        qDeleteAll(windows);
    }

    // Radif 3 was stored first, then 1 and 2, so reading the lines back as 1, 2, 3 shows that the
    // query sorts them itself. The quantities 1250.5, 40 and 7 follow the same order.
    void documentHasOneLinePerRowInRowOrder()
    {
        const db::RecordSet rs =
            m_db->main().query(requests::darkhastPrintSql(), {QVariant::fromValue(key(Confirmed))});
        QCOMPARE(rs.rowCount(), 3);
        const QStringList expectedGoods{m_goods.at(0).name, m_goods.at(1).name, m_goods.at(2).name};
        const QStringList expectedTasvib{QStringLiteral("1250.5"), QStringLiteral("40"), QStringLiteral("7")};
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(rs.integer(r, u"Radif"), r + 1);
            QCOMPARE(rs.text(r, u"Kala"), expectedGoods.at(r));
            QCOMPARE(rs.decimal(r, u"TedadTasvib").toString(), expectedTasvib.at(r));
            QCOMPARE(rs.text(r, u"Anbar"), m_store);
            QCOMPARE(rs.integer(r, u"Amvali"), 0);
        }
        QCOMPARE(rs.text(0, u"Date"), QStringLiteral("1403/05/02"));
        QCOMPARE(rs.text(0, u"NiazDate"), QStringLiteral("1403/06/01"));
        QCOMPARE(rs.text(0, u"NiazTDate"), QStringLiteral("1403/06/15"));
        QCOMPARE(rs.text(0, u"TaeedKonandehDate"), QStringLiteral("1403/05/03"));
        // The date of a missing approval is stored as an empty text and must stay empty, without
        // stray slashes from the formatting.
        QCOMPARE(rs.text(0, u"TasvibKonandehDate"), QString());
        QCOMPARE(rs.text(0, u"DarkhastKonandeh"), m_users.at(0));
        QCOMPARE(rs.text(0, u"TasvibKonandeh"), QString());
        QCOMPARE(rs.text(0, u"Sharh"), QStringLiteral("درخواست خريد داخلي"));
        QCOMPARE(rs.text(0, u"DepName"), QStringLiteral("واحد تداركات"));
        QCOMPARE(rs.text(0, u"Tozih"), QStringLiteral("براي خط توليد"));
        QVERIFY(!rs.text(0, u"KalaCode").isEmpty());
    }

    // The request's own data must survive when there are no rows to join, giving a single line
    // whose row columns are null. Otherwise such a request could not be printed at all.
    void requestWithoutRowsGivesOneLine()
    {
        const db::RecordSet rs = m_db->main().query(requests::darkhastPrintSql(), {QVariant::fromValue(key(Empty))});
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.integer(0, u"DarkhastNO"), 9999019103LL);
        // Checked for null and not read as a number, so that a missing row is not mistaken for one
        // numbered 0.
        QVERIFY(rs.value(0, u"Radif").isNull());
        QCOMPARE(rs.text(0, u"KalaCode"), QString());
        QCOMPARE(rs.text(0, u"Anbar"), QString());
        QCOMPARE(rs.text(0, u"TaeedKonandeh"), QString());
        QCOMPARE(rs.text(0, u"Tozih"), QString());
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("vaziat");
        QTest::addColumn<QString>("text");
        QTest::newRow("sent") << 1 << "تاييد نشده";
        QTest::newRow("confirmed") << 2 << "تاييد شده";
        QTest::newRow("approved") << 4 << "تصويب شده";
        // Not a printed status: the text must be null here, while the numeric code is still
        // returned.
        QTest::newRow("being drafted: none") << 5 << "";
        QTest::newRow("cancelled") << 6 << "باطل شده";
    }
    void statusTexts()
    {
        QFETCH(int, vaziat);
        QFETCH(QString, text);
        db::Database &d = m_db->main();
        d.exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = ? WHERE DarkhastSN = ?"),
               {vaziat, QVariant::fromValue(key(Empty))});
        const db::RecordSet rs = d.query(requests::darkhastPrintSql(), {QVariant::fromValue(key(Empty))});
        // Put back to 5 before the checks, because a failing QCOMPARE leaves the function at once.
        // The result fetched above is not affected by this update.
        d.exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = 5 WHERE DarkhastSN = ?"),
               {QVariant::fromValue(key(Empty))});
        QCOMPARE(rs.integer(0, u"Vaziyat"), vaziat);
        QCOMPARE(rs.value(0, u"Vaziat").isNull(), text.isEmpty());
        QCOMPARE(rs.text(0, u"Vaziat"), text);
    }

    // The unit decides the layout: 1.101 and 1.102 get the standard one, 2.101 and 19.101 the
    // administrative one. The request decides the status, its colour and the quantities: red for
    // confirmed and black for approved.
    void printsTheUnitsLayout_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("unitCompany"); // the company label names the unit's company
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("statusColor");
        QTest::addColumn<QStringList>("quantities"); // in print order
        // The standard layout prints as many names as have signed, 3 for Approved and 2 for
        // Confirmed. The administrative layout prints the drafter alone, so 1 is expected there
        // whatever the request.
        QTest::addColumn<int>("signers");            // printed signer names: 1 drafter .. 3 approver
        const QString a4 = QStringLiteral("dsrDarkhastA4_");
        const QString edari = QStringLiteral("dsrDarkhastA4_Edari");
        const QString title = QStringLiteral("درخواست خريد");
        const QString form = QStringLiteral("فرم درخواست خريد");
        // Quantities as printed, with a thousands separator: the stored 1250.5 becomes 1,250.5.
        const QStringList confirmedQty{QStringLiteral("1,250.5"), QStringLiteral("40"), QStringLiteral("7")};
        const QStringList approvedQty{QStringLiteral("12"), QStringLiteral("3")};
        QTest::newRow("1.101 approved") << "1.101" << QString::fromUtf16(Approved) << a4 << title << false
                                        << "تصويب شده" << QColor(Qt::black) << approvedQty << 3;
        QTest::newRow("1.101 confirmed") << "1.101" << QString::fromUtf16(Confirmed) << a4 << title << false
                                         << "تاييد شده" << QColor(Qt::red) << confirmedQty << 2;
        QTest::newRow("1.102") << "1.102" << QString::fromUtf16(Confirmed) << a4 << title << false << "تاييد شده"
                               << QColor(Qt::red) << confirmedQty << 2;
        QTest::newRow("2.101") << "2.101" << QString::fromUtf16(Approved) << edari << form << false << "تصويب شده"
                               << QColor(Qt::black) << approvedQty << 1;
        QTest::newRow("19.101") << "19.101" << QString::fromUtf16(Confirmed) << edari << form << true << "تاييد شده"
                                << QColor(Qt::red) << confirmedQty << 1;
    }
    void printsTheUnitsLayout()
    {
        QFETCH(QString, unit);
        QFETCH(QString, request);
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(bool, unitCompany);
        QFETCH(QString, status);
        QFETCH(QColor, statusColor);
        QFETCH(QStringList, quantities);
        QFETCH(int, signers);
        // Set before ShowReport, which chooses the layout by this unit.
        gKelvandarSN = Key::parse(unit).value();
        gKelvandarName = QStringLiteral("تداركات آزمايشي");

        testsupport::ScriptedPrompts prompts;
        ReportWindow *w = m_man->ShowReport(QStringLiteral("Darkhast"), QString(), {request});
        QVERIFY(w);
        QCOMPARE(prompts.prompts().size(), 0);
        // ShowReport returns while the report is still being made, so the pages are examined only
        // after it has finished.
        QTRY_VERIFY(!w->isRunning());
        QVERIFY2(w->lastError().isEmpty(), qPrintable(w->lastError()));
        const reporting::Document &doc = w->Pages();
        QCOMPARE(w->layout().name, layout);
        // Lists the columns a layout asks for that the query does not deliver; a renamed column
        // would show up here.
        QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.page.orientation, reporting::Orientation::Landscape);
        QCOMPARE(doc.page.paperSize, reporting::PageSetup::A4);
        QVERIFY(w->layout().rightToLeft);

        const QStringList texts = pageTexts(doc);
        QVERIFY(texts.contains(title));
        QVERIFY(texts.contains(unitCompany ? CReportMan::unitCompanyName() : m_company));
        // The general company name must be printed exactly when the unit does not print its own,
        // so the two conditions always differ.
        QVERIFY(unitCompany != texts.contains(m_company));
        if (layout == QLatin1String("dsrDarkhastA4_")) {
            QVERIFY(texts.contains(QStringLiteral("1403/05/10 - 09:45")));
            QVERIFY(texts.contains(m_store));
            QVERIFY(texts.contains(QStringLiteral("1403/06/15")));
        } else {
            QVERIFY(texts.contains(QStringLiteral("1403/05/10")));
            QVERIFY(texts.contains(QStringLiteral("C2 - PI - FO - 02 - 01")));
            QVERIFY(texts.contains(QStringLiteral("1403/05/02")));
            // The administrative layout prints the unit's name in two places, and the store
            // nowhere.
            QCOMPARE(texts.count(gKelvandarName), 2);
            QVERIFY(!texts.contains(m_store));
        }

        const reporting::PageItem *label = itemWithText(doc, status);
        QVERIFY(label);
        QCOMPARE(label->style.color, statusColor);

        // Each quantity on its own line, numbered 1, 2, ... in row order.
        for (int i = 0; i < quantities.size(); ++i)
            QCOMPARE(leadingCellBeside(doc, quantities.at(i)), QString::number(i + 1));

        // The names are held in signing order, so with 2 signers the first two must be on the page
        // and the third must not.
        for (int s = 0; s < 3; ++s)
            QCOMPARE(texts.contains(m_users.at(s)), s < signers);
        // The approval date of the Approved request. It belongs to the third signature and must be
        // absent wherever that is not printed.
        QCOMPARE(texts.contains(QStringLiteral("1403/05/04")), signers == 3);

        // The same pages as PDF and as an image.
        QTemporaryDir dir;
        QString text, error;
        QVERIFY2(pdfText(doc, dir.filePath(QStringLiteral("darkhast.pdf")), &text, &error), qPrintable(error));
        // An empty text is accepted, so the content is compared only where text could be read back
        // from the PDF.
        QVERIFY(text.isEmpty() || text.contains(quantities.first()));

        const QImage image = pageImage(doc);
        const QString png = dir.filePath(QStringLiteral("darkhast.png"));
        QVERIFY(image.save(png));
        QVERIFY(!QImage(png).isNull());
        // Red ink only where a status other than approved prints.
        QCOMPARE(redPixels(image) > 0, statusColor == QColor(Qt::red));
        // Setting this variable to a file path keeps the image of one data row for viewing; the
        // temporary folder is removed at the end of the test.
        if (qEnvironmentVariableIsSet("KELVANDAR_KEEP_PNG")
            && QTest::currentDataTag() == QLatin1String("1.101 confirmed"))
            image.save(qEnvironmentVariable("KELVANDAR_KEEP_PNG"));
    }

    void unitWithoutLayoutIsTold()
    {
        // No layout is registered for this unit under the name used, so ShowReport must return
        // null after one message and leave no report window behind.
        gKelvandarSN = key(u"5.101");
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!m_man->ShowReport(QStringLiteral("Darkhast"), QString(), {QString::fromUtf16(Confirmed)}));
        QCOMPARE(prompts.texts(), QStringList{CReportMan::noLayoutMessage(QStringLiteral("Darkhast"))});
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<ReportWindow *>(w));
    }

    void propertyOfficeNote_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("standard") << "dsrDarkhastA4_";
        QTest::newRow("administrative") << "dsrDarkhastA4_Edari";
    }
    void propertyOfficeNote()
    {
        QFETCH(QString, layout);
        // The goods of Radif 1 belong to the property office; those of Radif 2
        // are marked 0 and those of Radif 3 carry no mark.
        db::Database &d = m_db->main();
        const QString mark = QStringLiteral("UPDATE Anbar.aKala SET St1 = ? WHERE KalaSN = ?");
        d.exec(mark, {1, QVariant::fromValue(m_goods.at(0).kala)});
        d.exec(mark, {0, QVariant::fromValue(m_goods.at(1).kala)});
        const db::RecordSet rows = d.query(requests::darkhastPrintSql(), {QVariant::fromValue(key(Confirmed))});
        // The marks are cleared for all three articles before any check can end the test. The
        // document rows were fetched before that and still show the marks.
        for (const Goods &g : m_goods)
            d.exec(mark, {QVariant(QMetaType::fromType<int>()), QVariant::fromValue(g.kala)});
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.integer(0, u"Amvali"), 1);
        QCOMPARE(rows.integer(1, u"Amvali"), 0);
        // A missing mark must count as 0 in the result and not come through as a note.
        QCOMPARE(rows.integer(2, u"Amvali"), 0);

        reports::ReportContext context;
        // The layout is built and rendered directly from the fetched rows, without the report
        // manager, so neither the unit nor a window plays a part.
        const reporting::Layout l = layout == QLatin1String("dsrDarkhastA4_") ? requests::dsrDarkhastA4_(context)
                                                                              : requests::dsrDarkhastA4_Edari(context);
        const QStringList texts = pageTexts(reporting::Renderer::render(l, rows));
        const QString prefix = requests::darkhastprint::propertyOfficePrefix();
        QVERIFY(texts.contains(prefix + QStringLiteral("فوري"))); // Radif 1
        QVERIFY(texts.contains(QStringLiteral("بسته بندي شده"))); // Radif 3, without
        // Looks for the prefix inside each printed text. Exactly one hit means that the goods
        // marked 0 and the unmarked goods print without the note.
        QCOMPARE(texts.filter(prefix).size(), 1);
    }

private:
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<CReportMan> m_man;
    QList<Goods> m_goods;
    // Names of the users 101, 102 and 103, who serve as drafter, confirmer and approver in that
    // order.
    QStringList m_users;
    QString m_store;
    QString m_company;
};

QTEST_MAIN(TestDarkhastPrint)
#include "tst_darkhastprint.moc"
