// The mould screens driven offscreen through their menu items: the
// structure clerk registers a blow and an injection mould (the plate number
// given on the first save and kept on the next, the stroke boxes and the
// technology locked as the mould's technology asks), adds a producible
// goods with its capacity and a contractor period marked inactive, and is
// kept on a lower tab while its row is unsaved; a picture is attached,
// replaced and shown, No and a file that is not a picture change nothing;
// a mould status is saved. The allocation runs from its screen and its
// three result screens list the results in their modes; closing the
// calculation screen closes them and drops the results. The need report
// lists the production plan's material need in its four kinds and prints
// each through its layout, with and without the total. The database is
// read at each step.

#include "support/GridReading.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/TableAccess.h"
#include "framework/CXDataView.h"
#include "platform/rowkit/Grid.h"
#include <QColor>
#include "shell/QueryScreen.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"
#include "structures/MouldRules.h"
#include "structures/screens/frmGhalebVaziat.h"
#include "structures/screens/frmGhaleb_.h"
#include "structures/screens/frmGhaleb_image.h"
#include "structures/screens/frmTakhsisGhaleb.h"
#include "structures/screens/frmViewerNiaz.h"
#include "structures/screens/frmViewerTakhsis.h"
#include "reports/ReportWindow.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/Connection.h"
#include "structures/MouldAllocation.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QGroupBox>
#include <QImage>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;
using namespace rowkit::Prompts;

namespace {

const QString kReplace = QStringLiteral("آيا قصد جايگزيني  را داريد ؟");

QString jalaliToday()
{
    const jalali::JDate d = jalali::fromQDate(os::Clock::today());
    return jalali::compose8(d);
}

} // namespace

class TestMouldScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { m_area.closeAllSubWindows(); }
    void menuItems_data();
    void menuItems();
    void registerMoulds();
    void lowerTabsKeepAnUnsavedRow_data();
    void lowerTabsKeepAnUnsavedRow();
    void picture();
    void pictureRefused_data();
    void pictureRefused();
    void mouldStatus();
    void allocationRoad();
    void resultScreensOwnTheirData();
    void refreshWhileTheListIsOpen();
    void failedCalculationEnablesNoResult();
    void calculationWritesAreHeld();
    void needReport();

private:
    template<class Form>
    Form *open(const QString &item)
    {
        return qobject_cast<Form *>(ScreenRegistry::open(item, &m_area));
    }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return f.value(sql, params); }
    QWidget *component(frmGhaleb_ *form, const char *column)
    {
        return form->DataViewGhaleb->Fields()(QString::fromLatin1(column))->Component();
    }
    // A mould stored past the screen, and the register opened at it.
    frmGhaleb_ *openAtNewMould(QVariant *mould);
    QString picture(const QString &name, Qt::GlobalColor colour);

    testsupport::RequestStageFixture f;
    QMdiArea m_area;
    QTemporaryDir m_files;
    QVariant m_goods, m_supplier;
    int m_moulds = 0;
};

void TestMouldScreens::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_mouldscreens"));
    f.init();
    m_area.show();
    m_goods = value(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala"));
    m_supplier = value(QStringLiteral("SELECT MIN(PeymankarSN) FROM tPeymankar"));
    QVERIFY(!m_goods.isNull() && !m_supplier.isNull());
}

void TestMouldScreens::cleanupTestCase()
{
    m_area.closeAllSubWindows();
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

void TestMouldScreens::menuItems_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("clerk, register") << 126 << "mnuGhaleb"
                                     << "frmGhaleb_"
                                     << "اطلاعات قالبها" << true;
    QTest::newRow("viewer, register") << 127 << "mnuGhaleb"
                                      << "frmGhaleb_"
                                      << "اطلاعات قالبها" << true;
    QTest::newRow("clerk, statuses") << 126 << "mnuGhalebVaziat"
                                     << "frmGhalebVaziat"
                                     << "فرم انواع وضعيت هاي قالب" << true;
    QTest::newRow("buyer, register") << 104 << "mnuGhaleb"
                                     << ""
                                     << "" << false;
    QTest::newRow("viewer, need report") << 127 << "mnuViewerNiaz"
                                         << "frmViewerNiaz"
                                         << "گزارش نياز مواد اوليه" << true;
    QTest::newRow("buyer, need report") << 104 << "mnuViewerNiaz"
                                        << ""
                                        << "" << false;
}

void TestMouldScreens::menuItems()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    f.loginAs(user);
    ScriptedPrompts prompts;
    QVERIFY(ScreenRegistry::has(item));
    QCOMPARE(bool(mdlUserspj::GetAccessBits(item) & 1), enabled);
    if (!enabled)
        return;
    QWidget *screen = ScreenRegistry::open(item, &m_area);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), form);
    QCOMPARE(screen->windowTitle(), caption);
    QCOMPARE(prompts.texts(), QStringList());
}

