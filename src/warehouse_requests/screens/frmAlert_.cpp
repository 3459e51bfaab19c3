/*
 * Shows the waiting requests in one grid and keeps it current through Reload, which the
 * registration at the end gives to AlertHost. Reload calls _sp_MSG_New, keeps the rows that
 * alerts::ofCells returns and passes them to the viewer only when they differ from m_shown. The
 * viewer's GetGridProperties signal runs formatGrid, which reads m_shown, so that list must be set
 * before the data source. Row changes in the grid run currentChanged, which sets the type, status
 * and caution.
 */
#include "warehouse_requests/screens/frmAlert_.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "shell/AlertHost.h"
#include "shell/ScreenParts.h"
#include "shell/SubWindows.h"
#include "warehouse_requests/AlertRules.h"
#include "warehouse_requests/screens/frmAlertRouting.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace alerts = warehouse_requests::alerts;

namespace {

// Whether two lists hold the same requests at the same statuses.
bool sameRequests(const db::RecordSet &a, const db::RecordSet &b)
{
    // Rows are compared by position, so the same requests in another order count as a change. Only
    // key and status are looked at: a changed text or date alone does not redraw the list.
    if (a.rowCount() != b.rowCount())
        return false;
    for (int r = 0; r < a.rowCount(); ++r)
        if (a.key(r, u"DarkhastSN") != b.key(r, u"DarkhastSN") || a.integer(r, u"Vaziat") != b.integer(r, u"Vaziat"))
            return false;
    return true;
}

} // namespace

