// The invoice and receipt report screens driven offscreen on the demo site as
// the buyer (104) and the accountant (106): each menu item opens its report
// for both; report 15 opens the invoice viewer at the receipt row PF-60001
// and PF-60003 share, moving between the two invoices changes the lines,
// costs and duties shown; report 10 brings the purchase invoices screen to
// the invoice of its row, also when it is already open; report 14's detail
// shows an invoice in the read-only invoice screen and its list prints, its
// column widths standing; report 12 names what paid each invoice and keeps
// a column choice per option; report 09 follows the demo's cheque requests
// to the treasury; the lists go to Excel and come back, an empty one as its
// header row.

#include "support/PrintedPages.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "invoices/screens/frmFactor.h"
#include "framework/frmShowHideCols.h"
#include "invoices/reports/frmVFactorCheckStatus.h"
#include "invoices/reports/frmVFactorForm.h"
#include "invoices/reports/frmVFactorFormV.h"
#include "invoices/reports/frmVFactorNotResid.h"
#include "invoices/reports/frmVFactors.h"
#include "invoices/reports/frmVMoghaieratFactorResid.h"
#include "invoices/reports/frmVResidKharid.h"
#include "invoices/reports/frmV_GheymateKala.h"
#include "invoices/reports/frmV_GheymateKala_Detail.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "reports/rptMSFlexTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using testsupport::ScriptedPrompts;

namespace {

Key k(int serial) { return Key::parse(QStringLiteral("%1.101").arg(serial)).value(); }

// The value in data row `r` (from 0) of a list.
QVariant cell(CXViewer *viewer, const QString &column, int r)
{
    return viewer->FieldValue(column, viewer->Grid()->FixedRows() + r);
}

// The data row whose `column` holds `key`; -1 when none does.
int rowOf(CXViewer *viewer, const char16_t *column, Key key)
{
    for (int r = 0; r < viewer->DataRows(); ++r)
        if (Key::fromVariantOrZero(cell(viewer, QString::fromUtf16(column), r)) == key)
            return r;
    return -1;
}

void moveTo(CXViewer *viewer, int dataRow)
{
    rowkit::Grid *g = viewer->Grid();
    g->SetRow(g->FixedRows() + dataRow);
}

// The keys of a list, in key order.
QList<Key> keys(CXViewer *viewer, const char16_t *column)
{
    QList<Key> out;
    for (int r = 0; r < viewer->DataRows(); ++r)
        out << Key::fromVariantOrZero(cell(viewer, QString::fromUtf16(column), r));
    std::sort(out.begin(), out.end(), [](Key a, Key b) { return a.units() < b.units(); });
    return out;
}

} // namespace

class TestInvoiceReportScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup()
    {
        m_area.closeAllSubWindows();
        // Without the main window the invoice viewers a report opens are
        // windows of their own: they close (and go) with the case.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &m_area && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void menuItems_data();
    void menuItems();
    void receiptsToInvoices();
    void unreceivedToInvoice();
    void differences();
    void priceHistory();
    void invoiceLines();
    void chequeStatus();
    void chequeStatusRefusals_data();
    void chequeStatusRefusals();
    void invoiceForm_data();
    void invoiceForm();
    void excel_data();
    void excel();

private:
    template<class Form> Form *open(const QString &item)
    {
        return qobject_cast<Form *>(ScreenRegistry::open(item, &m_area));
    }
    void login(int user)
    {
        f.loginAs(user);
        gKelvandarSN = k(1);
    }

    testsupport::RequestStageFixture f;
    QMdiArea m_area;
};

void TestInvoiceReportScreens::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_invoicereportscreens"));
    f.init();
    m_area.show();
}

void TestInvoiceReportScreens::cleanupTestCase()
{
    m_area.closeAllSubWindows();
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

void TestInvoiceReportScreens::menuItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("prints");
    QTest::addColumn<int>("user");
    const struct {
        const char *item, *form;
        const char16_t *caption;
        bool prints;
    } items[] = {
        {"mnuR13FactorNotResid", "frmVFactorNotResid", u"گزارش فاكتورهاي رسيد نشده", false},
        {"mnuR14MoghaieratFactorResid", "frmVMoghaieratFactorResid", u"گزارش مغايرت بين فاكتور و رسيد ", false},
        {"mnuR20GheymatKala", "frmV_GheymateKala", u"گزارش قيمت كالا", true},
        {"mnuR21ResidKharid", "frmVResidKharid", u"گزارش رسيدهاي انبار", false},
        {"mnuRFactors", "frmVFactors", u"گزارش فاکتورها", false},
        {"mnuR115DarkhastCheck", "frmVFactorCheckStatus", u"گزارش پيگيري فاكتورهايي كه براي آنها درخواست چك در خزانه داري شده",
         false},
    };
    for (int user : {104, 106})
        for (const auto &i : items)
            QTest::addRow("%s as %d", i.form, user)
                << QString::fromLatin1(i.item) << QString::fromLatin1(i.form) << QString::fromUtf16(i.caption) << i.prints
                << user;
}