void TestMouldScreens::registerMoulds()
{
    f.loginAs(126);
    ScriptedPrompts prompts;
    auto *form = open<frmGhaleb_>(QStringLiteral("mnuGhaleb"));
    QVERIFY(form);
    QCOMPARE(form->sstUp->currentIndex(), 1);
    QCOMPARE(form->sstDown->currentIndex(), 3);
    CXDataView *moulds = form->DataViewGhaleb;

    // A new mould is a blow mould: the stroke boxes are locked until
    // "تزريقي" is chosen.
    QVERIFY(moulds->RunCommand(rowkit::cmdNew));
    QVERIFY(form->fraTechnology->isEnabled());
    QVERIFY(form->optBadi->isChecked());
    QVERIFY(!component(form, "CoorsPar")->isEnabled() && !component(form, "ParSys")->isEnabled());
    form->optTazriqi->click();
    QVERIFY(component(form, "CoorsPar")->isEnabled() && component(form, "ParSys")->isEnabled());
    form->optBadi->click();
    QVERIFY(!component(form, "CoorsPar")->isEnabled());
    moulds->Fields()(QStringLiteral("KalaID"))->SetValue(m_goods);
    QVERIFY(moulds->RunCommand(rowkit::cmdSave));
    const QVariant blow = moulds->CurrentRecord().value(u"GhalebSN");
    const QVariant plate = value(QStringLiteral("SELECT PlaqueNo FROM tGhaleb WHERE GhalebSN = ?"), {blow});
    QVERIFY(!plate.isNull());
    QCOMPARE(moulds->CurrentRecord().value(u"PlaqueNo").toLongLong(), plate.toLongLong());
    QCOMPARE(value(QStringLiteral("SELECT CreatorID FROM tGhaleb WHERE GhalebSN = ?"), {blow}).toInt(), 126);
    QCOMPARE(value(QStringLiteral("SELECT Technology FROM tGhaleb WHERE GhalebSN = ?"), {blow}).toInt(), 0);
    const QVariant uses = value(QStringLiteral("SELECT SUM(Uses) FROM tGhalebPlaqueBase"));

    // The second save neither numbers again nor opens the technology.
    QVERIFY(moulds->RunCommand(rowkit::cmdEdit));
    QVERIFY(!form->fraTechnology->isEnabled());
    QVERIFY(!component(form, "CoorsPar")->isEnabled());
    moulds->Fields()(QStringLiteral("Kaviteh"))->SetValue(4);
    QVERIFY(moulds->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT PlaqueNo FROM tGhaleb WHERE GhalebSN = ?"), {blow}), plate);
    QCOMPARE(value(QStringLiteral("SELECT Kaviteh FROM tGhaleb WHERE GhalebSN = ?"), {blow}).toInt(), 4);
    QCOMPARE(value(QStringLiteral("SELECT SUM(Uses) FROM tGhalebPlaqueBase")), uses);

    // An injection mould: its stroke is entered, and stays open to edits.
    QVERIFY(moulds->RunCommand(rowkit::cmdNew));
    form->optTazriqi->click();
    moulds->Fields()(QStringLiteral("KalaID"))->SetValue(m_goods);
    moulds->Fields()(QStringLiteral("CoorsPar"))->SetValue(QStringLiteral("120"));
    QVERIFY(moulds->RunCommand(rowkit::cmdSave));
    const QVariant injection = moulds->CurrentRecord().value(u"GhalebSN");
    QCOMPARE(value(QStringLiteral("SELECT PlaqueNo FROM tGhaleb WHERE GhalebSN = ?"), {injection}).toLongLong(),
             plate.toLongLong() + 1);
    QCOMPARE(value(QStringLiteral("SELECT Technology FROM tGhaleb WHERE GhalebSN = ?"), {injection}).toInt(), 1);
    QCOMPARE(value(QStringLiteral("SELECT CoorsPar FROM tGhaleb WHERE GhalebSN = ?"), {injection}).toString(),
             QStringLiteral("120"));
    QVERIFY(moulds->RunCommand(rowkit::cmdEdit));
    QVERIFY(component(form, "CoorsPar")->isEnabled());
    QVERIFY(moulds->RunCommand(rowkit::cmdAbort));

    // Its goods with the daily capacity, and a contractor period no longer
    // in force.
    form->sstDown->setCurrentIndex(2);
    CXDataView *goods = form->DataViewTolidateGhaleb;
    QVERIFY(goods->RunCommand(rowkit::cmdNew));
    goods->Fields()(QStringLiteral("KalaID"))->SetValue(m_goods);
    goods->Fields()(QStringLiteral("ZarfiateTolid"))->SetValue(QVariant::fromValue(Decimal::fromWhole(250)));
    QVERIFY(goods->RunCommand(rowkit::cmdSave));
    QCOMPARE(Decimal::fromVariantOrZero(
                 value(QStringLiteral("SELECT ZarfiateTolid FROM tTolidateGhaleb WHERE GhalebID = ?"), {injection})),
             Decimal::fromWhole(250));
    form->sstDown->setCurrentIndex(0);
    QCOMPARE(form->sstDown->currentIndex(), 0);
    CXDataView *periods = form->DataViewGhalebXPeymankar;
    QVERIFY(periods->RunCommand(rowkit::cmdNew));
    periods->Fields()(QStringLiteral("PeymankarID"))->SetValue(m_supplier);
    periods->Fields()(QStringLiteral("AzDate"))->SetValue(QStringLiteral("14050101"));
    periods->Fields()(QStringLiteral("GheyreFaal"))->SetValue(1);
    QVERIFY(periods->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT GheyreFaal FROM tGhalebXPeymankar WHERE GhalebID = ?"), {injection}).toInt(),
             1);
    QCOMPARE(prompts.texts(), QStringList());
}

void TestMouldScreens::lowerTabsKeepAnUnsavedRow_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("kept");
    QTest::newRow("contractor periods") << 0 << true;
    QTest::newRow("producible goods") << 2 << true;
    QTest::newRow("machine conditions") << 1 << false;
}

