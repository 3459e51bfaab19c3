// The grid facade on its own table, as report screens fill it: the row and
// column numbering with the fixed header row and column, captions and keys,
// formats, check boxes, searching, cell colours and merging, group sums and
// the sum row.

#include "platform/rowkit/Grid.h"
#include "platform/rowkit/RowModel.h"

#include <QHeaderView>
#include <QtTest>

using rowkit::Grid;

class TestGrid : public QObject {
    Q_OBJECT

private slots:
    void ownTableUsesTheScreensNumbering()
    {
        Grid g;
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(g.FixedCols(), 1);
        QCOMPARE(g.Rows(), 1);
        g.SetFormatString(QStringLiteral("||كد|>مبلغ|^تاريخ"));
        QCOMPARE(g.Cols(), 5);
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("كد"));
        QCOMPARE(g.TextMatrix(0, 3), QStringLiteral("مبلغ"));
        QCOMPARE(g.ColAlignment(3), int(rowkit::alRightCenter));
        g.SetColKey(1, QStringLiteral("KalaSN"));
        g.SetColKey(3, QStringLiteral("Mablagh"));
        QCOMPARE(g.ColIndex(QStringLiteral("mablagh")), 3);
        QCOMPARE(g.ColIndex(QStringLiteral("Nothing")), -1);
        // The key is where the column chooser reads it.
        QCOMPARE(g.model()->headerData(2, Qt::Horizontal, Qt::UserRole).toString(), QStringLiteral("Mablagh"));

        g.AddItem(QStringLiteral("\t1.101\t10\t1234567.5\t14050101"));
        g.AddItem(QStringLiteral("\t2.101\t20\t0\t14050102"));
        g.SetRows(4);
        QCOMPARE(g.Rows(), 4);
        g.SetTextMatrix(3, 2, QStringLiteral("30"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("10"));
        QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("30"));
        QCOMPARE(g.FindRow(QStringLiteral("20"), -1, 2), 2);
        QCOMPARE(g.FindRow(QStringLiteral("2"), -1, 2, false, false), 2);
        QCOMPARE(g.FindRow(QStringLiteral("40"), -1, 2), -1);
        g.RemoveItem(2);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("30"));
    }

    void formatsCheckBoxesAndColours()
    {
        Grid g;
        g.SetCols(3);
        g.SetRows(3);
        g.SetTextMatrix(1, 1, QStringLiteral("1234567.5"));
        g.SetColFormat(1, QStringLiteral("#,#"));
        QAbstractItemModel *m = g.model();
        QCOMPARE(g.TextDisplay(1, 1), QStringLiteral("1,234,568"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("1234567.5"));
        g.SetColDataType(2, rowkit::dtBoolean);
        g.SetTextMatrix(1, 2, QStringLiteral("1"));
        QCOMPARE(m->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        g.SetCell(rowkit::cpForeColor, 1, 1, 2, 2, QColor(Qt::red));
        QCOMPARE(g.Cell(rowkit::cpForeColor, 2, 2).value<QColor>(), QColor(Qt::red));
        QCOMPARE(g.Cell(rowkit::cpBackColor, 2, 2).value<QColor>(), QColor());
        g.SetCell(rowkit::cpFontBold, 1, 1, 1, 1, true);
        QVERIFY(g.Cell(rowkit::cpFontBold, 1, 1).toBool());
        g.ClearCellStyles();
        QVERIFY(!g.Cell(rowkit::cpFontBold, 1, 1).toBool());
        // Widths and heights are in twips.
        g.SetColWidth(1, 1500);
        QCOMPARE(g.ColWidth(1), 1500);
    }

    void mergesEqualNeighbours()
    {
        Grid g;
        g.SetCols(3);
        for (const char *row : {"\tA\tx", "\tA\tx", "\tB\tx", "\tB\ty"})
            g.AddItem(QString::fromLatin1(row));
        g.SetMergeCol(1, true);
        g.SetMergeCol(2, true);
        g.SetMergeCells(rowkit::mcRestrictAll);
        QCoreApplication::processEvents();
        QCOMPARE(g.rowSpan(0, 0), 2); // A, A
        QCOMPARE(g.rowSpan(2, 0), 2); // B, B
        // Restricted: x of row 2 does not merge with x of row 1 across the A/B border.
        QCOMPARE(g.rowSpan(0, 1), 2);
        QCOMPARE(g.rowSpan(2, 1), 1);
    }

    void groupTotals_data()
    {
        QTest::addColumn<int>("groupCol");
        QTest::addColumn<QString>("expected"); // group:first+count=sum;... ("*" one group of all)

        QTest::newRow("one group of every row") << -1 << "*:0+5=10.6";
        // Groups close where the value changes, not by sorting: A comes twice.
        QTest::newRow("by the group column") << 0 << "A:0+2=0.3;B:2+2=10;A:4+1=0.3";
    }

    void groupTotals()
    {
        QFETCH(int, groupCol);
        QFETCH(QString, expected);

        Grid g;
        g.SetCols(3);
        // Exact sums: 0.1 + 0.2 is 0.3; a text that is no number counts 0.
        for (const char *row : {"\tA\t0.1", "\tA\t0.2", "\tB\t10", "\tB\tنامعلوم", "\tA\t0.3"})
            g.AddItem(QString::fromUtf8(row));
        QStringList got;
        for (const rowkit::GroupTotal &t : rowkit::groupTotals(*g.model(), groupCol, {1}, rowkit::RowModel::ValueRole))
            got << QStringLiteral("%1:%2+%3=%4")
                       .arg(t.group.isValid() ? t.group.toString() : QStringLiteral("*"))
                       .arg(t.firstRow)
                       .arg(t.rowCount)
                       .arg(t.sums.value(0).toString());
        QCOMPARE(got.join(u';'), expected);
    }

    void sumRowFollowsTheRows()
    {
        Grid g;
        g.resize(400, 300);
        g.SetCols(3);
        g.AddItem(QStringLiteral("\tx\t1200.5"));
        g.AddItem(QStringLiteral("\ty\t-200"));
        g.SetSumRow({2},
                    {QStringLiteral("جمع"), QStringLiteral("#,#.#"), QColor(255, 255, 0), QColor(255, 0, 0), true, {}});
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.HasSumRow());
        QCOMPARE(g.SumRowText(2), QStringLiteral("1,000.5"));
        QCOMPARE(g.SumRowText(1), QString());
        // The sum row is no data row.
        QCOMPARE(g.Rows(), 3);
        g.AddItem(QStringLiteral("\tz\t99.5"));
        QCOMPARE(g.SumRowValue(2), Decimal::fromWhole(1100));
        g.RemoveItem(1);
        QCOMPARE(g.SumRowText(2), QStringLiteral("-100.5"));
        // Drawn between the headers and the first data row, over neither.
        const int stripTop = g.horizontalHeader()->geometry().bottom() + 1;
        QCOMPARE(g.viewport()->geometry().top(), stripTop + g.verticalHeader()->defaultSectionSize());
        g.SetSumRow({}, {});
        QVERIFY(!g.HasSumRow());
        QCOMPARE(g.viewport()->geometry().top(), stripTop);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