void TestInvoiceReportScreens::menuItems()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(bool, prints);
    QFETCH(int, user);
    login(user);
    ScriptedPrompts prompts;
    QVERIFY(mdlUserspj::GetAccessBits(item) & 1);
    auto *screen = open<QueryScreen>(item);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), form);
    QCOMPARE(screen->windowTitle(), caption);
    QCOMPARE(screen->CmdPrint->isEnabled(), prints);
    // "بازخواني" before the first "تاييد" does nothing.
    QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdRefresh")));
    QCOMPARE(screen->Viewer->DataRows(), 0);
    QVERIFY(testsupport::clickNamedQuietly(screen, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList());
}

void TestInvoiceReportScreens::receiptsToInvoices()
{
    login(104);
    ScriptedPrompts prompts;
    auto *report = open<frmVResidKharid>(QStringLiteral("mnuR21ResidKharid"));
    QVERIFY(report);
    QVERIFY(!report->cmdFactor->isEnabled());
    report->chkSum->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QVERIFY(report->Viewer->Grid()->HasSumRow());
    // A row without links: no invoice to show.
    int bare = -1;
    for (int r = 0; r < report->Viewer->DataRows() && bare < 0; ++r)
        if (cell(report->Viewer, QStringLiteral("CountFactor"), r).toInt() == 0)
            bare = r;
    QVERIFY(bare >= 0);
    moveTo(report->Viewer, bare);
    QVERIFY(!report->cmdFactor->isEnabled());
    // The disabled command cannot be clicked: its own check of the row is
    // what stands behind it.
    QVERIFY(!report->cmdFactor_Click());

    const int shared = rowOf(report->Viewer, u"RadifeSanadSN", k(60001));
    QVERIFY(shared >= 0);
    moveTo(report->Viewer, shared);
    QVERIFY(report->cmdFactor->isEnabled());
    frmVFactorFormV *viewer = testsupport::broughtUpByClickOn<frmVFactorFormV>(report, QStringLiteral("cmdFactor"));
    QVERIFY(viewer);
    QCOMPARE(keys(viewer->ViewerFactor, u"HiddenFactorSN"), (QList<Key>{k(60001), k(60003)}));
    // Each invoice with its own lines, costs and duties.
    const struct {
        Key invoice;
        QList<Key> lines, costs, duties;
    } expected[] = {{k(60001), {k(60001)}, {k(60001)}, {k(60001)}},
                    {k(60003), {k(60004)}, {}, {}}};
    for (int r : {0, 1, 0}) {
        moveTo(viewer->ViewerFactor, r);
        QCOMPARE(viewer->HiddenFactorSN, expected[r].invoice);
        QCOMPARE((keys(viewer->ViewerFactorHa, u"HiddenFactorHaSN")), expected[r].lines);
        QCOMPARE(keys(viewer->ViewerHazineh, u"HiddenHazinehFactorSN"), expected[r].costs);
        QCOMPARE(keys(viewer->ViewerAvarez, u"HiddenAvarezeFactorSN"), expected[r].duties);
        QCOMPARE(keys(viewer->ViewerXSanad, u"HiddenFactorHaXSanadSN"), QList<Key>{expected[r].invoice});
    }
    // Every press opens another viewer.
    frmVFactorFormV *second = testsupport::broughtUpByClickOn<frmVFactorFormV>(report, QStringLiteral("cmdFactor"));
    QVERIFY(second && second != viewer);
    // Text that is no key list shows no invoice.
    second->ShowFactor_FactorSNs(QStringLiteral("60001.101) OR (1=1"));
    QCOMPARE(second->ViewerFactor->DataRows(), 0);
    QCOMPARE(second->HiddenFactorSN, Key());
    QCOMPARE(prompts.texts(), QStringList());
}

