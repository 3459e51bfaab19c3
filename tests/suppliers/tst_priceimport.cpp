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
#include "support/XlsBook.h"
#include "support/XlsxBook.h"

#include "db/Procedures.h"
#include "platform/office/WorkbookReader.h"
#include "suppliers/PriceImport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;
using namespace suppliers::priceimport;

namespace {

// The parse result is unwrapped without a check, so the text must be a well-formed key; the tests
// pass literals such as "1.111" or keys they built themselves from a counter, for example "3.979".
Key key(const QString &text)
{
    return Key::parse(text).value();
}

// Wraps a key so that it can stand in a statement's parameter list, where the values are
// QVariants. Keys are bound this way in all the tests' own statements instead of being pasted into
// the SQL.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(key(text));
}

// The key handed to each insert as its last argument, and the first of the 24 arguments in
// rowProcedureByPosition.
const Key kSite = Key::parse(u"0.101").value();

// The map of a sheet of columns "code", "price" and "sale".
const ColumnMap &codePriceSale()
{
    // Each entry reads target column first, then the sheet's header. The map is static because the
    // function returns a reference that the callers keep through load. It suits sheets whose
    // headers are exactly code, price and sale; targets left out of it, such as DiscountPercent,
    // are stored as 0.
    static const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("code")},
                               {QStringLiteral("Price"), QStringLiteral("price")},
                               {QStringLiteral("SalePrice"), QStringLiteral("sale")}};
    return map;
}

office::Cell text(const QString &t)
{
    return {office::Cell::Text, t};
}

// A sheet of the given header and rows; "" is an empty cell, "#n" a number.
office::Sheet sheetOf(const QStringList &header, const QList<QStringList> &rows)
{
    // rowNumbers stays empty here, unlike in a sheet the reader made. The import then has to
    // number the rows itself: marginsAsTheEntryScreen expects its second data row to be named as
    // sheet row 3, which is the index counted from 0 plus 2, for the header and for counting from
    // 1.
    office::Sheet s;
    s.columns = header;
    for (const QStringList &r : rows) {
        QList<office::Cell> cells;
        // Rows are not padded to the header's length, so the caller must give as many strings as
        // there are columns. The "#" is cut off and the rest goes in unparsed: "#1234" becomes a
        // number cell with the text 1234, while "0099" stays a text and keeps its zeros.
        for (const QString &c : r)
            cells << (c.isEmpty()              ? office::Cell()
                          : c.startsWith(u'#') ? office::Cell{office::Cell::Number, c.mid(1)}
                                               : text(c));
        s.rows << cells;
    }
    return s;
}

// A cell as the tests write it: "#" before a number, "?" before a value
// the reader could not tell.
QString cellText(const office::Cell &c)
{
    // Text and empty cells both come out without a mark, so an empty cell reads as nothing. A text
    // that itself starts with "#", such as "#DIV/0!", looks like a number here; a test that must
    // tell the two apart has to look at the kind too.
    return c.kind == office::Cell::Number ? u'#' + c.text : c.kind == office::Cell::Unknown ? u'?' + c.text : c.text;
}

QString cells(const office::Sheet &s)
{
    // One line per row and "|" between cells, so a whole sheet compares as one string and a
    // difference shows in the failure message. Three columns of which the last two are empty read
    // as "x||". Single rows can be picked out with section on the line break, counting from 0.
    QStringList rows;
    for (const QList<office::Cell> &r : s.rows) {
        QStringList out;
        for (const office::Cell &c : r)
            out << cellText(c);
        rows << out.join(u'|');
    }
    return rows.join(u'\n');
}

QString columnName(int column)
{
    QString name;
    // Column letters count without a zero digit, which is why 1 is taken off before each division.
    // For column 27, counted from 0, c starts at 28: 27 % 26 = 1 gives B, then c = 27 / 26 = 1
    // gives A, so the name is AB. Column 25 gives Z and stops, since 25 / 26 is 0.
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// The XML of sheet rows written as XlsBook writes cells: "#n" a number,
// "!TRUE" or "!FALSE" a truth value, "!#DIV/0!" an error, other text inline.
QString rowsXml(const QList<QStringList> &rows)
{
    QString xml;
    for (int r = 0; r < rows.size(); ++r) {
        // Rows and cell references count from 1 in the file while the lists count from 0, so
        // rows.at(0) becomes row 1, the header row of the tests' sheets.
        xml += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString cell = rows.at(r).at(c);
            const QString ref = columnName(c) + QString::number(r + 1);
            // An empty string writes no cell element at all, as opposed to a cell with an empty
            // value. The merge tests rely on this for the rows below a merged price.
            if (cell.isEmpty())
                continue;
            // The order of the branches matters: an error is written "!#N/A", so its "#" is not in
            // front and it is not taken for a number, and the two truth values have to be caught
            // before the general "!" case makes errors of them. Only the inline text is escaped;
            // numbers and errors go into the XML as given.
            if (cell.startsWith(u'#'))
                xml += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, cell.mid(1));
            else if (cell == u"!TRUE" || cell == u"!FALSE")
                xml += QStringLiteral("<c r=\"%1\" t=\"b\"><v>%2</v></c>").arg(ref, cell == u"!TRUE" ? u"1" : u"0");
            else if (cell.startsWith(u'!'))
                xml += QStringLiteral("<c r=\"%1\" t=\"e\"><v>%2</v></c>").arg(ref, cell.mid(1));
            else
                xml +=
                    QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, cell.toHtmlEscaped());
        }
        xml += QStringLiteral("</row>");
    }
    return xml;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase before and
// cleanupTestCase after them, and calls a slot's _data partner first to fill its table. All tests
// work on one database and on one staging table, T_excel, which each load fills anew. They keep
// apart by adding a list of their own through addList and reading back that list alone through
// rowsOf; the goods they name are made once, at the start.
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
    void formulasWithoutTheirValues_data();
    void formulasWithoutTheirValues();
    void mergedRangesReadAsTheSheetShows_data();
    void mergedRangesReadAsTheSheetShows();
    void aMergedPriceGoesOnEveryRow_data();
    void aMergedPriceGoesOnEveryRow();
    void cellsReadAsTheSheetShows_data();
    void cellsReadAsTheSheetShows();
    void aSharedStringTheWorkbookLacks();
    void sheetsStaySparse_data();
    void sheetsStaySparse();
    void columnMap_data();
    void columnMap();
    void importsXlsAsTyped();
    void importsPercentagesByTheStoredType();
    void barcodesInAnyDigits();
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
    // Valid from initTestCase until cleanupTestCase, since it goes through m_db without a check.
    Database &d() { return m_db->main(); }
    // A temporary (1) or final (2) list of the type; its key.
    QString addList(const QString &type, int vaziyat = 1);
    // Gives the stored rows as strings, so that expected rows can be written as plain lists. Each
    // holds nine entries: the goods code, seven amounts and the user's number.
    QList<QStringList> rowsOf(const QString &list);

    // Made in initTestCase and not in the constructor, and released in cleanupTestCase; nothing
    // may call d() outside that span.
    std::unique_ptr<testsupport::TestDb> m_db;
    // Holds the workbooks the tests write and is removed with the object. Several tests write the
    // same file name for each of their data rows, so a file there is that of the latest row.
    QTemporaryDir m_dir;
    // Counts up over the whole run and is never set back, because lists from earlier tests stay in
    // the database. It gives the keys of the lists and of the row that eachGoodsOnceInAList puts
    // in by hand, so neither can meet an older key.
    int m_serial = 0;
};

void TestPriceImport::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // Goods whose codes the sheets name, of the demo's first unit, group and kind.
    const RecordSet first = d().query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    int n = 0;
    // The order of the first codes matters: the keys are numbered in it, so 1234 gets 1.977, 1235
    // gets 2.977 and 1236 gets 3.977, and rowProcedureByPosition names goods 1236 by the key
    // 3.977. New codes belong at the end.
    QList<qint64> codes{1234, 1235, 1236, 1237, 1238, 1239, 1234567890123456};
    // Goods 500001 .. 500400 for the long sheets, each row a goods of its own.
    for (qint64 code = 500001; code <= 500400; ++code)
        codes << code;
    // One transaction around the 407 inserts, 7 single codes and 400 in a run, spares the database
    // a commit for each row.
    d().begin();
    for (qint64 code : std::as_const(codes))
        d().exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID,"
                                " NoeKalaID) VALUES (?, ?, ?, ?, ?, ?)"),
                 {kv(QStringLiteral("%1.977").arg(++n)), code, QStringLiteral("كالاي %1").arg(code), first.value(0, 0),
                  first.value(0, 1), first.value(0, 2)});
    d().commit();
    // 104 is the user's number that the inserted rows carry in iUserid; it is the last entry of
    // the rows expected from rowsOf. Changing it here means changing those expectations.
    d().setSession({104, 23, Key::parse(u"1.111").value()});
}

void TestPriceImport::cleanupTestCase()
{
    m_db.reset();
}

QString TestPriceImport::addList(const QString &type, int vaziyat)
{
    // The key, the contract number and any later key all come from one step of the counter: the
    // first list gets key 1.979 and number 98700001.
    const QString sn = QStringLiteral("%1.979").arg(++m_serial);
    // The type decides which layout may be inserted into the list: 1.111 goes with
    // Layout::FirmPurchase and 2.111 with Layout::Percentages. A vaziyat of 2 makes a list that
    // refuses rows.
    d().exec(
        QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, NoeGharardadID, TarafeGharardadID,"
                       " AzDate, LimitId, Vaziyat) VALUES (?, ?, ?, ?, '13980101', ?, ?)"),
        {kv(sn), 98700000 + m_serial, kv(type), kv(QStringLiteral("1.101")), kv(QStringLiteral("1.101")), vaziyat});
    return sn;
}

