#include "warehouse_requests/screens/frmAlert_.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "shell/AlertHost.h"
#include "shell/ScreenParts.h"
#include "warehouse_requests/AlertRules.h"
#include "warehouse_requests/screens/frmAlertRouting.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace alerts = warehouse_requests::alerts;

frmAlert_::frmAlert_(int type, int status, QWidget *parent) : QWidget(parent), intDarkhastType(type), intvaziat(status)
{
    setObjectName(QStringLiteral("frmAlert_%1_%2").arg(type).arg(status));
    setWindowTitle(QStringLiteral("هشدار"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 350);
    auto *title = new QLabel(QStringLiteral("هشدار!"), this);
    title->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    const alerts::Cell *cell = alerts::cell(type, status);
    lblCaution = new QLabel(cell ? cell->caution : QString(), this);
    lblCaution->setObjectName(QStringLiteral("lblCaution"));
    auto *grid = new QWidget(this);
    auto *navigation = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(lblCaution);
    layout->addWidget(grid, 1);
    layout->addWidget(navigation);
    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    if (gMainConnection)
        Viewer->Init(grid, navigation);
    connect(Viewer, &CXViewer::GetGridProperties, this, &frmAlert_::formatGrid);
}

frmAlert_::~frmAlert_()
{
    if (Viewer)
        Viewer->Done();
}

int frmAlert_::Reload()
{
    if (!gMainConnection)
        return 0;
    const db::RecordSet waiting = gMainConnection->SPRecordset(QStringLiteral("_sp_MSG_New"), {gUserID, gCompanyID});
    Viewer->SetDataSource(alerts::ofCell(waiting, intDarkhastType, intvaziat));
    return DataRows();
}

int frmAlert_::DataRows() const
{
    return Viewer ? Viewer->DataRows() : 0;
}

void frmAlert_::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    if (!g)
        return;
    g->SetFormatString(QStringLiteral(" ||شماره درخواست|تاريخ تنظيم درخواست|تاريخ تاييد درخواست|تاريخ تصويب درخواست|"
                                      "نوع درخواست|واحد درخواست كننده||||||"));
    // The date of the step the request waits after, and those before it.
    const QStringList dates{QStringLiteral("DarkhastKonandehDate"), QStringLiteral("TaeedKonandehDate"),
                            QStringLiteral("TasvibKonandehDate")};
    const int shown = intvaziat == 1 ? 1 : intvaziat == 2 ? 2 : 3;
    QStringList hidden{QStringLiteral("DarkhastType"), QStringLiteral("Vaziat"), QStringLiteral("Date"),
                       QStringLiteral("TKhadamatID"), QStringLiteral("DepID")};
    hidden += dates.mid(shown);
    for (const QString &column : std::as_const(hidden)) {
        const int c = g->ColIndex(column);
        if (c >= 0)
            g->SetColHidden(c, true);
    }
    screenparts::listGrid(g);
    g->SetBackColorFrozen(QColor(255, 224, 192));
    connect(g, &rowkit::Grid::DblClick, this, &frmAlert_::FLXDblClick, Qt::UniqueConnection);
}

void frmAlert_::FLXDblClick()
{
    if (DataRows() <= 0)
        return;
    alertrouting::openStageScreen(Viewer->CurrentRecord().value(u"DarkhastType").toInt(),
                                  Viewer->CurrentRecord().value(u"Vaziat").toInt(),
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

const bool registered = [] {
    for (const alerts::Cell &c : alerts::cells()) {
        const int type = c.type, status = c.status;
        AlertHost::add({QStringLiteral("frmAlert_%1_%2").arg(type).arg(status),
                        [type, status] { return static_cast<QWidget *>(new frmAlert_(type, status)); },
                        [](QWidget *w) { return static_cast<frmAlert_ *>(w)->Reload(); }, true});
    }
    return true;
}();

} // namespace
