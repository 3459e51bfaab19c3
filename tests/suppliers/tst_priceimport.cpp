// The Excel import of price-list rows below the screens, on both engines:
// the barcode rule, the number of a cell, the workbook reader on an .xlsx
// made here and on the committed .xls (see fixtures/make_pricelist_xls.py),
// its formulas' stored values and its sparse sheets, the column map, and the
// load and insert: values as the cells show them, a cell that is no number
// stopping the load, cells kept as data, unmatched barcodes listed, each
// goods once in a list, the margins of the entry screen, a second insert
// refused, a failure halfway leaving nothing, a final list refused.

#include "support/SourceDir.h"
#include "support/TestDb.h"
#include "support/XlsxBook.h"

#include "db/Procedures.h"
#include "platform/office/WorkbookReader.h"
#include "suppliers/PriceImport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;
using namespace suppliers::priceimport;

namespace {

Key key(const QString &text)
{
    return Key::parse(text).value();
}

QVariant kv(const QString &text)
{
    return QVariant::fromValue(key(text));
}

const Key kSite = Key::parse(u"0.101").value();

office::Cell text(const QString &t) { return {office::Cell::Text, t}; }

// A sheet of the given header and rows; "" is an empty cell, "#n" a number.
office::Sheet sheetOf(const QStringList &header, const QList<QStringList> &rows)
{
    office::Sheet s;
    s.columns = header;
    for (const QStringList &r : rows) {
        QList<office::Cell> cells;
        for (const QString &c : r)
            cells << (c.isEmpty() ? office::Cell() : c.startsWith(u'#') ? office::Cell{office::Cell::Number, c.mid(1)}
                                                                          : text(c));
        s.rows << cells;
    }
    return s;
}

QString cells(const office::Sheet &s)
{
    QStringList rows;
    for (const QList<office::Cell> &r : s.rows) {
        QStringList out;
        for (const office::Cell &c : r)
            out << (c.kind == office::Cell::Number ? u'#' + c.text : c.text);
        rows << out.join(u'|');
    }
    return rows.join(u'\n');
}

} // namespace

class TestPriceImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void barcodes_data();
    void barcodes();
    void cellValues_data();
    void cellValues();
    void readsXlsx();
    void readsXls();
    void xlsFormulasGiveTheirValues();
    void sheetsStaySparse_data();
    void sheetsStaySparse();
    void columnMap_data();
    void columnMap();
    void importsXlsAsTyped();
    void importsPercentagesByTheStoredType();
    void aCellThatIsNoNumberStopsTheLoad();
    void eachGoodsOnceInAList_data();
    void eachGoodsOnceInAList();
    void marginsAsTheEntryScreen_data();
    void marginsAsTheEntryScreen();
    void manyRowsKeepTheirValues_data();
    void manyRowsKeepTheirValues();
    void failureHalfwayLeavesNothing_data();
    void failureHalfwayLeavesNothing();
    void rowProcedureByPosition_data();
    void rowProcedureByPosition();

private:
    Database &d() { return m_db->main(); }
    // A temporary (1) or final (2) list of the type; its key.
    QString addList(const QString &type, int vaziyat = 1);
    QList<QStringList> rowsOf(const QString &list);

    std::unique_ptr<testsupport::TestDb> m_db;
    QTemporaryDir m_dir;
    int m_serial = 0;
};

void TestPriceImport::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // Goods whose codes the sheets name, of the demo's first unit, group and kind.
    const RecordSet first = d().query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    int n = 0;
    QList<qint64> codes{1234, 1235, 1236, 1237, 1238, 1239, 1234567890123456};
    // Goods 500001 .. 500400 for the long sheets, each row a goods of its own.
    for (qint64 code = 500001; code <= 500400; ++code)
        codes << code;
    d().begin();
    for (qint64 code : std::as_const(codes))
        d().exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID,"
                                " NoeKalaID) VALUES (?, ?, ?, ?, ?, ?)"),
                 {kv(QStringLiteral("%1.977").arg(++n)), code, QStringLiteral("كالاي %1").arg(code),
                  first.value(0, 0), first.value(0, 1), first.value(0, 2)});
    d().commit();
    d().setSession({104, 23, Key::parse(u"1.111").value()});
}

void TestPriceImport::cleanupTestCase()
{
    m_db.reset();
}

QString TestPriceImport::addList(const QString &type, int vaziyat)
{
    const QString sn = QStringLiteral("%1.979").arg(++m_serial);
    d().exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, NoeGharardadID, TarafeGharardadID,"
                            " AzDate, LimitId, Vaziyat) VALUES (?, ?, ?, ?, '13980101', ?, ?)"),
             {kv(sn), 98700000 + m_serial, kv(type), kv(QStringLiteral("1.101")), kv(QStringLiteral("1.101")),
              vaziyat});
    return sn;
}