// Goods code, then the stored price columns, of each row of the list.
QList<QStringList> TestPriceImport::rowsOf(const QString &list)
{
    // The join puts the goods code in place of its key, and ordering by that code makes the result
    // independent of the order of insertion. A test must therefore expect its rows by ascending
    // code, not in sheet order.
    const RecordSet rs = d().query(
        QStringLiteral("SELECT k.KalaCode, h.Price, h.PricePercent, h.DiscountPercent, h.VatPercent, h.AdsPercent,"
                       " h.KasrPercent, h.SalePrice, h.iUserid FROM tGharardadHa h JOIN Anbar.aKala k"
                       " ON k.KalaSN = h.KalaID WHERE h.GharardadId = ? ORDER BY k.KalaCode"),
        {kv(list)});
    QList<QStringList> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // Read as 64 bits, because a goods code may have sixteen digits, more than an int holds.
        QStringList row{QString::number(rs.value(r, u"KalaCode").toLongLong())};
        // Amounts are compared as decimal text rather than as floating point, so 1500.5 is
        // expected as exactly "1500.5" and an amount that was not given as "0".
        for (const char *c :
             {"Price", "PricePercent", "DiscountPercent", "VatPercent", "AdsPercent", "KasrPercent", "SalePrice"})
            row << rs.decimal(r, QString::fromLatin1(c)).toString();
        row << QString::number(rs.integer(r, u"iUserid"));
        out << row;
    }
    return out;
}

void TestPriceImport::barcodes_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<qint64>("code"); // -1: names no goods

    QTest::newRow("digits") << "1234" << qint64(1234);
    QTest::newRow("zeros in front") << "0000000000001234" << qint64(1234);
    QTest::newRow("blanks around") << " 1234 " << qint64(1234);
    QTest::newRow("sixteen digits") << "1234567890123456" << qint64(1234567890123456);
    // The limit is on the number of digits, not on the value: this one also comes to 1234, but 13
    // zeros and 4 digits make 17, one more than the sixteen allowed.
    QTest::newRow("seventeen digits, zeros in front") << "00000000000001234" << qint64(-1);
    // Exactly one leading letter is passed over, of whatever script; the rows below show that a
    // second letter, a letter further in or a letter with no digits after it names no goods.
    QTest::newRow("one letter in front") << "A1234" << qint64(1234);
    QTest::newRow("one Persian letter in front") << QStringLiteral("ك1234") << qint64(1234);
    QTest::newRow("two letters in front") << "AB1234" << qint64(-1);
    QTest::newRow("a letter inside") << "12A34" << qint64(-1);
    QTest::newRow("a letter only") << "A" << qint64(-1);
    QTest::newRow("empty cell") << "" << qint64(-1);
    QTest::newRow("a decimal point") << "12.34" << qint64(-1);
    QTest::newRow("Persian digits") << QStringLiteral("۱۲۳۴") << qint64(1234);
    QTest::newRow("Arabic-Indic digits, zeros in front") << QStringLiteral("٠٠٠١٢٣٤") << qint64(1234);
    // Each digit is taken by its own value, so one barcode may mix scripts: 1, 2, the Persian 3
    // and 4 give 1234.
    QTest::newRow("digits of two scripts") << QStringLiteral("12۳4") << qint64(1234);
    QTest::newRow("a letter before Persian digits") << QStringLiteral("ك۱۲۳۴") << qint64(1234);
    // Digits of other scripts count towards the same limit of sixteen, so thirteen zeros in front
    // are refused here as they are with Latin digits.
    QTest::newRow("seventeen Persian digits") << QStringLiteral("۰۰۰۰۰۰۰۰۰۰۰۰۰۱۲۳۴") << qint64(-1);
    QTest::newRow("a Persian decimal sign") << QStringLiteral("۱۲٫۳۴") << qint64(-1);
}

void TestPriceImport::barcodes()
{
    QFETCH(QString, barcode);
    QFETCH(qint64, code);
    const std::optional<qint64> got = goodsCodeOf(barcode);
    // An absent result is turned into -1, the mark the table uses for a barcode that names no
    // goods, so both outcomes fit in one comparison.
    QCOMPARE(got.value_or(-1), code);
}

