// The report engine: field formats, groups and sums, page flow with page
// numbers and repeated headers, sub-reports with bound parameters, the
// right-to-left placement, link fields and their clicks in the preview, and
// the PDF, text and RTF outputs.

#include "platform/reporting/DocumentText.h"
#include "platform/reporting/LayoutBuilder.h"
#include "platform/reporting/PagePainter.h"
#include "platform/reporting/Renderer.h"
#include "platform/reporting/ReportViewer.h"
#include "support/PrintedPages.h"

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporting;

namespace {

// Column names are given once and each inner list is one record, its values in column order. An
// empty list of rows still gives a set that knows its columns, which is how the test without
// records is fed.
db::RecordSet rowsOf(const QStringList &columns, const QList<QVariantList> &rows)
{
    db::RecordSet rs(columns);
    for (const QVariantList &r : rows)
        rs.appendRow(r);
    return rs;
}

// Texts of a page in the order they were placed.
QStringList texts(const Page &page)
{
    QStringList out;
    // Only items of the text kind count, so a drawn line adds nothing. An empty text would be
    // kept, which makes the index of each entry depend on what was placed.
    for (const PageItem &i : page.items)
        if (i.kind == PageItem::Kind::Text)
            out.append(i.text);
    return out;
}

// Unlike texts(), this keeps an item of whatever kind as long as its text is not empty. The page
// is zero-based and must exist, because at() does not accept an index out of range.
QStringList textsOnPage(const Document &d, int page)
{
    QStringList texts;
    for (const PageItem &i : d.pages.at(page).items)
        if (!i.text.isEmpty())
            texts.append(i.text);
    return texts;
}

// Pages are joined in order, so a page header's texts come back once for every page.
QStringList allTexts(const Document &d)
{
    QStringList out;
    for (const Page &p : d.pages)
        out += texts(p);
    return out;
}

// Searches page by page and returns the first text item that matches exactly, so for a text
// printed twice the earlier one is found. The pointer points into the document, which must outlive
// it. The zero-based page is written only on a hit; without one the result is null and the
// caller's variable keeps its value.
const PageItem *itemWithText(const Document &d, const QString &text, int *page = nullptr)
{
    for (int p = 0; p < d.pageCount(); ++p)
        for (const PageItem &i : d.pages.at(p).items)
            if (i.kind == PageItem::Kind::Text && i.text == text) {
                if (page)
                    *page = p;
                return &i;
            }
    return nullptr;
}

// A list of goods grouped by request: page header with page numbers, a
// group header and footer with the quantity's sum, one detail per row.
Layout groupedList(double detailHeight = 300)
{
    LayoutBuilder b(QStringLiteral("dsrTest"));
    // Positions and sizes are in twips, 20 to a point, so a band of 300 is 15 points high.
    b.paper(PageSetup::A4).margins(400);
    auto ph = b.pageHeader(400);
    ph.label(QStringLiteral("lblTitle"), {0, 0, 4000, 400}, QStringLiteral("فهرست كالا"));
    // The total can be filled in only when the whole report is laid out; the tests expect finished
    // numbers in place of both placeholders.
    ph.pageNumber(QStringLiteral("txtPage"), {8000, 0, 2000, 400}, QStringLiteral("صفحه {page} از {pages}"));
    // A change in this column's value closes one group and opens the next, so records must arrive
    // already ordered by it.
    auto g = b.group(QStringLiteral("DarkhastNO"), 300, 300);
    // The column is spelled in another case than in the records on purpose of the lookup: names
    // match without regard to case, as with KALA below.
    g.header.field(QStringLiteral("txtNo"), {0, 0, 2000, 300}, QStringLiteral("darkhastno"));
    g.footer.label(QStringLiteral("lblSum"), {0, 0, 2000, 300}, QStringLiteral("جمع"));
    // The sum covers the records of one group and starts again with the next. Records of 1000 and
    // 250.5 give 1,250.5, and a following group with a single 3 gives 3.
    g.footer.field(QStringLiteral("txtSum"), {2000, 0, 2000, 300}, QStringLiteral("Tedad"))
        .sum()
        .format(FieldFormat::numberField());
    auto d = b.detail(detailHeight);
    // Both detail fields are as high as their band, so records follow each other without a gap.
    d.field(QStringLiteral("txtKala"), {0, 0, 4000, detailHeight}, QStringLiteral("KALA"));
    d.field(QStringLiteral("txtTedad"), {4000, 0, 2000, detailHeight}, QStringLiteral("Tedad"))
        .format(FieldFormat::numberField());
    return b.build();
}

} // namespace