frmAlert_::frmAlert_(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAlert_"));
    setWindowTitle(QStringLiteral("هشدار"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *title = new QLabel(QStringLiteral("هشدار!"), this);
    title->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblCaution = new QLabel(this);
    lblCaution->setObjectName(QStringLiteral("lblCaution"));
    auto *grid = new QWidget(this);
    auto *navigation = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(lblCaution);
    layout->addWidget(grid, 1);
    layout->addWidget(navigation);
    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    // Without a connection the viewer is not initialized; Reload then returns 0 before it uses the
    // viewer.
    if (gMainConnection)
        Viewer->Init(grid, navigation);
    connect(Viewer, &CXViewer::GetGridProperties, this, &frmAlert_::formatGrid);
}

frmAlert_::~frmAlert_()
{
    // Also covers a widget deleted without being closed. After a normal close Done runs a second
    // time here, so it has to bear repeated calls.
    if (Viewer)
        Viewer->Done();
}

QSize frmAlert_::sizeHint() const
{
    // Wide enough for every column of its list, whole: the work area holds
    // it to its own size.
    QSize hint = QWidget::sizeHint();
    // The window's width less the grid's is what surrounds the grid. With a window of 500, a grid
    // of 480 and columns needing 700, the hint becomes at least 720.
    if (rowkit::Grid *g = Viewer ? Viewer->Grid() : nullptr; g && g->isVisible())
        hint.setWidth(std::max(hint.width(), SubWindows::widthForColumns(g) + width() - g->width()));
    return hint;
}

int frmAlert_::Reload()
{
    if (!gMainConnection)
        return 0;
    const db::RecordSet waiting = gMainConnection->SPRecordset(QStringLiteral("_sp_MSG_New"), {gUserID, gCompanyID});
    // A failed read keeps the old list and its count and shows no message.
    if (!gMainConnection->LastError().isEmpty())
        return DataRows();
    const db::RecordSet rows = alerts::ofCells(waiting);
    // When HasRows is false the source is set even if both lists are empty and therefore equal, as
    // on a first read that finds nothing.
    if (Viewer->HasRows() && sameRequests(rows, m_shown))
        return DataRows();
    // Taken before SetDataSource replaces the rows, since the current record is lost with them.
    const QVariant current = DataRows() > 0 ? Viewer->CurrentRecord().value(u"DarkhastSN") : QVariant();
    m_shown = rows;
    Viewer->SetDataSource(rows);
    // Finds the earlier request by key, as its row number may have changed. If it has left the
    // list nothing matches, and the viewer's own position stands.
    if (rowkit::Grid *g = Viewer->Grid(); g && current.isValid())
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.key(r, u"DarkhastSN") == Key::fromVariantOrZero(current))
                g->SetRow(g->gridRowOf(r));
    // Called directly, so the fields and the caution are right even when the new source raises no
    // row change.
    currentChanged();
    return DataRows();
}

int frmAlert_::DataRows() const
{
    return Viewer ? Viewer->DataRows() : 0;
}

void frmAlert_::currentChanged()
{
    const bool any = DataRows() > 0;
    intDarkhastType = any ? Viewer->CurrentRecord().value(u"DarkhastType").toInt() : 0;
    intvaziat = any ? Viewer->CurrentRecord().value(u"Vaziat").toInt() : 0;
    const alerts::Cell *cell = alerts::cell(intDarkhastType, intvaziat);
    // A type and status without a cell clears the label, so no caution of an earlier request
    // remains.
    lblCaution->setText(cell ? cell->caution : QString());
}

void frmAlert_::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    if (!g)
        return;
    g->SetFormatString(QStringLiteral(" ||شماره درخواست|تاريخ تنظيم درخواست|تاريخ تاييد درخواست|تاريخ تصويب درخواست|"
                                      "نوع درخواست|واحد درخواست كننده||||||"));
    // The dates of the steps the listed requests have passed; the keys and
    // codes are not the user's to read.
    const QStringList dates{QStringLiteral("DarkhastKonandehDate"), QStringLiteral("TaeedKonandehDate"),
                            QStringLiteral("TasvibKonandehDate")};
    // The furthest status in the list decides for all rows. With statuses 1 and 2, shown becomes 2
    // and only the third date is hidden; any status other than 1 or 2 shows all three, and an
    // empty list shows one.
    int shown = 1;
    for (int r = 0; r < m_shown.rowCount(); ++r) {
        const qint64 status = m_shown.integer(r, u"Vaziat");
        shown = std::max(shown, status == 1 ? 1 : status == 2 ? 2 : 3);
    }
    QStringList hidden{QStringLiteral("DarkhastSN"), QStringLiteral("DarkhastType"), QStringLiteral("Vaziat"),
                       QStringLiteral("Date"),       QStringLiteral("TKhadamatID"),  QStringLiteral("DepID")};
    hidden += dates.mid(shown);
    for (const QString &column : std::as_const(hidden)) {
        const int c = g->ColIndex(column);
        // A column the grid does not have gives a negative index and is passed over.
        if (c >= 0)
            g->SetColHidden(c, true);
    }
    screenparts::listGrid(g);
    g->SetBackColorFrozen(QColor(255, 224, 192));
    // formatGrid runs again whenever the viewer asks for grid properties. Without UniqueConnection
    // each run would add a connection, and one double click would open the screen several times.
    connect(g, &rowkit::Grid::DblClick, this, &frmAlert_::FLXDblClick, Qt::UniqueConnection);
    connect(g, &rowkit::Grid::RowColChange, this, &frmAlert_::currentChanged, Qt::UniqueConnection);
}

void frmAlert_::FLXDblClick()
{
    // A double click can also fall on a grid without rows, where there is no record to read.
    if (DataRows() <= 0)
        return;
    alertrouting::openStageScreen(
        Viewer->CurrentRecord().value(u"DarkhastType").toInt(), Viewer->CurrentRecord().value(u"Vaziat").toInt(),
        Viewer->CurrentRecord().value(u"DarkhastSN"), Viewer->CurrentRecord().value(u"TKhadamatID"),
        Viewer->CurrentRecord().value(u"DepID"));
}

void frmAlert_::closeEvent(QCloseEvent *event)
{
    if (Viewer)
        Viewer->Done();
    QWidget::closeEvent(event);
}

namespace {

// Both Reload callbacks cast the widget without a check, so they may only be given one made by the
// factory in this same entry.
const bool registered =
    AlertHost::add({QStringLiteral("frmAlert_"), [] { return static_cast<QWidget *>(new frmAlert_); },
                    [](QWidget *w) { return static_cast<frmAlert_ *>(w)->Reload(); }, true,
                    [](QWidget *w) { static_cast<frmAlert_ *>(w)->Reload(); }});

} // namespace