void TestPriceImport::cellValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("value"); // "none": too large to keep

    // The kind travels through the table as an int and is cast back in cellValues.
    const int n = office::Cell::Number, t = office::Cell::Text, e = office::Cell::Empty;
    QTest::newRow("number") << n << "1250.5"
                            << "1250.5";
    // Values are kept to four decimal places, and the fifth digit rounds: 0.33335 becomes 0.3334
    // and is not cut to 0.3333.
    QTest::newRow("fraction beyond four places, rounded") << n << "0.33335"
                                                          << "0.3334";
    QTest::newRow("negative") << n << "-3"
                              << "-3";
    // Nothing typed counts as 0, also when it is only blanks, and differs from "none", which makes
    // the load fail. That is why a price list may leave a column partly empty.
    QTest::newRow("empty") << e << ""
                           << "0";
    QTest::newRow("blank text") << t << "   "
                                << "0";
    // A text is read as the number it shows, or stops the load.
    QTest::newRow("text in words") << t << "ten"
                                   << "none";
    // The whole text has to be a number. Reading up to the first odd character would take 12.5
    // from a cell that says something else as well.
    QTest::newRow("text with a unit after the number") << t << "12.5 kg"
                                                       << "none";
    QTest::newRow("text with blanks around") << t << "  7 "
                                             << "7";
    QTest::newRow("thousands signs") << t << "1,200,000"
                                     << "1200000";
    QTest::newRow("thousands signs and a fraction") << t << "-1,250.75"
                                                    << "-1250.75";
    QTest::newRow("Persian digits") << t << QStringLiteral("۱۲۰۰۰") << "12000";
    // The Arabic script has its own signs: the one after the first digit separates thousands and
    // the last one is the decimal sign, so the text means 1,200.5.
    QTest::newRow("Arabic digits and signs") << t << QStringLiteral("١٬٢٠٠٫٥") << "1200.5";
    // The mark is invisible in the sheet, so a user could not see why the cell was refused if it
    // counted as a character of the number.
    QTest::newRow("a right-to-left mark in front") << t << QStringLiteral("\u200F۱,۲۵۰") << "1250";
    // A comma counts as a thousands sign where three digits follow it. Here one digit follows, and
    // the text could mean 12 or 1.2, so it is refused instead of guessed.
    QTest::newRow("a thousands sign out of place") << t << "1,2"
                                                   << "none";
    QTest::newRow("a sign alone") << t << "-"
                                  << "none";
    // A text cell is not a formula: what starts with "=" here was typed as text, so it is not
    // computed to 5.
    QTest::newRow("formula-looking text") << t << "=2+3"
                                          << "none";
    // An amount past what can be kept gives no value at all, rather than a wrapped or cut one, and
    // does so for number cells and texts alike.
    QTest::newRow("too large") << n << "100000000000000000000"
                               << "none";
    QTest::newRow("too large as text") << t << "100,000,000,000,000,000,000"
                                       << "none";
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
    // In this writer's notation "#" marks a number and "=1000+250.5:1250.5" a formula with the
    // value stored beside it. The empty list stands for a row with no cells, which lies between
    // sheet rows 2 and 4.
    QVERIFY(testsupport::writeXlsxBook(
        path,
        {{QStringLiteral("Sheet1"),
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
    // Columns are picked by name in a ColumnMap, so each needs a name of its own: a blank header
    // is called F and its place counted from 1, here F2, a numeric one takes its digits, and the
    // second "price" becomes price2.
    QCOMPARE(s.columns,
             (QStringList{QStringLiteral("باركد"), QStringLiteral("F2"), QStringLiteral("2024"),
                          QStringLiteral("price"), QStringLiteral("price2")}));
    // The empty sheet row 3 is left out; the rows keep the sheet's numbers.
    QCOMPARE(cells(s),
             QStringLiteral("#1234567890123456|#100000000000000000|#1250.5|'; DELETE FROM tGharardadHa; --|#-0.25\n"
                            "A1236||||"));
    // These are the numbers the error messages quote, so they must be those the user sees in the
    // sheet: 2 and 4, not 2 and 3, although the list holds two neighbouring rows.
    QCOMPARE(s.rowNumbers, (QList<int>{2, 4}));
    QVERIFY(book.sheet(QStringLiteral("قيمتها")).rows.isEmpty());
    // A name the workbook does not have gives a sheet without columns and sets errorText. The text
    // is read after the call, since the earlier checks needed it to be empty.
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
    QCOMPARE(s.columns,
             (QStringList{QStringLiteral("barcode"), QStringLiteral("price"), QStringLiteral("discount"),
                          QStringLiteral("duties"), QStringLiteral("consumer"), QStringLiteral("F6")}));
    // All eight data rows are read, also the one without a barcode; leaving that one out is the
    // work of the import's load, as importsXlsAsTyped shows.
    QCOMPARE(s.rows.size(), 8);
    // Sections count from 0, so this is the seventh data row. The reader hands texts on as typed,
    // zeros in front and Persian digits included; turning them into codes and amounts is left to
    // goodsCodeOf and valueOf.
    QCOMPARE(cells(s).section(u'\n', 6, 6), QStringLiteral("0001238|#1500|۱۰|#0|#1900|Persian digits as text"));
    QCOMPARE(cells(s).section(u'\n', 0, 0), QStringLiteral("#1234|#1000|#5|#9|#1200|first"));
    QCOMPARE(cells(s).section(u'\n', 7, 7),
             QStringLiteral("#1239|#99999999999|#0|#0|#120000000000|large whole numbers"));
    QCOMPARE(cells(book.sheet(QStringLiteral("قيمتها"))), QStringLiteral("#1234|#990"));
    // A path with no file behind it makes open return false instead of giving an empty workbook.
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
    // The second row's price is a text cell although cellText shows it with "#" in front: it is
    // the error's own text, not a number mark. The truth value is likewise read as the word the
    // sheet shows.
    QCOMPARE(cells(s),
             QStringLiteral("#1234|#1250.5|#1500.6|متن\n"
                            "#1236|#DIV/0!|#1800|TRUE"));
    // The comparison above cannot tell a text "#DIV/0!" from a number cell holding "DIV/0!", as
    // cellText writes both the same; hence the check of the kind.
    QCOMPARE(s.rows.at(1).at(1).kind, office::Cell::Text);

    // Loaded: a price computed by a formula goes in as its value; an error
    // in a price stops the load at its cell.
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("barcode")},
                        {QStringLiteral("Price"), QStringLiteral("price")},
                        {QStringLiteral("SalePrice"), QStringLiteral("consumer")}};
    // A copy without the row that holds the error. rows and rowNumbers run side by side, so one
    // entry goes from each; shortening just one would leave the two out of step.
    office::Sheet first = s;
    first.rows.removeLast();
    first.rowNumbers.removeLast();
    Import import;
    QString error;
    QVERIFY2(import.load(d(), first, Layout::FirmPurchase, map, error), qPrintable(error));
    QCOMPARE(d().query(QStringLiteral("SELECT Price FROM T_excel")).decimal(0, u"Price").toString(),
             QStringLiteral("1250.5"));
    // Now the whole sheet, with the same Import object: the error in sheet row 3 makes this load
    // fail though the one before it succeeded. The message names the row, the sheet's own header
    // and the target column.
    QVERIFY(!import.load(d(), s, Layout::FirmPurchase, map, error));
    QCOMPARE(error, QStringLiteral("رديف 3 اكسل، ستون «price» (قيمت خريد): «#DIV/0!» عدد نيست"));
}

// A formula saved without its value (programs that do not calculate write
// them so, or write 0 and ask for a calculation on load): a reference or
// plain arithmetic of numbers and references is computed as the sheet
// computes it; any other is no value, and the load stops at its cell.
void TestPriceImport::formulasWithoutTheirValues_data()
{
    // The formulas are given as raw cell elements. Around them the sheet holds C2 = 1000, C3 = 7
    // and the text "abc" in D2, and E2 does not exist; the expected values below are worked out
    // from these.
    QTest::addColumn<QString>("formulas"); // cells of B2 and B3
    QTest::addColumn<QString>("calcPr");   // the workbook's calculation settings
    QTest::addColumn<QString>("read");     // B2|B3 as read
    QTest::addColumn<QString>("loaded");   // the prices loaded, or the load's error

    const QString none;
    const QString onLoad = QStringLiteral("<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>");
    // Builds the refusal for a price whose formula has no value. The formula is passed without its
    // "=", which the message adds, and must be spelled exactly as in the file.
    const auto unknown = [](const QString &cell, const QString &formula) {
        return QStringLiteral(
                   "رديف %1 اكسل، ستون «price» (قيمت خريد): مقدار فرمول «=%2» در فايل ذخيره نشده است و خوانده"
                   " نمي شود؛ فايل را در اكسل باز كنيد و دوباره ذخيره كنيد")
            .arg(cell, formula);
    };
    // B3 is not written in this case, so it reads as empty after the "|" and its row is loaded
    // with the price 0. Most rows of the table end this way.
    QTest::newRow("a reference") << "<c r=\"B2\"><f>C2</f></c>" << none << "#1000|"
                                 << "1000|0";
    QTest::newRow("an empty stored value") << "<c r=\"B2\"><f>C2</f><v></v></c>" << none << "#1000|"
                                           << "1000|0";
    QTest::newRow("a price with its duties") << "<c r=\"B2\"><f>C2*1.09</f></c>" << none << "#1090|"
                                             << "1090|0";
    // Worked out: (1000 - 7) * (1 + 0.09) / -2 = 993 * 1.09 / -2 = 1082.37 / -2 = -541.185. The
    // percent sign binds to the 9 alone, and the minus after the slash is a sign, not a
    // subtraction.
    QTest::newRow("fixed references, brackets, a percent, signs")
        << "<c r=\"B2\"><f>($C$2-C$3)*(1+9%)/-2</f></c>" << none << "#-541.185|"
        << "-541.185|0";
    QTest::newRow("blanks around the operators") << "<c r=\"B2\"><f> + C2 * 2 </f></c>" << none << "#2000|"
                                                 << "2000|0";
    QTest::newRow("a number with an exponent") << "<c r=\"B2\"><f>1.5E3</f></c>" << none << "#1500|"
                                               << "1500|0";
    // The reader keeps fifteen significant digits, three before the point and twelve after it, as
    // a sheet does; the load then rounds to four places, so 333.3333 is stored.
    QTest::newRow("a third, to fifteen digits") << "<c r=\"B2\"><f>C2/3</f></c>" << none << "#333.333333333333|"
                                                << "333.3333|0";
    QTest::newRow("an empty cell counts as 0") << "<c r=\"B2\"><f>C2+E2</f></c>" << none << "#1000|"
                                               << "1000|0";
    // B2 needs B3, which comes later in the file, so cells cannot simply be computed in reading
    // order: B3 is 7 + 1 = 8 and then B2 is 16.
    QTest::newRow("a formula reading one below it")
        << "<c r=\"B2\"><f>B3*2</f></c><c r=\"B3\"><f>C3+1</f></c>" << none << "#16|#8"
        << "16|8";
    // Only the first cell of a shared formula spells it out; the others name its si number. For B3
    // the references move down by one row, so C2*2 becomes C3*2 = 14.
    QTest::newRow("a shared formula")
        << "<c r=\"B2\"><f t=\"shared\" ref=\"B2:B3\" si=\"0\">C2*2</f></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/></c>"
        << none << "#2000|#14"
        << "2000|14";
    // C3 - 7 is 0. The error counts as a value that was computed and is shown as a text, so the
    // load complains of a cell that is no number and not of a formula it could not read.
    QTest::newRow("a division by zero shows its error")
        << "<c r=\"B2\"><f>C2/(C3-7)</f></c>" << none << "#DIV/0!|"
        << QStringLiteral("رديف 2 اكسل، ستون «price» (قيمت خريد): «#DIV/0!» عدد نيست");
    QTest::newRow("a reference to a text shows the text")
        << "<c r=\"B2\"><f>D2</f></c>" << none << "abc|"
        << QStringLiteral("رديف 2 اكسل، ستون «price» (قيمت خريد): «abc» عدد نيست");
    // Functions are not computed, even where the result would be easy to find. The cell keeps its
    // formula with the kind Unknown, and the load asks the user to open and save the file again
    // rather than taking 0 for the price.
    QTest::newRow("a function") << "<c r=\"B2\"><f>ROUND(C2*1.09,0)</f></c>" << none << "?=ROUND(C2*1.09,0)|"
                                << unknown("2", "ROUND(C2*1.09,0)");
    QTest::newRow("a range") << "<c r=\"B2\"><f>SUM(C2:C3)</f></c>" << none << "?=SUM(C2:C3)|"
                             << unknown("2", "SUM(C2:C3)");
    QTest::newRow("another sheet's cell")
        << "<c r=\"B2\"><f>Sheet2!C2</f></c>" << none << "?=Sheet2!C2|" << unknown("2", "Sheet2!C2");
    QTest::newRow("a text in arithmetic") << "<c r=\"B2\"><f>D2*2</f></c>" << none << "?=D2*2|" << unknown("2", "D2*2");
    QTest::newRow("a text in the formula")
        << "<c r=\"B2\"><f>\"12\"+1</f></c>" << none << "?=\"12\"+1|" << unknown("2", "\"12\"+1");
    // In a sheet, a blank between two references asks for the cells they share; it is no
    // multiplication, so the formula is left without a value.
    QTest::newRow("two references side by side")
        << "<c r=\"B2\"><f>C2 C3</f></c>" << none << "?=C2 C3|" << unknown("2", "C2 C3");
    // Following the references would never end, so a circle has to be noticed and leaves both
    // cells without a value. The load stops at the first of them, in row 2.
    QTest::newRow("formulas reading each other")
        << "<c r=\"B2\"><f>B3</f></c><c r=\"B3\"><f>B2+1</f></c>" << none << "?=B3|?=B2+1" << unknown("2", "B3");
    // A formula resting on a cell without a value has none either. Counting that cell as empty,
    // which means 0, would have given 1 here.
    QTest::newRow("a formula below a formula it cannot read")
        << "<c r=\"B2\"><f>SUM(C2:C3)</f></c><c r=\"B3\"><f>B2+1</f></c>" << none << "?=SUM(C2:C3)|?=B2+1"
        << unknown("2", "SUM(C2:C3)");
    QTest::newRow("brackets within brackets") << "<c r=\"B2\"><f>((((C2))))*2</f></c>" << none << "#2000|"
                                              << "2000|0";
    // Four brackets within each other are computed, a hundred are not: the depth followed is
    // limited, and beyond it the formula is treated like any other that cannot be read.
    const QString deep = QString(100, u'(') + QStringLiteral("C2") + QString(100, u')');
    QTest::newRow("a hundred brackets within each other")
        << QStringLiteral("<c r=\"B2\"><f>%1</f></c>").arg(deep) << none << QStringLiteral("?=%1|").arg(deep)
        << unknown("2", deep);
    // A value stored with the formula is taken as it is, and whether the reader could compute the
    // formula does not matter then: 1007 comes from the file.
    QTest::newRow("a stored value") << "<c r=\"B2\"><f>SUM(C2:C3)</f><v>1007</v></c>" << none << "#1007|"
                                    << "1007|0";
    QTest::newRow("a stored text") << "<c r=\"B2\" t=\"str\"><f>D2</f><v>abc</v></c>" << none << "abc|"
                                   << QStringLiteral("رديف 2 اكسل، ستون «price» (قيمت خريد): «abc» عدد نيست");
    // With fullCalcOnLoad the file says that its values are still to be calculated, so a stored 0
    // may merely hold the place of a result. Where the formula can be computed, the result
    // replaces it.
    QTest::newRow("calculated on load: computed over the stored 0")
        << "<c r=\"B2\"><f>C2*2</f><v>0</v></c>" << onLoad << "#2000|"
        << "2000|0";
    QTest::newRow("calculated on load: a stored 0 not computed")
        << "<c r=\"B2\"><f>SUM(C2:C3)</f><v>0</v></c>" << onLoad << "?=SUM(C2:C3)|" << unknown("2", "SUM(C2:C3)");
    // Under the same setting a stored value other than 0 is believed, since a program that
    // calculated nothing would not have put 1007 there.
    QTest::newRow("calculated on load: another stored value kept")
        << "<c r=\"B2\"><f>SUM(C2:C3)</f><v>1007</v></c>" << onLoad << "#1007|"
        << "1007|0";
    // B2 has to rest on the computed 14 of B3 and not on the 0 stored in it: the result is 15,
    // where the stored value would have led to 1.
    QTest::newRow("calculated on load: computed from a cell computed")
        << "<c r=\"B2\"><f>B3+1</f><v>0</v></c><c r=\"B3\"><f>C3*2</f><v>0</v></c>" << onLoad << "#15|#14"
        << "15|14";
}

void TestPriceImport::formulasWithoutTheirValues()
{
    QFETCH(QString, formulas);
    QFETCH(QString, calcPr);
    QFETCH(QString, read);
    QFETCH(QString, loaded);

    testsupport::XlsxXml xml;
    // The header cells point at the shared strings 0 to 3 and D2 at string 4, so the order of
    // xml.strings below is part of this sheet. %1 and %2 stand where column B belongs, between A
    // and C of rows 2 and 3.
    xml.sheetData = QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                                   "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>"
                                   "<row r=\"2\"><c r=\"A2\"><v>1234</v></c>%1<c r=\"C2\"><v>1000</v></c>"
                                   "<c r=\"D2\" t=\"s\"><v>4</v></c></row>"
                                   "<row r=\"3\"><c r=\"A3\"><v>1236</v></c>%2<c r=\"C3\"><v>7</v></c></row>");
    // B2 and B3 in their rows, in the order of the columns.
    QString b2, b3;
    // Splitting takes the closing tag away, so it is put back on each piece. A piece goes to row 3
    // if its own reference is B3; a formula that merely mentions B3 does not match, because the
    // search includes the r=" in front.
    for (const QString &cell : formulas.split(QStringLiteral("</c>"), Qt::SkipEmptyParts))
        (cell.contains(u"r=\"B3\"") ? b3 : b2) += cell + QStringLiteral("</c>");
    xml.sheetData = xml.sheetData.arg(b2, b3);
    xml.calcPr = calcPr;
    // Position is meaning here: 0 to 3 are the headers and 4 is the text that D2 shows.
    xml.strings = QStringList{"code", "price", "base", "note", "abc"};
    const QString path = m_dir.filePath(QStringLiteral("formulas.xlsx"));
    QVERIFY(testsupport::writeXlsxXml(path, xml));

    office::Workbook book;
    QVERIFY2(book.open(path), qPrintable(book.errorText()));
    const office::Sheet sheet = book.sheet(QStringLiteral("Sheet1"));
    QVERIFY2(book.errorText().isEmpty(), qPrintable(book.errorText()));
    QCOMPARE(sheet.columns, (QStringList{"code", "price", "base", "note"}));
    // Column index 1 is B; the sheet's rows 2 and 3 are rows 0 and 1 of the list, the header being
    // kept apart in columns.
    QCOMPARE(cellText(sheet.rows.at(0).at(1)) + u'|' + cellText(sheet.rows.at(1).at(1)), read);

    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("code")},
                        {QStringLiteral("Price"), QStringLiteral("price")}};
    Import import;
    QString error;
    // One column of the table serves both outcomes. A load that fails when it should not compares
    // its message with prices such as "1000|0" and so fails the test, and a load that wrongly
    // succeeds compares its prices with a message.
    if (!import.load(d(), sheet, Layout::FirmPurchase, map, error)) {
        QCOMPARE(error, loaded);
        return;
    }
    const RecordSet rows = d().query(QStringLiteral("SELECT Price FROM T_excel ORDER BY RowNo"));
    QStringList prices;
    for (int r = 0; r < rows.rowCount(); ++r)
        prices << rows.decimal(r, u"Price").toString();
    QCOMPARE(prices.join(u'|'), loaded);
}

