// Report screens show their figures whole, on the screen and in their print
// preview, as a user meets them on the demo site at 1366×768 and 1920×1080:
// the purchase request report (07) printed from its screen opens a preview
// as large as the work area, its column headings whole and its amounts
// grouped; a report grid with room to spare gives every column the width of
// its widest value; a number cut at the grid's edge shows "…", never some of
// its digits; a report whose grid totals its amounts in a strip above the
// rows settles once its rows are shown.

#include "support/PrintedPages.h"
#include "support/LoggedIn.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "platform/reporting/PagePainter.h"
#include "platform/rowkit/Grid.h"
#include "reports/ReportWindow.h"
#include "shell/SubWindows.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QtTest>

using namespace testsupport;

namespace {

constexpr int kSuperUser = 55;

// Records the text of every grid cell it draws, with the cell's rectangle.
class RecordingStyle : public QProxyStyle {
public:
    struct Cell {
        QRect rect;
        QString text;
        QFont font;
    };
    mutable QList<Cell> cells;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_ItemViewItem)
            if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option))
                cells.append({item->rect, item->text, item->font});
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

bool isFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^[-+]?[0-9][0-9,./]*$"));
    return figure.match(text.trimmed()).hasMatch();
}

// The column of the grid headed `caption` (blanks around it not counting).
int columnHeaded(rowkit::Grid *grid, const QString &caption)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == caption)
            return c;
    return -1;
}

} // namespace

class TestReportFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void thePreviewOfTheRequestReportReads_data();
    void thePreviewOfTheRequestReportReads();
    void aGridWithRoomCutsNoValue_data();
    void aGridWithRoomCutsNoValue();
    void aNumberCutAtTheGridsEdgeShowsAnEllipsis();
    void theSumRowOfAReportSettles();

private:
    // The report screen of `item` opened from the menu at a main window of
    // `size`, run with "تاييد".
    QWidget *runReport(const QString &item, QSize size);

    std::unique_ptr<testsupport::LoggedIn> m_site;
    mdiMain *m_main = nullptr;
};

void TestReportFit::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_reportfit"));
    QVERIFY(m_site->loginAs(kSuperUser));
    m_main = m_site->main();
    gKeyFieldMode = 1;
}

void TestReportFit::cleanupTestCase()
{
    m_site.reset();
}

void TestReportFit::cleanup()
{
    m_site->closeScreens();
}

QWidget *TestReportFit::runReport(const QString &item, QSize size)
{
    m_main->resize(size);
    QCoreApplication::processEvents();
    RegistrySettings::DeleteSection(QStringLiteral("ScreenSize"));
    QWidget *screen = openMenuItem(*m_main, item);
    if (!screen || !click(screen, QStringLiteral("تاييد")))
        return nullptr;
    return screen;
}

void TestReportFit::thePreviewOfTheRequestReportReads_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TestReportFit::thePreviewOfTheRequestReportReads()
{
    QFETCH(QSize, size);
    ScriptedPrompts prompts;
    QWidget *screen = runReport(QStringLiteral("mnuR07Darkhast"), size);
    QVERIFY(screen);
    QVERIFY(click(screen, QStringLiteral("چاپ گزارش")));
    QMdiSubWindow *active = m_main->mdiArea()->activeSubWindow();
    auto *preview = active ? qobject_cast<reports::ReportWindow *>(active->widget()) : nullptr;
    QVERIFY(preview);
    QVERIFY(QTest::qWaitFor([preview] { return !preview->isRunning() && preview->pages(); }, 20000));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u" / ")));

    // As large as the work area, inside it.
    const QRect room = m_main->mdiArea()->viewport()->rect();
    QCOMPARE(active->geometry(), room);

    const reporting::Document &doc = preview->Pages();
    // Every column heading whole in its cell, a two-line one too.
    for (const char16_t *heading : {u"رديف", u"نوع درخواست", u"تاريخ درخواست", u"شماره درخواست", u"واحد متقاضي",
                                    u"گروه كالا", u"شرح كالا", u"واحد", u"مقدار درخواست", u"مجموع سفارش", u"ملاحظات"}) {
        const QString text = QString::fromUtf16(heading);
        const reporting::PageItem *item = itemWithText(doc, text);
        QVERIFY2(item, qPrintable(text));
        const double width = item->rect.width() - (item->border ? 2 * reporting::CellPadding : 0);
        const double needed = reporting::textHeight(item->text, item->style, width, item->direction);
        QVERIFY2(
            needed <= item->rect.height() + 0.5,
            qPrintable(QStringLiteral("«%1» needs %2 twips in %3").arg(text).arg(needed).arg(item->rect.height())));
    }
    // The amounts ordered are grouped as every amount.
    const QStringList ordered = columnBelow(doc, QStringLiteral("مجموع سفارش"));
    QVERIFY(!ordered.isEmpty());
    bool large = false;
    for (const QString &amount : ordered) {
        QVERIFY2(!QRegularExpression(QStringLiteral("\\d{4}")).match(amount).hasMatch(), qPrintable(amount));
        large = large || amount.contains(u',');
    }
    QVERIFY2(large, qPrintable(ordered.join(u' ')));
}