void TestMouldScreens::lowerTabsKeepAnUnsavedRow()
{
    QFETCH(int, tab);
    QFETCH(bool, kept);
    QVariant mould;
    frmGhaleb_ *form = openAtNewMould(&mould);
    QVERIFY(form);
    CXDataView *views[] = {form->DataViewGhalebXPeymankar, form->DataViewGhalebSituation, form->DataViewTolidateGhaleb,
                           form->DataViewGhalebSpec};
    form->sstDown->setCurrentIndex(tab);
    QVERIFY(views[tab]->RunCommand(rowkit::cmdNew));
    form->sstDown->setCurrentIndex(3);
    QCOMPARE(form->sstDown->currentIndex(), kept ? tab : 3);
    views[tab]->RunCommand(rowkit::cmdAbort);
    form->sstDown->setCurrentIndex(3);
    QCOMPARE(form->sstDown->currentIndex(), 3);
}

frmGhaleb_ *TestMouldScreens::openAtNewMould(QVariant *mould)
{
    f.loginAs(126);
    *mould = QVariant::fromValue(db::Keys::insert(
        f.db().main(), QStringLiteral("tGhaleb"), QStringLiteral("GhalebSN"), Key::parse(u"0.999").value(),
        {{QStringLiteral("KalaID"), m_goods}, {QStringLiteral("GhalebNO"), 900 + ++m_moulds}}));
    auto *form = open<frmGhaleb_>(QStringLiteral("mnuGhaleb"));
    if (!form)
        return nullptr;
    const int row = form->DataViewGhaleb->GetKeyRow(*mould);
    if (row < 0)
        return nullptr;
    form->DataViewGhaleb->Grid()->SetRow(row);
    return form;
}

QString TestMouldScreens::picture(const QString &name, Qt::GlobalColor colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = m_files.filePath(name);
    image.save(path, "BMP");
    return path;
}