// A merged range shows its first cell's value over all its cells: each row
// and column under it reads that value, in both kinds of workbook.
void TestPriceImport::mergedRangesReadAsTheSheetShows_data()
{
    QTest::addColumn<bool>("xls");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("read");

    const QList<QStringList> sheet{
        {"code", "price", "sale"}, {"#1234", "#1000", "#1200"}, {"#1236", "", "#1300"}, {"#1238", "", ""}};
    // Variants of the base sheet, each a copy with a few cells changed. This one has no text in
    // C1, so that a merge over B1:C1 has one header to show.
    QList<QStringList> titled = sheet;
    titled[0][2] = QString();
    QList<QStringList> lastPriced = sheet;
    lastPriced[3][1] = QStringLiteral("#1100");
    QList<QStringList> textCodes = sheet;
    textCodes[1][0] = QStringLiteral("۱۲۳۴");
    textCodes[2][0] = QString();
    QList<QStringList> groupRow = sheet;
    groupRow[2] = QStringList{QStringLiteral("گروه نوشابه"), QString(), QString()};
    const QString codes = QStringLiteral("code|price|sale");
    for (const bool xls : {false, true}) {
        const char *kind = xls ? "xls" : "xlsx";
        // The price in B2 is the value of rows 3 and 4 as well, while the empty sale price in row
        // 4 stays empty: nothing is filled in outside a merged range.
        QTest::addRow("%s: a price over three rows", kind)
            << xls << sheet << QStringList{"B2:B4"} << codes << "#1234|#1000|#1200\n#1236|#1000|#1300\n#1238|#1000|";
        // Across columns a range shows its value in its first column only:
        // a title or heading over several columns is no value of the others.
        QTest::addRow("%s: a block of two rows and two columns", kind)
            << xls << sheet << QStringList{"B2:C3"} << codes << "#1234|#1000|\n#1236|#1000|\n#1238||";
        // The name stands in the barcode column alone. Were it spread over the row, the same text
        // would be read as a price and stop the load.
        QTest::addRow("%s: a group's name over its row", kind)
            << xls << groupRow << QStringList{"A3:C3"} << codes
            << QStringLiteral("#1234|#1000|#1200\nگروه نوشابه||\n#1238||");
        QTest::addRow("%s: two ranges", kind) << xls << sheet << QStringList{"B2:B3", "C3:C4"} << codes
                                              << "#1234|#1000|#1200\n#1236|#1000|#1300\n#1238||#1300";
        // The second column under the heading is named F3, like any column with a blank header,
        // and not price2: the heading belongs to its first column, while the values below are read
        // from both.
        QTest::addRow("%s: a header over two columns", kind) << xls << titled << QStringList{"B1:C1"} << "code|price|F3"
                                                             << "#1234|#1000|#1200\n#1236||#1300\n#1238||";
        // A range whose first cell is empty fills in nothing; in particular it does not reach up
        // to the 1000 in B2, which lies outside it.
        QTest::addRow("%s: a range of empty cells", kind)
            << xls << sheet << QStringList{"B3:B4"} << codes << "#1234|#1000|#1200\n#1236||#1300\n#1238||";
        // The range runs down to row 9 but the cells end at row 4. It makes no rows of its own, so
        // the sheet keeps three rows and the last of them has the price 1100.
        QTest::addRow("%s: a range beyond the last row", kind)
            << xls << lastPriced << QStringList{"B4:B9"} << codes << "#1234|#1000|#1200\n#1236||#1300\n#1238|#1100|";
        QTest::addRow("%s: a text over two rows", kind) << xls << textCodes << QStringList{"A2:A3"} << codes
                                                        << QStringLiteral("۱۲۳۴|#1000|#1200\n۱۲۳۴||#1300\n#1238||");
    }
}

void TestPriceImport::mergedRangesReadAsTheSheetShows()
{
    QFETCH(bool, xls);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, merged);
    QFETCH(QString, columns);
    QFETCH(QString, read);

    const QString path = m_dir.filePath(xls ? QStringLiteral("merged.xls") : QStringLiteral("merged.xlsx"));
    if (xls) {
        QVERIFY(testsupport::writeXlsBook(path, {{QStringLiteral("Sheet1"), rows, merged}}));
    } else {
        testsupport::XlsxXml xml;
        // Cells under a merged range are written with their own values where the table has some,
        // such as the 1200 in C2 beneath B2:C3. The reader has to hide them, as the sheet does,
        // and the expected text shows an empty cell there.
        xml.sheetData = rowsXml(rows);
        xml.afterData = QStringLiteral("<mergeCells count=\"%1\">").arg(merged.size());
        for (const QString &m : merged)
            xml.afterData += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(m);
        // The ranges stand in an element of their own after the rows, so a reader that goes
        // through the sheet once meets the cells before it knows which of them are merged.
        xml.afterData += QStringLiteral("</mergeCells>");
        QVERIFY(testsupport::writeXlsxXml(path, xml));
    }
    office::Workbook book;
    QVERIFY2(book.open(path), qPrintable(book.errorText()));
    const office::Sheet sheet = book.sheet(QStringLiteral("Sheet1"));
    QVERIFY2(book.errorText().isEmpty(), qPrintable(book.errorText()));
    QCOMPARE(sheet.columns.join(u'|'), columns);
    QCOMPARE(cells(sheet), read);
}

// A purchase price merged over three rows (the sheet shows 1,000 on each)
// is each row's price in the list, not 1,000 on the first and 0 below.
void TestPriceImport::aMergedPriceGoesOnEveryRow_data()
{
    QTest::addColumn<bool>("xls");
    QTest::newRow("xlsx") << false;
    QTest::newRow("xls") << true;
}

