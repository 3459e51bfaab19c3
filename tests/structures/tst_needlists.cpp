// The printed need lists over the rows a need screen hands them: the goods
// lists print a goods' code and name once and its weight once per
// structure version, the material lists one line per material; "مجموع"
// totals the material need when asked; every printed code goes to the
// contents list; an empty list prints its headings alone. Goods lists are
// landscape, material lists upright (read back from the PDF).

#include "platform/reporting/Renderer.h"
#include "structures/prints/dsrRKalaSakhtarNiaz.h"
#include "support/PrintedPages.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace structures;
using allocation::MaterialMode;

// Renders small hand-made row sets through the need-list layouts and checks the outcome at two
// levels. Each data row picks a mode, whether the total footer is shown and whether the rows are
// dropped. The rendered document is checked first, for its texts and contents entries; it is then
// written to a PDF, whose text and page shape are read back. The metatype declaration lets the
// mode travel as a test data column.
Q_DECLARE_METATYPE(MaterialMode)

namespace {

QVariant dec(const char *t)
{
    // Latin-1 is enough for plain figures; Persian text has to go through u(), which decodes
    // UTF-8.
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(t)).value());
}
QString u(const char *t)
{
    return QString::fromUtf8(t);
}

db::RecordSet goodsRows()
{
    // Cells are matched to these names by position, so a new column needs a cell at the same place
    // in every row below.
    db::RecordSet rs({"PPYear", "Mah", "KalaSN", "KalaCode", "KalaName", "Vazn", "Niaz", "Mojoodi", "SakhtarSN",
                      "SakhtarHaSN", "KalaCodeDet", "KalaNameDet", "Meghdar", "NiazMavad", "MojoodiMavad",
                      "AvaliehKalaID"});
    const QVariant none;
    // Goods 7001: version 11 with two lines, version 12 with one; goods
    // 7002 without a structure.
    rs.appendRow({1405, 2, dec("1.5"), 7001, u("بطري الف"), dec("25"), dec("1500"), dec("700"), dec("11.5"),
                  dec("111.5"), 1101, u("گرانول پت"), dec("40"), dec("15"), dec("2500"), dec("50.5")});
    rs.appendRow({1405, 2, dec("1.5"), 7001, u("بطري الف"), dec("25"), dec("1500"), dec("700"), dec("11.5"),
                  dec("112.5"), 1102, u("رنگ سبز"), dec("20"), dec("7.5"), dec("300"), dec("51.5")});
    // Material 1101 comes back under the second version, so its code, name and stock of 2500 may
    // be printed twice and are left out of the "once" list.
    rs.appendRow({1405, 2, dec("1.5"), 7001, u("بطري الف"), dec("30"), dec("1500"), dec("700"), dec("12.5"),
                  dec("121.5"), 1101, u("گرانول پت"), dec("50"), dec("23"), dec("2500"), dec("50.5")});
    rs.appendRow({1405, 2, dec("2.5"), 7002, u("بطري ب"), none, dec("500"), dec("0"), none, none, none, none, none,
                  dec("0"), none, none});
    return rs;
}

// The need of 38 for material 1101 in month 2 agrees with the goods rows, 15 + 23.
db::RecordSet materialRows()
{
    db::RecordSet rs({"PPYear", "Mah", "KalaCodeDet", "KalaNameDet", "NiazMavad", "AvaliehKalaID"});
    rs.appendRow({1405, 2, 1101, u("گرانول پت"), dec("38"), dec("50.5")});
    rs.appendRow({1405, 3, 1101, u("گرانول پت"), dec("20"), dec("50.5")});
    rs.appendRow({1405, 2, 1102, u("رنگ سبز"), dec("7.5"), dec("51.5")});
    return rs;
}

} // namespace

class TestNeedLists : public QObject {
    Q_OBJECT

private slots:
    void lists_data();
    void lists();
};