// Goods code, then the stored price columns, of each row of the list.
QList<QStringList> TestPriceImport::rowsOf(const QString &list)
{
    const RecordSet rs = d().query(
        QStringLiteral("SELECT k.KalaCode, h.Price, h.PricePercent, h.DiscountPercent, h.VatPercent, h.AdsPercent,"
                       " h.KasrPercent, h.SalePrice, h.iUserid FROM tGharardadHa h JOIN Anbar.aKala k"
                       " ON k.KalaSN = h.KalaID WHERE h.GharardadId = ? ORDER BY k.KalaCode"),
        {kv(list)});
    QList<QStringList> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row{QString::number(rs.value(r, u"KalaCode").toLongLong())};
        for (const char *c : {"Price", "PricePercent", "DiscountPercent", "VatPercent", "AdsPercent", "KasrPercent",
                              "SalePrice"})
            row << rs.decimal(r, QString::fromLatin1(c)).toString();
        row << QString::number(rs.integer(r, u"iUserid"));
        out << row;
    }
    return out;
}

void TestPriceImport::barcodes_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<qint64>("code");   // -1: names no goods

    QTest::newRow("digits") << "1234" << qint64(1234);
    QTest::newRow("zeros in front") << "0000000000001234" << qint64(1234);
    QTest::newRow("blanks around") << " 1234 " << qint64(1234);
    QTest::newRow("sixteen digits") << "1234567890123456" << qint64(1234567890123456);
    QTest::newRow("seventeen digits, zeros in front") << "00000000000001234" << qint64(-1);
    QTest::newRow("one letter in front") << "A1234" << qint64(1234);
    QTest::newRow("one Persian letter in front") << QStringLiteral("ك1234") << qint64(1234);
    QTest::newRow("two letters in front") << "AB1234" << qint64(-1);
    QTest::newRow("a letter inside") << "12A34" << qint64(-1);
    QTest::newRow("a letter only") << "A" << qint64(-1);
    QTest::newRow("empty cell") << "" << qint64(-1);
    QTest::newRow("a decimal point") << "12.34" << qint64(-1);
}

void TestPriceImport::barcodes()
{
    QFETCH(QString, barcode);
    QFETCH(qint64, code);
    const std::optional<qint64> got = goodsCodeOf(barcode);
    QCOMPARE(got.value_or(-1), code);
}

void TestPriceImport::cellValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("value");   // "none": too large to keep

    const int n = office::Cell::Number, t = office::Cell::Text, e = office::Cell::Empty;
    QTest::newRow("number") << n << "1250.5" << "1250.5";
    QTest::newRow("fraction beyond four places, rounded") << n << "0.33335" << "0.3334";
    QTest::newRow("negative") << n << "-3" << "-3";
    QTest::newRow("empty") << e << "" << "0";
    QTest::newRow("blank text") << t << "   " << "0";
    // A text is read as the number it shows, or stops the load.
    QTest::newRow("text in words") << t << "ten" << "none";
    QTest::newRow("text with a unit after the number") << t << "12.5 kg" << "none";
    QTest::newRow("text with blanks around") << t << "  7 " << "7";
    QTest::newRow("thousands signs") << t << "1,200,000" << "1200000";
    QTest::newRow("thousands signs and a fraction") << t << "-1,250.75" << "-1250.75";
    QTest::newRow("Persian digits") << t << QStringLiteral("۱۲۰۰۰") << "12000";
    QTest::newRow("Arabic digits and signs") << t << QStringLiteral("١٬٢٠٠٫٥") << "1200.5";
    QTest::newRow("a right-to-left mark in front") << t << QStringLiteral("\u200F۱,۲۵۰") << "1250";
    QTest::newRow("a thousands sign out of place") << t << "1,2" << "none";
    QTest::newRow("a sign alone") << t << "-" << "none";
    QTest::newRow("formula-looking text") << t << "=2+3" << "none";
    QTest::newRow("too large") << n << "100000000000000000000" << "none";
    QTest::newRow("too large as text") << t << "100,000,000,000,000,000,000" << "none";
}

void TestPriceImport::cellValues()
{
    QFETCH(int, kind);
    QFETCH(QString, cell);
    QFETCH(QString, value);
    const std::optional<Decimal> got = valueOf({office::Cell::Kind(kind), cell});
    QCOMPARE(got ? got->toString() : QStringLiteral("none"), value);
}

// An .xlsx as a supplier sends it: shared and inline strings, a blank and a
// numeric header, a repeated header, numbers large and small, a formula
// with its stored value, an apostrophe.
void TestPriceImport::readsXlsx()
{
    const QString path = m_dir.filePath(QStringLiteral("list.xlsx"));
    QVERIFY(testsupport::writeXlsxBook(
        path, {{QStringLiteral("Sheet1"),
                {{QStringLiteral("باركد"), "", "#2024", "price", "price"},
                 {"#1234567890123456", "#1e17", "=1000+250.5:1250.5", "'; DELETE FROM tGharardadHa; --", "#-0.25"},
                 {},
                 {"A1236"}}},
               {QStringLiteral("قيمتها"), {}}}));
    office::Workbook book;
    QVERIFY2(book.open(path), qPrintable(book.errorText()));
    QCOMPARE(book.sheetNames(), (QStringList{QStringLiteral("Sheet1"), QStringLiteral("قيمتها")}));
    const office::Sheet s = book.sheet(QStringLiteral("Sheet1"));
    QVERIFY2(book.errorText().isEmpty(), qPrintable(book.errorText()));
    QCOMPARE(s.columns, (QStringList{QStringLiteral("باركد"), QStringLiteral("F2"), QStringLiteral("2024"),
                                     QStringLiteral("price"), QStringLiteral("price2")}));
    // The empty sheet row 3 is left out; the rows keep the sheet's numbers.
    QCOMPARE(cells(s), QStringLiteral("#1234567890123456|#100000000000000000|#1250.5|'; DELETE FROM tGharardadHa; --|#-0.25\n"
                                      "A1236||||"));
    QCOMPARE(s.rowNumbers, (QList<int>{2, 4}));
    QVERIFY(book.sheet(QStringLiteral("قيمتها")).rows.isEmpty());
    QVERIFY(book.sheet(QStringLiteral("Sheet9")).columns.isEmpty());
    QVERIFY(!book.errorText().isEmpty());
}