void TestPriceImport::aMergedPriceGoesOnEveryRow()
{
    QFETCH(bool, xls);

    // The two lower prices are left empty under the merged B2:B4, and the sale prices differ, so
    // that a row taking over more than its price from the row above would show.
    const QList<QStringList> rows{
        {"code", "price", "sale"}, {"#1234", "#1000", "#1200"}, {"#1236", "", "#1250"}, {"#1238", "", "#1300"}};
    const QString path = m_dir.filePath(xls ? QStringLiteral("mergedprice.xls") : QStringLiteral("mergedprice.xlsx"));
    if (xls) {
        QVERIFY(testsupport::writeXlsBook(path, {{QStringLiteral("Sheet1"), rows, {"B2:B4"}}}));
    } else {
        testsupport::XlsxXml xml;
        xml.sheetData = rowsXml(rows);
        xml.afterData = QStringLiteral("<mergeCells count=\"1\"><mergeCell ref=\"B2:B4\"/></mergeCells>");
        QVERIFY(testsupport::writeXlsxXml(path, xml));
    }
    office::Workbook book;
    QVERIFY2(book.open(path), qPrintable(book.errorText()));
    const QString list = addList(QStringLiteral("1.111"));
    const ColumnMap &map = codePriceSale();
    Import import;
    QString error;
    // load has to come before insert: it writes the sheet's rows to the staging table, and insert
    // carries them over into the list.
    QVERIFY2(import.load(d(), book.sheet(QStringLiteral("Sheet1")), Layout::FirmPurchase, map, error),
             qPrintable(error));
    const Import::Result r = import.insert(d(), key(list), kSite);
    QVERIFY2(r.ok, qPrintable(r.error));
    // The price 1000 is stored three times, each with its own sale price. The columns the map does
    // not name are 0, and 104 is the session's user.
    QCOMPARE(rowsOf(list),
             (QList<QStringList>{{"1234", "1000", "0", "0", "0", "0", "0", "1200", "104"},
                                 {"1236", "1000", "0", "0", "0", "0", "0", "1250", "104"},
                                 {"1238", "1000", "0", "0", "0", "0", "0", "1300", "104"}}));
}

// A cell reads as the sheet shows it: a truth value or an error as its
// text, a number shown as a percentage as that percentage, one shown as a
// date or a time as that text; a number's thousands signs or quoted
// percent sign change nothing. Loaded as a discount, the percentage goes in
// as shown, and what shows no number stops the load.
void TestPriceImport::cellsReadAsTheSheetShows_data()
{
    QTest::addColumn<QString>("xlsx"); // cell B2 of an .xlsx (styles below)
    QTest::addColumn<QString>("xls");  // the same cell of an .xls as XlsBook writes it; "": none
    QTest::addColumn<QString>("workbookPr");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("loaded"); // the discount loaded, or the load's error

    const QString none;
    // The message the load gives when the discount in row 2 shows no number, with the text as the
    // sheet shows it: a date appears there as "2023-03-15" and not as the number stored in the
    // file.
    const auto notANumber = [](const QString &shown) {
        return QStringLiteral("رديف 2 اكسل، ستون «value» (درصد تخفيف): «%1» عدد نيست").arg(shown);
    };
    QTest::newRow("true") << "<c r=\"B2\" t=\"b\"><v>1</v></c>"
                          << "!TRUE" << none << "TRUE" << notANumber("TRUE");
    QTest::newRow("false") << "<c r=\"B2\" t=\"b\"><v>0</v></c>"
                           << "!FALSE" << none << "FALSE" << notANumber("FALSE");
    QTest::newRow("an error") << "<c r=\"B2\" t=\"e\"><v>#N/A</v></c>"
                              << "!#N/A" << none << "#N/A" << notANumber("#N/A");
    // The s attribute picks one of the cell formats listed in the test function, counted from 0.
    // Here it is "0%", so the stored 0.05 is read as 5, which is what the user sees and what the
    // discount column means.
    QTest::newRow("a percentage") << "<c r=\"B2\" s=\"1\"><v>0.05</v></c>"
                                  << "%0.05" << none << "#5"
                                  << "5";
    QTest::newRow("a percentage of a format of its own") << "<c r=\"B2\" s=\"2\"><v>0.125</v></c>"
                                                         << "%%0.125" << none << "#12.5"
                                                         << "12.5";
    // A value above one is scaled like any other, 1.5 to 150. The load takes it as well; whether a
    // percentage is allowed is decided at the insert.
    QTest::newRow("a percentage above one") << "<c r=\"B2\" s=\"1\"><v>1.5</v></c>"
                                            << "%1.5" << none << "#150"
                                            << "150";
    // In binary floating point 0.07 * 100 is slightly more than 7, so the reader must bring the
    // product back to the digits shown: exactly "7" is expected.
    QTest::newRow("a percentage computed") << "<c r=\"B2\" s=\"1\"><f>7/100</f><v>0.07</v></c>" << none << none << "#7"
                                           << "7";
    // The quoted sign is mere decoration and the sheet shows the 5 unscaled; looking for a percent
    // sign anywhere in the format would have made 500 of it.
    QTest::newRow("a percent sign in quotes") << "<c r=\"B2\" s=\"9\"><v>5</v></c>" << none << none << "#5"
                                              << "5";
    QTest::newRow("thousands signs") << "<c r=\"B2\" s=\"7\"><v>1234567.5</v></c>" << none << none << "#1234567.5"
                                     << "1234567.5";
    // Dates are stored as a count of days, and 45000 is 15 March 2023. Read as a number it would
    // pass for a discount of 45000; as a text it stops the load.
    QTest::newRow("a date") << "<c r=\"B2\" s=\"3\"><v>45000</v></c>" << none << none << "2023-03-15"
                            << notANumber("2023-03-15");
    // The .75 is 18 hours of the day, which this format does not show, so they are left out. The
    // text has the form year-month-day whatever separators the format itself uses.
    QTest::newRow("a date of a format of its own")
        << "<c r=\"B2\" s=\"4\"><v>45000.75</v></c>" << none << none << "2023-03-15" << notANumber("2023-03-15");
    QTest::newRow("a date of a locale's format")
        << "<c r=\"B2\" s=\"8\"><v>45000</v></c>" << none << none << "2023-03-15" << notANumber("2023-03-15");
    // Day counts from 1904 lie 1,462 days behind those of the usual calendar, so the same 45000 is
    // a date four years and one day later, 2027-03-16 instead of 2023-03-15.
    QTest::newRow("a date counted from 1904")
        << "<c r=\"B2\" s=\"3\"><v>45000</v></c>" << none << "<workbookPr date1904=\"1\"/>"
        << "2027-03-16" << notANumber("2027-03-16");
    // A time is a fraction of a day: 0.5625 * 24 = 13.5 hours, shown as 13:30:00.
    QTest::newRow("a time") << "<c r=\"B2\" s=\"5\"><v>0.5625</v></c>" << none << none << "13:30:00"
                            << notANumber("13:30:00");
    QTest::newRow("a date and a time") << "<c r=\"B2\" s=\"6\"><v>45000.5625</v></c>" << none << none
                                       << "2023-03-15 13:30:00" << notANumber("2023-03-15 13:30:00");
    // The runs of a formatted text are joined without anything between them: "1" and "2.5" make
    // the text "12.5", which the load then reads as a number.
    QTest::newRow("an inline text of runs")
        << "<c r=\"B2\" t=\"inlineStr\"><is><r><t>1</t></r><r><t>2.5</t></r></is></c>" << none << none << "12.5"
        << "12.5";
}

void TestPriceImport::cellsReadAsTheSheetShows()
{
    QFETCH(QString, xlsx);
    QFETCH(QString, xls);
    QFETCH(QString, workbookPr);
    QFETCH(QString, read);
    QFETCH(QString, loaded);

    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("code")},
                        {QStringLiteral("DiscountPercent"), QStringLiteral("value")}};
    // The same steps serve both kinds of file. The checking macros leave just this lambda when
    // they fail, not the test around it, so the caller has to ask afterwards whether a check
    // failed.
    const auto check = [&](const QString &path) {
        office::Workbook book;
        QVERIFY2(book.open(path), qPrintable(book.errorText()));
        const office::Sheet sheet = book.sheet(QStringLiteral("Sheet1"));
        QVERIFY2(book.errorText().isEmpty(), qPrintable(book.errorText()));
        QCOMPARE(cellText(sheet.rows.at(0).at(1)), read);
        Import import;
        QString error;
        if (!import.load(d(), sheet, Layout::FirmPurchase, map, error)) {
            QCOMPARE(error, loaded);
            return;
        }
        QCOMPARE(
            d().query(QStringLiteral("SELECT DiscountPercent FROM T_excel")).decimal(0, u"DiscountPercent").toString(),
            loaded);
    };

    testsupport::XlsxXml book;
    book.sheetData = QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>code</t></is></c>"
                                    "<c r=\"B1\" t=\"inlineStr\"><is><t>value</t></is></c></row>"
                                    "<row r=\"2\"><c r=\"A2\"><v>1234</v></c>%1</row>")
                         .arg(xlsx);
    book.workbookPr = workbookPr;
    // Cell formats 0 to 9: general, "0%", "0.00%", the built-in date, a date
    // of its own, the built-in time, the built-in date and time, thousands
    // signs, a date of the Persian locale, a percent sign in quotes.
    book.styles = QStringLiteral(
        "<numFmts count=\"5\"><numFmt numFmtId=\"164\" formatCode=\"0.00%\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"yyyy/mm/dd\"/><numFmt numFmtId=\"166\" formatCode=\"#,##0.00\"/>"
        "<numFmt numFmtId=\"167\" formatCode=\"[$-fa-IR,16]yyyy/mm/dd;@\"/>"
        "<numFmt numFmtId=\"168\" formatCode=\"0.00&quot; %&quot;\"/></numFmts>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"10\"><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/>"
        "<xf numFmtId=\"165\"/><xf numFmtId=\"20\"/><xf numFmtId=\"22\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/>"
        "<xf numFmtId=\"168\"/></cellXfs>");
    const QString xlsxPath = m_dir.filePath(QStringLiteral("shown.xlsx"));
    QVERIFY(testsupport::writeXlsxXml(xlsxPath, book));
    check(xlsxPath);
    // Stops after a failure in the .xlsx part, which return inside check cannot do for this
    // function, and skips the .xls part for cases that have no such cell.
    if (QTest::currentTestFailed() || xls.isEmpty())
        return;
    const QString xlsPath = m_dir.filePath(QStringLiteral("shown.xls"));
    QVERIFY(testsupport::writeXlsBook(xlsPath, {{QStringLiteral("Sheet1"), {{"code", "value"}, {"#1234", xls}}, {}}}));
    check(xlsPath);
}