void TestMouldScreens::picture()
{
    QVariant mould;
    frmGhaleb_ *form = openAtNewMould(&mould);
    QVERIFY(form);
    const QString first = picture(QStringLiteral("first.bmp"), Qt::red);
    const QString second = picture(QStringLiteral("second.bmp"), Qt::blue);
    const QString text = m_files.filePath(QStringLiteral("notes.bmp"));
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const auto stored = [&] {
        return QStringList{
            value(QStringLiteral("SELECT GhalebImg FROM tGhaleb WHERE GhalebSN = ?"), {mould}).toString(),
            value(QStringLiteral("SELECT COUNT(*) FROM Files WHERE EslahatId = ?"), {mould}).toString()};
    };
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // No: nothing is asked further, nothing stored.
    ScriptedPrompts prompts;
    prompts.answerButton(IdNo);
    form->cmdAttach->click();
    QCOMPARE(prompts.texts(), QStringList{kReplace});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("اطلاعات قالبها"));
    QCOMPARE(stored(), (QStringList{QString(), QStringLiteral("0")}));

    // Attached, then replaced in the same row.
    prompts.answerButton(IdYes).answerText(first);
    form->cmdAttach->click();
    QCOMPARE(stored(), (QStringList{QStringLiteral(" first.bmp "), QStringLiteral("1")}));
    QCOMPARE(structures::storedFile(f.db().main(), Key::fromVariantOrZero(mould)), bytes(first));
    prompts.answerButton(IdYes).answerText(second);
    form->cmdAttach->click();
    QCOMPARE(stored(), (QStringList{QStringLiteral(" second.bmp "), QStringLiteral("1")}));
    QCOMPARE(structures::storedFile(f.db().main(), Key::fromVariantOrZero(mould)), bytes(second));
    QCOMPARE(form->DataViewGhaleb->CurrentRecord().text(u"GhalebImg"), QStringLiteral(" second.bmp "));

    // A file that is not a picture is refused; a cancelled choice changes
    // nothing.
    prompts.clear();
    prompts.answerButton(IdYes).answerText(text).answerButton(IdOk);
    form->cmdAttach->click();
    QCOMPARE(prompts.texts(), (QStringList{kReplace, QString(), QStringLiteral("اين فايل تصوير نيست")}));
    prompts.answerButton(IdYes).answerCancel();
    form->cmdAttach->click();
    QCOMPARE(stored(), (QStringList{QStringLiteral(" second.bmp "), QStringLiteral("1")}));

    // Shown from a scratch folder that holds only the picture shown.
    QDir scratch(structures::scratchFolder());
    scratch.mkpath(QStringLiteral("."));
    {
        QFile stray(scratch.filePath(QStringLiteral("left-over.bmp")));
        QVERIFY(stray.open(QIODevice::WriteOnly));
    }
    form->cmdView->click();
    auto *shown = form->findChild<dlgImage *>();
    QVERIFY(shown && shown->isVisible());
    QVERIFY(!shown->Image1->pixmap().isNull());
    QCOMPARE(scratch.entryList(QDir::Files), QStringList{QStringLiteral("second.bmp")});
    shown->close();
    QCOMPARE(prompts.unexpected().size(), 0);
}

void TestMouldScreens::pictureRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("over the site's limit")
        << "big" << QStringLiteral("حجم اين فايل 1.4 مگابايت است؛ تصوير قالب حداكثر 1 مگابايت مي تواند باشد");
    QTest::newRow("too large to show")
        << "huge" << QStringLiteral("ابعاد اين تصوير (30000 در 30000 نقطه) بزرگتر از آن است كه نمايش داده شود");
}