void TestPriceImport::readsXls()
{
    office::Workbook book;
    const QString path = testsupport::sourceDir() + QStringLiteral("/tests/suppliers/fixtures/pricelist.xls");
    QVERIFY2(book.open(path), qPrintable(book.errorText()));
    QCOMPARE(book.sheetNames(),
             (QStringList{QStringLiteral("Sheet1"), QStringLiteral("قيمتها"), QStringLiteral("فرمولها")}));
    const office::Sheet s = book.sheet(QStringLiteral("Sheet1"));
    QCOMPARE(s.columns, (QStringList{QStringLiteral("barcode"), QStringLiteral("price"), QStringLiteral("discount"),
                                     QStringLiteral("duties"), QStringLiteral("consumer"), QStringLiteral("F6")}));
    QCOMPARE(s.rows.size(), 8);
    QCOMPARE(cells(s).section(u'\n', 6, 6), QStringLiteral("0001238|#1500|۱۰|#0|#1900|Persian digits as text"));
    QCOMPARE(cells(s).section(u'\n', 0, 0), QStringLiteral("#1234|#1000|#5|#9|#1200|first"));
    QCOMPARE(cells(s).section(u'\n', 7, 7), QStringLiteral("#1239|#99999999999|#0|#0|#120000000000|large whole numbers"));
    QCOMPARE(cells(book.sheet(QStringLiteral("قيمتها"))), QStringLiteral("#1234|#990"));
    QVERIFY(!office::Workbook().open(m_dir.filePath(QStringLiteral("missing.xls"))));
}

// The formulas of the .xls give the values Excel stored with them (the
// reader of the old format gives none); an error value is a text, no number.
void TestPriceImport::xlsFormulasGiveTheirValues()
{
    office::Workbook book;
    QVERIFY(book.open(testsupport::sourceDir() + QStringLiteral("/tests/suppliers/fixtures/pricelist.xls")));
    const office::Sheet s = book.sheet(QStringLiteral("فرمولها"));
    QVERIFY2(book.errorText().isEmpty(), qPrintable(book.errorText()));
    QCOMPARE(cells(s), QStringLiteral("#1234|#1250.5|#1500.6|متن\n"
                                      "#1236|#DIV/0!|#1800|TRUE"));
    QCOMPARE(s.rows.at(1).at(1).kind, office::Cell::Text);

    // Loaded: a price computed by a formula goes in as its value; an error
    // in a price stops the load at its cell.
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("barcode")},
                        {QStringLiteral("Price"), QStringLiteral("price")},
                        {QStringLiteral("SalePrice"), QStringLiteral("consumer")}};
    office::Sheet first = s;
    first.rows.removeLast();
    first.rowNumbers.removeLast();
    Import import;
    QString error;
    QVERIFY2(import.load(d(), first, Layout::FirmPurchase, map, error), qPrintable(error));
    QCOMPARE(d().query(QStringLiteral("SELECT Price FROM T_excel")).decimal(0, u"Price").toString(), QStringLiteral("1250.5"));
    QVERIFY(!import.load(d(), s, Layout::FirmPurchase, map, error));
    QCOMPARE(error, QStringLiteral("رديف 3 اكسل، ستون «price» (قيمت خريد): «#DIV/0!» عدد نيست"));
}

// A stray cell far away costs one column or one row of the sheet; a sheet
// that still holds too many cells is refused with a message.
void TestPriceImport::sheetsStaySparse_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("lastRowNumber");
    QTest::addColumn<QString>("error");

    const QStringList list{QStringLiteral("code"), QStringLiteral("price")};
    QTest::newRow("500 rows and one value in column XFD") << 0 << (list + QStringList{QStringLiteral("F16384")}) << 500
                                                          << 501 << QString();
    QTest::newRow("one cell at XFD1048576") << 1 << QStringList{QStringLiteral("F16384")} << 1 << 1048576 << QString();
    QTest::newRow("rows times columns beyond the limit")
        << 2 << QStringList() << 0 << 0
        << QStringLiteral("اين برگه بيش از 2,000,000 خانه دارد و خوانده نمي شود؛ خانه هاي اضافي آن را پاك كنيد");
}