// A cell naming a shared string the workbook does not hold shows nothing
// the reader can tell: the sheet is refused, not read as an empty cell.
void TestPriceImport::aSharedStringTheWorkbookLacks()
{
    // Two strings, numbered 0 and 1, while B2 asks for number 7. Read as empty, the cell would
    // have become a price of 0 without a word.
    testsupport::XlsxXml xml;
    xml.strings = QStringList{"code", "price"};
    xml.sheetData = QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                                   "<row r=\"2\"><c r=\"A2\"><v>1234</v></c><c r=\"B2\" t=\"s\"><v>7</v></c></row>");
    const QString path = m_dir.filePath(QStringLiteral("strings.xlsx"));
    QVERIFY(testsupport::writeXlsxXml(path, xml));
    office::Workbook book;
    QVERIFY2(book.open(path), qPrintable(book.errorText()));
    // Opening succeeds, because the fault lies in a cell; it appears when the sheet is read, and
    // so errorText is looked at after this call.
    const office::Sheet sheet = book.sheet(QStringLiteral("Sheet1"));
    QCOMPARE(book.errorText(), QStringLiteral("فايل اكسل خوانده نشد"));
    QVERIFY(sheet.rows.isEmpty());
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
    // The stray cell adds one column, named F16384 after its place, so each row has three cells
    // and not 16,384. The 500 data rows follow the header, which makes 501 the number of the last.
    QTest::newRow("500 rows and one value in column XFD")
        << 0 << (list + QStringList{QStringLiteral("F16384")}) << 500 << 501 << QString();
    // The sheet comes down to one row and one column, and the row still knows its number in the
    // sheet.
    QTest::newRow("one cell at XFD1048576") << 1 << QStringList{QStringLiteral("F16384")} << 1 << 1048576 << QString();
    // The limit is on rows times columns after empty ones are left out: 1,500 * 1,401 = 2,101,500,
    // though the file holds just 2,900 cells. The reader fills each row up to all columns, so the
    // product is what it would have to hold.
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

    // Rows and columns of these cells count from 0: column 16383 is XFD and row 1048575 is the
    // sheet's row 1048576, the last cell a sheet can have.
    QList<testsupport::XlsxBookCell> cells;
    if (shape == 0) {
        cells << testsupport::XlsxBookCell{0, 0, QStringLiteral("code")}
              << testsupport::XlsxBookCell{0, 1, QStringLiteral("price")};
        for (int r = 1; r <= 500; ++r)
            cells << testsupport::XlsxBookCell{r, 0, QStringLiteral("#%1").arg(500000 + r)}
                  << testsupport::XlsxBookCell{r, 1, QStringLiteral("#%1").arg(1000 + r)};
        // Row 250 already has a barcode and a price, so this value adds a column and no row.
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
    // The refused sheet has no rows, and last() must not be called on an empty list.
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
    QTest::addColumn<QStringList>("map");    // target=column
    QTest::addColumn<QStringList>("loaded"); // rows, values joined by '|'
    QTest::addColumn<QString>("error");

    const QString noLayout = QStringLiteral("براي اين نوع قرارداد ساختاري تعريف نشده است");
    // The second row of the sheet has no barcode and is left out. "Blank..." stands for no column,
    // so duties are 0 like the unnamed discount; the price typed in Persian digits is read as 5.5
    // and the empty sale cell as 0.
    QTest::newRow("firm purchase") << "1.111"
                                   << QStringList{"BarCode=code", "Price=2024", "SalePrice=sale", "VatPercent=Blank..."}
                                   << QStringList{"1234|1000|0|0|1200", "0099|5.5|0|0|0"} << QString();
    // The staging table has other columns for the percentages, five amounts instead of four, so
    // each load has to shape it to its layout.
    QTest::newRow("a numeric header maps") << "2.111" << QStringList{"BarCode=code", "PricePercent=2024"}
                                           << QStringList{"1234|1000|0|0|0|0", "0099|5.5|0|0|0|0"} << QString();
    // Without barcodes each row is left out. That is a load of no rows, not an error: load returns
    // true and the table is empty.
    QTest::newRow("no column for the barcode") << "1.111" << QStringList{"Price=2024"} << QStringList{} << QString();
    QTest::newRow("Blank... for the barcode")
        << "1.111" << QStringList{"BarCode=Blank...", "Price=2024"} << QStringList{} << QString();
    QTest::newRow("another type") << "4.111" << QStringList{"BarCode=code"} << QStringList{} << noLayout;
}

void TestPriceImport::columnMap()
{
    QFETCH(QString, type);
    QFETCH(QStringList, map);
    QFETCH(QStringList, loaded);
    QFETCH(QString, error);

    const office::Sheet sheet =
        sheetOf({QStringLiteral("code"), QStringLiteral("2024"), QStringLiteral("sale")},
                {{"#1234", "#1000", "#1200"}, {"", "#7", "#8"}, {"0099", QStringLiteral("۵٫۵"), ""}});
    // Cuts each entry at its first "="; all that follows is the sheet's column, even if it held
    // another "=".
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
        // The barcode is compared as text, which shows that 0099 keeps its zeros in the staging
        // table.
        QStringList values{rs.text(r, u"BarCode")};
        // The loop starts behind the first two columns and passes over SheetRow, which leaves the
        // amounts in the table's own order. The name is compared without regard to case, as
        // PostgreSQL gives unquoted names in lower case.
        for (int c = 2; c < rs.columnCount(); ++c)
            if (rs.columns().at(c).compare(u"SheetRow", Qt::CaseInsensitive) != 0)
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
    // Nothing was loaded through this object yet, so the insert is refused, whatever an earlier
    // test left in the staging table.
    QCOMPARE(import.insert(d(), key(list), kSite).error, QStringLiteral("ابتدا اطلاعات را در ساختار موقت درج نماييد"));

    office::Workbook book;
    QVERIFY(book.open(testsupport::sourceDir() + QStringLiteral("/tests/suppliers/fixtures/pricelist.xls")));
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("barcode")},
                        {QStringLiteral("Price"), QStringLiteral("price")},
                        {QStringLiteral("DiscountPercent"), QStringLiteral("discount")},
                        {QStringLiteral("VatPercent"), QStringLiteral("duties")},
                        {QStringLiteral("SalePrice"), QStringLiteral("consumer")}};
    QString error;
    int steps = 0;
    // The callback is counted to show that progress runs over the sheet's 8 rows, the one left out
    // included, and not over the 7 that are loaded.
    QVERIFY2(import.load(d(), book.sheet(QStringLiteral("Sheet1")), Layout::FirmPurchase, map, error,
                         [&](int, int) { ++steps; }),
             qPrintable(error));
    QCOMPARE(import.loadedRows(), 7); // the row without a barcode is left out
    QCOMPARE(steps, 8);

    // Loaded as typed, the sheet's row numbers kept.
    const RecordSet loaded = d().query(QStringLiteral(
        "SELECT SheetRow, BarCode, Price, DiscountPercent, VatPercent, SalePrice FROM T_excel ORDER BY RowNo"));
    QStringList typed;
    for (int r = 0; r < loaded.rowCount(); ++r)
        typed << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(loaded.integer(r, u"SheetRow"))
                     .arg(loaded.text(r, u"BarCode"), loaded.decimal(r, u"Price").toString(),
                          loaded.decimal(r, u"DiscountPercent").toString(), loaded.decimal(r, u"VatPercent").toString(),
                          loaded.decimal(r, u"SalePrice").toString());
    // Row 6 is the one without a barcode; the others keep their own numbers, so 7 follows 5.
    // Barcodes are stored exactly as typed, also the one that looks like SQL, which shows that
    // they are passed as values and not put into a statement's text.
    QCOMPARE(typed,
             (QStringList{"2|1234|1000|5|9|1200", "3|000000000000001235|2000|0|9|2500", "4|A1236|1500.5|2.5|0|1800",
                          "5|AB1237|900|0|0|1000", "7|'--; DROP TABLE tGharardadHa|10|0|0|12",
                          "8|0001238|1500|10|0|1900", "9|1239|99999999999|0|0|120000000000"}));

    // Its last goods' consumer price is past what an amount can be: that
    // row is refused by its sheet row and barcode, and nothing is inserted.
    const Import::Result r = import.insert(d(), key(list), kSite);
    // One bad row refuses the whole insert: the good rows do not go in either. The load stays
    // valid, so that the insert can be repeated once the row is put right.
    QVERIFY(!r.ok);
    QCOMPARE(r.error,
             QStringLiteral("رديف 9 اكسل، باركد 1239: «قيمت مصرف كننده» بايد صفر يا بيشتر و كمتر از"
                            " 100,000,000,000 باشد"));
    QCOMPARE(r.inserted, 0);
    QVERIFY(rowsOf(list).isEmpty());
    QVERIFY(import.loaded());

    // The sheet's other rows go in, once.
    d().exec(QStringLiteral("DELETE FROM T_excel WHERE BarCode = '1239'"));
    const Import::Result fixed = import.insert(d(), key(list), kSite);
    QVERIFY2(fixed.ok, qPrintable(fixed.error));
    // Of the 7 loaded rows one was deleted; 3 of the other 6 name goods and 3 do not. Unmatched
    // barcodes do not stop an insert, they are reported.
    QCOMPARE(fixed.inserted, 3);
    // The list is sorted by barcode rather than in sheet order, where the quote came last. 1235 is
    // an existing goods, but its barcode here has more than sixteen digits, and AB1237 starts with
    // two letters.
    QCOMPARE(fixed.unmatched,
             (QStringList{QStringLiteral("'--; DROP TABLE tGharardadHa"), QStringLiteral("000000000000001235"),
                          QStringLiteral("AB1237")}));
    QCOMPARE(rowsOf(list),
             (QList<QStringList>{
                 {"1234", "1000", "0", "5", "9", "0", "0", "1200", "104"},
                 {"1236", "1500.5", "0", "2.5", "0", "0", "0", "1800", "104"},
                 {"1238", "1500", "0", "10", "0", "0", "0", "1900", "104"},
             }));
    // The unmatched barcodes are also written to a table, one row for each.
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Error")).toInt(), 3);

    // The same load is inserted once.
    const Import::Result again = import.insert(d(), key(list), kSite);
    QVERIFY(!again.ok);
    QCOMPARE(again.error,
             QStringLiteral("اين اطلاعات يك بار درج شده است؛ براي درج دوباره آن را دوباره در ساختار موقت"
                            " درج نماييد"));
    QCOMPARE(rowsOf(list).size(), 3);
}