// The screen refuses a picture over the site's size limit before reading
// it, and one too large to show by its dimensions; the write refuses the
// first whatever the screen did. Nothing is stored.
void TestMouldScreens::pictureRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir site;
    {
        QFile ini(site.filePath(QStringLiteral("Kelvandar.site.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Pictures]\nMaxMegabytes=1\n");
    }
    os::SiteSettings::setPath(site.filePath(QStringLiteral("Kelvandar.site.ini")));
    const auto restore = qScopeGuard([] { os::SiteSettings::setPath({}); });
    QVariant mould;
    frmGhaleb_ *form = openAtNewMould(&mould);
    QVERIFY(form);
    QString path;
    if (kind == QLatin1String("big")) {
        // 700 x 700 points of 3 bytes: 1,470,054 bytes.
        QImage image(700, 700, QImage::Format_RGB32);
        image.fill(Qt::green);
        path = m_files.filePath(QStringLiteral("big.bmp"));
        QVERIFY(image.save(path, "BMP"));
    } else {
        // A JPEG whose frame says 30000 x 30000 points: a reader learns its
        // size from the header without decoding it.
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPG"));
        const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
        QVERIFY(frame > 0);
        for (const int at : {5, 7}) { // height, then width: 30000 is 0x7530
            bytes[frame + at] = char(0x75);
            bytes[frame + at + 1] = char(0x30);
        }
        path = m_files.filePath(QStringLiteral("huge.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ScriptedPrompts prompts;
    prompts.answerButton(IdYes).answerText(path).answerButton(IdOk);
    form->cmdAttach->click();
    QCOMPARE(prompts.texts(), (QStringList{kReplace, QString(), message}));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Files WHERE EslahatId = ?"), {mould}).toInt(), 0);
    if (kind == QLatin1String("big")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(gMainConnection->CallSP(QStringLiteral("__Ghaleb_StoreFile"), {mould, path, file.readAll()}) != 0);
        QCOMPARE(gMainConnection->LastError(), message);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Files WHERE EslahatId = ?"), {mould}).toInt(), 0);
    }
}

void TestMouldScreens::mouldStatus()
{
    f.loginAs(126);
    ScriptedPrompts prompts;
    auto *form = open<frmGhalebVaziat>(QStringLiteral("mnuGhalebVaziat"));
    QVERIFY(form);
    CXDataView *dv = form->DVGhalebVaziat;
    QVERIFY(dv->RunCommand(rowkit::cmdNew));
    dv->Fields()(QStringLiteral("GhalebVaziatCode"))->SetValue(7);
    dv->Fields()(QStringLiteral("GhalebVaziatDsc"))->SetValue(QStringLiteral("در تعمير"));
    QVERIFY(dv->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT GhalebVaziatDsc FROM tGhalebVaziat WHERE GhalebVaziatCode = 7")).toString(),
             QStringLiteral("در تعمير"));
    QCOMPARE(prompts.texts(), QStringList());
}

void TestMouldScreens::allocationRoad()
{
    f.loginAs(127);
    ScriptedPrompts prompts;
    auto *form = open<frmTakhsisGhaleb>(QStringLiteral("mnuTakhsisGhaleb"));
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("فرم محاسبه تخصيص قالب"));
    QVERIFY(form->optDarbBotri->isChecked());
    QCOMPARE(form->cmbToMah->currentText(), QStringLiteral("اسفند"));
    for (QPushButton *b : {form->cmdOk, form->cmdBarAvard, form->cmdZarfiat, form->cmdNiazMavad})
        QVERIFY(!b->isEnabled());
    form->cmdCalc->click();
    for (QPushButton *b : {form->cmdOk, form->cmdBarAvard, form->cmdZarfiat, form->cmdNiazMavad})
        QVERIFY(b->isEnabled());
    QVERIFY(!form->ProgressBar1->isVisible());
    db::Database &session = gMainConnection->db();
    const auto count = [&session](const QString &sql) { return session.scalar(sql).toInt(); };
    // The demo's blow mould of the 500 cc bottle gives its whole capacity
    // in a month its plan need exceeds it.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Z_tmp_T3 WHERE GhalebNO = 101 AND TakhsisGhaleb > 0")) > 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Z_tmp_T3 WHERE GhalebNO = 202")), 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Z_tmp_T1 WHERE TakhsisKala > 0")) > 0);
    QCOMPARE(prompts.texts(), QStringList());

    // The plan list of the year's months.
    const int year = QStringView(jalaliToday()).left(4).toInt();
    form->cmbSal->setCurrentText(QString::number(year));
    form->cmbMah->setCurrentIndex(0);
    form->cmdOk->click();
    QCOMPARE(form->Viewer->DataRows(),
             count(QStringLiteral("SELECT COUNT(*) FROM vw_pNiazFromProductPlanning p INNER JOIN vw_aKala k"
                                  " ON k.KalaSN = p.KalaSN WHERE p.PPYear = %1 AND k.NoeKalaID IN (7.101, 8.101)")
                       .arg(year)));
    // Its columns are headed in Persian; the goods key is not shown.
    const rowkit::Grid *grid = form->Viewer->Grid();
    const QStringList columns{"PPYear", "Mah", "KalaCode", "KalaDsc", "Niaz", "Vahed"};
    QStringList captions;
    for (const QString &c : columns)
        captions << testsupport::columnCaption(grid, c).trimmed();
    QCOMPARE(captions, (QStringList{"سال", "ماه", "كد كالا", "شرح كالا", "نياز", "واحد سنجش"}));
    QCOMPARE(testsupport::hiddenColumns(grid, {QStringLiteral("KalaSN")}), QStringList{QStringLiteral("KalaSN")});

    // The results start from the calculation's choices.
    const struct {
        QPushButton *button;
        const char *name;
    } results[] = {{form->cmdBarAvard, "frmViewercmdBarAvard"},
                   {form->cmdZarfiat, "frmViewercmdZarfiatGhaleb"},
                   {form->cmdNiazMavad, "frmViewercmdNiazMavad"}};
    QList<QPointer<frmViewerTakhsis>> shown;
    for (const auto &r : results) {
        r.button->click();
        frmViewerTakhsis *screen = nullptr;
        for (auto *w : m_area.findChildren<frmViewerTakhsis *>())
            if (w->objectName() == QLatin1String(r.name))
                screen = w;
        QVERIFY2(screen, r.name);
        QCOMPARE(screen->cmbSal->currentText(), QString::number(year));
        QCOMPARE(screen->cmbMah->currentIndex(), 0);
        QVERIFY(testsupport::clickNamedQuietly(screen, QStringLiteral("cmdOk")));
        QVERIFY(screen->Viewer->DataRows() > 0);
        shown << screen;
    }
    frmViewerTakhsis *planNeed = shown.at(0), *capacity = shown.at(1), *material = shown.at(2);
    QCOMPARE(planNeed->Viewer->DataRows(),
             count(QStringLiteral("SELECT COUNT(*) FROM Z_tmp_T1 t INNER JOIN vw_aKala k ON k.KalaSN = t.KalaSN"
                                  " WHERE t.PPYear = %1 AND k.NoeKalaID IN (7.101, 8.101)")
                       .arg(year)));
    rowkit::Grid *g = planNeed->Viewer->Grid();
    QCOMPARE(g->Cell(rowkit::cpForeColor, g->FixedRows(), g->ColIndex(QStringLiteral("DiffTakhsis"))).value<QColor>(),
             QColor(192, 0, 192));
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("KalaSN"))));
    capacity->optSarjam->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(capacity, QStringLiteral("cmdOk")));
    QCOMPARE(capacity->Viewer->DataRows(),
             count(QStringLiteral("SELECT COUNT(DISTINCT GhalebSN) FROM Z_tmp_T3 WHERE PPYear = %1").arg(year)));
    // The material need in its four layouts.
    const struct {
        bool byMaterial, summed;
    } modes[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto &m : modes) {
        (m.byMaterial ? material->optMavad : material->optSakhtar)->setChecked(true);
        (m.summed ? material->optSarjam : material->optMah)->setChecked(true);
        QVERIFY(testsupport::clickNamedQuietly(material, QStringLiteral("cmdOk")));
        QVERIFY(material->Viewer->DataRows() > 0);
        QCOMPARE(material->dbcFrom->isEnabled(), !m.byMaterial);
    }

    // Closing the calculation closes its results and drops the tables.
    form->close();
    QCoreApplication::processEvents();
    for (const auto &s : shown)
        QVERIFY(!s || !s->isVisible());
    QVERIFY_THROWS_EXCEPTION(db::DbError, session.scalar(QStringLiteral("SELECT COUNT(*) FROM Z_tmp_T1")));
    QCOMPARE(prompts.texts(), QStringList());
}