void TestPriceImport::sheetsStaySparse()
{
    QFETCH(int, shape);
    QFETCH(QStringList, columns);
    QFETCH(int, rows);
    QFETCH(int, lastRowNumber);
    QFETCH(QString, error);

    QList<testsupport::XlsxBookCell> cells;
    if (shape == 0) {
        cells << testsupport::XlsxBookCell{0, 0, QStringLiteral("code")} << testsupport::XlsxBookCell{0, 1, QStringLiteral("price")};
        for (int r = 1; r <= 500; ++r)
            cells << testsupport::XlsxBookCell{r, 0, QStringLiteral("#%1").arg(500000 + r)}
                  << testsupport::XlsxBookCell{r, 1, QStringLiteral("#%1").arg(1000 + r)};
        cells << testsupport::XlsxBookCell{250, 16383, QStringLiteral("x")};
    } else if (shape == 1) {
        cells << testsupport::XlsxBookCell{1048575, 16383, QStringLiteral("#7")};
    } else {
        // 1,500 rows in the first column and 1,400 columns in one row.
        for (int r = 1; r <= 1500; ++r)
            cells << testsupport::XlsxBookCell{r, 0, QStringLiteral("#%1").arg(r)};
        for (int c = 1; c <= 1400; ++c)
            cells << testsupport::XlsxBookCell{1, c, QStringLiteral("#%1").arg(c)};
    }
    const QString path = m_dir.filePath(QStringLiteral("sparse%1.xlsx").arg(shape));
    QVERIFY(testsupport::writeXlsxCells(path, QStringLiteral("Sheet1"), cells));
    office::Workbook book;
    QVERIFY2(book.open(path), qPrintable(book.errorText()));
    const office::Sheet s = book.sheet(QStringLiteral("Sheet1"));
    QCOMPARE(book.errorText(), error);
    QCOMPARE(s.columns, columns);
    QCOMPARE(s.rows.size(), rows);
    if (rows > 0) {
        QCOMPARE(s.rowNumbers.last(), lastRowNumber);
        for (const QList<office::Cell> &r : s.rows)
            QCOMPARE(r.size(), columns.size());
    }
}

// The map of a list type over one sheet; the rows loaded, each as its
// columns' values.
void TestPriceImport::columnMap_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("map");     // target=column
    QTest::addColumn<QStringList>("loaded");  // rows, values joined by '|'
    QTest::addColumn<QString>("error");

    const QString noLayout = QStringLiteral("براي اين نوع قرارداد ساختاري تعريف نشده است");
    QTest::newRow("firm purchase") << "1.111"
                                   << QStringList{"BarCode=code", "Price=2024", "SalePrice=sale", "VatPercent=Blank..."}
                                   << QStringList{"1234|1000|0|0|1200", "0099|5.5|0|0|0"} << QString();
    QTest::newRow("a numeric header maps") << "2.111" << QStringList{"BarCode=code", "PricePercent=2024"}
                                           << QStringList{"1234|1000|0|0|0|0", "0099|5.5|0|0|0|0"} << QString();
    QTest::newRow("no column for the barcode") << "1.111" << QStringList{"Price=2024"} << QStringList{} << QString();
    QTest::newRow("Blank... for the barcode") << "1.111" << QStringList{"BarCode=Blank...", "Price=2024"}
                                              << QStringList{} << QString();
    QTest::newRow("another type") << "4.111" << QStringList{"BarCode=code"} << QStringList{} << noLayout;
}

void TestPriceImport::columnMap()
{
    QFETCH(QString, type);
    QFETCH(QStringList, map);
    QFETCH(QStringList, loaded);
    QFETCH(QString, error);

    const office::Sheet sheet = sheetOf({QStringLiteral("code"), QStringLiteral("2024"), QStringLiteral("sale")},
                                        {{"#1234", "#1000", "#1200"}, {"", "#7", "#8"}, {"0099", QStringLiteral("۵٫۵"), ""}});
    ColumnMap columns;
    for (const QString &m : map)
        columns.insert(m.section(u'=', 0, 0), m.section(u'=', 1));
    Import import;
    QString failure;
    const bool ok = import.load(d(), sheet, layoutOf(Key::parse(type)), columns, failure);
    QCOMPARE(failure, error);
    QCOMPARE(ok, error.isEmpty());
    if (!ok)
        return;
    const RecordSet rs = d().query(QStringLiteral("SELECT * FROM T_excel ORDER BY RowNo"));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList values{rs.text(r, u"BarCode")};
        for (int c = 2; c < rs.columnCount(); ++c)
            values << Decimal::fromVariantOrZero(rs.value(r, c)).toString();
        got << values.join(u'|');
    }
    QCOMPARE(got, loaded);
    QCOMPARE(import.loadedRows(), int(loaded.size()));
}

