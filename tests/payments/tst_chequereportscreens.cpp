// The cheque request reports 08, 19 and 06 driven offscreen on the demo site
// as the procurement expert (104) and the accountant (106), on 1405/09/23:
// the menu items open them; report 08 lists the confirmed and void requests
// with their invoice and contract numbers, totals its amounts above the rows
// and the cheques in "مجموع مقادير چك (ريال)", keeps the user's columns and
// goes to Excel; report 19 warns of the requests needed before today,
// totals per supplier in white bold on yellow when asked, and refuses a bad
// count of days; report 06 starts at yesterday (the last day of the year
// before on 1 Farvardin) and lists the cheque ready since 1405/07/05.

#include "support/GridReading.h"
#include "support/MenuScreens.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/frmShowHideCols.h"
#include "payments/reports/frmVDarkhastCheck.h"
#include "payments/reports/frmVDarkhastCheck_Alert.h"
#include "payments/reports/frmrptChequePay.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "shell/ScreenRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// Takes a Jalali date and gives the Gregorian moment at ten in the morning, the form
// os::Clock::setFakeNow() takes. at(1405, 9, 23) is the "today" the expectations below are worked
// out from.
QDateTime at(int year, int month, int day)
{
    return QDateTime(jalali::toQDate({year, month, day}), QTime(10, 0));
}

// The data rows of a list, as grid numbering.
QList<int> dataRows(CXViewer *viewer)
{
    // The viewer counts its data rows from 0, while the grid puts its fixed rows first. With one
    // fixed row and three data rows the result is 1, 2, 3.
    QList<int> rows;
    for (int r = 0; r < viewer->DataRows(); ++r)
        rows << viewer->Grid()->FixedRows() + r;
    return rows;
}

QString text(CXViewer *viewer, int row, const char *column)
{
    // A null value reads as an empty string here, which voidCheque() relies on to tell a cheque
    // without a voiding reason or date.
    return viewer->FieldValue(QString::fromLatin1(column), row).toString();
}

// The grid row of request `number`; -1 when not listed.
int rowOfRequest(CXViewer *viewer, const QString &number)
{
    // The first match wins. Callers check for a result above 0, which presumes that at least one
    // fixed row stands over the data; a missing request gives -1 and fails that check.
    for (int r : dataRows(viewer))
        if (text(viewer, r, "DCHNO") == number)
            return r;
    return -1;
}

// Adds the column over all listed rows, void ones included, with nulls as zero. It is the contrast
// to countedSumOf(): where a void request carries an amount, this sum must be the larger.
Decimal sumOf(CXViewer *viewer, const char *column)
{
    Decimal sum;
    for (int r : dataRows(viewer))
        sum += Decimal::fromVariantOrZero(viewer->FieldValue(QString::fromLatin1(column), r));
    return sum;
}

// What a total counts: a void request is listed and counts in none; a cheque
// counts while its request is not void and the treasury did not void it
// (the reason or the date of voiding shown).
bool voidRequest(CXViewer *viewer, int row)
{
    // The status is known by its displayed wording, so a change of that wording in the report's
    // query would make void requests count in the expected totals.
    return text(viewer, row, "Vaziyat") == QStringLiteral("باطل شده");
}
bool voidCheque(CXViewer *viewer, int row)
{
    // Either field is enough to make the cheque void, and a field holding nothing but blanks
    // counts as empty.
    return !text(viewer, row, "EbtalDesc").trimmed().isEmpty() || !text(viewer, row, "EbtalDate").trimmed().isEmpty();
}
Decimal countedSumOf(CXViewer *viewer, const char *column)
{
    // The voiding of a cheque matters to the two cheque columns alone. A live request whose cheque
    // was voided still counts in DarkhastCheckMablagh but not in ChequeAmount. The views compare
    // the characters of the names, where comparing two const char pointers would compare
    // addresses.
    const bool cheque = QByteArrayView(column) == "ChequeAmount" || QByteArrayView(column) == "Payamount";
    Decimal sum;
    for (int r : dataRows(viewer))
        if (!voidRequest(viewer, r) && !(cheque && voidCheque(viewer, r)))
            sum += Decimal::fromVariantOrZero(viewer->FieldValue(QString::fromLatin1(column), r));
    return sum;
}

} // namespace

