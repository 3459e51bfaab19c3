/*
 * Lays a report out and shows it in a viewer with a toolbar, a contents list and a status line.
 * Run reads the rows, builds a Renderer and starts a timer; runSteps then advances the layout
 * between other events until finishRun takes the document and setPages hands it to the viewer.
 * Stop and runToEnd end in finishRun too, and m_renderer is set only while a layout is under way.
 * Printing uses the finished pages in m_pages and may first lay the report out again for another
 * sheet.
 */
#include "reports/ReportWindow.h"

#include "reports/reportsetting.h"

#include "platform/reporting/PagePainter.h"
#include "platform/reporting/ReportViewer.h"
#include "platform/rowkit/Prompts.h"

#include "db/Database.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace reports {

namespace {

// What a report is called when its opener names it not: the largest caption
// of its report or page header (its heading), else a plain "print preview".
// The layout's own name is the program's, never the user's.
QString titleOf(const reporting::Layout &layout)
{
    const reporting::Control *best = nullptr;
    // The page header is looked at only when the report header has no visible label with text.
    // Among labels of equal size the first one wins.
    for (const reporting::Section *s : {&layout.reportHeader, &layout.pageHeader}) {
        if (!s->visible)
            continue;
        for (const reporting::Control &c : s->controls) {
            if (c.kind != reporting::ControlKind::Label || !c.visible || c.text.trimmed().isEmpty())
                continue;
            if (!best || c.style.pointSize > best->style.pointSize)
                best = &c;
        }
        if (best)
            break;
    }
    return best ? best->text.trimmed() : QStringLiteral("پيش نمايش چاپ");
}

// Records laid out between two looks at the event loop.
constexpr int RecordsPerStep = 200;

const QString PrintTool = QStringLiteral("چاپ");
const QString PreviousTool = QStringLiteral("قبلي");
const QString NextTool = QStringLiteral("بعدي");

// The sheet a printer is set to, with the margins of `page`: its paper
// code when the engine knows that size, else a custom size.
reporting::PageSetup onSheet(const reporting::PageSetup &page, const QPageLayout &sheet)
{
    reporting::PageSetup chosen = page;
    // Upright while the sizes are compared, since the printer's page size is upright as well; the
    // sheet's real orientation is put in at the end.
    chosen.orientation = reporting::Orientation::Portrait;
    const QSizeF upright = sheet.pageSize().size(QPageSize::Point) * reporting::TwipsPerPoint;
    chosen.paperSize = sheet.pageSize().windowsId();
    chosen.customSize = {};
    const QSizeF known = chosen.paperTwips();
    // The 60 twips (3 points) of play absorb rounding: A4 as 595 points is 11900 twips wide, while
    // its 210 mm are about 11906. A code that is unknown or whose size is further off gives way to
    // the measured size.
    if (!reporting::PageSetup::isKnownPaperSize(chosen.paperSize) || qAbs(known.width() - upright.width()) > 60
        || qAbs(known.height() - upright.height()) > 60) {
        chosen.paperSize = reporting::PageSetup::Custom;
        chosen.customSize = upright;
    }
    chosen.orientation = sheet.orientation() == QPageLayout::Landscape ? reporting::Orientation::Landscape
                                                                       : reporting::Orientation::Portrait;
    return chosen;
}

bool sameSheet(const reporting::PageSetup &a, const reporting::PageSetup &b)
{
    // Compares the paper sizes alone, with the same play as onSheet; margins don't count.
    const QSizeF x = a.paperTwips(), y = b.paperTwips();
    return qAbs(x.width() - y.width()) < 60 && qAbs(x.height() - y.height()) < 60;
}

} // namespace

std::function<bool()> ReportWindow::printerDefined = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };

std::function<bool(QPrinter &, int, QWidget *)> ReportWindow::printDialog = [](QPrinter &printer, int pageCount,
                                                                               QWidget *parent) {
    QPrintDialog dialog(&printer, parent);
    // Keeps the page range a user can enter within the pages there are.
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
};

QString ReportWindow::noPrinterMessage()
{
    return QStringLiteral("چاپگر تعريف نشده است");
}