// The committed .xls into a temporary firm-purchase list.
void TestPriceImport::importsXlsAsTyped()
{
    const QString list = addList(QStringLiteral("1.111"));
    Import import;
    QCOMPARE(import.insert(d(), key(list), kSite).error,
             QStringLiteral("ابتدا اطلاعات را در ساختار موقت درج نماييد"));

    office::Workbook book;
    QVERIFY(book.open(testsupport::sourceDir() + QStringLiteral("/tests/suppliers/fixtures/pricelist.xls")));
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("barcode")},
                        {QStringLiteral("Price"), QStringLiteral("price")},
                        {QStringLiteral("DiscountPercent"), QStringLiteral("discount")},
                        {QStringLiteral("VatPercent"), QStringLiteral("duties")},
                        {QStringLiteral("SalePrice"), QStringLiteral("consumer")}};
    QString error;
    int steps = 0;
    QVERIFY2(import.load(d(), book.sheet(QStringLiteral("Sheet1")), Layout::FirmPurchase, map, error,
                         [&](int, int) { ++steps; }),
             qPrintable(error));
    QCOMPARE(import.loadedRows(), 7);   // the row without a barcode is left out
    QCOMPARE(steps, 8);

    const Import::Result r = import.insert(d(), key(list), kSite);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.inserted, 4);
    QCOMPARE(r.unmatched, (QStringList{QStringLiteral("'--; DROP TABLE tGharardadHa"),
                                       QStringLiteral("000000000000001235"), QStringLiteral("AB1237")}));
    QCOMPARE(rowsOf(list), (QList<QStringList>{
                               {"1234", "1000", "0", "5", "9", "0", "0", "1200", "104"},
                               {"1236", "1500.5", "0", "2.5", "0", "0", "0", "1800", "104"},
                               {"1238", "1500", "0", "10", "0", "0", "0", "1900", "104"},
                               {"1239", "99999999999", "0", "0", "0", "0", "0", "120000000000", "104"},
                           }));
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Error")).toInt(), 3);

    // The same load is inserted once.
    const Import::Result again = import.insert(d(), key(list), kSite);
    QVERIFY(!again.ok);
    QCOMPARE(again.error, QStringLiteral("اين اطلاعات يك بار درج شده است؛ براي درج دوباره آن را دوباره در ساختار موقت"
                                         " درج نماييد"));
    QCOMPARE(rowsOf(list).size(), 4);
}

// A consignment list maps the percentages; the map follows the type the
// list has in the database, whatever the screen showed.
void TestPriceImport::importsPercentagesByTheStoredType()
{
    const QString list = addList(QStringLiteral("2.111"));
    const office::Sheet sheet = sheetOf({QStringLiteral("code"), QStringLiteral("share"), QStringLiteral("ads"),
                                         QStringLiteral("sale")},
                                        {{"#1234", "#12", "#2.5", "#450000"},
                                         {"#1236", "15", QStringLiteral("٢٫٥"), QStringLiteral("380,000")}});
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("code")},
                        {QStringLiteral("PricePercent"), QStringLiteral("share")},
                        {QStringLiteral("AdsPercent"), QStringLiteral("ads")},
                        {QStringLiteral("SalePrice"), QStringLiteral("sale")}};
    QString error;
    Import asFirm;
    QVERIFY(asFirm.load(d(), sheet, Layout::FirmPurchase, map, error));
    QCOMPARE(asFirm.insert(d(), key(list), kSite).error,
             QStringLiteral("نوع اين قرارداد با ساختار موقت يكي نيست؛ اطلاعات را دوباره در ساختار موقت درج نماييد"));
    QVERIFY(rowsOf(list).isEmpty());

    Import import;
    QVERIFY(import.load(d(), sheet, Layout::Percentages, map, error));
    const Import::Result r = import.insert(d(), key(list), kSite);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(rowsOf(list), (QList<QStringList>{{"1234", "0", "12", "0", "0", "2.5", "0", "450000", "104"},
                                               {"1236", "0", "15", "0", "0", "2.5", "0", "380000", "104"}}));
}

// A value cell that shows no number stops the load at its sheet row and
// column; nothing is loaded, nothing can be inserted.
void TestPriceImport::aCellThatIsNoNumberStopsTheLoad()
{
    const QString path = m_dir.filePath(QStringLiteral("text.xlsx"));
    QVERIFY(testsupport::writeXlsxBook(
        path, {{QStringLiteral("Sheet1"),
                {{QStringLiteral("code"), QStringLiteral("price"), QStringLiteral("sale")},
                 {"#1234", QStringLiteral("1,200"), "#1500"},
                 {},
                 {"#1236", QStringLiteral("12 kg"), "#1500"}}}}));
    office::Workbook book;
    QVERIFY(book.open(path));
    const QString list = addList(QStringLiteral("1.111"));
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("code")},
                        {QStringLiteral("Price"), QStringLiteral("price")},
                        {QStringLiteral("SalePrice"), QStringLiteral("sale")}};
    Import import;
    QString error;
    QVERIFY(!import.load(d(), book.sheet(QStringLiteral("Sheet1")), Layout::FirmPurchase, map, error));
    QCOMPARE(error, QStringLiteral("رديف 4 اكسل، ستون «price» (قيمت خريد): «12 kg» عدد نيست"));
    QVERIFY(!import.loaded());
    QVERIFY(!import.insert(d(), key(list), kSite).ok);
    QVERIFY(rowsOf(list).isEmpty());
}