// The tests share one database fixture and one MDI area. Each logs in, opens its report from the
// menu item and compares the grid with sums worked out again from the rows, so the expectations
// follow the demo data instead of fixed totals.
class TestChequeReportScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this after each test and each data row, also when a check has ended the test
    // early, so the next one starts with an empty area.
    void cleanup() { m_area.closeAllSubWindows(); }
    void menuItems_data();
    void menuItems();
    void requests();
    void alert();
    void alertDays();
    void readyCheques();
    void readyChequesOnNewYear();

private:
    // Gives null when the opened screen is of another class than Form, so callers verify the
    // pointer before using it.
    template<class Form>
    Form *open(const QString &item)
    {
        return qobject_cast<Form *>(ScreenRegistry::open(item, &m_area));
    }
    // The global key is set after the login, so that 1.101 stands whatever the login left in it.
    void login(int user)
    {
        f.loginAs(user);
        gKelvandarSN = Key::parse(u"1.101").value();
    }
    // Saves the list and reads it back (empty on failure).
    QList<QStringList> excel(const std::function<bool()> &save, ScriptedPrompts &prompts);

    // Members are destroyed in reverse order, so the area and its windows go before the fixture
    // whose database they read.
    testsupport::RequestStageFixture f;
    QMdiArea m_area;
    QTemporaryDir m_dir;
};

void TestChequeReportScreens::initTestCase()
{
    // The clock is faked before the fixture is built, so whatever reads the date during the setup
    // already sees 1405/09/23.
    os::Clock::setFakeNow(at(1405, 9, 23));
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_chequereportscreens"));
    f.init();
    m_area.show();
}

void TestChequeReportScreens::cleanupTestCase()
{
    // The screens close while the database is still there; after that the fixture is taken down,
    // and last the faked time is withdrawn.
    m_area.closeAllSubWindows();
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
    os::Clock::setFakeNow(QDateTime());
}

// Runs `save` with the prompts it will raise answered beforehand, then parses the written
// workbook. An empty result fails the callers' size checks, since they expect at least the heading
// row.
QList<QStringList> TestChequeReportScreens::excel(const std::function<bool()> &save, ScriptedPrompts &prompts)
{
    // The name comes from the real clock. The faked one stands still and would give each export of
    // a run the same file.
    const QString path = m_dir.filePath(QStringLiteral("list%1.xlsx").arg(QDateTime::currentMSecsSinceEpoch()));
    // Both answers must be queued before the save starts, and in this order: the path for the file
    // prompt, then OK for the message that follows.
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    if (!save())
        return {};
    return testsupport::xlsxRows(path);
}

void TestChequeReportScreens::menuItems_data()
{
    // Item, form class and caption of each menu entry, combined with the two users; menuItems()
    // fetches all four values.
    testsupport::menuItemRows({{"mnuR11DarkhastCheck", "frmVDarkhastCheck", u"گزارش درخواستهاي چک"},
                               {"mnuR30AlertDarkhastCheck", "frmVDarkhastCheck_Alert", u"هشدار درخواستهاي چک"},
                               {"mnuRptChequePay", "frmrptChequePay", u"گزارش ليست چكهاي آماده براي تحويل"}},
                              {104, 106});
}

void TestChequeReportScreens::menuItems()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(int, user);
    login(user);
    testsupport::checkMenuOpensScreen(item, form, caption);
    // A failed check inside checkMenuOpensScreen() returns from that helper alone, so the test has
    // to ask for itself whether to go on.
    if (QTest::currentTestFailed())
        return;
    // "چاپ گزارش" of 08 and 19 stays disabled.
    if (auto *report = open<QueryScreen>(item))
        QVERIFY(!report->CmdPrint->isEnabled());
}