void TestInvoiceReportScreens::unreceivedToInvoice()
{
    login(104);
    ScriptedPrompts prompts;
    auto *report = open<frmVFactorNotResid>(QStringLiteral("mnuR13FactorNotResid"));
    QVERIFY(!report->cmdRojooFactor->isEnabled());
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QVERIFY(report->cmdRojooFactor->isEnabled());
    // The final invoices stand on their receipts; the temporary services
    // invoice PF-52003 and the evaluation's temporary 72006 do not yet.
    for (int serial : {60001, 60002, 60004})
        QCOMPARE(rowOf(report->Viewer, u"FactorSN", k(serial)), -1);
    frmFactor *invoices = nullptr;
    for (int serial : {52003, 7206}) {
        const int r = rowOf(report->Viewer, u"FactorSN", k(serial));
        QVERIFY2(r >= 0, qPrintable(QString::number(serial)));
        moveTo(report->Viewer, r);
        QVERIFY(testsupport::clickNamed(report, QStringLiteral("cmdRojooFactor")));
        // The invoices screen of the report's own work area.
        const QList<frmFactor *> screens = m_area.findChildren<frmFactor *>();
        QCOMPARE(screens.size(), 1);
        frmFactor *shown = screens.first();
        QVERIFY(shown->isVisible());
        // The one window, brought forward and moved.
        if (invoices)
            QCOMPARE(shown, invoices);
        invoices = shown;
        QCOMPARE(Key::fromVariantOrZero(invoices->DataViewFactor->CurrentRecord().value(u"FactorSN")), k(serial));
    }
    QCOMPARE(prompts.texts(), QStringList());
    // With no list, nothing to go to.
    report->optMovaghat->setChecked(true);
    report->FDateCtrl->SetValue(QStringLiteral("13000101"));
    report->TDateCtrl->SetValue(QStringLiteral("13000101"));
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QVERIFY(!report->cmdRojooFactor->isEnabled());
}

void TestInvoiceReportScreens::differences()
{
    login(106);
    ScriptedPrompts prompts;
    auto *report = open<frmVMoghaieratFactorResid>(QStringLiteral("mnuR14MoghaieratFactorResid"));
    // Every final invoice of the demo agrees with its receipts, as making it
    // final asked: all lines show them with no difference, and the
    // differences alone are none of them.
    const auto listed = [&] {
        QHash<QString, QString> out;
        for (int r = 0; r < report->Viewer->DataRows(); ++r)
            out.insert(cell(report->Viewer, QStringLiteral("FactorNO"), r).toString(),
                       Decimal::fromVariantOrZero(cell(report->Viewer, QStringLiteral("DiffFactorResid"), r)).toString());
        return out;
    };
    report->optAllDarkhast->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QHash<QString, QString> numbers = listed();
    for (const char *number : {"PF-60001", "PF-60004"})
        QCOMPARE(numbers.value(QString::fromLatin1(number)), QStringLiteral("0"));
    QVERIFY(!numbers.contains(QStringLiteral("PF-60003")));   // temporary
    report->optOpenDarkhast->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    numbers = listed();
    for (const char *number : {"PF-60001", "PF-60002", "PF-60004"})
        QVERIFY(!numbers.contains(QString::fromLatin1(number)));
    QCOMPARE(prompts.texts(), QStringList());
}