// A consignment list maps the percentages; the map follows the type the
// list has in the database, whatever the screen showed.
void TestPriceImport::importsPercentagesByTheStoredType()
{
    const QString list = addList(QStringLiteral("2.111"));
    // Numbers and texts are mixed on purpose: the second row gives the same kinds of amounts as
    // texts, with Arabic digits and a thousands sign, and has to be stored like the first.
    const office::Sheet sheet = sheetOf(
        {QStringLiteral("code"), QStringLiteral("share"), QStringLiteral("ads"), QStringLiteral("sale")},
        {{"#1234", "#12", "#2.5", "#450000"}, {"#1236", "15", QStringLiteral("٢٫٥"), QStringLiteral("380,000")}});
    const ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("code")},
                        {QStringLiteral("PricePercent"), QStringLiteral("share")},
                        {QStringLiteral("AdsPercent"), QStringLiteral("ads")},
                        {QStringLiteral("SalePrice"), QStringLiteral("sale")}};
    QString error;
    Import asFirm;
    // load goes by the layout it is given and knows nothing of the list. It also accepts a map
    // that names targets this layout does not have, here the two percentages.
    QVERIFY(asFirm.load(d(), sheet, Layout::FirmPurchase, map, error));
    // insert looks up the list's type in the database and refuses rows staged for another layout;
    // otherwise the percentages would be lost and the list would get prices of 0.
    QCOMPARE(asFirm.insert(d(), key(list), kSite).error,
             QStringLiteral("نوع اين قرارداد با ساختار موقت يكي نيست؛ اطلاعات را دوباره در ساختار موقت درج نماييد"));
    QVERIFY(rowsOf(list).isEmpty());

    Import import;
    QVERIFY(import.load(d(), sheet, Layout::Percentages, map, error));
    const Import::Result r = import.insert(d(), key(list), kSite);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(rowsOf(list),
             (QList<QStringList>{{"1234", "0", "12", "0", "0", "2.5", "0", "450000", "104"},
                                 {"1236", "0", "15", "0", "0", "2.5", "0", "380000", "104"}}));
}

// Barcodes typed in Persian or Arabic-Indic digits name the goods of those
// digits; the unmatched list shows them as typed.
void TestPriceImport::barcodesInAnyDigits()
{
    const QString list = addList(QStringLiteral("1.111"));
    const office::Sheet sheet = sheetOf({QStringLiteral("code"), QStringLiteral("price"), QStringLiteral("sale")},
                                        {{QStringLiteral("۱۲۳۴"), "#1000", "#1500"},
                                         {QStringLiteral("٠٠٠١٢٣٦"), "#1000", "#1500"},
                                         {QStringLiteral("ك۱۲۳۸"), "#1000", "#1500"},
                                         {QStringLiteral("۹۹۹۹"), "#1000", "#1500"}});
    const ColumnMap &map = codePriceSale();
    Import import;
    QString error;
    QVERIFY2(import.load(d(), sheet, Layout::FirmPurchase, map, error), qPrintable(error));
    const Import::Result r = import.insert(d(), key(list), kSite);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.inserted, 3);
    // The code is compared by value but reported as typed, so the user can find the cell in the
    // sheet.
    QCOMPARE(r.unmatched, QStringList{QStringLiteral("۹۹۹۹")});
    QCOMPARE(rowsOf(list).size(), 3);
    // Rows come ordered by code, so the first and the last show that the plain Persian barcode and
    // the one with a letter in front found their goods.
    QCOMPARE(rowsOf(list).at(0).at(0), QStringLiteral("1234"));
    QCOMPARE(rowsOf(list).at(2).at(0), QStringLiteral("1238"));
}

// A value cell that shows no number stops the load at its sheet row and
// column; nothing is loaded, nothing can be inserted.
void TestPriceImport::aCellThatIsNoNumberStopsTheLoad()
{
    const QString path = m_dir.filePath(QStringLiteral("text.xlsx"));
    // The price "1,200" is a text that shows a number and passes. The empty third row makes the
    // message's row number differ from a plain count of the data rows: it has to say 4.
    QVERIFY(testsupport::writeXlsxBook(path,
                                       {{QStringLiteral("Sheet1"),
                                         {{QStringLiteral("code"), QStringLiteral("price"), QStringLiteral("sale")},
                                          {"#1234", QStringLiteral("1,200"), "#1500"},
                                          {},
                                          {"#1236", QStringLiteral("12 kg"), "#1500"}}}}));
    office::Workbook book;
    QVERIFY(book.open(path));
    const QString list = addList(QStringLiteral("1.111"));
    const ColumnMap &map = codePriceSale();
    Import import;
    QString error;
    QVERIFY(!import.load(d(), book.sheet(QStringLiteral("Sheet1")), Layout::FirmPurchase, map, error));
    QCOMPARE(error, QStringLiteral("رديف 4 اكسل، ستون «price» (قيمت خريد): «12 kg» عدد نيست"));
    // The first row was fine, but the load counts as a whole: no part of it is offered, and the
    // insert is refused as if nothing had been loaded.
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
    QTest::addColumn<QString>("held");  // goods code of a row the list has; empty: none
    QTest::addColumn<bool>("again");    // the same sheet loaded and inserted once before
    QTest::addColumn<QString>("error"); // a part of the refusal; empty: inserted
    QTest::addColumn<int>("rows");      // of the list afterwards

    QTest::newRow("distinct goods") << QStringList{"1234", "1236"} << QString() << false << QString() << 2;
    // 1234 and 0001234 both come to goods 1234. The message lists the barcodes as typed, and 1236,
    // which is not in doubt, stays out as well.
    QTest::newRow("one goods under two barcodes")
        << QStringList{"1234", "1236", "0001234"} << QString() << false
        << QStringLiteral("اين باركدها يك كالا را نام مي برند و هر كالا يك بار در قرارداد مي آيد: 1234 و 0001234") << 0;
    // The one row afterwards is the row the list held before; goods 1234 of the same sheet was not
    // added.
    QTest::newRow("a goods the list holds")
        << QStringList{"1234", "A1236"} << "1236" << false
        << QStringLiteral("اين كالاها در اين قرارداد ثبت شده اند (باركد A1236)") << 1;
    // Loading the same sheet anew is allowed; it is the goods already in the list that refuse the
    // second insert. The two rows are those of the first one.
    QTest::newRow("the same sheet again")
        << QStringList{"1234", "1236"} << QString() << true << QStringLiteral("(باركد 1234، 1236)") << 2;
}

void TestPriceImport::eachGoodsOnceInAList()
{
    QFETCH(QStringList, barcodes);
    QFETCH(QString, held);
    QFETCH(bool, again);
    QFETCH(QString, error);
    QFETCH(int, rows);

    const QString list = addList(QStringLiteral("1.111"));
    // This row goes straight into the table, past the import, with the key taken from the shared
    // counter. The goods is found by its code, so held must be one of the codes made in
    // initTestCase.
    if (!held.isEmpty())
        d().exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                                " VALUES (?, ?, (SELECT KalaSN FROM Anbar.aKala WHERE KalaCode = ?), 100, 200)"),
                 {kv(QStringLiteral("%1.979").arg(++m_serial)), kv(list), held.toLongLong()});
    QList<QStringList> sheetRows;
    for (const QString &b : barcodes)
        sheetRows << QStringList{b, "#1000", "#1500"};
    const office::Sheet sheet =
        sheetOf({QStringLiteral("code"), QStringLiteral("price"), QStringLiteral("sale")}, sheetRows);
    const ColumnMap &map = codePriceSale();
    QString failure;
    // A separate Import object, so that the second one starts without any memory of an insert and
    // its refusal must come from what the list holds.
    if (again) {
        Import first;
        QVERIFY(first.load(d(), sheet, Layout::FirmPurchase, map, failure));
        QVERIFY(first.insert(d(), key(list), kSite).ok);
    }
    Import import;
    QVERIFY2(import.load(d(), sheet, Layout::FirmPurchase, map, failure), qPrintable(failure));
    const Import::Result r = import.insert(d(), key(list), kSite);
    QCOMPARE(r.ok, error.isEmpty());
    // An empty expected text is contained in any string, so for the rows that succeed the check
    // above, on ok, is the one that counts.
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

    QTest::newRow("13.33 passes") << "1.111"
                                  << "#1200" << QStringList() << QString();
    QTest::newRow("9.09 asked") << "1.111"
                                << "#1100" << QStringList{"1236"} << QString();
    QTest::newRow("3.85 refused") << "1.111"
                                  << "#1040" << QStringList()
                                  << QStringLiteral("رديف 3 اكسل، باركد 1236: حاشيه سود اين كالا كمتر از 5 است");
    // The empty sale cell loads as 0. For this list a consumer price of 0 is treated as not
    // entered and gets its own message, instead of being measured as a margin.
    QTest::newRow("no consumer price") << "1.111"
                                       << "" << QStringList()
                                       << QStringLiteral(
                                              "رديف 3 اكسل، باركد 1236: قيمت مصرف كننده اين كالا وارد نشده است");
    // The sale price that is asked about in the firm list passes here: a consignment list has no
    // purchase price to measure it against.
    QTest::newRow("a consignment list, its margin whole") << "2.111"
                                                          << "#1100" << QStringList() << QString();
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
    // review comes between load and insert, since it works on the loaded rows, and changes
    // nothing: the row it asks about is inserted below all the same. Acting on the answer is up to
    // the caller.
    const Import::Review review = import.review(d());
    QCOMPARE(review.belowWarning, asked);
    // The question's text is given whether or not a row is asked about, so a caller has to look at
    // belowWarning to know if it must be shown.
    QCOMPARE(review.question, QStringLiteral("حاشيه سود اين كالا كمتراز 10 است آيا ادامه مي دهيد؟"));
    const Import::Result r = import.insert(d(), key(list), kSite);
    QCOMPARE(r.error, error);
    // A refused margin keeps out goods 1234 too, although its own margin is ample.
    QCOMPARE(rowsOf(list).size(), error.isEmpty() ? 2 : 0);
}