void TestNeedLists::lists_data()
{
    QTest::addColumn<MaterialMode>("mode");
    QTest::addColumn<bool>("total");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("once"); // texts printed exactly once
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<QString>("sum"); // the total printed, empty: no "مجموع" line

    const QStringList goodsOnce{"7001", u("بطري الف"), "25", "30", "7002", "7.5", "300"};
    // One entry per row, not per printed code: 7001 is listed three times although the page shows
    // it once.
    const QStringList goodsContents{"7001", "7001", "7001", "7002"};
    // The total adds up the NiazMavad column: 15 + 7.5 + 23 + 0 = 45.5.
    QTest::newRow("goods per month, total")
        << MaterialMode::GoodsPerMonth << true << false << u("ليست نياز مواد تشكيل دهنده درب / بطري") << goodsOnce
        << goodsContents << "45.5";
    QTest::newRow("goods summed, no total")
        << MaterialMode::GoodsSummed << false << false << u("ليست نياز مواد تشكيل دهنده درب / بطري-سرجمع") << goodsOnce
        << goodsContents << QString();
    // Both months of 1101 stay separate lines, so that code is not in the "once" list; the total
    // is 38 + 20 + 7.5 = 65.5.
    QTest::newRow("materials per month, total")
        << MaterialMode::MaterialPerMonth << true << false << u("ليست نياز مواد درب / بطري- تفكيك ماه")
        << QStringList{"1102", "38", "7.5"} << QStringList{"1101", "1101", "1102"} << "65.5";
    // The footer is switched on here, yet no total line may appear, because there are no rows to
    // add up.
    QTest::newRow("materials summed, empty list")
        << MaterialMode::MaterialSummed << true << true << u("ليست نياز مواد درب / بطري-سرجمع") << QStringList{}
        << QStringList{} << QString();
}

void TestNeedLists::lists()
{
    QFETCH(MaterialMode, mode);
    QFETCH(bool, total);
    QFETCH(bool, empty);
    QFETCH(QString, title);
    QFETCH(QStringList, once);
    QFETCH(QStringList, contents);
    QFETCH(QString, sum);
    const bool goods = mode == MaterialMode::GoodsPerMonth || mode == MaterialMode::GoodsSummed;

    reporting::Layout layout = needListLayout(mode, nullptr, u("مدير سيستم"));
    layout.reportFooter.visible = total;
    db::RecordSet rows = goods ? goodsRows() : materialRows();
    // Keeping the columns leaves the layout's fields resolvable, so the unknown-column check below
    // still holds for an empty list.
    if (empty)
        rows = db::RecordSet(rows.columns());
    const reporting::Document doc = reporting::Renderer::render(layout, rows);
    QVERIFY(doc.unknownColumns.isEmpty());

    const QStringList texts = testsupport::pageTexts(doc);
    QVERIFY(texts.contains(title));
    QVERIFY(texts.contains(u("نياز مواد-كيلوگرم")));
    QVERIFY(texts.contains(u("مدير سيستم")));
    QCOMPARE(texts.contains(u("g-وزن")), goods);
    // The count compares whole texts, so "25" is not found inside "2500".
    for (const QString &t : once)
        QVERIFY2(texts.count(t) == 1, qPrintable(QStringLiteral("%1: %2 times").arg(t).arg(texts.count(t))));
    QCOMPARE(texts.contains(u("مجموع")), !sum.isEmpty());
    if (!sum.isEmpty())
        QVERIFY(texts.contains(sum));
    QStringList listed;
    for (const reporting::ContentsEntry &e : doc.contents)
        listed << e.text;
    QCOMPARE(listed, contents);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("need.pdf"));
    QString text, error;
    QVERIFY2(testsupport::pdfText(doc, pdf, &text, &error), qPrintable(error));
    // Skipping ends only this data row, after the document checks have passed; the PDF text and
    // orientation checks are then not made.
    if (text.isEmpty())
        QSKIP("poppler-utils are not installed");
    // This is a substring search, weaker than the count above: "2500" would satisfy "25". The
    // empty test must come first, since sum may be empty and has no first character.
    for (const QString &t : once + QStringList{sum})
        if (!t.isEmpty() && t.at(0).isDigit())
            QVERIFY2(text.contains(t), qPrintable(t));
    const QImage page = testsupport::pdfPageImage(pdf, 1, 30);
    // A null image measures 0 by 0 and would pass as upright in the comparison below.
    QVERIFY(!page.isNull());
    QCOMPARE(page.width() > page.height(), goods);
}

QTEST_MAIN(TestNeedLists)
#include "tst_needlists.moc"