void TestInvoiceReportScreens::priceHistory()
{
    login(104);
    ScriptedPrompts prompts;
    auto *report = open<frmV_GheymateKala>(QStringLiteral("mnuR20GheymatKala"));
    const QString code = f.value(QStringLiteral("SELECT KalaCode FROM Anbar.aKala ORDER BY KalaSN LIMIT 1")).toString();
    for (QComboBox *c : {report->dbcFKala, report->dbcTKala})
        c->setCurrentIndex(c->findData(code));
    // Its run button reads as every report's.
    QVERIFY(testsupport::click(report, QStringLiteral("تاييد")));
    // The report's own widths stand over the sizing to the contents, also
    // once the grid has settled.
    QCoreApplication::processEvents();
    for (const auto &[column, twips] : {std::pair{1, 1701}, std::pair{3, 2552}, std::pair{5, 1985}})
        QCOMPARE(report->Viewer->Grid()->ColWidth(column), twips / 15 * 15);
    const Key second = Key::fromVariantOrZero(f.value(QStringLiteral("SELECT SaderKonandehID FROM tFactor WHERE FactorSN = ?"),
                                                      {QVariant::fromValue(k(60002))}));
    const int r = rowOf(report->Viewer, u"PeymankarSN", second);
    QVERIFY(r >= 0);
    QCOMPARE(Decimal::fromVariantOrZero(cell(report->Viewer, QStringLiteral("MinGheymat"), r)), Decimal(1200));
    QCOMPARE(cell(report->Viewer, QStringLiteral("CountFactor"), r).toInt(), 1);

    // Its invoices, and the one of them in the read-only invoice screen.
    moveTo(report->Viewer, r);
    auto *detail = testsupport::broughtUpByClickOn<frmV_GheymateKala_Detail>(report, QStringLiteral("cmdShowFactors"));
    QVERIFY(detail);
    QCOMPARE(detail->Viewer->DataRows(), 1);
    auto *invoice = testsupport::broughtUpByClickOn<frmVFactorForm>(detail, QStringLiteral("cmdFactor"));
    QVERIFY(invoice);
    QCOMPARE(invoice->DataViewFactor->DataRows(), 1);
    QCOMPARE(Key::fromVariantOrZero(invoice->DataViewFactor->CurrentRecord().value(u"FactorSN")), k(60002));
    QCOMPARE(invoice->SSTab2->currentIndex(), 2);
    for (CXDataView *v : {invoice->DataViewFactor, invoice->DataViewFactorHa, invoice->DataViewXSanad, invoice->DataViewAmaliat})
        QCOMPARE(v->AccessRight(), int(rowkit::accView));
    QCOMPARE(invoice->DataViewFactorHa->DataRows(), 2);

    // The list printed, read back from its PDF.
    std::unique_ptr<reports::rptMSFlexTemplate> printed(report->PrintGrid());
    QVERIFY(printed);
    QTRY_VERIFY(!printed->isRunning());
    QTemporaryDir dir;
    QString text, error;
    QVERIFY2(testsupport::pdfText(printed->Pages(), dir.filePath(QStringLiteral("prices.pdf")), &text, &error),
             qPrintable(error));
    const QStringList texts = testsupport::pageTexts(printed->Pages());
    QVERIFY(texts.contains(QStringLiteral("حداقل قيمت")));
    QVERIFY(text.isEmpty() || text.contains(QStringLiteral("1,200")) || text.contains(QStringLiteral("1200")));
}

// Report 12 names what paid each invoice: its cheque requests not void, or
// its settlement; the option of the last "تاييد" picks the last caption and
// the column choice.
void TestInvoiceReportScreens::invoiceLines()
{
    login(104);
    ScriptedPrompts prompts;
    auto *report = open<frmVFactors>(QStringLiteral("mnuRFactors"));
    QVERIFY(report->optNotTankhah->isChecked());
    const auto paidBy = [&] {
        QMap<QString, QString> out;
        for (int r = 0; r < report->Viewer->DataRows(); ++r)
            out.insert(cell(report->Viewer, QStringLiteral("FactorNO"), r).toString(),
                       cell(report->Viewer, QStringLiteral("DCHNos"), r).toString());
        return out;
    };
    rowkit::Grid *g = report->Viewer->Grid();
    const auto lastCaption = [&] { return g->FormatString().split(u'|').last(); };

    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QMap<QString, QString> got = paidBy();
    QCOMPARE(got.value(QStringLiteral("PF-60001")), QStringLiteral("450"));
    QCOMPARE(got.value(QStringLiteral("PF-60002")), QStringLiteral("451"));
    QCOMPARE(got.value(QStringLiteral("PF-60004")), QStringLiteral("452"));
    QVERIFY(!got.contains(QStringLiteral("PF-60003")));   // temporary
    QCOMPARE(lastCaption(), QStringLiteral("شماره درخواست چك"));
    QCOMPARE(report->chooserName(), QStringLiteral("frmVFactors\\0\\1"));
    for (const char *hidden : {"NoeFactorID", "FactorSN", "GharardadNO", "Peymankar_Coder"})
        QVERIFY(g->ColHidden(g->ColIndex(QString::fromLatin1(hidden))));
    // The goods' name hidden by this user under this option only.
    const int goods = g->ColIndex(QStringLiteral("KalaDsc"));
    g->SetColHidden(goods, true);
    frmShowHideCols::SaveColsSetting(g, report->chooserName());

    report->optTankhah->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    got = paidBy();
    QCOMPARE(got.value(QStringLiteral("PF-60005")), QStringLiteral("82001"));
    QVERIFY(got.contains(QStringLiteral("PF-60006")));
    QCOMPARE(got.value(QStringLiteral("PF-60006")), QString());   // family 2
    QVERIFY(!got.contains(QStringLiteral("PF-60001")));
    QCOMPARE(lastCaption(), QStringLiteral("شماره تنخواه"));
    QCOMPARE(report->GridLayout(), 0);
    QVERIFY(!g->ColHidden(goods));
    // "بازخواني" keeps the layout of the last "تاييد".
    report->optNotTankhah->setChecked(true);
    QVERIFY(testsupport::clickNamed(report, QStringLiteral("cmdRefresh")));
    QCOMPARE(report->GridLayout(), 0);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QVERIFY(g->ColHidden(goods));
    QCOMPARE(prompts.texts(), QStringList());
}

