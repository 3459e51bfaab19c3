// The field dictionary: captions as the data views look them up, and its
// definition on every newly opened main connection.

#include "support/TestDb.h"

#include "framework/FieldDictionary.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdlKelvandar.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

// Checks the captions that DefineFieldDictionary puts on a rowkit connection, and that a main
// connection opened through mdlKelvandar already carries them. captions() runs once per data row
// on a connection object of its own, so no row depends on another. definedOnTheMainConnection()
// instead writes the start info file, opens the common and then the main connection, and asks the
// latter for one caption. Both compare text exactly, so a different form of a Persian letter or a
// lost trailing blank fails the test.
class TestFieldDictionary : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; if a check in here fails, Qt Test runs none of them. Test mode
    // is switched on first, so that standard locations asked for from then on resolve to test
    // directories instead of the user's own.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
        // The same word is the database name in captions() and the section name in the ini file
        // written by definedOnTheMainConnection().
        gExeName = QStringLiteral("Kelvandar");
    }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }

    // Qt Test calls this before captions() and then runs captions() once per row. The values
    // streamed into a row must follow the order of the columns added here.
    void captions_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("caption");
        // A bare column belongs to the table named last.
        QTest::newRow("aAnbar.Dsc") << "aAnbar"
                                    << "Dsc" << QStringLiteral("نام انبار");
        // Same column name as in the row before but another caption, so the lookup has to take the
        // table into account.
        QTest::newRow("aKala.Dsc") << "aKala"
                                   << "Dsc" << QStringLiteral("شرح كالا");
        QTest::newRow("aAnbar.Address") << "aAnbar"
                                        << "Address" << QStringLiteral("آدرس");
        QTest::newRow("tGharardad.Mablagh") << "tGharardad"
                                            << "Mablagh" << QStringLiteral("مبلغ");
        // Stands for a column that yields no caption. QString compares null and empty as equal, so
        // either result passes.
        QTest::newRow("key without caption") << "tGharardad"
                                             << "GharardadSN" << QString();
        // The local list header reads as the approved list header.
        QTest::newRow("tGharardadLocal.AzDate") << "tGharardadLocal"
                                                << "AzDate" << QStringLiteral("از تاريخ");
        QTest::newRow("tGharardadLocal.TaDate") << "tGharardadLocal"
                                                << "TaDate" << QStringLiteral("تا تاريخ");
        QTest::newRow("local key without caption") << "tGharardadLocal"
                                                   << "GharardadSN" << QString();
        // Sharh has a caption in tKelvandar and in tTKhadamat; neither may turn up for this table.
        QTest::newRow("tDarkhast.Sharh is empty") << "tDarkhast"
                                                  << "Sharh" << QString();
        QTest::newRow("tKelvandar.KelvandarNO") << "tKelvandar"
                                                << "KelvandarNO" << QStringLiteral("كد كلوندار");
        QTest::newRow("tKelvandar.Sharh") << "tKelvandar"
                                          << "Sharh" << QStringLiteral("نام كلوندار");
        QTest::newRow("tKelvandar.Identifier") << "tKelvandar"
                                               << "Identifier" << QStringLiteral("كد مشخصه");
        QTest::newRow("tTKhadamat.Sharh") << "tTKhadamat"
                                          << "Sharh" << QStringLiteral("نوع خدمات كلوندار");
        QTest::newRow("tPeymankar.Res1f") << "tPeymankar"
                                          << "Res1f" << QStringLiteral("تاريخ ايجاد");
        QTest::newRow("tHazineh.res2f") << "tHazineh"
                                        << "res2f" << QStringLiteral("وضعيت");
        QTest::newRow("tHazineh.res5f") << "tHazineh"
                                        << "res5f" << QStringLiteral("رزرو");
        QTest::newRow("tHazineh.IN_Darkhastcheck") << "tHazineh"
                                                   << "IN_Darkhastcheck" << QStringLiteral("درخواست چك");
        // The kaf here is the Persian letter, while captions such as that of
        // tKelvandar.KelvandarNO use the Arabic one. They look alike but are different code
        // points, so retyping the text can break the match.
        QTest::newRow("tFactor.Res2f (Persian kaf)") << "tFactor"
                                                     << "Res2f" << QStringLiteral("نوع فاکتور");
        QTest::newRow("tFactorHa.Res1f") << "tFactorHa"
                                         << "Res1f" << QStringLiteral("نام کامل کالا");
        // Mixes both alphabets: a Persian kaf beside an Arabic yeh. Normalising the caption to one
        // of them would fail this row.
        QTest::newRow("tFactorHa.Res3f") << "tFactorHa"
                                         << "Res3f" << QStringLiteral("مشخصات فني کالا");
        QTest::newRow("tFactorHa.Fee") << "tFactorHa"
                                       << "Fee" << QStringLiteral("بهاي واحد");
        QTest::newRow("tFactorChanges.Date") << "tFactorChanges"
                                             << "Date" << QStringLiteral("تاريخ");
        QTest::newRow("tFactorHa.GheymateVahed") << "tFactorHa"
                                                 << "GheymateVahed" << QStringLiteral("مبلغ كل");
        // The caption is the same as that of tFactorHa.Fee, so a caption does not identify a
        // column.
        QTest::newRow("tGharardadHa.Ojrat") << "tGharardadHa"
                                            << "Ojrat" << QStringLiteral("بهاي واحد");
        QTest::newRow("tGharardadHa.Price") << "tGharardadHa"
                                            << "Price" << QStringLiteral("بهاي خريد");
        QTest::newRow("tGharardadHa.SalePrice") << "tGharardadHa"
                                                << "SalePrice" << QStringLiteral("قيمت مصرف كننده");
        QTest::newRow("tGharardadHaLocal.SaleDiscountPercent")
            << "tGharardadHaLocal"
            << "SaleDiscountPercent" << QStringLiteral("درصد تخفيف مصرف كننده");
        QTest::newRow("tDarkhast.TKhadamatID") << "tDarkhast"
                                               << "TKhadamatID" << QStringLiteral("نوع درخواست");
        // Shares its caption with TKhadamatID above: even within one table two columns may read
        // alike.
        QTest::newRow("tDarkhast.DarkhastType") << "tDarkhast"
                                                << "DarkhastType" << QStringLiteral("نوع درخواست");
        // The closing blank is part of the expected caption. Nothing trims either side of the
        // comparison.
        QTest::newRow("tDarkhastHa.Radif ends in a blank") << "tDarkhastHa"
                                                           << "Radif" << QStringLiteral("رديف ");
        // Differs from the caption of tGharardadLocal.AzDate only by the blank at the end.
        QTest::newRow("tDarkhastHa.NiazDate") << "tDarkhastHa"
                                              << "NiazDate" << QStringLiteral("از تاريخ ");
        QTest::newRow("tDarkhastHa.NiazTDate") << "tDarkhastHa"
                                               << "NiazTDate" << QStringLiteral("تا تاريخ ");
        QTest::newRow("tDarkhastHa.AnbarID") << "tDarkhastHa"
                                             << "AnbarID" << QStringLiteral("محل ارسال");
        QTest::newRow("tDarkhastHa.HamlDafaat") << "tDarkhastHa"
                                                << "HamlDafaat" << QStringLiteral("حمل به دفعات");
        QTest::newRow("tDarkhastHa.Res4f") << "tDarkhastHa"
                                           << "Res4f" << QStringLiteral("اقدام گرديده");
        QTest::newRow("tZamanbandieTahvil.Dately") << "tZamanbandieTahvil"
                                                   << "Dately" << QStringLiteral("تاريخي");
        QTest::newRow("tSakhtar.NoeSakhtar") << "tSakhtar"
                                             << "NoeSakhtar" << QStringLiteral("بطري/درب");
        QTest::newRow("tSefareshHa.Vazn") << "tSefareshHa"
                                          << "Vazn" << QStringLiteral("وزن (گرم)");
        QTest::newRow("tSefareshHa.Taghrib") << "tSefareshHa"
                                             << "Taghrib" << QStringLiteral("تقريب (گرم)");
        QTest::newRow("tErsalDaryaftHa.Kholoos") << "tErsalDaryaftHa"
                                                 << "Kholoos" << QStringLiteral("وزن/خلوص");
        // tGharardad.Mablagh expects the same word without the blank, so the two entries cannot be
        // merged.
        QTest::newRow("tDarkhastCheckHa.Mablagh ends in a blank") << "tDarkhastCheckHa"
                                                                  << "Mablagh" << QStringLiteral("مبلغ ");
        QTest::newRow("document link without caption") << "tErsalDaryaft"
                                                       << "R_Sanad" << QString();
        QTest::newRow("view code column without caption") << "_vw_KalaSearch"
                                                          << "ACC_DET_CODE" << QString();
        // Views are looked up by name just as tables are.
        QTest::newRow("view column") << "_vw_KalaSearch"
                                     << "NoeMahsoolDsc" << QStringLiteral("نوع محصول");
        QTest::newRow("staff contract view: name") << "Vw_Gharardad_Personel"
                                                   << "name" << QStringLiteral("نام");
        // PostgreSQL folds unquoted names to lower case, so the lookup receives the column in that
        // form.
        QTest::newRow("staff contract view: pay, as PostgreSQL names it") << "Vw_Gharardad_Personel"
                                                                          << "sumhoghogh" << QStringLiteral("جمع حقوق");
        QTest::newRow("staff contract view: key") << "Vw_Gharardad_Personel"
                                                  << "PersonelId" << QStringLiteral("شماره پرسنلي");
        // Both names differ in case from the tKelvandar.Sharh row and must still find its caption.
        QTest::newRow("table name in another case") << "TKELVANDAR"
                                                    << "sharh" << QStringLiteral("نام كلوندار");
        // The qualifier before the dot must make no difference: the result is that of aKala.Dsc.
        QTest::newRow("database-qualified table") << "Anbar.aKala"
                                                  << "Dsc" << QStringLiteral("شرح كالا");
    }
    // Creates no tables: the captions come from what DefineFieldDictionary() put on the connection
    // object, not from a database schema.
    void captions()
    {
        // The names and types fetched must match the columns added in captions_data().
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, caption);
        rowkit::Connection c(QStringLiteral("sqlite"), QStringLiteral("Kelvandar"), {}, {});
        DefineFieldDictionary(c);
        QCOMPARE(c.FieldCaption(table, column), caption);
    }

    // The dictionary is on the main connection as soon as login opened it.
    void definedOnTheMainConnection()
    {
        // Lives until the end of the function, after both connections have been closed, because
        // they are to reach its server.
        testsupport::TestDb site;
        const QString ini = mdlKelvandar::StartInfoPath();
        // Opening a file for writing does not create missing directories, so they are made first.
        // An existing path is no error.
        QDir().mkpath(QFileInfo(ini).absolutePath());
        QFile f(ini);
        // Truncate discards the content left by an earlier run, so no old setting survives.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Kelvandar]\nServerIP=%1\nServerPassword=\n").arg(site.server().serverText()).toUtf8());
        // Closing flushes the buffered text. Without it, whoever opens the path next could find
        // the file empty.
        f.close();
        // A global, set before the first connection is opened; it keeps this key after the test
        // ends.
        gSystemLocationSN = Key::parse(u"1.111").value();
        // The common connection comes first and reports its success. The main one is judged by its
        // global pointer instead.
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        mdlKelvandar::OpenMainConnection();
        // Leaves the function if the pointer is null, before the next statement dereferences it.
        QVERIFY(gMainConnection);
        // The test never calls DefineFieldDictionary() itself, so a caption found here was defined
        // while the connection was being opened.
        QCOMPARE(gMainConnection->FieldCaption(QStringLiteral("tGharardad"), QStringLiteral("Mablagh")),
                 QStringLiteral("مبلغ"));
        // Closed in the reverse order of opening.
        mdlKelvandar::CloseConnection(gMainConnection);
        mdlKelvandar::CloseConnection(gCommonConnection);
    }
};

// Supplies main(). The moc file is included after it because a Q_OBJECT class declared in a source
// file needs its generated code compiled into the same unit.
QTEST_MAIN(TestFieldDictionary)
#include "tst_fielddictionary.moc"