void TestReportFit::aGridWithRoomCutsNoValue_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QSize>("size");
    // On the large screen these reports' columns all fit.
    for (const char *item : {"mnuR21ResidKharid", "mnuR17DarkhastKala"})
        QTest::addRow("%s at 1920x1080", item) << QString::fromLatin1(item) << QSize(1920, 1080);
}

// A grid whose columns all fit at the widths their values ask for shows
// every value whole: its spare room goes first to the columns that would
// cut a value further down the rows.
void TestReportFit::aGridWithRoomCutsNoValue()
{
    QFETCH(QString, item);
    QFETCH(QSize, size);
    ScriptedPrompts prompts;
    QWidget *screen = runReport(item, size);
    QVERIFY(screen);
    SubWindows::of(screen)->showMaximized();
    QCoreApplication::processEvents();
    QVERIFY(click(screen, QStringLiteral("تاييد")));
    auto *grid = screen->findChild<rowkit::Grid *>();
    QVERIFY(grid && grid->model() && grid->model()->rowCount() > 0);
    QAbstractItemModel *m = grid->model();
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    // What each shown column's values ask for, a text at most fifty
    // characters.
    const int most = grid->fontMetrics().averageCharWidth() * 50;
    QHash<int, int> needed;
    int total = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        int width = grid->horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, c);
            const int asked = grid->itemDelegateForIndex(i)->sizeHint(option, i).width() + 1;
            width = std::max(width, isFigure(i.data().toString()) ? asked : std::min(asked, most));
        }
        needed.insert(c, width);
        total += width;
    }
    if (total > grid->viewport()->width())
        QSKIP("the grid has no room for every value: it scrolls across");
    for (auto it = needed.cbegin(); it != needed.cend(); ++it)
        QVERIFY2(grid->columnWidth(it.key()) >= it.value(),
                 qPrintable(QStringLiteral("column «%1» is %2 px for a value of %3 px")
                                .arg(m->headerData(it.key(), Qt::Horizontal).toString())
                                .arg(grid->columnWidth(it.key()))
                                .arg(it.value())));
}