// Report 09 on the demo's requests: 450 known by its receipt number, 451 by
// its serial number and still without a cheque, 452 with its cheque written,
// the draft 453 and the void 454 never.
void TestInvoiceReportScreens::chequeStatus()
{
    login(106);
    ScriptedPrompts prompts;
    auto *report = open<frmVFactorCheckStatus>(QStringLiteral("mnuR115DarkhastCheck"));
    QVERIFY(report->txtFDate->text().isEmpty() && report->txtTDate->text().isEmpty());
    QVERIFY(!report->txtFDate1->text().isEmpty() && !report->txtTDate1->text().isEmpty());
    QVERIFY(report->optCheck->isChecked());
    const auto rows = [&] {
        QStringList out;
        for (int r = 0; r < report->Viewer->DataRows(); ++r) {
            const QString order = cell(report->Viewer, QStringLiteral("OrderNo"), r).toString();
            if (order.startsWith(u"45"))
                out << order + u'/' + cell(report->Viewer, QStringLiteral("FactorNO"), r).toString();
        }
        out.sort();
        return out;
    };
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QCOMPARE(rows(), (QStringList{"450/PF-60001", "452/PF-60004"}));
    rowkit::Grid *g = report->Viewer->Grid();
    QCOMPARE(g->FormatString().split(u'|').value(1), QStringLiteral("شماره درخواست چك"));
    QCOMPARE(g->ColFormat(g->ColIndex(QStringLiteral("Mablagh"))), QStringLiteral("#,#"));
    for (const char *plain : {"OrderNo", "FactorNO", "chequeno"})
        QCOMPARE(g->ColFormat(g->ColIndex(QString::fromLatin1(plain))), QString());
    QVERIFY(g->MergeCol(g->ColIndex(QStringLiteral("OrderNo"))));
    QVERIFY(!g->MergeCol(g->ColIndex(QStringLiteral("FactorNO"))));

    report->optTaeedDate->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QCOMPARE(rows(), (QStringList{"450/PF-60001", "451/PF-60002", "452/PF-60004"}));
    report->chk1->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QCOMPARE(rows(), QStringList{"451/PF-60002"});
    report->chk1->setChecked(false);
    // A status chosen from the list; typed text matching none adds nothing.
    report->dbcCheckStatus->setCurrentIndex(report->dbcCheckStatus->findText(QStringLiteral("تحويل شده")));
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QCOMPARE(rows(), QStringList{"450/PF-60001"});
    report->dbcCheckStatus->setEditText(QStringLiteral("تحويل"));
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    QCOMPARE(rows().size(), 3);
    QCOMPARE(prompts.texts(), QStringList());
}

void TestInvoiceReportScreens::chequeStatusRefusals_data()
{
    QTest::addColumn<QString>("invoiceFrom");
    QTest::addColumn<QString>("invoiceTo");
    QTest::addColumn<bool>("requestFrom");
    QTest::addColumn<QString>("message");
    QTest::newRow("one invoice date") << "14000101" << "" << true << "محدوده تاريخ فاكتور درست وارد نشده\n";
    QTest::newRow("no request date") << "" << "" << false << "از تاريخ درخواست مشخص نشده است\n";
}