// Each goods once in a list: the insert refuses, naming the barcodes, a
// goods two rows of the sheet name (as the same code or with zeros in
// front) and a goods the list already holds; nothing is inserted then.
void TestPriceImport::eachGoodsOnceInAList_data()
{
    QTest::addColumn<QStringList>("barcodes");
    QTest::addColumn<QString>("held");        // goods code of a row the list has; empty: none
    QTest::addColumn<bool>("again");          // the same sheet loaded and inserted once before
    QTest::addColumn<QString>("error");       // a part of the refusal; empty: inserted
    QTest::addColumn<int>("rows");            // of the list afterwards

    QTest::newRow("distinct goods") << QStringList{"1234", "1236"} << QString() << false << QString() << 2;
    QTest::newRow("one goods under two barcodes")
        << QStringList{"1234", "1236", "0001234"} << QString() << false
        << QStringLiteral("اين باركدها يك كالا را نام مي برند و هر كالا يك بار در قرارداد مي آيد: 1234 و 0001234")
        << 0;
    QTest::newRow("a goods the list holds") << QStringList{"1234", "A1236"} << "1236" << false
                                            << QStringLiteral("اين كالاها در اين قرارداد ثبت شده اند (باركد A1236)")
                                            << 1;
    QTest::newRow("the same sheet again") << QStringList{"1234", "1236"} << QString() << true
                                          << QStringLiteral("(باركد 1234، 1236)") << 2;
}

void TestPriceImport::eachGoodsOnceInAList()
{
    QFETCH(QStringList, barcodes);
    QFETCH(QString, held);
    QFETCH(bool, again);
    QFETCH(QString, error);
    QFETCH(int, rows);

    const QString list = addList(QStringLiteral("1.111"));
    if (!held.isEmpty())
        d().exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                                " VALUES (?, ?, (SELECT KalaSN FROM Anbar.aKala WHERE KalaCode = ?), 100, 200)"),
                 {kv(QStringLiteral("%1.979").arg(++m_serial)), kv(list), held.toLongLong()});
    QList<QStringList> sheetRows;
    for (const QString &b : barcodes)
        sheetRows << QStringList{b, "#1000", "#1500"};
    const office::Sheet sheet = sheetOf({QStringLiteral("code"), QStringLiteral("price"), QStringLiteral("sale")}, sheetRows);
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("code")},
                        {QStringLiteral("Price"), QStringLiteral("price")},
                        {QStringLiteral("SalePrice"), QStringLiteral("sale")}};
    QString failure;
    if (again) {
        Import first;
        QVERIFY(first.load(d(), sheet, Layout::FirmPurchase, map, failure));
        QVERIFY(first.insert(d(), key(list), kSite).ok);
    }
    Import import;
    QVERIFY2(import.load(d(), sheet, Layout::FirmPurchase, map, failure), qPrintable(failure));
    const Import::Result r = import.insert(d(), key(list), kSite);
    QCOMPARE(r.ok, error.isEmpty());
    QVERIFY2(r.error.contains(error), qPrintable(r.error));
    QCOMPARE(rowsOf(list).size(), rows);
    // A refused insert may be tried again after the sheet is put right.
    QCOMPARE(import.loaded(), !error.isEmpty());
}

// The margins of the entry screen on the imported rows (the demo refuses
// below 5 and asks below 10): a row the screen refuses stops the insert,
// naming its barcode; a row it asks about is listed for the question.
void TestPriceImport::marginsAsTheEntryScreen_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("error");

    QTest::newRow("13.33 passes") << "1.111" << "#1200" << QStringList() << QString();
    QTest::newRow("9.09 asked") << "1.111" << "#1100" << QStringList{"1236"} << QString();
    QTest::newRow("3.85 refused") << "1.111" << "#1040" << QStringList()
                                  << QStringLiteral("باركد 1236: حاشيه سود اين كالا كمتر از 5 است");
    QTest::newRow("no consumer price") << "1.111" << "" << QStringList()
                                       << QStringLiteral("باركد 1236: قيمت مصرف كننده اين كالا وارد نشده است");
    QTest::newRow("a consignment list, its margin whole") << "2.111" << "#1100" << QStringList() << QString();
}

void TestPriceImport::marginsAsTheEntryScreen()
{
    QFETCH(QString, type);
    QFETCH(QString, sale);
    QFETCH(QStringList, asked);
    QFETCH(QString, error);

    const QString list = addList(type);
    const bool firm = type == u"1.111";
    // 1234 always passes; 1236 has the row's price 1000 (discount 50 in
    // the firm list's percent: 5%, duties 9%: net 1040).
    const office::Sheet sheet = sheetOf({QStringLiteral("code"), QStringLiteral("price"), QStringLiteral("discount"),
                                         QStringLiteral("duties"), QStringLiteral("sale")},
                                        {{"#1234", "#100", "#0", "#0", "#500"}, {"#1236", "#1000", "#5", "#9", sale}});
    const ColumnMap map = firm ? ColumnMap{{QStringLiteral("BarCode"), QStringLiteral("code")},
                                           {QStringLiteral("Price"), QStringLiteral("price")},
                                           {QStringLiteral("DiscountPercent"), QStringLiteral("discount")},
                                           {QStringLiteral("VatPercent"), QStringLiteral("duties")},
                                           {QStringLiteral("SalePrice"), QStringLiteral("sale")}}
                               : ColumnMap{{QStringLiteral("BarCode"), QStringLiteral("code")},
                                           {QStringLiteral("PricePercent"), QStringLiteral("discount")},
                                           {QStringLiteral("SalePrice"), QStringLiteral("sale")}};
    Import import;
    QString failure;
    QVERIFY2(import.load(d(), sheet, firm ? Layout::FirmPurchase : Layout::Percentages, map, failure),
             qPrintable(failure));
    const Import::Review review = import.review(d());
    QCOMPARE(review.belowWarning, asked);
    QCOMPARE(review.question, QStringLiteral("حاشيه سود اين كالا كمتراز 10 است آيا ادامه مي دهيد؟"));
    const Import::Result r = import.insert(d(), key(list), kSite);
    QCOMPARE(r.error, error);
    QCOMPARE(rowsOf(list).size(), error.isEmpty() ? 2 : 0);
}