ReportWindow::ReportWindow(reporting::Layout layout, QWidget *parent) : QWidget(parent), m_layout(std::move(layout))
{
    setLayoutDirection(Qt::RightToLeft);
    // An empty document from the start, so that m_pages is never null: printPages and followLink
    // use it unchecked, even before the first run.
    m_pages = std::make_shared<const reporting::Document>();
    m_viewer = new reporting::ReportViewer(this);
    m_stepTimer = new QTimer(this);
    // A zero interval fires whenever the event loop has nothing else to do, so the window stays
    // usable while a long report is laid out.
    m_stepTimer->setInterval(0);
    connect(m_stepTimer, &QTimer::timeout, this, &ReportWindow::runSteps);
    buildToolbar();

    m_status = new QLabel(this);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_toolbar);
    // The contents list beside the pages, shown when the report lists any.
    auto *split = new QSplitter(Qt::Horizontal, this);
    m_contents = new QListWidget(split);
    m_contents->setObjectName(QStringLiteral("lstContents"));
    m_contents->hide();
    split->addWidget(m_contents);
    split->addWidget(m_viewer);
    split->setStretchFactor(1, 1);
    box->addWidget(split, 1);
    // The contents count pages from 1 and the viewer from 0: an entry for page 3 opens index 2.
    connect(m_contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { m_viewer->setCurrentPage(item->data(Qt::UserRole).toInt() - 1); });
    box->addWidget(m_status);
    connect(m_viewer, &reporting::ReportViewer::currentPageChanged, this, &ReportWindow::updatePageLabel);
    connect(m_viewer, &reporting::ReportViewer::linkClicked, this, &ReportWindow::followLink);
    // Tools other than print, previous and next end up here by way of clickTool.
    m_toolbarHandler = [](ReportWindow &w, const QString &tool) { reportsetting::ToolbarClick(w, tool); };
    resize(900, 650);
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_toolbar->addAction(PrintTool), &QAction::triggered, this, &ReportWindow::printPages);
    connect(m_toolbar->addAction(PreviousTool), &QAction::triggered, this, [this] { m_viewer->previousPage(); });
    connect(m_toolbar->addAction(NextTool), &QAction::triggered, this, [this] { m_viewer->nextPage(); });
    m_zoom = new QComboBox(m_toolbar);
    // The item data are the values of Zoom: -1 for the page width, -2 for the whole page, a
    // positive number for a percentage. applyZoom finds the entry again by them.
    m_zoom->addItem(QStringLiteral("عرض صفحه"), -1);
    m_zoom->addItem(QStringLiteral("كل صفحه"), -2);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    m_toolbar->addWidget(m_zoom);
    // `activated` comes only from the user's choice, so the setCurrentIndex in applyZoom does not
    // lead back here.
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        Zoom = m_zoom->itemData(index).toInt();
        applyZoom();
    });
    m_pageLabel = new QLabel(m_toolbar);
    m_toolbar->addWidget(m_pageLabel);
    m_toolbar->addSeparator();
}

namespace {

// The export tools are named by their file format; the toolbar shows them
// to users in Persian, each with the kind of file it writes.
struct ShownTool {
    const char *name;
    const char16_t *shown;
    const char16_t *tip;
};
const ShownTool kShownTools[] = {
    {"PDF", u"ذخيره PDF", u"ذخيره گزارش در فايل PDF"},
    {"RTF", u"ذخيره RTF", u"ذخيره گزارش در فايل RTF (ورد)"},
    {"Excel", u"ارسال به Excel", u"ذخيره گزارش در فايل Excel"},
    {"Text", u"ذخيره متني", u"ذخيره گزارش در فايل متني"},
};

// The name a tool is known by: what it was added as.
QString toolName(const QAction *a)
{
    // The built-in tools carry no such property and are known by their text.
    const QString name = a->property("toolName").toString();
    return name.isEmpty() ? a->text() : name;
}

} // namespace

QAction *ReportWindow::addTool(const QString &caption)
{
    QAction *a = m_toolbar->addAction(caption);
    // The name is kept apart from the text, which is replaced below for the export tools: code
    // still asks for "PDF" whatever the button shows.
    a->setProperty("toolName", caption);
    for (const ShownTool &t : kShownTools)
        if (caption == QLatin1String(t.name)) {
            a->setText(QString::fromUtf16(t.shown));
            a->setToolTip(QString::fromUtf16(t.tip));
        }
    m_tools.append(a);
    // Captures the name given by the caller, so the handler gets "Excel" and not the Persian text.
    connect(a, &QAction::triggered, this, [this, caption] { clickTool(caption); });
    return a;
}

QAction *ReportWindow::tool(const QString &caption) const
{
    for (QAction *a : m_toolbar->actions())
        if (toolName(a) == caption)
            return a;
    return nullptr;
}

QStringList ReportWindow::toolCaptions() const
{
    QStringList captions;
    // The zoom box and the page label are actions of the toolbar as well, but without a text; they
    // are left out together with the separators.
    for (QAction *a : m_toolbar->actions())
        if (!a->isSeparator() && !toolName(a).isEmpty())
            captions.append(toolName(a));
    return captions;
}

void ReportWindow::Localize(const QString &text, int index)
{
    // Indexes 1 and 2 are the first two zoom entries, page width and whole page; any other index
    // is ignored.
    if (index == 1 || index == 2)
        m_zoom->setItemText(index - 1, text);
}