namespace {

// The sum of a numeric column over a report's listed rows.
Decimal columnSum(const QueryScreen *screen, const QString &column)
{
    Decimal sum;
    for (int row = 0; row < screen->Viewer->DataRows(); ++row)
        sum += Decimal::fromVariantOrZero(testsupport::cellValue(screen->Viewer->Grid(), row, column));
    return sum;
}

void wholeYear(frmViewerTakhsis *screen, int year)
{
    screen->cmbSal->setCurrentText(QString::number(year));
    screen->cmbMah->setCurrentIndex(0);
    screen->cmbToMah->setCurrentIndex(11);
}

} // namespace

// The allocation's material list and the need report each list their own
// kilograms, on every "تاييد" and "بازخواني", whatever the other did or
// whether the calculation screen is still open.
void TestMouldScreens::resultScreensOwnTheirData()
{
    f.loginAs(127);
    ScriptedPrompts prompts;
    db::Database &site = f.db().main();
    const db::RecordSet capacities =
        site.query(QStringLiteral("SELECT TolidateGhalebSN, ZarfiateTolid FROM tTolidateGhaleb"));
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < capacities.rowCount(); ++i)
            site.exec(QStringLiteral("UPDATE tTolidateGhaleb SET ZarfiateTolid = ? WHERE TolidateGhalebSN = ?"),
                      {capacities.value(i, u"ZarfiateTolid"), capacities.value(i, u"TolidateGhalebSN")});
    });
    const int year = QStringView(jalaliToday()).left(4).toInt();
    auto *calculation = open<frmTakhsisGhaleb>(QStringLiteral("mnuTakhsisGhaleb"));
    QVERIFY(calculation);
    calculation->cmdCalc->click();
    calculation->cmdNiazMavad->click();
    frmViewerTakhsis *material = nullptr;
    for (auto *w : m_area.findChildren<frmViewerTakhsis *>())
        if (w->objectName() == QLatin1String("frmViewercmdNiazMavad"))
            material = w;
    QVERIFY(material);
    wholeYear(material, year);
    QVERIFY(testsupport::clickNamedQuietly(material, QStringLiteral("cmdOk")));
    const Decimal allocated = columnSum(material, QStringLiteral("NiazMavad"));
    QVERIFY(allocated > Decimal());

    // The need report lists the plan's own need meanwhile; the material
    // list, read again, still shows what the moulds take on.
    auto *need = open<frmViewerNiaz>(QStringLiteral("mnuViewerNiaz"));
    QVERIFY(need);
    wholeYear(need, year);
    QVERIFY(testsupport::clickNamedQuietly(need, QStringLiteral("cmdOk")));
    const Decimal planned = columnSum(need, QStringLiteral("NiazMavad"));
    QVERIFY(planned > allocated);
    material->cmdRefresh->click();
    QCOMPARE(columnSum(material, QStringLiteral("NiazMavad")), allocated);

    // A new calculation with every capacity 0: read again, nothing is taken
    // and no kilogram needed.
    site.exec(QStringLiteral("UPDATE tTolidateGhaleb SET ZarfiateTolid = 0"));
    calculation->cmdCalc->click();
    material->cmdRefresh->click();
    QVERIFY(material->Viewer->DataRows() > 0);
    QCOMPARE(columnSum(material, QStringLiteral("TakhsisKala")), Decimal());
    QCOMPARE(columnSum(material, QStringLiteral("NiazMavad")), Decimal());

    // Closing the calculation (with its results) leaves the need report
    // working.
    calculation->close();
    QCoreApplication::processEvents();
    need->cmdRefresh->click();
    QCOMPARE(columnSum(need, QStringLiteral("NiazMavad")), planned);
    QCOMPARE(prompts.texts(), QStringList());
}