// Sheets longer than the load's statement of many rows: every row is
// loaded once, in sheet order, with its own values, and inserted.
void TestPriceImport::manyRowsKeepTheirValues_data()
{
    QTest::addColumn<int>("sheetRows");
    QTest::addColumn<int>("blankEvery");   // every n-th row has no barcode; 0: none

    QTest::newRow("exactly one full statement") << 100 << 0;
    QTest::newRow("two full statements and a short one") << 250 << 0;
    QTest::newRow("rows without barcode across statements") << 333 << 7;
}

void TestPriceImport::manyRowsKeepTheirValues()
{
    QFETCH(int, sheetRows);
    QFETCH(int, blankEvery);

    const QString list = addList(QStringLiteral("1.111"));
    // Row r: goods 500000 + r, price 1000 + r, discount r % 50, consumer
    // price 3000.
    QList<QStringList> rows;
    QList<int> kept;   // the sheet rows with a barcode, in order
    for (int r = 1; r <= sheetRows; ++r) {
        const bool blank = blankEvery > 0 && r % blankEvery == 0;
        rows << QStringList{blank ? QString() : QStringLiteral("#%1").arg(500000 + r),
                            QStringLiteral("#%1").arg(1000 + r), QStringLiteral("#%1").arg(r % 50),
                            QStringLiteral("#3000")};
        if (!blank)
            kept << r;
    }
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("code")},
                        {QStringLiteral("Price"), QStringLiteral("price")},
                        {QStringLiteral("DiscountPercent"), QStringLiteral("discount")},
                        {QStringLiteral("SalePrice"), QStringLiteral("sale")}};
    QString error;
    Import import;
    QVERIFY2(import.load(d(),
                         sheetOf({QStringLiteral("code"), QStringLiteral("price"), QStringLiteral("discount"),
                                  QStringLiteral("sale")},
                                 rows),
                         Layout::FirmPurchase, map, error),
             qPrintable(error));
    QCOMPARE(import.loadedRows(), int(kept.size()));

    // The loaded rows: numbered 1, 2, ... in sheet order, each with its values.
    const RecordSet loaded = d().query(QStringLiteral("SELECT RowNo, BarCode, Price, DiscountPercent FROM T_excel"
                                                      " ORDER BY RowNo"));
    QCOMPARE(loaded.rowCount(), int(kept.size()));
    for (int i = 0; i < loaded.rowCount(); ++i) {
        const int r = kept.at(i);
        const QString got = QStringLiteral("%1|%2|%3|%4").arg(loaded.integer(i, u"RowNo")).arg(loaded.text(i, u"BarCode"),
                                                                  loaded.decimal(i, u"Price").toString(),
                                                                  loaded.decimal(i, u"DiscountPercent").toString());
        QCOMPARE(got, QStringLiteral("%1|%2|%3|%4").arg(i + 1).arg(500000 + r).arg(1000 + r).arg(r % 50));
    }

    const Import::Result result = import.insert(d(), key(list), kSite);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.inserted, int(kept.size()));
    qint64 prices = 0;
    for (int r : std::as_const(kept))
        prices += 1000 + r;
    const RecordSet stored = d().query(QStringLiteral("SELECT COUNT(*) AS n, SUM(Price) AS prices,"
                                                      " COUNT(DISTINCT GharardadHaSN) AS keys FROM tGharardadHa"
                                                      " WHERE GharardadId = ?"),
                                       {kv(list)});
    QCOMPARE(stored.integer(0, u"n"), qint64(kept.size()));
    QCOMPARE(stored.integer(0, u"keys"), qint64(kept.size()));
    QCOMPARE(stored.integer(0, u"prices"), prices);
}

// A load or an insert that fails part way writes nothing.
void TestPriceImport::failureHalfwayLeavesNothing_data()
{
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<QString>("lastDiscount");
    QTest::addColumn<int>("site");   // the database: 0 as it is, 1 its disk full, 2 read-only
    QTest::addColumn<QString>("loadError");
    QTest::addColumn<QString>("insertError");

    QTest::newRow("a percentage over 100 in the last row") << 1 << "#150" << 0 << QString() << QStringLiteral("باركد 1236");
    QTest::newRow("a number too large in the last row") << 1 << "#100000000000000000000" << 0 << QStringLiteral("رديف 3")
                                                        << QString();
    QTest::newRow("a final list") << 2 << "#5" << 0 << QString()
                                  << QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد");
    // What the site suffers is told as such, and blames no row.
    QTest::newRow("the database's disk is full") << 1 << "#5" << 1 << QString() << db::DbError::diskFullMessage();
    QTest::newRow("the database cannot be written") << 1 << "#5" << 2 << QString() << db::DbError::readOnlyMessage();
}