// A refusal leaves the previous list.
void TestInvoiceReportScreens::chequeStatusRefusals()
{
    QFETCH(QString, invoiceFrom);
    QFETCH(QString, invoiceTo);
    QFETCH(bool, requestFrom);
    QFETCH(QString, message);
    login(104);
    ScriptedPrompts prompts;
    auto *report = open<frmVFactorCheckStatus>(QStringLiteral("mnuR115DarkhastCheck"));
    report->optTaeedDate->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    const int rows = report->Viewer->DataRows();
    QVERIFY(rows > 0);
    report->FDateCtrl->SetValue(invoiceFrom);
    report->TDateCtrl->SetValue(invoiceTo);
    if (!requestFrom)
        report->FDate1Ctrl->SetValue(QString());
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(report, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList{message});
    QCOMPARE(report->Viewer->DataRows(), rows);
}

// The read-only invoice screen shows the invoice of any family it is given,
// and nothing without one.
void TestInvoiceReportScreens::invoiceForm_data()
{
    QTest::addColumn<int>("invoice");
    QTest::addColumn<int>("lines");
    QTest::newRow("no invoice") << 0 << 0;
    QTest::newRow("purchase") << 60002 << 2;
    QTest::newRow("unit petty cash") << 60006 << 1;
    QTest::newRow("unit expense petty cash") << 60007 << 1;
}

void TestInvoiceReportScreens::invoiceForm()
{
    QFETCH(int, invoice);
    QFETCH(int, lines);
    login(106);
    ScriptedPrompts prompts;
    auto *form = new frmVFactorForm;
    if (invoice)
        form->pSearchFactorSN = QVariant::fromValue(k(invoice));
    form->SearchFactor();
    m_area.addSubWindow(form)->show();
    QCOMPARE(form->DataViewFactor->DataRows(), invoice ? 1 : 0);
    QCOMPARE(form->DataViewFactorHa->DataRows(), lines);
    // Nothing is written, for this accountant either, child lists included.
    for (CXDataView *v : {form->DataViewFactor, form->DataViewFactorHa, form->DataViewXSanad, form->DataViewAmaliat})
        for (int command : {rowkit::cmdNew, rowkit::cmdEdit, rowkit::cmdDelete})
            QVERIFY(!v->DataView()->CommandAllowed(command));
    QVERIFY(!form->cmdNahaei->isVisible());
    QCOMPARE(prompts.texts(), QStringList());
}

void TestInvoiceReportScreens::excel_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("caption");
    for (bool empty : {false, true}) {
        QTest::addRow("report 10%s", empty ? " empty" : "") << "mnuR13FactorNotResid" << empty << "طرف حساب مالي";
        QTest::addRow("report 11%s", empty ? " empty" : "") << "mnuR14MoghaieratFactorResid" << empty << "مجموع رسيد";
        QTest::addRow("report 14%s", empty ? " empty" : "") << "mnuR20GheymatKala" << empty << "حداقل قيمت";
        QTest::addRow("report 15%s", empty ? " empty" : "") << "mnuR21ResidKharid" << empty << "مجموع فاكتور";
        QTest::addRow("report 12%s", empty ? " empty" : "") << "mnuRFactors" << empty << "شماره درخواست چك";
        // Report 09's range is of invoice dates.
        QTest::addRow("report 09%s", empty ? " empty" : "") << "mnuR115DarkhastCheck" << empty << "مرحله جاري";
    }
}

void TestInvoiceReportScreens::excel()
{
    QFETCH(QString, item);
    QFETCH(bool, empty);
    QFETCH(QString, caption);
    login(104);
    ScriptedPrompts prompts;
    auto *report = open<QueryScreen>(item);
    if (empty) {
        report->FDateCtrl->SetValue(QStringLiteral("13000101"));
        report->TDateCtrl->SetValue(QStringLiteral("13000101"));
    }
    QVERIFY(testsupport::clickNamedQuietly(report, QStringLiteral("cmdOk")));
    const int rows = report->Viewer->DataRows();
    QCOMPARE(rows == 0, empty);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(report, QStringLiteral("cmdExcel")));
    const QList<QStringList> sheet = testsupport::xlsxRows(path);
    QCOMPARE(sheet.size(), rows + 1);
    QVERIFY(sheet.at(0).contains(caption));
    // A file that cannot be written is named, never said to be saved.
    prompts.answerText(dir.filePath(QStringLiteral("missing/list.xlsx"))).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(report, QStringLiteral("cmdExcel")));
    QVERIFY(prompts.texts().last().contains(QStringLiteral("missing/list.xlsx")));
    QVERIFY(!prompts.texts().last().contains(QStringLiteral("ذخيره شد:")));
}

QTEST_MAIN(TestInvoiceReportScreens)
#include "tst_invoicereportscreens.moc"