void TestChequeReportScreens::requests()
{
    login(106);
    ScriptedPrompts prompts;
    auto *report = open<frmVDarkhastCheck>(QStringLiteral("mnuR11DarkhastCheck"));
    QVERIFY(report);
    // Every cost type chosen but 6.111; no date kind: any date.
    for (int i = 0; i < report->lstHazineh->count(); ++i)
        QCOMPARE(report->lstHazineh->item(i)->isSelected(),
                 Key::fromVariantOrZero(report->lstHazineh->item(i)->data(Qt::UserRole))
                     != Key::parse(u"6.111").value());
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList());
    CXViewer *v = report->Viewer;
    const int covered = rowOfRequest(v, QStringLiteral("420"));
    const int contract = rowOfRequest(v, QStringLiteral("421"));
    // 420 and 421 stand for the two ways a request is documented: by invoices and by a contract.
    QVERIFY(covered > 0 && contract > 0);
    QVERIFY(rowOfRequest(v, QStringLiteral("423")) > 0);
    QCOMPARE(rowOfRequest(v, QStringLiteral("422")), -1); // a draft
    // The column joins two invoice numbers with " - ", and for a contract request it shows the
    // contract's number instead.
    QCOMPARE(text(v, covered, "ForFactGh"), QStringLiteral("76001 - 76002"));
    QCOMPARE(text(v, contract, "ForFactGh"), QStringLiteral("365"));
    QCOMPARE(Decimal::fromVariantOrZero(v->FieldValue(QStringLiteral("SumHazinehBabat"), covered)), Decimal(75000000));
    QCOMPARE(text(v, contract, "ChequeNumber"), QStringLiteral("776001"));

    // Captions, hidden columns, the totals above the rows and the cheques' sum.
    rowkit::Grid *g = v->Grid();
    QCOMPARE(testsupport::columnCaption(g, QStringLiteral("ForFactGh")), QStringLiteral("طبق به"));
    // The helper returns which of the named columns are hidden. NiazDate is asked about as well,
    // and its absence from the result shows that it is visible.
    QCOMPARE(testsupport::hiddenColumns(
                 g, {QStringLiteral("DCHDate"), QStringLiteral("Vaziyat"), QStringLiteral("NiazDate")}),
             (QStringList{QStringLiteral("DCHDate"), QStringLiteral("Vaziyat")}));
    QVERIFY(g->HasSumRow());
    const QList<int> rows = dataRows(v);
    // At least one void request with an amount must be listed, or the totals would come out the
    // same with void requests counted, and the comparison with sumOf() below would have nothing to
    // show.
    QVERIFY(std::any_of(rows.cbegin(), rows.cend(), [&](int r) {
        return voidRequest(v, r)
            && !Decimal::fromVariantOrZero(v->FieldValue(QStringLiteral("DarkhastCheckMablagh"), r)).isZero();
    }));
    for (const char *column : {"DarkhastCheckMablagh", "SumHazinehBabat", "ChequeAmount"})
        QCOMPARE(g->SumRowValue(g->ColIndex(QString::fromLatin1(column))), countedSumOf(v, column));
    QVERIFY(countedSumOf(v, "DarkhastCheckMablagh") < sumOf(v, "DarkhastCheckMablagh"));
    QCOMPARE(g->ColFormat(g->ColIndex(QStringLiteral("ChequeAmount"))), QStringLiteral("#,###"));
    // Cheque 776001 alone is 50,000,000, as readyCheques() reads it. The bound keeps the
    // comparison of the text box from passing on zero against zero.
    QVERIFY(countedSumOf(v, "ChequeAmount") >= Decimal(50000000));
    QCOMPARE(report->txtSumSodoor->text(), NumberFormat::format(countedSumOf(v, "ChequeAmount"), u"#,###"));
    // "بازخواني" reads the rows and the sum again.
    report->txtSumSodoor->clear();
    // The box has just been emptied, so the text compared next can come from nothing but this
    // refresh.
    QVERIFY(testsupport::clickNamed(report, QStringLiteral("cmdRefresh")));
    QCOMPARE(report->txtSumSodoor->text(), NumberFormat::format(countedSumOf(v, "ChequeAmount"), u"#,###"));

    // "درخواستهاي چك صادر شده": 421 with its cheque, not 420.
    report->optIssued->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QVERIFY(rowOfRequest(v, QStringLiteral("421")) > 0);
    QCOMPARE(rowOfRequest(v, QStringLiteral("420")), -1);

    // A column hidden is kept for the next time the report opens.
    g->SetColHidden(g->ColIndex(QStringLiteral("EbtalDesc")), true);
    // The setting is stored under the report's chooserName(), the name a newly opened report must
    // find it by.
    frmShowHideCols::SaveColsSetting(g, report->chooserName());
    m_area.closeAllSubWindows();
    // Deferred deletions wait for the event loop, which does not run between these lines. Handling
    // them here destroys the closed report before the next one opens; v and g pointed into the old
    // one and must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    report = open<frmVDarkhastCheck>(QStringLiteral("mnuR11DarkhastCheck"));
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QCOMPARE(
        testsupport::hiddenColumns(report->Viewer->Grid(), {QStringLiteral("EbtalDesc"), QStringLiteral("ExportFor")}),
        QStringList{QStringLiteral("EbtalDesc")});

    const QList<QStringList> sheet =
        excel([&] { return testsupport::clickNamed(report, QStringLiteral("cmdExcel")); }, prompts);
    // One heading row plus the data rows: the totals row above the grid's data adds no line to the
    // sheet.
    QCOMPARE(sheet.size(), report->Viewer->DataRows() + 1);
    QVERIFY(sheet.at(0).contains(QStringLiteral("طبق به")));
    QVERIFY(std::any_of(sheet.cbegin(), sheet.cend(),
                        [](const QStringList &row) { return row.contains(QStringLiteral("76001 - 76002")); }));
}