void TestPriceImport::failureHalfwayLeavesNothing()
{
    QFETCH(int, vaziyat);
    QFETCH(QString, lastDiscount);
    QFETCH(int, site);
    QFETCH(QString, loadError);
    QFETCH(QString, insertError);
    if (site == 1 && m_db->isPostgres())
        QSKIP("a server's disk is not filled by a test; its failure code is told in tst_connectionloss");

    const QString list = addList(QStringLiteral("1.111"), vaziyat);
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("code")},
                        {QStringLiteral("DiscountPercent"), QStringLiteral("discount")},
                        {QStringLiteral("SalePrice"), QStringLiteral("sale")}};
    QString error;
    Import import;
    // An earlier load is there to be lost or kept.
    QVERIFY(import.load(d(),
                        sheetOf({QStringLiteral("code"), QStringLiteral("discount"), QStringLiteral("sale")},
                                {{"#1238", "#1", "#900"}}),
                        Layout::FirmPurchase, map, error));
    QList<QStringList> rows{{"#1234", "#5", "#900"}, {"#1236", lastDiscount, "#900"}};
    // Enough rows that they need pages the database does not have yet.
    for (int code = 500001; site == 1 && code <= 500400; ++code)
        rows << QStringList{QStringLiteral("#%1").arg(code), QStringLiteral("#5"), QStringLiteral("#900")};
    const office::Sheet sheet = sheetOf({QStringLiteral("code"), QStringLiteral("discount"), QStringLiteral("sale")}, rows);
    const bool loaded = import.load(d(), sheet, Layout::FirmPurchase, map, error);
    if (!loadError.isEmpty()) {
        QVERIFY(!loaded);
        QVERIFY2(error.contains(loadError), qPrintable(error));
        QVERIFY(!import.loaded());
        // The failed load wrote nothing: the earlier rows are as they were,
        // but no longer offered for insert.
        QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM T_excel")).toInt(), 1);
        QVERIFY(!import.insert(d(), key(list), kSite).ok);
        QVERIFY(rowsOf(list).isEmpty());
        return;
    }
    QVERIFY2(loaded, qPrintable(error));
    // The disk holds no page more than the database has now; or nothing
    // may be written.
    if (site == 1) {
        d().exec(QStringLiteral("VACUUM"));
        d().query(QStringLiteral("PRAGMA max_page_count = %1")
                      .arg(d().scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
    }
    if (site == 2)
        d().exec(m_db->isPostgres() ? QStringLiteral("SET default_transaction_read_only = on")
                                    : QStringLiteral("PRAGMA query_only = 1"));
    const Import::Result r = import.insert(d(), key(list), kSite);
    if (site == 1)
        d().query(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    if (site == 2)
        d().exec(m_db->isPostgres() ? QStringLiteral("SET default_transaction_read_only = off")
                                    : QStringLiteral("PRAGMA query_only = 0"));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(insertError), qPrintable(r.error));
    if (site != 0)
        QVERIFY2(!r.error.contains(QStringLiteral("باركد")), qPrintable(r.error));
    QVERIFY(rowsOf(list).isEmpty());
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Error")).toInt(), 0);
    // The load stays for another try.
    QVERIFY(import.loaded());
}

// The row procedure under the import's names takes the 24 arguments in
// order; a final list refuses it.
void TestPriceImport::rowProcedureByPosition_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("error");

    QTest::newRow("firm purchase") << "tGharardadha_Insert" << "1.111" << 1
                                   << QStringList{"1236", "980.5", "0", "3", "9", "0", "0", "1250", "104"}
                                   << QString();
    QTest::newRow("percentages") << "SP_tGharardadha_Insert" << "3.111" << 1
                                 << QStringList{"1236", "0", "12", "3", "0", "2", "1", "1250", "104"}
                                 << QString();
    QTest::newRow("a final list") << "tGharardadha_Insert" << "1.111" << 2 << QStringList{}
                                  << QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد");
}

void TestPriceImport::rowProcedureByPosition()
{
    QFETCH(QString, procedure);
    QFETCH(QString, type);
    QFETCH(int, vaziyat);
    QFETCH(QStringList, rows);
    QFETCH(QString, error);

    const QString list = addList(type, vaziyat);
    const bool firm = type == u"1.111";
    const QVariant none;
    const auto d = [](const char *t) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(t)).value()); };
    const ProcedureResult r = Procedures::callPositional(
        this->d(), procedure,
        {QVariant::fromValue(kSite), kv(list), kv(QStringLiteral("3.977")), none, firm ? d("980.5") : d("0"),
         firm ? d("0") : d("12"), d("0"), d("3"), d("0"), firm ? d("9") : d("0"), d("1250"), none, none, none, none,
         none, firm ? d("0") : d("2"), firm ? d("0") : d("1"), 104, QStringLiteral("14200122"), none, none, 0, d("0")});
    QCOMPARE(r.error, error);
    const QList<QStringList> stored = rowsOf(list);
    QCOMPARE(stored.isEmpty() ? QStringList() : stored.first(), rows);
}

QTEST_MAIN(TestPriceImport)
#include "tst_priceimport.moc"