// The structure clerk calculates for this year's first month, opens the
// material list (goods with their structure, summed) and confirms, leaving
// the list open as it shows its first rows; then every capacity goes to 0,
// a new calculation takes nothing on, and «بازخواني» on the still open
// list shows that: no message, no quantity and no kilogram left.
void TestMouldScreens::refreshWhileTheListIsOpen()
{
    f.loginAs(126);
    ScriptedPrompts prompts;
    // The capacities as the capacity register writes them, on this
    // workstation's connection.
    db::Database &site = gMainConnection->db();
    const db::RecordSet capacities =
        site.query(QStringLiteral("SELECT TolidateGhalebSN, ZarfiateTolid FROM tTolidateGhaleb"));
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < capacities.rowCount(); ++i)
            site.exec(QStringLiteral("UPDATE tTolidateGhaleb SET ZarfiateTolid = ? WHERE TolidateGhalebSN = ?"),
                      {capacities.value(i, u"ZarfiateTolid"), capacities.value(i, u"TolidateGhalebSN")});
    });
    auto *calculation = open<frmTakhsisGhaleb>(QStringLiteral("mnuTakhsisGhaleb"));
    QVERIFY(calculation);
    calculation->cmbSal->setCurrentText(QStringView(jalaliToday()).left(4).toString());
    calculation->cmbMah->setCurrentIndex(0);
    calculation->cmdCalc->click();
    calculation->cmdNiazMavad->click();
    frmViewerTakhsis *material = nullptr;
    for (auto *w : m_area.findChildren<frmViewerTakhsis *>())
        if (w->objectName() == QLatin1String("frmViewercmdNiazMavad"))
            material = w;
    QVERIFY(material);
    material->optSakhtar->click();
    material->optSarjam->click();
    QVERIFY(testsupport::clickNamedQuietly(material, QStringLiteral("cmdOk")));
    QVERIFY(material->Viewer->HasRows());

    site.exec(QStringLiteral("UPDATE tTolidateGhaleb SET ZarfiateTolid = 0"));
    calculation->cmdCalc->click();
    material->cmdRefresh->click();
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QVERIFY(material->Viewer->DataRows() > 0);
    QCOMPARE(columnSum(material, QStringLiteral("TakhsisKala")), Decimal());
    QCOMPARE(columnSum(material, QStringLiteral("NiazMavad")), Decimal());
}