void TestChequeReportScreens::alert()
{
    login(104);
    ScriptedPrompts prompts;
    auto *report = open<frmVDarkhastCheck_Alert>(QStringLiteral("mnuR30AlertDarkhastCheck"));
    QVERIFY(report);
    QCOMPARE(report->txtDays->text(), QStringLiteral("2"));
    // Needed before today: 420 (1405/06/20) and 421 (1405/07/10), not the draft.
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    CXViewer *v = report->Viewer;
    QVERIFY(rowOfRequest(v, QStringLiteral("420")) > 0);
    QVERIFY(rowOfRequest(v, QStringLiteral("421")) > 0);
    QCOMPARE(rowOfRequest(v, QStringLiteral("422")), -1);
    rowkit::Grid *g = v->Grid();
    QVERIFY(g->HasSumRow());
    const int amount = g->ColIndex(QStringLiteral("DarkhastCheckMablagh"));
    QCOMPARE(g->SumRowValue(amount), countedSumOf(v, "DarkhastCheckMablagh"));
    QCOMPARE(g->SumRowValue(g->ColIndex(QStringLiteral("Payamount"))), countedSumOf(v, "Payamount"));
    QCOMPARE(text(v, rowOfRequest(v, QStringLiteral("420")), "LastDateFG"), QStringLiteral("1405/06/10"));
    // The count without grouping, against which the grouped and the ungrouped lists are measured
    // below.
    const int requests = v->DataRows();

    // Per supplier: a row above each supplier's rows with its sums, white
    // bold on yellow, in place of the grand totals.
    report->chkGroupBySupplier->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QVERIFY(!g->HasSumRow());
    QCOMPARE(g->ExplorerBar(), int(rowkit::ebMove)); // a sort would part totals from their rows
    const int supplierCol = g->ColIndex(QStringLiteral("Peymankar"));
    const int payCol = g->ColIndex(QStringLiteral("Payamount"));
    QStringList groups;
    int r = g->FixedRows();
    const int end = g->FixedRows() + v->DataRows();
    // At the top of each round r is on a total row, and n runs over its requests up to the next
    // row without a number. With one fixed row and suppliers of two and one requests, totals stand
    // on rows 1 and 4, and end is 6.
    while (r < end) {
        QVERIFY2(v->FieldValue(QStringLiteral("DCHNO"), r).toString().isEmpty(), "a total row heads each group");
        QCOMPARE(g->Cell(rowkit::cpBackColor, r, amount).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(g->Cell(rowkit::cpForeColor, r, amount).value<QColor>(), QColor(Qt::white));
        QVERIFY(g->Cell(rowkit::cpFontBold, r, amount).toBool());
        const QString supplier = g->TextMatrix(r, supplierCol);
        // A supplier met a second time would mean that its requests were split over two groups.
        QVERIFY(!groups.contains(supplier));
        groups << supplier;
        Decimal requested, paid;
        int n = r + 1;
        for (; n < end && !v->FieldValue(QStringLiteral("DCHNO"), n).toString().isEmpty(); ++n) {
            QCOMPARE(g->TextMatrix(n, supplierCol), supplier);
            QVERIFY(!g->Cell(rowkit::cpFontBold, n, amount).toBool());
            // The requested sum takes each row of the group as listed, while the paid sum leaves
            // out the rows whose cheque was voided.
            requested += Decimal::fromVariantOrZero(g->ValueMatrix(n, amount));
            if (!voidCheque(v, n))
                paid += Decimal::fromVariantOrZero(g->ValueMatrix(n, payCol));
        }
        QCOMPARE(Decimal::fromVariantOrZero(g->ValueMatrix(r, amount)), requested);
        QCOMPARE(Decimal::fromVariantOrZero(g->ValueMatrix(r, payCol)), paid);
        r = n;
    }
    // With a single group the loop would never have crossed from one supplier to the next.
    QVERIFY(groups.size() >= 2);
    // Grouping adds one row per supplier and drops no request: five requests of two suppliers make
    // seven rows.
    QCOMPARE(v->DataRows(), requests + groups.size());
    const QList<QStringList> sheet =
        excel([&] { return testsupport::clickNamed(report, QStringLiteral("cmdExcel")); }, prompts);
    QCOMPARE(sheet.size(), v->DataRows() + 1);
    QVERIFY(prompts.texts().last().contains(QStringLiteral("ذخيره شد")));

    // Unticked: the grand totals again.
    report->chkGroupBySupplier->setChecked(false);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QVERIFY(g->HasSumRow());
    QCOMPARE(v->DataRows(), requests);
    QCOMPARE(g->ExplorerBar(), int(rowkit::ebSortShowMove));
}

void TestChequeReportScreens::alertDays()
{
    login(106);
    ScriptedPrompts prompts;
    auto *report = open<frmVDarkhastCheck_Alert>(QStringLiteral("mnuR30AlertDarkhastCheck"));
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    // The length of the list before the bad inputs, each of which must leave it unchanged.
    const int listed = report->Viewer->DataRows();
    report->optDaysLeft->setChecked(true);
    for (const char *bad : {"-1", "2.5", "x", ""}) {
        report->txtDays->setText(QString::fromLatin1(bad));
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(testsupport::clickNamed(report, QStringLiteral("cmdOk")));
        QCOMPARE(report->Viewer->DataRows(), listed); // the previous list stays
    }
    // The prompts add up over the test, so four bad values must have raised exactly one message
    // each, and the first, valid run none.
    QCOMPARE(prompts.texts().size(), 4);
    // 200 days from today reach 421? No: it was needed before today.
    report->txtDays->setText(QStringLiteral("200"));
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QCOMPARE(rowOfRequest(report->Viewer, QStringLiteral("421")), -1);
    // Between two dates needs both.
    report->optRange->setChecked(true);
    report->FDateCtrl->SetValue(QString());
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(report, QStringLiteral("cmdOk")));
    QVERIFY(prompts.texts().last().startsWith(QStringLiteral("از تاريخ مشخص نشده است")));
    // The boxes take dates as eight digits without slashes. The range holds 421, needed on
    // 1405/07/10, and leaves out 420, needed on 1405/06/20.
    report->FDateCtrl->SetValue(QStringLiteral("14050701"));
    report->TDateCtrl->SetValue(QStringLiteral("14050730"));
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QVERIFY(rowOfRequest(report->Viewer, QStringLiteral("421")) > 0);
    QCOMPARE(rowOfRequest(report->Viewer, QStringLiteral("420")), -1);
}