void ReportWindow::clickTool(const QString &caption)
{
    // The built-in tools are matched first, so a handler never sees their captions.
    if (caption == PrintTool)
        printPages();
    else if (caption == PreviousTool)
        m_viewer->previousPage();
    else if (caption == NextTool)
        m_viewer->nextPage();
    else if (m_toolbarHandler)
        m_toolbarHandler(*this, caption);
}

QMdiArea *ReportWindow::documentArea()
{
    // Takes the first main window whose central widget is an MDI area. With none, Show opens the
    // report as a window of its own.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w))
            if (auto *area = qobject_cast<QMdiArea *>(main->centralWidget()))
                return area;
    return nullptr;
}

QWidget *ReportWindow::frame() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void ReportWindow::Show()
{
    // Closing deletes the window, so it must have been created with new, and pointers to it end
    // with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString title = Tag.isEmpty() ? titleOf(m_layout) : Tag;
    setWindowTitle(title);
    QMdiArea *area = MDIChild ? documentArea() : nullptr;
    if (area) {
        // The sub-window takes the size the window was given (the area's,
        // by the report set-up), else the whole area: a preview is read,
        // never shown at the least size of its bars.
        const QSize room = area->viewport()->size();
        const QSize wanted = testAttribute(Qt::WA_Resized) ? size() : room;
        QMdiSubWindow *sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(title);
        const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        // Room for a border on both sides, and for the title bar above and a border below. With a
        // border of 4 and a title bar of 24, a 900 x 650 window needs 908 x 678.
        const QSize frame(2 * border, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) + border);
        // The order matters: the size is first cut to the area and then raised to the sub-window's
        // minimum, which wins in a very small area.
        sub->setGeometry(QRect(QPoint(0, 0), (wanted + frame).boundedTo(room).expandedTo(sub->minimumSizeHint())));
        if (maximised)
            sub->showMaximized();
        else
            sub->show();
    } else if (maximised) {
        showMaximized();
    } else {
        show();
    }
    applyZoom();
    // Run reads the rows before it returns but leaves the layout to the timer, so the pages appear
    // after Show is done.
    Run();
}

void ReportWindow::Run()
{
    // A run still under way is finished first: its pages are shown and runFinished is emitted for
    // it before the new one begins. The old error is cleared only afterwards, because finishRun
    // still reads it.
    Stop();
    m_lastError.clear();
    // Comes before DataControl1 is read, so a change made to it here counts for this run.
    beforeRun();
    db::RecordSet rows;
    // A ready record set goes before the query. It is copied, not moved out, so the next Run finds
    // it again.
    if (DataControl1.recordset) {
        rows = *DataControl1.recordset;
    } else if (DataControl1.connection && !DataControl1.source.isEmpty()) {
        try {
            rows = DataControl1.connection->query(DataControl1.source, DataControl1.parameters);
        } catch (const db::DbError &e) {
            // After the message the run goes on without rows, and finishRun makes sure there is a
            // page to show.
            m_lastError = e.message();
            rowkit::Prompts::messageBox(e.message(), rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                                        QStringLiteral("خطا"), this);
        }
    }
    reporting::QueryRunner runner;
    if (db::Database *connection = DataControl1.connection) {
        QPointer<ReportWindow> self(this);
        // Serves the queries the renderer asks for during the layout. A failing one yields an
        // empty record set, and just the first error is kept, without a message, since a box could
        // otherwise come up again and again. The connection is a plain pointer and must outlive
        // the run.
        runner = [connection, self](const QString &sql, const QVariantList &params) {
            try {
                return connection->query(sql, params);
            } catch (const db::DbError &e) {
                if (self && self->m_lastError.isEmpty())
                    self->m_lastError = e.message();
                return db::RecordSet();
            }
        };
    }
    m_renderer = std::make_unique<reporting::Renderer>(m_layout, std::move(rows), std::move(runner));
    m_status->setText(QStringLiteral("در حال تهيه گزارش ..."));
    m_status->show();
    m_stepTimer->start();
}

void ReportWindow::runSteps()
{
    if (!m_renderer) {
        m_stepTimer->stop();
        return;
    }
    // True means the layout is complete. finishRun destroys the renderer, so the return has to
    // come before the status text that reads its counts.
    if (m_renderer->step(RecordsPerStep)) {
        finishRun();
        return;
    }
    m_status->setText(
        QStringLiteral("در حال تهيه گزارش ... %1 از %2").arg(m_renderer->recordsDone()).arg(m_renderer->recordCount()));
}

