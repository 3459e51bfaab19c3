#pragma once
// A report window: a layout run over its data and shown in the preview,
// with the toolbar. It opens as a child of the main window's document area
// (or on its own when there is none) and runs its query when shown.
//
// The engine's own tools come first: "چاپ" (print), "قبلي" and "بعدي"
// (previous and next page), the zoom list ("عرض صفحه", "كل صفحه", sizes) and
// the page counter. Tools added with addTool follow; a click on one goes to
// the window's toolbar handler (reportsetting::ToolbarClick unless a
// designer sets its own). A click on a link of the pages calls the handler
// of the layout that printed it, with this window as the owner.

#include "platform/reporting/Document.h"
#include "platform/reporting/Layout.h"
#include "platform/reporting/Renderer.h"

#include "db/RecordSet.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMdiArea;
class QPrinter;
class QTimer;
class QToolBar;

namespace db {
class Database;
}
namespace reporting {
class ReportViewer;
}

namespace reports {

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportWindow(reporting::Layout layout, QWidget *parent = nullptr);
    ~ReportWindow() override;

    // The layout, to be changed before the report runs (captions, paper).
    reporting::Layout &layout() { return m_layout; }

    // Where the report's records come from: the query `source` with its
    // bound parameters on `connection` (sub-reports read through the same
    // connection), or records handed over whole.
    struct DataControl {
        db::Database *connection = nullptr;
        QString source;
        QVariantList parameters;
        std::optional<db::RecordSet> recordset;
    };
    DataControl DataControl1;

    // The window's title text.
    QString Tag;
    // Whether the window goes into the main window's document area.
    bool MDIChild = true;
    // The name the print spooler shows.
    QString documentName;
    // -1 page width, -2 whole page, otherwise a size in percent.
    int Zoom = -1;
    bool maximised = false;

    // The sheet the report prints on.
    reporting::PageSetup &Printer() { return m_layout.page; }
    // Printing on paper first asks whether a printer is defined: without
    // one the user is told "چاپگر تعريف نشده است" and nothing prints. The
    // sheet stays the layout's either way.
    bool checksPrinter = false;
    // Whether the workstation has a printer (the system's list by default).
    static std::function<bool()> printerDefined;
    static QString noPrinterMessage();
    // The print dialog: the user picks the printer, the paper and the pages
    // on `printer`; false when cancelled. A report that lays itself out
    // again (layOutFor) prints on the paper chosen there.
    static std::function<bool(QPrinter &printer, int pageCount, QWidget *parent)> printDialog;

    // ---- toolbar ----
    QToolBar *Toolbar() const { return m_toolbar; }
    // A tool known by `caption` (what a click hands the toolbar handler);
    // the export tools ("PDF", "RTF", "Excel", "Text") show Persian texts.
    QAction *addTool(const QString &caption);
    QAction *tool(const QString &caption) const;
    // The tools by the names they were added as.
    QStringList toolCaptions() const;
    // Renames the zoom list's entries: 1 page width, 2 whole page (index 0,
    // the table of contents, has no entry in this preview).
    void Localize(const QString &text, int index);
    using ToolbarHandler = std::function<void(ReportWindow &window, const QString &tool)>;
    void setToolbarHandler(ToolbarHandler handler) { m_toolbarHandler = std::move(handler); }
    // Acts as a click on the tool of that caption.
    void clickTool(const QString &caption);

    // ---- running ----
    // Shows the window (in the document area when MDIChild) and runs the report.
    void Show();
    // Reads the data and lays the pages out, some records at a time.
    void Run();
    // Stops a running report; the pages laid out so far stay.
    void Stop();
    bool isRunning() const { return m_renderer != nullptr; }
    // The pages once the run is over (or loaded from a page file).
    const reporting::Document &Pages() const { return *m_pages; }
    std::shared_ptr<const reporting::Document> pages() const { return m_pages; }
    void setPages(reporting::Document document);
    // The error text of the last failed data read; empty when none.
    QString lastError() const { return m_lastError; }

    reporting::ReportViewer *viewer() const { return m_viewer; }
    // Follows the link of a page's item (0-based), as a click on it does;
    // false when it is no link or its layout has no handler.
    bool followLink(int page, int item);

    // The report's contents list; activating an entry shows its page.
    QListWidget *contentsList() const { return m_contents; }
    // The sub-window that holds the window in the document area, if any.
    QWidget *frame() const;

    // The main window's document area, when there is one.
    static QMdiArea *documentArea();

signals:
    void runFinished();

protected:
    // Called as a run starts: a window may set its labels for this run.
    virtual void beforeRun() {}
    // Lays the report out again on `page`, the sheet chosen in the print
    // dialog; false (the default) prints the pages as they are.
    virtual bool layOutFor(const reporting::PageSetup &page)
    {
        Q_UNUSED(page);
        return false;
    }

private:
    void buildToolbar();
    void runSteps();
    void finishRun();
    // Runs the report through to its last page without returning to the
    // event loop.
    void runToEnd();
    void printPages();
    void updatePageLabel();
    void applyZoom();

    reporting::Layout m_layout;
    std::unique_ptr<reporting::Renderer> m_renderer;
    std::shared_ptr<const reporting::Document> m_pages;
    QString m_lastError;

    QToolBar *m_toolbar = nullptr;
    QComboBox *m_zoom = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_status = nullptr;
    reporting::ReportViewer *m_viewer = nullptr;
    QListWidget *m_contents = nullptr;
    QTimer *m_stepTimer = nullptr;
    QList<QAction *> m_tools;
    ToolbarHandler m_toolbarHandler;
};

} // namespace reports