void TestChequeReportScreens::readyCheques()
{
    login(106);
    ScriptedPrompts prompts;
    auto *report = open<frmrptChequePay>(QStringLiteral("mnuRptChequePay"));
    QVERIFY(report);
    QCOMPARE(report->DateCtrl->Value(), QStringLiteral("14050922"));
    // There is nothing to export until cmdShow has filled the list.
    QVERIFY(!report->cmdExcel->isEnabled());
    // A start of 1405/07/01 falls between the days the two cheques became ready, so 776001 is
    // listed and 745812 is not.
    report->DateCtrl->SetValue(QStringLiteral("14050701"));
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdShow")));
    QVERIFY(report->cmdExcel->isEnabled());
    CXViewer *v = report->Viewer;
    int found = -1;
    for (int r : dataRows(v)) {
        QVERIFY(text(v, r, "ChequeNumber") != QStringLiteral("745812")); // ready since 1405/03/18
        if (text(v, r, "ChequeNumber") == QStringLiteral("776001"))
            found = r;
    }
    QVERIFY(found > 0);
    QCOMPARE(text(v, found, "CustomerCode"), QStringLiteral("1008"));
    QCOMPARE(text(v, found, "CustomerName"), QStringLiteral("شركت تزريق پلاستيك نگين"));
    QCOMPARE(text(v, found, "InsertDate"), QStringLiteral("1405/07/04"));
    QCOMPARE(text(v, found, "ChequeDate"), QStringLiteral("1405/08/01"));
    rowkit::Grid *g = v->Grid();
    QCOMPARE(testsupport::columnCaption(g, QStringLiteral("InsertDate")), QStringLiteral("تاريخ صدور چك"));
    // TextDisplay() gives the amount as the user sees it, with its separators, and not the stored
    // number.
    QCOMPARE(g->TextDisplay(found, g->ColIndex(QStringLiteral("Amount"))), QStringLiteral("50,000,000"));
    QCOMPARE(g->FrozenCols(), 2);
    const QList<QStringList> sheet =
        excel([&] { return testsupport::clickNamed(report, QStringLiteral("cmdExcel")); }, prompts);
    QCOMPARE(sheet.size(), v->DataRows() + 1);
    QVERIFY(sheet.at(0).contains(QStringLiteral("مبلغ چك")));
}

void TestChequeReportScreens::readyChequesOnNewYear()
{
    login(106);
    os::Clock::setFakeNow(at(1405, 1, 1));
    auto *report = open<frmrptChequePay>(QStringLiteral("mnuRptChequePay"));
    // The date box is filled while the form opens, so the clock goes back at once, ahead of the
    // checks, whose failure would leave the function and hand later tests the wrong day.
    os::Clock::setFakeNow(at(1405, 9, 23));
    QVERIFY(report);
    // Esfand 1404 has 29 days, so stepping back from 1 Farvardin has to change the day, the month
    // and the year together.
    QCOMPARE(report->DateCtrl->Value(), QStringLiteral("14041229"));
}

// QTEST_MAIN creates the QApplication before the test object, which m_area needs as a widget held
// by value.
QTEST_MAIN(TestChequeReportScreens)
#include "tst_chequereportscreens.moc"