// A calculation that fails says so, and the result buttons stay closed:
// there is no result to show.
void TestMouldScreens::failedCalculationEnablesNoResult()
{
    f.loginAs(127);
    ScriptedPrompts prompts;
    auto *form = open<frmTakhsisGhaleb>(QStringLiteral("mnuTakhsisGhaleb"));
    QVERIFY(form);
    // A view of the connection in the way of the plan rows' table: the
    // calculation cannot write its rows.
    db::Database &session = gMainConnection->db();
    structures::allocation::dropTables(session);
    session.exec(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT 1 AS x").arg(structures::allocation::kPlanRows));
    prompts.answerButton(IdOk);
    form->cmdCalc->click();
    session.exec(QStringLiteral("DROP VIEW %1").arg(structures::allocation::kPlanRows));
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY2(prompts.texts().at(0).startsWith(QStringLiteral("محاسبه تخصيص قالب انجام نشد: ")),
             qPrintable(prompts.texts().at(0)));
    for (QPushButton *b : {form->cmdOk, form->cmdBarAvard, form->cmdZarfiat, form->cmdNiazMavad})
        QVERIFY(!b->isEnabled());
    QVERIFY(!form->ProgressBar1->isVisible());
}

// The calculation and the material lists write their results as the program
// writes for the user: every statement is put to the tables' declarations
// and counted. The need report fills its material table with no calculation
// before it; the calculation then writes its own tables.
void TestMouldScreens::calculationWritesAreHeld()
{
    f.loginAs(127);
    ScriptedPrompts prompts;
    const auto opsOn = [](const char *scratch) {
        for (const db::TableAccess::Reached &r : db::TableAccess::reached())
            if (r.table.compare(QLatin1String(scratch), Qt::CaseInsensitive) == 0)
                return r.ops;
        return 0;
    };
    const int emptiedAndWritten = db::TableAccess::Insert | db::TableAccess::Delete;
    QCOMPARE(opsOn("Kelvandar.Z_tmp_Mavad*"), 0);
    QCOMPARE(opsOn("Kelvandar.Z_tmp_T*"), 0);
    db::TableAccess::setRecording(true);
    const auto stop = qScopeGuard([] { db::TableAccess::setRecording(false); });

    auto *need = open<frmViewerNiaz>(QStringLiteral("mnuViewerNiaz"));
    QVERIFY(need);
    wholeYear(need, QStringView(jalaliToday()).left(4).toInt());
    QVERIFY(testsupport::clickNamedQuietly(need, QStringLiteral("cmdOk")));
    QVERIFY(need->Viewer->DataRows() > 0);
    QCOMPARE(opsOn("Kelvandar.Z_tmp_Mavad*") & emptiedAndWritten, emptiedAndWritten);
    QCOMPARE(opsOn("Kelvandar.Z_tmp_T*"), 0);

    auto *calculation = open<frmTakhsisGhaleb>(QStringLiteral("mnuTakhsisGhaleb"));
    QVERIFY(calculation);
    calculation->cmdCalc->click();
    QVERIFY(calculation->cmdNiazMavad->isEnabled());
    QCOMPARE(opsOn("Kelvandar.Z_tmp_T*") & emptiedAndWritten, emptiedAndWritten);
    QCOMPARE(prompts.texts(), QStringList());
}

void TestMouldScreens::needReport()
{
    f.loginAs(127);
    ScriptedPrompts prompts;
    auto *form = open<frmViewerNiaz>(QStringLiteral("mnuViewerNiaz"));
    QVERIFY(form);
    QVERIFY(form->CmdPrint->isEnabled());
    QVERIFY(form->chkSumNiaz->isChecked());
    const int year = QStringView(jalaliToday()).left(4).toInt();
    form->cmbSal->setCurrentText(QString::number(year));
    form->cmbMah->setCurrentIndex(0);
    form->cmbToMah->setCurrentIndex(11);
    db::Database &session = gMainConnection->db();
    const auto count = [&session](const QString &sql, const QVariantList &params = {}) {
        return session.scalar(sql, params).toInt();
    };
    // Goods with a structure: one line per plan row and line of its version
    // (a goods without one: one line); materials: one line per material
    // and month.
    const int planned =
        count(QStringLiteral("SELECT COUNT(*) FROM vw_pNiazFromProductPlanning p INNER JOIN vw_aKala k"
                             " ON k.KalaSN = p.KalaSN WHERE p.PPYear = ? AND k.NoeKalaID IN (7.101, 8.101)"),
              {year});
    QVERIFY(planned > 0);
    const struct {
        bool byMaterial, summed, total;
        QString title;
    } modes[] = {{false, false, true, QStringLiteral("ليست نياز مواد تشكيل دهنده درب / بطري")},
                 {false, true, false, QStringLiteral("ليست نياز مواد تشكيل دهنده درب / بطري-سرجمع")},
                 {true, false, true, QStringLiteral("ليست نياز مواد درب / بطري- تفكيك ماه")},
                 {true, true, false, QStringLiteral("ليست نياز مواد درب / بطري-سرجمع")}};
    for (int mode = 0; mode < 4; ++mode) {
        const auto &m = modes[mode];
        (m.byMaterial ? form->optMavad : form->optSakhtar)->setChecked(true);
        (m.summed ? form->optSarjam : form->optMah)->setChecked(true);
        form->chkSumNiaz->setChecked(m.total);
        QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
        const int rows = form->Viewer->DataRows();
        QVERIFY(rows > 0);
        if (mode == 0)
            QVERIFY(rows >= planned);
        rowkit::Grid *g = form->Viewer->Grid();
        QCOMPARE(g->ColIndex(QStringLiteral("TakhsisKala")), -1);
        QCOMPARE(g->ColIndex(QStringLiteral("Mojoodi")) >= 0, !m.byMaterial);
        QCOMPARE(form->NiazListMode(), mode);

        form->CmdPrint->click();
        reports::ReportWindow *print = form->printWindow();
        QVERIFY(print);
        QTRY_VERIFY(!print->isRunning());
        const reporting::Document &doc = print->Pages();
        QVERIFY(doc.unknownColumns.isEmpty());
        QStringList texts;
        for (const reporting::Page &p : doc.pages)
            for (const reporting::PageItem &i : p.items)
                texts << i.text;
        QVERIFY(texts.contains(m.title));
        QCOMPARE(texts.contains(QStringLiteral("مجموع")), m.total);
        // Every list line printed once, each listed in the contents.
        QCOMPARE(doc.contents.size(), rows);
        print->close();
    }
    QCOMPARE(prompts.texts(), QStringList());
}

QTEST_MAIN(TestMouldScreens)
#include "tst_mouldscreens.moc"