// QtTest runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. The class has no fields: every test builds its own layout,
// records and document, so the tests do not depend on their order.
class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void fieldFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        // The kinds travel through the table as int, which QFETCH can read without registering the
        // enum as a metatype; fieldFormats() casts them back.
        const int picture = int(FieldFormat::Kind::Picture);
        const int numberField = int(FieldFormat::Kind::NumberField);
        const int date = int(FieldFormat::Kind::JalaliDate);
        const int shortDate = int(FieldFormat::Kind::JalaliShortDate);
        const int monthDay = int(FieldFormat::Kind::MonthDay);
        QTest::newRow("#,# whole") << QVariant(1234567) << picture << "#,#"
                                   << "1,234,567";
        // A # stands for a digit only where there is one to show, so zero leaves an empty text and
        // not "0".
        QTest::newRow("#,# zero prints nothing") << QVariant(0) << picture << "#,#"
                                                 << "";
        // The 0 before the point forces a digit there, while the # places after it drop trailing
        // zeros: 0.5 stays "0.5" and does not become ".5" or "0.500".
        QTest::newRow("0.### below one") << QVariant(0.5) << picture << "0.###"
                                         << "0.5";
        // Three places after the point are the most this picture shows, so 1234.5678 is rounded up
        // to 1,234.568 and not cut to 1,234.567.
        QTest::newRow("#,#.### rounds") << QVariant(1234.5678) << picture << "#,#.###"
                                        << "1,234.568";
        // A value that is no number passes through a numeric picture unchanged.
        QTest::newRow("picture on text") << QVariant(QStringLiteral("بدون")) << picture << "#,#"
                                         << "بدون";
        QTest::newRow("number field whole") << QVariant(1200) << numberField << ""
                                            << "1,200";
        QTest::newRow("number field half") << QVariant(0.5) << numberField << ""
                                           << "0.5";
        QTest::newRow("number field fraction") << QVariant(1200.25) << numberField << ""
                                               << "1,200.25";
        QTest::newRow("number field negative small") << QVariant(-0.25) << numberField << ""
                                                     << "-0.25";
        // A null value prints as 0 with this kind, whereas the #,# picture above prints nothing
        // for a zero.
        QTest::newRow("number field null") << QVariant() << numberField << ""
                                           << "0";
        // Text that reads as a number is formatted as one: the four zeros after the point go and
        // the thousands separator comes in.
        QTest::newRow("number field numeric text") << QVariant(QStringLiteral("2500.0000")) << numberField << ""
                                                   << "2,500";
        // The date arrives as eight digits, year, month and day: 14050922 splits into 1405, 09 and
        // 22. The two kinds below show parts of the same split, the short one with the last two
        // digits of the year.
        QTest::newRow("jalali date") << QVariant(QStringLiteral("14050922")) << date << ""
                                     << "1405/09/22";
        QTest::newRow("jalali short") << QVariant(QStringLiteral("14050922")) << shortDate << ""
                                      << "05/09/22";
        QTest::newRow("month and day") << QVariant(QStringLiteral("14050922")) << monthDay << ""
                                       << "09/22";
        // Text that is not such a date is printed as it is, so a remark in a date column is not
        // lost.
        QTest::newRow("date of other text") << QVariant(QStringLiteral("نامعلوم")) << date << ""
                                            << "نامعلوم";
    }
    void fieldFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QCOMPARE(formatValue(value, FieldFormat{FieldFormat::Kind(kind), picture}), expected);
    }

    void groupsPrintHeadersDetailsAndSums()
    {
        const db::RecordSet rows =
            rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")},
                   {{101, QStringLiteral("ميلگرد"), 1000},
                    {101, QStringLiteral("سيمان"), 250.5},
                    {102, QStringLiteral("گچ"), 3}});
        const Document d = Renderer::render(groupedList(), rows);
        QCOMPARE(d.pageCount(), 1);
        // The page header comes first, then for each group its header, its records and its footer.
        // The second group's header, 102, follows directly on the first group's sum, and its own
        // sum counts only its one record.
        QCOMPARE(texts(d.pages.at(0)),
                 QStringList({QStringLiteral("فهرست كالا"), QStringLiteral("صفحه 1 از 1"), QStringLiteral("101"),
                              QStringLiteral("ميلگرد"), QStringLiteral("1,000"), QStringLiteral("سيمان"),
                              QStringLiteral("250.5"), QStringLiteral("جمع"), QStringLiteral("1,250.5"),
                              QStringLiteral("102"), QStringLiteral("گچ"), QStringLiteral("3"), QStringLiteral("جمع"),
                              QStringLiteral("3")}));
        // An empty list here also proves that darkhastno and KALA in the layout found DarkhastNO
        // and Kala in the records.
        QVERIFY(d.unknownColumns.isEmpty());
    }

    void noRecordsPrintsHeadersOnly()
    {
        // The records lack the Kala and Tedad columns, which does no harm because no detail is
        // printed. There is still one page with its page header, but no group opens, so neither a
        // group header nor a sum of nothing appears.
        const Document d = Renderer::render(groupedList(), rowsOf({QStringLiteral("DarkhastNO")}, {}));
        QCOMPARE(d.pageCount(), 1);
        QCOMPARE(texts(d.pages.at(0)), QStringList({QStringLiteral("فهرست كالا"), QStringLiteral("صفحه 1 از 1")}));
    }

    void longReportFlowsOverPages()
    {
        QList<QVariantList> data;
        // 120 records of 300 twips need 36,000 twips, more than twice the height of an A4 sheet
        // (about 16,838), so the report has to break.
        for (int i = 0; i < 120; ++i)
            data.append({1, QStringLiteral("كالا %1").arg(i), i});
        Layout layout = groupedList();
        layout.groups[0].repeatHeader = true;
        // The footer has a height but no items; it only takes room away from the body.
        layout.pageFooter.height = 300;
        const Document d = Renderer::render(
            layout, rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")}, data));
        QVERIFY(d.pageCount() >= 2);
        // The lowest place a band may reach: the sheet's height less the bottom margin and the 300
        // twips of the page footer. On A4 with margins of 400 this is about 16,138.
        const double bodyBottom = d.sheetTwips().height() - layout.page.marginBottom - 300;
        for (int p = 0; p < d.pageCount(); ++p) {
            // The fixed indexes hold because the page header's two texts are placed first and the
            // group header's only text follows them.
            const QStringList t = texts(d.pages.at(p));
            QCOMPARE(t.at(0), QStringLiteral("فهرست كالا"));
            QCOMPARE(t.at(1), QStringLiteral("صفحه %1 از %2").arg(p + 1).arg(d.pageCount()));
            // The group's header comes again on every page.
            QCOMPARE(t.at(2), QStringLiteral("1"));
            // Every item is checked, since the empty footer adds none below this limit. One twip
            // is allowed for rounding.
            for (const PageItem &i : d.pages.at(p).items)
                QVERIFY2(i.rect.bottom() <= bodyBottom + 1, qPrintable(i.text));
        }
        // Every record printed once, in order.
        QStringList kala;
        // The prefix ends in a space, so it picks the record names and skips the report's title,
        // which has the same word at its end.
        for (const QString &t : allTexts(d))
            if (t.startsWith(QStringLiteral("كالا ")))
                kala.append(t);
        // The count would catch a record lost or printed twice at a page break; the first and last
        // names show that neither end was cut.
        QCOMPARE(kala.size(), 120);
        QCOMPARE(kala.first(), QStringLiteral("كالا 0"));
        QCOMPARE(kala.last(), QStringLiteral("كالا 119"));
    }

    // A band may ask for a new page after itself: the next band starts the
    // next page.
    void newPageAfterABand_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("every");
        QTest::addColumn<int>("pages");
        // The breaks come after rows 3 and 7, so ten rows fill pages of four, four and two.
        QTest::newRow("after every fourth of ten") << 10 << 4 << 3;
        // The break is asked for by row 7, the last one. Nothing but the group's footer is left,
        // and it must still go to a new page.
        QTest::newRow("after the last row: the sum on a page of its own") << 8 << 8 << 2;
        QTest::newRow("never") << 8 << 0 << 1;
    }

    void newPageAfterABand()
    {
        QFETCH(int, rows);
        QFETCH(int, every);
        QFETCH(int, pages);
        Layout layout = groupedList();
        // The hook runs while a detail band is formatted and sets the flag both ways each time, so
        // a break asked for by one row does not carry over to the next. Rows count from zero,
        // hence the + 1: with four, row 3 gives 4 % 4 == 0. Testing every > 0 first keeps the
        // "never" case from dividing by zero.
        layout.detail.onFormat = [every](reporting::Band &band) {
            band.newPageAfter = every > 0 && band.hasRow() && (band.row() + 1) % every == 0;
        };
        QList<QVariantList> data;
        for (int i = 0; i < rows; ++i)
            data.append({1, QStringLiteral("كالا %1").arg(i), i});
        const Document d = Renderer::render(
            layout, rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")}, data));
        QCOMPARE(d.pageCount(), pages);
        if (every == 4) {
            // Rows 0-3, 4-7, then 8 and 9 with the group's sum.
            const QStringList second = textsOnPage(d, 1);
            // Both ends of the second page are checked: row 4 opens it, row 7 closes it, and row 8
            // must already be on the third.
            QVERIFY(second.contains(QStringLiteral("كالا 4")) && second.contains(QStringLiteral("كالا 7")));
            QVERIFY(!second.contains(QStringLiteral("كالا 8")));
            QVERIFY(textsOnPage(d, 2).contains(QStringLiteral("جمع")));
        }
    }

    void stepsGiveTheSameDocumentAsOneRun()
    {
        QList<QVariantList> data;
        // The division makes nine groups of ten records, so headers, footers and sums are spread
        // over the whole run.
        for (int i = 0; i < 90; ++i)
            data.append({i / 10, QStringLiteral("كالا %1").arg(i), i});
        const db::RecordSet rows =
            rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")}, data);
        const Document whole = Renderer::render(groupedList(), rows);
        // Seven does not divide the groups of ten, so the pauses fall at different places within
        // the groups. Sums and the position on the page must survive each pause.
        Renderer r(groupedList(), rows);
        int steps = 0;
        // step() returns true once the report is complete, so steps counts the calls that left
        // work to do.
        while (!r.step(7))
            ++steps;
        // Without this the comparison could pass even if the first call had laid out everything.
        QVERIFY(steps > 5);
        const Document stepped = r.takeDocument();
        // Comparing the page counts first keeps the loop below from asking the stepped document
        // for a page it does not have.
        QCOMPARE(stepped.pageCount(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p)
            QCOMPARE(stepped.pages.at(p).items, whole.pages.at(p).items);
    }

    void stopKeepsWhatWasLaidOut()
    {
        QList<QVariantList> data;
        for (int i = 0; i < 500; ++i)
            data.append({1, QStringLiteral("كالا %1").arg(i), i});
        Renderer r(groupedList(),
                   rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")}, data));
        // With 500 records a step of 50 must return false; otherwise there would be nothing left
        // to stop.
        QVERIFY(!r.step(50));
        r.stop();
        // A stopped renderer counts as done, and its document can be taken like a complete one.
        // Only the document's stopped flag tells the two apart.
        QVERIFY(r.isDone());
        const Document d = r.takeDocument();
        QVERIFY(d.stopped);
        // Record 49 must be there and record 60 must not; the test leaves open how far past the
        // fiftieth record a step may go.
        QVERIFY(itemWithText(d, QStringLiteral("كالا 49")));
        QVERIFY(!itemWithText(d, QStringLiteral("كالا 60")));
        // The open group gets no footer, so a stopped report does not show a sum of only part of
        // the group's records.
        QVERIFY(!itemWithText(d, QStringLiteral("جمع")));
    }

    void rightToLeftPlacesFromTheRightMargin()
    {
        LayoutBuilder b(QStringLiteral("dsrPlace"));
        b.paper(PageSetup::A4).margins(500);
        auto d = b.detail(300);
        d.label(QStringLiteral("lblFirst"), {0, 0, 1000, 300}, QStringLiteral("اول"));
        // Trailing means the end of the reading direction, which is the left edge in this
        // right-to-left report.
        d.label(QStringLiteral("lblSecond"), {1000, 0, 1000, 300}, QStringLiteral("دوم")).align(Align::Trailing);
        d.label(QStringLiteral("lblCaption"), {2000, 0, 1000, 300}, QStringLiteral(":شماره")).leftToRight();
        d.line(QStringLiteral("lnTop"), 0, 0, 2000, 0);
        const Layout rtl = b.build();
        const Document doc = Renderer::render(rtl, rowsOf({QStringLiteral("x")}, {{1}}));
        // Horizontal positions in the layout count from here to the left: a box at x has its right
        // edge at this value less x.
        const double right = doc.sheetTwips().width() - 500;
        const PageItem *first = itemWithText(doc, QStringLiteral("اول"));
        const PageItem *second = itemWithText(doc, QStringLiteral("دوم"));
        QCOMPARE(first->rect.right(), right);
        // The box at 1000 ends 1000 twips left of the margin, exactly where the first box, 1000
        // wide, begins.
        QCOMPARE(second->rect.right(), right - 1000);
        // Absolute alignments: a right-to-left painter does not mirror them.
        QCOMPARE(first->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
        QCOMPARE(second->alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
        QCOMPARE(first->direction, Qt::RightToLeft);
        // A caption written for a left-to-right box keeps its direction (its
        // colon after the words) and its place.
        const PageItem *caption = itemWithText(doc, QStringLiteral(":شماره"));
        QCOMPARE(caption->direction, Qt::LeftToRight);
        QCOMPARE(caption->rect.right(), right - 2000);

        // The same layout with only the flag changed: positions now count from the left margin, so
        // the box at 0 starts at 500 + 0.
        Layout ltr = rtl;
        ltr.rightToLeft = false;
        const Document doc2 = Renderer::render(ltr, rowsOf({QStringLiteral("x")}, {{1}}));
        QCOMPARE(itemWithText(doc2, QStringLiteral("اول"))->rect.left(), 500.0);
    }

    void numbersPrintLeftToRightInARightToLeftReport()
    {
        const db::RecordSet rows =
            rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")},
                   {{7, QStringLiteral("گچ"), -12.5}});
        // The group's sum of one record prints the same "-12.5" as the detail. The detail is
        // placed first, so it is the one itemWithText() finds.
        const Document d = Renderer::render(groupedList(), rows);
        // Set from right to left, the minus sign could end up on the wrong side of the digits, so
        // a number keeps its own direction while the text beside it follows the report.
        QCOMPARE(itemWithText(d, QStringLiteral("-12.5"))->direction, Qt::LeftToRight);
        QCOMPARE(itemWithText(d, QStringLiteral("گچ"))->direction, Qt::RightToLeft);
    }

    void formatHookChangesTheBand()
    {
        LayoutBuilder b(QStringLiteral("dsrHook"));
        auto d = b.detail(300);
        d.field(QStringLiteral("txtRadif"), {0, 0, 500, 300}, QStringLiteral("Radif"));
        d.field(QStringLiteral("lblVaziyat"), {500, 0, 2000, 300}, QStringLiteral("Vaziat"));
        // The counter is shared and not captured by value because a hook is copied along with its
        // layout; all copies must count on the same number.
        auto counter = std::make_shared<int>(0);
        d.onFormat([counter](Band &band) {
            // This replaces the text from the record: the Radif values 9, 5 and 3 are not printed.
            // The result also relies on the hook running once per record, since a second call
            // would skip a number.
            band.item(QStringLiteral("txtRadif")).text = QString::number(++*counter);
            // Vaziyat holds the code and Vaziat the words to print; the names differ by one
            // letter. Code 4 gives black, everything else red.
            band.item(QStringLiteral("lblVaziyat")).style.color =
                band.value(QStringLiteral("vaziyat")).toInt() == 4 ? Qt::black : Qt::red;
            // The band is hidden only after the counter has moved on, so the hidden second record
            // uses up the 2 and the third prints 3.
            band.visible = band.text(QStringLiteral("Vaziat")) != QStringLiteral("-");
        });
        const db::RecordSet rows = rowsOf(
            {QStringLiteral("Radif"), QStringLiteral("Vaziyat"), QStringLiteral("Vaziat")},
            {{9, 4, QStringLiteral("تصويب شده")}, {5, 6, QStringLiteral("-")}, {3, 2, QStringLiteral("تصويب نشده")}});
        const Document doc = Renderer::render(b.build(), rows);
        QCOMPARE(allTexts(doc),
                 QStringList({QStringLiteral("1"), QStringLiteral("تصويب شده"), QStringLiteral("3"),
                              QStringLiteral("تصويب نشده")}));
        QCOMPARE(itemWithText(doc, QStringLiteral("تصويب شده"))->style.color, QColor(Qt::black));
        QCOMPARE(itemWithText(doc, QStringLiteral("تصويب نشده"))->style.color, QColor(Qt::red));
    }

    // A hook lists texts in the contents with the page its band printed on;
    // a band it hides lists nothing, and a band pushed to the next page
    // lists that page.
    void contentsListTheirBandsPages()
    {
        QList<QVariantList> data;
        for (int i = 0; i < 120; ++i)
            data.append({1, QStringLiteral("كالا %1").arg(i), i});
        Layout layout = groupedList();
        // The text is added before the hook decides on visibility, so entries can be settled only
        // after the hook has returned and the band has its page.
        layout.detail.onFormat = [](Band &band) {
            band.addToContents(band.text(QStringLiteral("Kala")));
            band.visible = band.value(QStringLiteral("Tedad")).toInt() % 10 != 5;
        };
        const Document d = Renderer::render(
            layout, rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")}, data));
        QVERIFY(d.pageCount() >= 2);
        // Of the 120 records those ending in 5 are hidden, twelve in all, which leaves 108
        // entries.
        QCOMPARE(d.contents.size(), 108);
        for (const ContentsEntry &e : d.contents) {
            int page = -1;
            QVERIFY2(itemWithText(d, e.text, &page), qPrintable(e.text));
            // Contents count pages from one, as a reader does, while itemWithText() counts from
            // zero. The names are all different and matched whole, so "1" is not taken for "10".
            QCOMPARE(e.page, page + 1);
        }
        QCOMPARE(d.contents.first().text, QStringLiteral("كالا 0"));
        QCOMPARE(d.contents.last().page, d.pageCount());
    }

    void unknownColumnsAreReported()
    {
        LayoutBuilder b(QStringLiteral("dsrUnknown"));
        // The report is still rendered when a column is missing; the document names the column so
        // the caller can tell.
        b.detail(300).field(QStringLiteral("txtX"), {0, 0, 500, 300}, QStringLiteral("NoSuchColumn"));
        const Document d = Renderer::render(b.build(), rowsOf({QStringLiteral("a")}, {{1}}));
        QCOMPARE(d.unknownColumns, QStringList{QStringLiteral("NoSuchColumn")});
    }

    void growingFieldMakesTheBandTaller()
    {
        LayoutBuilder b(QStringLiteral("dsrGrow"));
        auto d = b.detail(300);
        // Only this field may grow. At 1500 twips, a little over an inch, the long text has to
        // wrap, and the band must grow with it.
        d.field(QStringLiteral("txtLong"), {0, 0, 1500, 300}, QStringLiteral("t")).canGrow();
        d.field(QStringLiteral("txtNext"), {1500, 0, 500, 300}, QStringLiteral("n"));
        const QString longText = QStringLiteral("توضيحات بسيار بلند كه در يك سطر جا نمي شود و بايد در چند سطر چاپ شود");
        const Document doc = Renderer::render(
            b.build(),
            rowsOf({QStringLiteral("t"), QStringLiteral("n")}, {{longText, 1}, {QStringLiteral("كوتاه"), 2}}));
        // The document keeps the text whole and not split into lines, so the original string finds
        // it.
        const PageItem *grown = itemWithText(doc, longText);
        // More than 600 means over twice the planned 300, so the text really took several lines.
        QVERIFY(grown->rect.height() > 600);
        // The next record must begin below the grown band and not at its planned height; half a
        // twip is allowed for rounding.
        QVERIFY(itemWithText(doc, QStringLiteral("كوتاه"))->rect.top() >= grown->rect.bottom() - 0.5);
    }

    // A number is printed on one line, whole or not at all: a field too
    // narrow for it prints "…", never some of its digits, and one that may
    // grow does not break it over lines. The document keeps the number for
    // the exports.
    void aNumberItsFieldCannotHoldPrintsAnEllipsis()
    {
        LayoutBuilder b(QStringLiteral("dsrNarrow"));
        b.paper(PageSetup::A4).margins(400);
        auto d = b.detail(300);
        d.field(QStringLiteral("txtWide"), {0, 0, 3000, 300}, QStringLiteral("amount"))
            .format(FieldFormat::numberField());
        // 250 twips are 12.5 points, too narrow for "12,700". The wide field before it prints the
        // same column, so both outcomes can be counted side by side.
        d.field(QStringLiteral("txtNarrow"), {3000, 0, 250, 300}, QStringLiteral("amount"))
            .format(FieldFormat::numberField());
        d.field(QStringLiteral("txtGrowing"), {3250, 0, 250, 300}, QStringLiteral("other"))
            .format(FieldFormat::numberField())
            .canGrow();
        const Document doc =
            Renderer::render(b.build(), rowsOf({QStringLiteral("amount"), QStringLiteral("other")}, {{12700, 98765}}));
        // Only the growing field prints the other column, so this text identifies it.
        const PageItem *growing = itemWithText(doc, QStringLiteral("98,765"));
        QVERIFY(growing);
        // One line high (a line of this type is a little taller than the band).
        const double line = textHeight(QStringLiteral("0"), growing->style, 10000, Qt::LeftToRight);
        QVERIFY2(growing->rect.height() <= std::max(300.0, line) + 0.5,
                 qPrintable(QString::number(growing->rect.height())));
        // The document holds the number for the wide field and the narrow one alike; the PDF below
        // must show it once.
        QCOMPARE(allTexts(doc).count(QStringLiteral("12,700")), 2);

        // QSKIP ends the test here, so the checks on the document above have already run even
        // where the tool is missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("narrow.pdf"));
        QString error;
        QVERIFY2(writePdf(doc, pdf, &error), qPrintable(error));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QCOMPARE(printed.count(QStringLiteral("12,700")), 1);
        // Looking for "765" alone catches a number broken over two lines, where "98," and "765"
        // would no longer stand together.
        QVERIFY2(!printed.contains(QStringLiteral("98,765")) && !printed.contains(QStringLiteral("765")),
                 qPrintable(printed));
        // Both narrow fields must show the mark. Text extraction may return it as one character or
        // as three dots, so both forms are added up.
        QVERIFY2(printed.count(QStringLiteral("…")) + printed.count(QStringLiteral("...")) >= 2, qPrintable(printed));
    }

    // A cell's text stays inside its cell and starts at its reading edge,
    // on the preview and in the PDF: an overlong text in a cell of one line
    // shows its first line only, a growing cell every line.
    void cellTextStaysInItsCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("grows");
        QTest::addColumn<bool>("leftToRight");
        QTest::addColumn<QString>("lastWord");
        // Tells whether the cell's last word must be found in the PDF: not when an overlong text
        // is cut after its first line, but always when the cell grows or the text is short.
        QTest::addColumn<bool>("lastPrinted");
        const QString persian = QStringLiteral("توضيحات بسيار بلند كه در يك سطر جا نمي شود و بايد در چند سطر چاپ گردد");
        const QString latin = QStringLiteral("a description far too long for one line of its narrow cell ending here");
        QTest::newRow("right to left, one line") << persian << false << false << QStringLiteral("گردد") << false;
        QTest::newRow("right to left, growing") << persian << true << false << QStringLiteral("گردد") << true;
        QTest::newRow("left to right, one line") << latin << false << true << QStringLiteral("here") << false;
        QTest::newRow("left to right, growing") << latin << true << true << QStringLiteral("here") << true;
        // A text that fits shows its last word without growing, so a missing word in the other
        // rows comes from the cut and not from the extraction.
        QTest::newRow("short") << QStringLiteral("كتاب گردد") << false << false << QStringLiteral("گردد") << true;
    }
    void cellTextStaysInItsCell()
    {
        QFETCH(QString, text);
        QFETCH(bool, grows);
        QFETCH(bool, leftToRight);
        QFETCH(QString, lastWord);
        QFETCH(bool, lastPrinted);
        LayoutBuilder b(QStringLiteral("dsrCell"));
        b.paper(PageSetup::A4).margins(1200);
        // A layout reads from right to left unless told otherwise, so only the Latin rows switch
        // it.
        if (leftToRight)
            b.leftToRight();
        auto cell = b.detail(300).field(QStringLiteral("txtCell"), {0, 0, 3000, 300}, QStringLiteral("t"));
        if (grows)
            cell.canGrow();
        const Document doc = Renderer::render(b.build(), rowsOf({QStringLiteral("t")}, {{text}}));
        const PageItem *item = itemWithText(doc, text);
        QVERIFY(item);
        // The height exceeds the planned 300 exactly when the cell may grow. This also proves that
        // the long texts need more than one line.
        QCOMPARE(item->rect.height() > 300, grows);

        // The preview: a pixel per 12 twips.
        const QImage page = testsupport::pageImage(doc);
        // Twips are divided by 12 to get pixels, so the cell of 3000 is 250 pixels wide.
        // toAlignedRect() rounds outwards, so a partly covered pixel counts as inside.
        const QRect inside = QRectF(item->rect.topLeft() / 12, item->rect.size() / 12).toAlignedRect();
        const int all = testsupport::inkedPixels(page);
        // A blank page would pass the next comparison with 0 == 0, so there must be some ink
        // first.
        QVERIFY(all > 0);
        // If the cell holds as many inked pixels as the whole page, none lie outside it. The extra
        // pixel on each side allows for smoothed edges.
        QCOMPARE(testsupport::inkedPixels(page, inside.adjusted(-1, -1, 1, 1)), all);
        // A strip of 20 pixels at the side where reading starts. QRect::right() is the last column
        // inside the rectangle, so right - 19 up to right makes 20.
        const QRect readingEdge = leftToRight ? QRect(inside.left(), inside.top(), 20, inside.height())
                                              : QRect(inside.right() - 19, inside.top(), 20, inside.height());
        QVERIFY(testsupport::inkedPixels(page, readingEdge) > 0);

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        QString printed;
        QString error;
        QVERIFY2(testsupport::pdfText(doc, dir.filePath(QStringLiteral("cell.pdf")), &printed, &error),
                 qPrintable(error));
        // The extracted text and the expected words go through the same pdfLetters(), so they are
        // compared in one form.
        const QString letters = testsupport::pdfLetters(printed);
        QVERIFY2(letters.contains(testsupport::pdfLetters(text.section(u' ', 0, 0))), qPrintable(printed));
        QCOMPARE(letters.contains(testsupport::pdfLetters(lastWord)), lastPrinted);
    }

    void subReportReadsRowsOfItsParent()
    {
        // The sub-report is handed over as a function that builds its layout, not as a finished
        // layout.
        const auto subLayout = [] {
            LayoutBuilder b(QStringLiteral("dsrSub"));
            b.reportHeader(250).label(QStringLiteral("lblHead"), {0, 0, 1500, 250}, QStringLiteral("ارسال"));
            b.detail(250).field(QStringLiteral("txtAnbar"), {0, 0, 1500, 250}, QStringLiteral("Anbar"));
            b.reportFooter(250).field(QStringLiteral("txtSum"), {0, 0, 1500, 250}, QStringLiteral("Meghdar")).sum();
            return b.build();
        };
        LayoutBuilder b(QStringLiteral("dsrMain"));
        auto d = b.detail(300);
        d.field(QStringLiteral("txtKala"), {0, 0, 3000, 300}, QStringLiteral("Kala"));
        // The listed column is read from the parent's current record and bound to the ? of the
        // query, so each parent record gets its own rows.
        d.subReport(QStringLiteral("SRErsal"), {3000, 0, 1500, 300}, subLayout,
                    QStringLiteral("SELECT * FROM vw_Ersal WHERE SefareshHaID = ?"), {QStringLiteral("SefareshHaSN")});

        QList<QVariantList> seen;
        QStringList sqls;
        // Stands in for the database: it notes each query with its parameters and returns rows
        // only for parent 11, which leaves parent 12 with an empty sub-report.
        const QueryRunner runner = [&](const QString &sql, const QVariantList &params) {
            sqls.append(sql);
            seen.append(params);
            db::RecordSet rs({QStringLiteral("Anbar"), QStringLiteral("Meghdar")});
            if (params.value(0).toInt() == 11) {
                rs.appendRow({QStringLiteral("انبار مركزي"), 5});
                rs.appendRow({QStringLiteral("انبار قزوين"), 7});
            }
            return rs;
        };
        const Document doc = Renderer::render(b.build(),
                                              rowsOf({QStringLiteral("Kala"), QStringLiteral("SefareshHaSN")},
                                                     {{QStringLiteral("ورق"), 11}, {QStringLiteral("پيچ"), 12}}),
                                              runner);
        // One query for each parent record, in the order of the records, with nothing asked twice.
        QCOMPARE(seen, (QList<QVariantList>{{11}, {12}}));
        QCOMPARE(sqls.first(), QStringLiteral("SELECT * FROM vw_Ersal WHERE SefareshHaID = ?"));
        // The sub-report's texts come between its parent's and the next record's. The sum for 11
        // is 5 + 7 = 12. For 12 there are no rows, yet the header and the footer still print, with
        // a sum of 0.
        QCOMPARE(allTexts(doc),
                 QStringList({QStringLiteral("ورق"), QStringLiteral("ارسال"), QStringLiteral("انبار مركزي"),
                              QStringLiteral("انبار قزوين"), QStringLiteral("12"), QStringLiteral("پيچ"),
                              QStringLiteral("ارسال"), QStringLiteral("0")}));
        // Beside its parent's fields, inside the sub-report control.
        const PageItem *kala = itemWithText(doc, QStringLiteral("ورق"));
        const PageItem *head = itemWithText(doc, QStringLiteral("انبار مركزي"));
        // The control sits at 3000, where the parent's field of that width ends. Counting from the
        // right, the sub-report's right edge is therefore the field's left edge.
        QCOMPARE(head->rect.right(), kala->rect.left());
        // The next record starts below the whole sub-report.
        QVERIFY(itemWithText(doc, QStringLiteral("پيچ"))->rect.top()
                >= itemWithText(doc, QStringLiteral("12"))->rect.bottom() - 0.5);
    }

    void customPaperAndOrientation_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QSizeF>("custom");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSizeF>("sheet");
        // Here the paper is chosen by its number and the custom size stays empty; the expected
        // sheet is given in twips.
        QTest::newRow("A4 portrait") << 9 << QSizeF() << 1 << QSizeF(210 * TwipsPerMm, 297 * TwipsPerMm);
        QTest::newRow("A4 landscape") << 9 << QSizeF() << 2 << QSizeF(297 * TwipsPerMm, 210 * TwipsPerMm);
        QTest::newRow("A5") << 11 << QSizeF() << 1 << QSizeF(148 * TwipsPerMm, 210 * TwipsPerMm);
        // The size comes from customSize: 24 cm at 567 twips each is 13,608, and 28 cm is 15,876.
        QTest::newRow("user-defined 24 x 28 cm") << 256 << QSizeF(13608, 15876) << 1 << QSizeF(13608, 15876);
        // Landscape swaps the sides of a custom size too, just as it does for A4.
        QTest::newRow("custom landscape") << 255 << QSizeF(11907, 16839.9) << 2 << QSizeF(16839.9, 11907);
    }
    void customPaperAndOrientation()
    {
        QFETCH(int, paper);
        QFETCH(QSizeF, custom);
        QFETCH(int, orientation);
        QFETCH(QSizeF, sheet);
        PageSetup ps;
        ps.paperSize = paper;
        ps.customSize = custom;
        ps.orientation = Orientation(orientation);
        QVERIFY(qAbs(ps.paperTwips().width() - sheet.width()) < 1);
        QVERIFY(qAbs(ps.paperTwips().height() - sheet.height()) < 1);
        // The full rectangle includes the margins and already has the orientation applied, so it
        // compares directly with the sheet. Two points are allowed because page sizes in points
        // are rounded.
        const QSizeF points = ps.pageLayout().fullRect(QPageLayout::Point).size();
        QVERIFY(qAbs(points.width() - sheet.width() / TwipsPerPoint) < 2);
        QVERIFY(qAbs(points.height() - sheet.height() / TwipsPerPoint) < 2);
    }

    void pdfShowsPersianTextFromTheRight()
    {
        QList<QVariantList> data;
        // The records form three groups of 30, 30 and 10, with quantities from 1000 to 1069.
        for (int i = 0; i < 70; ++i)
            data.append({i / 30 + 1, QStringLiteral("كالاي شماره %1").arg(i), 1000 + i});
        const Document d = Renderer::render(
            groupedList(),
            rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")}, data));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        QString error;
        QVERIFY2(writePdf(d, pdf, &error), qPrintable(error));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        // The \b keeps a count of 2 from matching the start of 20.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(d.pageCount()))));

        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
        // 1,069 is the last record's quantity, so finding it shows that the output reaches the end
        // of the data.
        QVERIFY2(extracted.contains(QStringLiteral("1,069")), qPrintable(extracted.left(400)));

        const QImage image = testsupport::pdfPageImage(pdf, 1, 60);
        QVERIFY(!image.isNull());
        // Ink on the right half (the fields start at the right margin),
        // none in the far left strip where nothing is placed.
        QVERIFY(testsupport::inkedPixels(image,
                                         QRect(image.width() / 2, 0, image.width() - image.width() / 2, image.height()))
                > 500);
        // The item furthest left is the page number, which starts 400 + 8000 + 2000 twips from the
        // right edge, about 1,506 from the left on A4. An eighth of the width is about 1,488, so
        // the strip ends just before it.
        QCOMPARE(testsupport::inkedPixels(image, QRect(0, 0, image.width() / 8, image.height())), 0);
        // Setting the variable to a path keeps the PDF after the temporary folder is gone.
        // QFile::copy() does not overwrite a file already there.
        if (qEnvironmentVariableIsSet("KELVANDAR_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KELVANDAR_KEEP_PDF"));
    }

    void textAndRtfReadRightToLeft()
    {
        const db::RecordSet rows =
            rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")},
                   {{101, QStringLiteral("ميلگرد"), 1000}});
        const Document d = Renderer::render(groupedList(), rows);
        const QStringList lines = documentText(d).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(0), QStringLiteral("فهرست كالا\tصفحه 1 از 1"));
        QCOMPARE(lines.at(2), QStringLiteral("ميلگرد\t1,000"));
        const QByteArray rtf = documentRtf(d);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("\\rtlpar"));
        // م is U+0645 = 1605
        QVERIFY(rtf.contains("\\u1605?"));
        const TextTable table = documentTable(d);
        // Page header, group header, one record and group footer make four rows.
        QCOMPARE(table.rows, 4);
        QVERIFY(table.columns >= 2);
    }

    // A link field carries its record's value of another column; a click on
    // it in the preview calls the handler of the layout that printed it (a
    // sub-report's own) with that text. Other texts, and the links of a
    // layout without a handler, call nothing.
    void linkFieldsCallTheirLayoutsHandler()
    {
        // The handlers of both layouts write here by reference, so the list is declared before
        // them and outlives every click.
        QStringList calls;
        const auto subLayout = [&calls] {
            LayoutBuilder b(QStringLiteral("dsrSubCosts"));
            b.detail(300)
                .field(QStringLiteral("txtSharh"), {0, 0, 2000, 300}, QStringLiteral("Sharh"))
                .link(QStringLiteral("FactorID"));
            Layout l = b.build();
            // The prefix shows which layout's handler ran; the owner is checked only for the main
            // layout.
            l.onLink = [&calls](QWidget *, const QString &link) { calls.append(QStringLiteral("sub:") + link); };
            return l;
        };
        // Its field carries a link like the others but the layout sets no onLink, so a click on it
        // must pass without a call.
        const auto unlinkedLayout = [] {
            LayoutBuilder b(QStringLiteral("dsrNoHandler"));
            b.detail(300)
                .field(QStringLiteral("txtSharh"), {0, 0, 2000, 300}, QStringLiteral("Sharh"))
                .link(QStringLiteral("FactorID"));
            return b.build();
        };
        LayoutBuilder b(QStringLiteral("dsrInvoices"));
        b.paper(PageSetup::A4).margins(400);
        auto d = b.detail(600);
        // The field shows one column and links to another: the reader sees F-1 while the handler
        // gets 8001.101.
        d.field(QStringLiteral("txtNo"), {0, 0, 2000, 300}, QStringLiteral("FactorNo"))
            .link(QStringLiteral("FactorSN"));
        d.field(QStringLiteral("txtName"), {2000, 0, 3000, 300}, QStringLiteral("Name"));
        d.subReport(QStringLiteral("SRCosts"), {5000, 0, 2000, 300}, subLayout, QStringLiteral("costs"),
                    {QStringLiteral("FactorSN")});
        d.subReport(QStringLiteral("SRPlain"), {0, 300, 2000, 300}, unlinkedLayout, QStringLiteral("plain"),
                    {QStringLiteral("FactorSN")});
        Layout layout = b.build();
        QWidget *seenOwner = nullptr;
        layout.onLink = [&](QWidget *owner, const QString &link) {
            seenOwner = owner;
            calls.append(QStringLiteral("main:") + link);
        };
        // The text is made of the query's name and the parameter, such as "costs-8001.101", so
        // every sub-report field can be found by a text of its own.
        const QueryRunner runner = [](const QString &sql, const QVariantList &params) {
            db::RecordSet rs({QStringLiteral("Sharh"), QStringLiteral("FactorID")});
            rs.appendRow({sql + QStringLiteral("-") + plainText(params.value(0)), params.value(0)});
            return rs;
        };
        // The first record holds its key as a Key and the second as a plain double. Both must give
        // the same form of link text.
        const Key first = Key::parse(u"8001.101").value();
        const Document doc =
            Renderer::render(layout,
                             rowsOf({QStringLiteral("FactorNo"), QStringLiteral("Name"), QStringLiteral("FactorSN")},
                                    {{QStringLiteral("F-1"), QStringLiteral("تامين"), QVariant::fromValue(first)},
                                     {QStringLiteral("F-2"), QStringLiteral("ديگر"), 8002.101}}),
                             runner);
        QVERIFY(doc.unknownColumns.isEmpty());
        QCOMPARE(itemWithText(doc, QStringLiteral("F-1"))->link, QStringLiteral("8001.101"));
        QCOMPARE(itemWithText(doc, QStringLiteral("F-1"))->linkLayout, QStringLiteral("dsrInvoices"));
        QCOMPARE(itemWithText(doc, QStringLiteral("F-2"))->link, QStringLiteral("8002.101"));
        // Each item names the layout that printed it, so a link inside a sub-report leads to the
        // sub-report's handler and not to the main one.
        QCOMPARE(itemWithText(doc, QStringLiteral("costs-8001.101"))->linkLayout, QStringLiteral("dsrSubCosts"));
        QVERIFY(itemWithText(doc, QStringLiteral("تامين"))->link.isEmpty());
        QCOMPARE(itemWithText(doc, QStringLiteral("plain-8002.101"))->link, QStringLiteral("8002.101"));

        // The hit test: inside a link's box, beside it, on another page.
        const PageItem *link = itemWithText(doc, QStringLiteral("F-2"));
        // linkAt() returns a pointer to the document's own item, so the pointers themselves can be
        // compared.
        QCOMPARE(doc.linkAt(0, link->rect.center()), link);
        QVERIFY(!doc.linkAt(0, itemWithText(doc, QStringLiteral("ديگر"))->rect.center()));
        // Both records fit on one page, so index 1 lies past the end and has to give null.
        QVERIFY(!doc.linkAt(1, link->rect.center()));

        // Clicks in the preview: each link calls its own layout's handler
        // with the preview's window as the owner.
        QWidget window;
        window.resize(800, 900);
        // The window is the viewer's parent and deletes it, so nothing here frees it.
        auto *viewer = new ReportViewer(&window);
        viewer->resize(800, 900);
        auto shared = std::make_shared<const Document>(doc);
        // The viewer reports a click as a page and an item index and calls no handler itself;
        // followLink() then finds the handler of the layout that printed the item.
        QObject::connect(viewer, &ReportViewer::linkClicked, &window, [&](int page, int item) {
            shared->followLink(shared->pages.at(page).items.at(item), &window);
        });
        window.show();
        viewer->setDocument(shared);
        // The viewer needs its real size on screen before document positions can be turned into
        // points to click.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto click = [&](const QString &text) {
            const PageItem *item = itemWithText(*shared, text);
            // canvasPoint() turns a position on the page, in twips, into a point on the canvas.
            // All the clicked items are on page 0.
            QTest::mouseClick(viewer->canvas(), Qt::LeftButton, {}, viewer->canvasPoint(0, item->rect.center()));
        };
        click(QStringLiteral("F-2"));
        click(QStringLiteral("costs-8001.101"));
        click(QStringLiteral("تامين"));
        click(QStringLiteral("plain-8001.101"));
        // Four clicks make two calls: the name has no link, and the plain sub-report has no
        // handler.
        QCOMPARE(calls, (QStringList{QStringLiteral("main:8002.101"), QStringLiteral("sub:8001.101")}));
        QCOMPARE(seenOwner, &window);
        // The page under a point and back.
        QPointF twips;
        // A round trip through whole pixels may shift the point a little, so it only has to fall
        // inside the link's box again.
        QCOMPARE(viewer->pageAt(viewer->canvasPoint(0, link->rect.center()), &twips), 0);
        QVERIFY(link->rect.contains(twips));

        // A page file keeps the links, not the handlers.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("links.rdf"));
        QVERIFY(doc.save(path));
        Document back;
        QVERIFY(Document::load(path, back));
        QCOMPARE(back.pages.at(0).items, doc.pages.at(0).items);
        // The loaded item still has its link, so linkAt() finds it, but followLink() returns false
        // as there is no handler to call. That is also why a null owner will do.
        QVERIFY(!back.followLink(*back.linkAt(0, link->rect.center()), nullptr));
    }

    void pageFileRoundTrip()
    {
        const db::RecordSet rows =
            rowsOf({QStringLiteral("DarkhastNO"), QStringLiteral("Kala"), QStringLiteral("Tedad")},
                   {{101, QStringLiteral("ميلگرد"), 1000}});
        Layout layout = groupedList();
        // Adding an entry to the contents gives the file something to carry besides the pages.
        layout.detail.onFormat = [](Band &band) { band.addToContents(band.text(QStringLiteral("Kala"))); };
        const Document d = Renderer::render(layout, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.rdf"));
        QVERIFY(d.save(path));
        Document back;
        QVERIFY(Document::load(path, back));
        QCOMPARE(back.pageCount(), d.pageCount());
        QCOMPARE(back.pages.at(0).items, d.pages.at(0).items);
        QCOMPARE(back.page.paperSize, d.page.paperSize);
        // The only record is on the first page, which the contents count as 1.
        const QList<ContentsEntry> listed{{QStringLiteral("ميلگرد"), 1}};
        QCOMPARE(back.contents, listed);
        // A file that does not exist makes load() return false, so the caller has to check the
        // result before using the document.
        QVERIFY(!Document::load(dir.filePath(QStringLiteral("missing.rdf")), back));
    }
};

// Supplies main() with the application object that the fonts and the preview's widgets need. The
// class is declared in this source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