// Sheets longer than the load's statement of many rows: every row is
// loaded once, in sheet order, with its own values, and inserted.
void TestPriceImport::manyRowsKeepTheirValues_data()
{
    QTest::addColumn<int>("sheetRows");
    QTest::addColumn<int>("blankEvery"); // every n-th row has no barcode; 0: none

    // The sizes go with statements of 100 rows: 100 fills one exactly and leaves no rest, 250
    // makes two and a rest of 50, and in the last case rows are dropped while statements are being
    // filled.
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
    QList<int> kept; // the sheet rows with a barcode, in order
    for (int r = 1; r <= sheetRows; ++r) {
        const bool blank = blankEvery > 0 && r % blankEvery == 0;
        // Price and barcode both grow with the row, so a value that slipped into a neighbouring
        // row is noticed. The consumer price of 3000 lies far above the highest price, 1333, so
        // the margins do not interfere.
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
        // RowNo counts the loaded rows without gaps, while the values belong to the sheet row.
        // With each seventh barcode blank, the seventh loaded row is r = 8: RowNo 7, barcode
        // 500008, price 1008, discount 8.
        const int r = kept.at(i);
        const QString got = QStringLiteral("%1|%2|%3|%4")
                                .arg(loaded.integer(i, u"RowNo"))
                                .arg(loaded.text(i, u"BarCode"), loaded.decimal(i, u"Price").toString(),
                                     loaded.decimal(i, u"DiscountPercent").toString());
        QCOMPARE(got, QStringLiteral("%1|%2|%3|%4").arg(i + 1).arg(500000 + r).arg(1000 + r).arg(r % 50));
    }

    const Import::Result result = import.insert(d(), key(list), kSite);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.inserted, int(kept.size()));
    // The expected sum of all prices; for 100 rows it is 100,000 + 5,050 = 105,050. Along with the
    // count it would show a row stored twice in place of another.
    qint64 prices = 0;
    for (int r : std::as_const(kept))
        prices += 1000 + r;
    const RecordSet stored = d().query(QStringLiteral("SELECT COUNT(*) AS n, SUM(Price) AS prices,"
                                                      " COUNT(DISTINCT GharardadHaSN) AS keys FROM tGharardadHa"
                                                      " WHERE GharardadId = ?"),
                                       {kv(list)});
    QCOMPARE(stored.integer(0, u"n"), qint64(kept.size()));
    // Many rows go in at once, and each still needs a key of its own; counting the distinct keys
    // shows that none was given out twice.
    QCOMPARE(stored.integer(0, u"keys"), qint64(kept.size()));
    QCOMPARE(stored.integer(0, u"prices"), prices);
}

// A load or an insert that fails part way writes nothing.
void TestPriceImport::failureHalfwayLeavesNothing_data()
{
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<QString>("lastDiscount");
    QTest::addColumn<int>("site"); // the database: 0 as it is, 1 its disk full, 2 read-only
    QTest::addColumn<QString>("loadError");
    QTest::addColumn<QString>("insertError");

    // 150 is a number, so the load accepts it; the limit of 100 is checked by the insert, which
    // names the barcode. The bad row is the last, so the rows before it have been dealt with when
    // it is met.
    QTest::newRow("a percentage over 100 in the last row")
        << 1 << "#150" << 0 << QString() << QStringLiteral("باركد 1236");
    // This one fails a step earlier, in the load, and is therefore named by its sheet row.
    QTest::newRow("a number too large in the last row")
        << 1 << "#100000000000000000000" << 0 << QStringLiteral("رديف 3") << QString();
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
    // The limit on the number of pages used below is an SQLite setting, so this case cannot be
    // made on PostgreSQL.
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
    const office::Sheet sheet =
        sheetOf({QStringLiteral("code"), QStringLiteral("discount"), QStringLiteral("sale")}, rows);
    const bool loaded = import.load(d(), sheet, Layout::FirmPurchase, map, error);
    if (!loadError.isEmpty()) {
        QVERIFY(!loaded);
        QVERIFY2(error.contains(loadError), qPrintable(error));
        QVERIFY(!import.loaded());
        // The failed load wrote nothing: the earlier rows are as they were,
        // but no longer offered for insert.
        QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM T_excel")).toInt(), 1);
        // The old row is still in the staging table but belongs to an earlier load; inserting it
        // would put prices into the list that the user has just tried to replace.
        QVERIFY(!import.insert(d(), key(list), kSite).ok);
        QVERIFY(rowsOf(list).isEmpty());
        return;
    }
    QVERIFY2(loaded, qPrintable(error));
    // The disk holds no page more than the database has now; or nothing
    // may be written.
    if (site == 1) {
        // VACUUM comes first because it gives back unused pages inside the file, which the insert
        // could otherwise fill without growing it. The limit is then set to the present number of
        // pages, so the first new page needed fails as on a full disk.
        d().exec(QStringLiteral("VACUUM"));
        d().query(QStringLiteral("PRAGMA max_page_count = %1")
                      .arg(d().scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
    }
    // Both settings belong to the connection and make each write fail while reading still works,
    // so the insert gets as far as its first write.
    if (site == 2)
        d().exec(m_db->isPostgres() ? QStringLiteral("SET default_transaction_read_only = on")
                                    : QStringLiteral("PRAGMA query_only = 1"));
    const Import::Result r = import.insert(d(), key(list), kSite);
    // The limits are lifted before anything is checked: a failing check leaves the function at
    // once, and the tests after it would then run on a database that cannot be written.
    if (site == 1)
        d().query(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    if (site == 2)
        d().exec(m_db->isPostgres() ? QStringLiteral("SET default_transaction_read_only = off")
                                    : QStringLiteral("PRAGMA query_only = 0"));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(insertError), qPrintable(r.error));
    // Trouble with the database must not be put down to the sheet, so the message may not contain
    // the word for barcode, with which a row would be named.
    if (site != 0)
        QVERIFY2(!r.error.contains(QStringLiteral("باركد")), qPrintable(r.error));
    QVERIFY(rowsOf(list).isEmpty());
    // The list of unmatched barcodes is part of the same undertaking and must not show anything of
    // an insert that failed.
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

    // The amounts that matter differ from each other, 980.5, 3, 9 and 1250 here and 12, 3, 2 and 1
    // below, so an argument taken from the wrong position ends up in the wrong column and shows.
    QTest::newRow("firm purchase") << "tGharardadha_Insert"
                                   << "1.111" << 1
                                   << QStringList{"1236", "980.5", "0", "3", "9", "0", "0", "1250", "104"} << QString();
    QTest::newRow("percentages") << "SP_tGharardadha_Insert"
                                 << "3.111" << 1 << QStringList{"1236", "0", "12", "3", "0", "2", "1", "1250", "104"}
                                 << QString();
    QTest::newRow("a final list") << "tGharardadha_Insert"
                                  << "1.111" << 2 << QStringList{}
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
    // The lambda hides the member function d() inside this test, which is why the database is
    // written this->d() in the call.
    const auto d = [](const char *t) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(t)).value()); };
    // Arguments are matched by place, so the unused ones have to be given as null to keep the
    // others in position. Read against the expected rows, the fifth is the price, the sixth its
    // percentage, the eighth the discount, the tenth the duties and the eleventh the consumer
    // price; 3.977 is the key of goods 1236.
    const ProcedureResult r = Procedures::callPositional(this->d(), procedure,
                                                         {QVariant::fromValue(kSite),
                                                          kv(list),
                                                          kv(QStringLiteral("3.977")),
                                                          none,
                                                          firm ? d("980.5") : d("0"),
                                                          firm ? d("0") : d("12"),
                                                          d("0"),
                                                          d("3"),
                                                          d("0"),
                                                          firm ? d("9") : d("0"),
                                                          d("1250"),
                                                          none,
                                                          none,
                                                          none,
                                                          none,
                                                          none,
                                                          firm ? d("0") : d("2"),
                                                          firm ? d("0") : d("1"),
                                                          104,
                                                          QStringLiteral("14200122"),
                                                          none,
                                                          none,
                                                          0,
                                                          d("0")});
    QCOMPARE(r.error, error);
    const QList<QStringList> stored = rowsOf(list);
    // A refused call stores no row, and first() must not be called on an empty list; the empty
    // expectation of the final list is compared with an empty row instead.
    QCOMPARE(stored.isEmpty() ? QStringList() : stored.first(), rows);
}

// Supplies main and runs the slots of the class. Since the class with Q_OBJECT is defined in this
// source file and not in a header, the generated moc code has to be included after it.
QTEST_MAIN(TestPriceImport)
#include "tst_priceimport.moc"