void ReportWindow::Stop()
{
    if (!m_renderer)
        return;
    // A stopped run still goes through finishRun, so the viewer gets whatever document the
    // renderer hands over.
    m_renderer->stop();
    finishRun();
}

void ReportWindow::finishRun()
{
    m_stepTimer->stop();
    reporting::Document doc = m_renderer->takeDocument();
    // Cleared before the pages are set and the signal goes out, so a slot that calls Run or Stop
    // finds no run under way.
    m_renderer.reset();
    doc.title = documentName.isEmpty() ? windowTitle() : documentName;
    // A failed run without pages gets one blank page instead of an empty viewer.
    if (!m_lastError.isEmpty() && doc.pages.isEmpty())
        doc.pages.append(reporting::Page{});
    setPages(std::move(doc));
    emit runFinished();
}

void ReportWindow::runToEnd()
{
    Run();
    if (!m_renderer)
        return;
    // Steps in a plain loop, so the pages are ready when this returns; finishRun also stops the
    // timer that Run started.
    while (!m_renderer->step(RecordsPerStep)) {
    }
    finishRun();
}

void ReportWindow::setPages(reporting::Document document)
{
    // A new document replaces the shared one instead of changing it, so whoever still holds the
    // old pages can go on using them.
    m_pages = std::make_shared<const reporting::Document>(std::move(document));
    m_viewer->setDocument(m_pages);
    m_contents->clear();
    for (const reporting::ContentsEntry &e : m_pages->contents) {
        auto *item = new QListWidgetItem(e.text, m_contents);
        item->setData(Qt::UserRole, e.page);
    }
    m_contents->setVisible(m_contents->count() > 0);
    m_status->hide();
    updatePageLabel();
}

bool ReportWindow::followLink(int page, int item)
{
    // The pages stay alive while the handler runs, even if this window runs
    // again meanwhile.
    const std::shared_ptr<const reporting::Document> pages = m_pages;
    // Both numbers count from 0. They are checked because a new run may have left fewer pages or
    // items than the caller knew of.
    if (page < 0 || page >= pages->pageCount() || item < 0 || item >= pages->pages.at(page).items.size())
        return false;
    return pages->followLink(pages->pages.at(page).items.at(item), this);
}

void ReportWindow::printPages()
{
    if (m_pages->pages.isEmpty())
        return;
    // An unset printerDefined counts as no printer, and an unset printDialog below counts as
    // cancelled.
    if (checksPrinter && !(printerDefined && printerDefined())) {
        rowkit::Prompts::messageBox(noPrinterMessage(), rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                                    QStringLiteral("خطا"), this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so it starts with the report's own paper and orientation.
    printer.setPageLayout(m_pages->page.pageLayout());
    printer.setDocName(m_pages->title);
    if (!printDialog || !printDialog(printer, m_pages->pageCount(), this))
        return;
    const reporting::PageSetup chosen = onSheet(m_pages->page, printer.pageLayout());
    // Another sheet leads to a new layout only if layOutFor returns true; otherwise the present
    // pages are printed. runToEnd is needed here because print reads m_pages straight afterwards,
    // and a run on the timer would not be done by then.
    if (!sameSheet(chosen, m_pages->page) && layOutFor(chosen))
        runToEnd();
    // 0 to -1 stands for the whole document. The printer counts pages from 1, so a range of 2 to 4
    // becomes 1 to 3.
    int from = 0, to = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage() - 1;
        to = printer.toPage() - 1;
    }
    if (!reporting::print(*m_pages, printer, from, to))
        rowkit::Prompts::messageBox(QStringLiteral("چاپ گزارش انجام نشد"),
                                    rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                                    QStringLiteral("خطا"), this);
}

void ReportWindow::updatePageLabel()
{
    // The viewer counts from 0, so index 0 of five pages reads as page 1 of 5; without pages the
    // label is empty.
    const int count = m_viewer->pageCount();
    m_pageLabel->setText(count > 0 ? QStringLiteral("صفحه %1 از %2").arg(m_viewer->currentPage() + 1).arg(count)
                                   : QString());
}

void ReportWindow::applyZoom()
{
    using Mode = reporting::ReportViewer::ZoomMode;
    // A percentage becomes a factor, 150 giving 1.5; a Zoom of 0 leaves the viewer as it is.
    if (Zoom == -1)
        m_viewer->setZoomMode(Mode::PageWidth);
    else if (Zoom == -2)
        m_viewer->setZoomMode(Mode::WholePage);
    else if (Zoom > 0)
        m_viewer->setZoomFactor(Zoom / 100.0);
    // findData gives -1 for a percentage that is not in the list, such as 120; the viewer uses it
    // all the same, and the box keeps its entry.
    const int index = m_zoom->findData(Zoom);
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
}

} // namespace reports