// The request report's grid is wider than the small screen: scrolled across
// as the user narrows the window, an amount column stands cut at the grid's
// edge. What it draws there is the whole amount where the part in sight
// holds it, else "…".
void TestReportFit::aNumberCutAtTheGridsEdgeShowsAnEllipsis()
{
    ScriptedPrompts prompts;
    QWidget *screen = runReport(QStringLiteral("mnuR07Darkhast"), QSize(1366, 768));
    QVERIFY(screen);
    QMdiSubWindow *sub = SubWindows::of(screen);
    auto *grid = screen->findChild<rowkit::Grid *>();
    QVERIFY(grid && grid->model() && grid->model()->rowCount() > 0);
    const int column = columnHeaded(grid, QStringLiteral("مجموع سفارش"));
    QVERIFY(column >= 0);
    auto *recording = new RecordingStyle;
    grid->setStyle(recording);
    QScrollBar *across = grid->horizontalScrollBar();
    int cut = 0;
    for (int step = 0; step < 60 && !cut; ++step) {
        // The window 5 pixels narrower, its edge dragged.
        const QPoint edge(1, sub->height() / 2);
        QTest::mouseMove(sub, edge + QPoint(2, 0));
        QTest::mouseMove(sub, edge);
        QTest::mousePress(sub, Qt::LeftButton, {}, edge);
        QTest::mouseMove(sub, edge + QPoint(5, 0));
        QTest::mouseRelease(sub, Qt::LeftButton, {}, edge + QPoint(5, 0));
        QCoreApplication::processEvents();
        for (int value = across->minimum(); value <= across->maximum(); ++value) {
            across->setValue(value);
            QCoreApplication::processEvents();
            const int x = grid->columnViewportPosition(column), width = grid->columnWidth(column);
            const int seen = (QRect(x, 0, width, 1) & QRect(0, 0, grid->viewport()->width(), 1)).width();
            if (seen <= 0 || seen == width)
                continue; // wholly out of sight or wholly in it
            recording->cells.clear();
            grid->viewport()->repaint();
            for (const RecordingStyle::Cell &cell : std::as_const(recording->cells)) {
                // The column's cells (inside its grid lines).
                if (cell.rect.x() < x || cell.rect.x() > x + 1 || cell.rect.right() != x + width - 1
                    || cell.text.isEmpty())
                    continue;
                if (cell.text == QStringLiteral("…")) {
                    ++cut;
                    continue;
                }
                const int inSight = (cell.rect & grid->viewport()->rect()).width();
                QVERIFY2(!isFigure(cell.text) || QFontMetrics(cell.font).horizontalAdvance(cell.text) < inSight,
                         qPrintable(QStringLiteral("«%1» drawn in the %2 px in sight").arg(cell.text).arg(inSight)));
            }
        }
    }
    grid->setStyle(nullptr);
    delete recording;
    QVERIFY2(cut > 0, "no amount stood cut at the grid's edge");
}

// The cheque request alert (19) run by the buyer on the small screen: its
// grid totals its amounts in a strip between the column headers and the
// rows. The window settles: nothing lays the grid out again once the rows
// are shown, the strip lies between the headers and the rows, and the last
// row scrolls into sight below it.
void TestReportFit::theSumRowOfAReportSettles()
{
    ScriptedPrompts prompts;
    QVERIFY(m_site->loginAs(104));
    m_main = m_site->main();
    m_main->resize(QSize(1366, 768));
    QCoreApplication::processEvents();
    RegistrySettings::DeleteSection(QStringLiteral("ScreenSize"));
    QWidget *screen = openMenuItem(*m_main, QStringLiteral("mnuR30AlertDarkhastCheck"));
    QVERIFY(screen);
    auto *grid = screen->findChild<rowkit::Grid *>();
    QVERIFY(grid);
    QVERIFY(click(screen, QStringLiteral("تاييد")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u" / ")));
    QVERIFY(grid->HasSumRow() && grid->model()->rowCount() > 0);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2000);

    // Left alone, the grid is laid out no more.
    int layouts = 0;
    const QMetaObject::Connection moved =
        connect(grid->verticalScrollBar(), &QScrollBar::rangeChanged, [&layouts] { ++layouts; });
    struct ResizeCounter : QObject {
        int *count;
        explicit ResizeCounter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Resize)
                ++*count;
            return false;
        }
    } resizes(&layouts);
    grid->viewport()->installEventFilter(&resizes);
    QTest::qWait(500);
    grid->viewport()->removeEventFilter(&resizes);
    disconnect(moved);
    QCOMPARE(layouts, 0);

    // The strip between the headers and the rows, the last row in reach.
    QWidget *strip = nullptr;
    for (QWidget *w : grid->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w->height() == grid->verticalHeader()->defaultSectionSize()
            && w->geometry().bottom() + 1 == grid->viewport()->geometry().top())
            strip = w;
    QVERIFY2(strip, "no strip right above the rows");
    QCOMPARE(grid->horizontalHeader()->geometry().bottom() + 1, strip->geometry().top());
    grid->scrollToBottom();
    QCoreApplication::processEvents();
    const int last = grid->model()->rowCount() - 1;
    QVERIFY(grid->rowViewportPosition(last) >= 0);
    QVERIFY(grid->rowViewportPosition(last) + grid->rowHeight(last) <= grid->viewport()->height());
}

QTEST_MAIN(TestReportFit)
#include "tst_reportfit.moc"
