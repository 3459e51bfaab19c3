/*
 * Links four lists: the current kind and department choose the requests, and the current request
 * chooses the rows below. The constructor builds the widgets and viewers, while load() waits for
 * the first show so that an opener can set its keys in between. A move in the kind or department
 * list runs kindOrDepartmentChanged(), which ends in requestChanged(); that reloads the rows and
 * decides the two delivery buttons. m_quiet is raised around refreshes made by the code, so the
 * chain runs once at the end and not for every row passed on the way.
 */
#include "warehouse_requests/screens/frmDarkhastTahvil.h"

#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/DateBoundFilter.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/CReportMan.h"
#include "requests/RequestRules.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ReportManSetup.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace delivery = warehouse_requests::delivery;

const QString kFormName = QStringLiteral("frmDarkhastTahvil");

// An empty list gives a default Key, so a caller that must tell "no row" from key zero checks
// HasRows() itself.
Key currentKey(CXViewer *viewer, QStringView column)
{
    return viewer->HasRows() ? Key::fromVariantOrZero(viewer->CurrentRecord().value(column)) : Key();
}

// Called from the GetGridProperties handlers. Captions go by column position in the format string,
// while hidden columns are found by name, so a change in a select's column order needs the format
// string changed too.
void captions(CXViewer *viewer, const QString &format, std::initializer_list<const char *> hidden)
{
    rowkit::Grid *g = viewer->Grid();
    if (!g)
        return;
    g->SetFormatString(format);
    for (const char *column : hidden) {
        const int c = g->ColIndex(QString::fromLatin1(column));
        // A name the grid does not have gives a negative index and is skipped.
        if (c >= 0)
            g->SetColHidden(c, true);
    }
    screenparts::listGrid(g);
    g->SetBackColorFrozen(QColor(255, 224, 192));
}

} // namespace

frmDarkhastTahvil::frmDarkhastTahvil(QWidget *parent) : QWidget(parent)
{
    using namespace screenparts;
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("تحويل درخواست هاي از انبار"));
    setLayoutDirection(Qt::RightToLeft);
    // Qt deletes the screen after an accepted close, so unload() is reached from closeEvent() and
    // again from the destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 700);

    auto *requestsFrame = new QGroupBox(QStringLiteral("درخواستهاي تصويب شده"), this);
    auto *upper = new QGridLayout(requestsFrame);
    auto *kindsGrid = new QWidget(requestsFrame);
    auto *departmentsGrid = new QWidget(requestsFrame);
    auto *requestsGrid = new QWidget(requestsFrame);
    auto *requestsNavigation = new QWidget(requestsFrame);
    txtFilter = new QLineEdit(requestsFrame);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    cmdFilter = button(requestsFrame, QStringLiteral("cmdFilter"), QStringLiteral("انتخاب"));
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("از تاريخ"), requestsFrame));
    dateRow->addWidget(txtFilter);
    dateRow->addWidget(cmdFilter);
    dateRow->addStretch(1);
    upper->addWidget(kindsGrid, 0, 0);
    upper->addWidget(departmentsGrid, 1, 0);
    upper->addLayout(dateRow, 0, 1);
    upper->addWidget(requestsGrid, 1, 1);
    upper->addWidget(requestsNavigation, 2, 1);
    upper->setColumnStretch(1, 3);

    auto *rowsFrame = new QGroupBox(QStringLiteral(" رديفهاي درخواست "), this);
    QWidget *rowsGrid, *rowsNavigation;
    QVBoxLayout *lower = LayOutGridBox(rowsFrame, &rowsGrid, nullptr, &rowsNavigation);
    cmdTaeed = button(rowsFrame, QStringLiteral("cmdTaeed"), QStringLiteral("تحويل شد"));
    cmdRet = button(rowsFrame, QStringLiteral("cmdRet"), QStringLiteral("برگشت"));
    cmdPrint = button(rowsFrame, QStringLiteral("cmdPrint"), QStringLiteral("چاپ درخواست"));
    cmdRefresh = button(rowsFrame, QStringLiteral("cmdRefresh"), QStringLiteral("بازخواني"));
    cmdExit = button(rowsFrame, QStringLiteral("cmdExit"), QStringLiteral("بازگشت"));
    // Both delivery buttons stay hidden until load() has read whether the site keeps delivery
    // marks and requestChanged() has asked for the user's right.
    cmdTaeed->setVisible(false);
    cmdRet->setVisible(false);
    lower->addLayout(buttonRow({cmdTaeed, cmdRet, cmdPrint, cmdRefresh}, cmdExit));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(requestsFrame, 1);
    layout->addWidget(rowsFrame, 1);

    // The viewers take over the container widgets made above, so the containers must exist first.
    ViewerTKhadamat = newViewer(kindsGrid, nullptr);
    ViewerDarkhastDep = newViewer(departmentsGrid, nullptr);
    ViewerDarkhast = newViewer(requestsGrid, requestsNavigation);
    ViewerDarkhastHa = newViewer(rowsGrid, rowsNavigation);

    connect(cmdTaeed, &QPushButton::clicked, this, &frmDarkhastTahvil::cmdTaeed_Click);
    connect(cmdRet, &QPushButton::clicked, this, &frmDarkhastTahvil::cmdRet_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmDarkhastTahvil::cmdPrint_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmDarkhastTahvil::cmdRefresh_Click);
    connect(cmdFilter, &QPushButton::clicked, this, &frmDarkhastTahvil::cmdFilter_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

frmDarkhastTahvil::~frmDarkhastTahvil()
{
    // Covers a screen destroyed without a close event. The child objects are still alive here,
    // because the base class destructors delete them later.
    unload();
}

// Without a connection the viewer is created but not initialised; load() then returns early as
// well, so no select is set on it.
CXViewer *frmDarkhastTahvil::newViewer(QWidget *grid, QWidget *navigation)
{
    CXViewer *v = mdlTemplate::NewXViewer(gMainConnection, this);
    if (gMainConnection)
        v->Init(grid, navigation);
    return v;
}

void frmDarkhastTahvil::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the screen is shown again. Running load() twice would
    // connect the handlers twice and reset the date the user chose.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

// The order matters: the grid handlers and selects are set before the first refresh, and the
// row-change handlers are connected after it.
void frmDarkhastTahvil::load()
{
    if (!gMainConnection)
        return;
    db::Database &db = gMainConnection->db();
    m_siteKeepsDelivery = delivery::siteKeepsDelivery(db);
    cmdTaeed->setVisible(m_siteKeepsDelivery);
    cmdRet->setVisible(m_siteKeepsDelivery);

    m_dateCtrl = gTemplate->NewDateCtrl(txtFilter, this);
    // The start date is stored under the form's name; the same name is passed back in
    // cmdFilter_Click().
    m_fromDate = FromDateSetting(kFormName);
    m_dateCtrl->SetValue(m_fromDate);
    // Read once, so the stock columns keep this day even when the screen stays open past midnight.
    m_today = Date_Module::TodayShamsi(QStringLiteral("LONG"));

    connect(ViewerTKhadamat, &CXViewer::GetGridProperties, this,
            [this] { captions(ViewerTKhadamat, QStringLiteral(" || نوع درخواست "), {}); });
    connect(ViewerDarkhastDep, &CXViewer::GetGridProperties, this,
            [this] { captions(ViewerDarkhastDep, QStringLiteral(" ||واحد متقاضي "), {"DepID"}); });
    connect(ViewerDarkhast, &CXViewer::GetGridProperties, this, [this] {
        captions(ViewerDarkhast,
                 QStringLiteral(" ||شماره| تاريخ درخواست|شماره حواله|درخواست كننده | تاييد كننده | تصويب كننده|"
                                "وضعيت تحويل |||"),
                 {"TKhadamatID", "DepID", "DarkhastDate"});
    });
    connect(ViewerDarkhastHa, &CXViewer::GetGridProperties, this, [this] {
        captions(ViewerDarkhastHa,
                 QStringLiteral(" ||گروه کالا|شرح کالا|واحد سنجش|تعداد درخواستي|تعداد تصويبي|مجموع حواله|"
                                "موجودي گروه|موجودي کالا|توضيحات|وضعيت"),
                 {});
    });

    // The opener's kind and department are read here once, while curDrakhastSN is read again at
    // every kind or department change.
    const delivery::Query kinds = delivery::kindsQuery(curTKhadamatSN);
    ViewerTKhadamat->SetSelect(kinds.text, kinds.params);
    const delivery::Query departments = delivery::departmentsQuery(Key::fromVariantOrZero(intDepID));
    ViewerDarkhastDep->SetSelect(departments.text, departments.params);
    const delivery::Query requests = delivery::requestsSelect(db);
    ViewerDarkhast->SetSelect(requests.text, requests.params);
    ViewerDarkhast->SetSQLOrderBy(delivery::requestsOrder());
    ViewerDarkhastHa->SetSQLOrderBy(delivery::rowsOrder());

    {
        screenparts::WaitCursor wait;
        ++m_quiet;
        ViewerTKhadamat->Refresh();
        ViewerDarkhastDep->Refresh();
        --m_quiet;
    }
    // Connected only after both lists are filled, so that the first fill does not query the
    // requests once per list; the explicit call below does it once.
    for (CXViewer *list : {ViewerTKhadamat, ViewerDarkhastDep})
        if (rowkit::CViewer *inner = list->Viewer())
            connect(inner->view(), &rowkit::CDataView::FillDetailsWithData, this, [this] {
                if (!m_quiet)
                    kindOrDepartmentChanged();
            });
    if (rowkit::CViewer *inner = ViewerDarkhast->Viewer())
        connect(inner->view(), &rowkit::CDataView::FillDetailsWithData, this, [this] {
            if (!m_quiet)
                requestChanged();
        });
    // The kind's rule, then the department's: the same rule.
    kindOrDepartmentChanged();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

// Rebuilds the requests condition from the two upper lists, refreshes the requests and passes on
// to requestChanged().
void frmDarkhastTahvil::kindOrDepartmentChanged()
{
    screenparts::WaitCursor wait;
    std::optional<Key> kind, department;
    // If either list is empty, both keys stay unset, which requestsCondition() can tell apart from
    // a real key.
    if (ViewerTKhadamat->HasRows() && ViewerDarkhastDep->HasRows()) {
        kind = currentKey(ViewerTKhadamat, u"TKhadamatSN");
        department = currentKey(ViewerDarkhastDep, u"DepID");
    }
    // Kept without the date bound, because cmdFilter_Click() combines it with a newly chosen date.
    m_base = delivery::requestsCondition(kind, department, curDrakhastSN);
    // The parentheses keep an OR inside the base condition from escaping the date bound. The date
    // goes last in the parameters because its placeholder is last: a base with two values gives
    // three, the date being the third.
    ViewerDarkhast->SetWhere(QStringLiteral("(%1) AND %2 >= ?").arg(m_base.text, delivery::requestsDateColumn()),
                             QVariantList(m_base.params) << m_fromDate);
    // The refresh would otherwise fire the request-change handler by itself. The explicit call
    // after it runs the rule once, also when the list comes back empty.
    ++m_quiet;
    ViewerDarkhast->Refresh();
    --m_quiet;
    requestChanged();
}

// With no request the query is built from nullopt and still run, so the rows list is queried anew
// and not left with the previous request's select.
void frmDarkhastTahvil::loadRows()
{
    const bool any = ViewerDarkhast->HasRows();
    const delivery::Query rows = delivery::rowsQuery(
        gMainConnection->db(), any ? std::optional<Key>(currentKey(ViewerDarkhast, u"DarkhastSN")) : std::nullopt,
        m_today);
    ViewerDarkhastHa->SetSelect(rows.text, rows.params);
    ViewerDarkhastHa->Refresh();
}

// Reloads the rows first, then settles the delivery buttons: no request hides them, and an
// undelivered request asks the database for the user's right.
void frmDarkhastTahvil::requestChanged()
{
    screenparts::WaitCursor wait;
    loadRows();
    if (!ViewerDarkhast->HasRows()) {
        cmdTaeed->setVisible(false);
        cmdRet->setVisible(false);
        return;
    }
    const rowkit::Record request = ViewerDarkhast->CurrentRecord();
    // The state is compared as display text, so the text the requests query returns and
    // notDeliveredText() must stay the same.
    if (request.value(u"TahSt").toString() != delivery::notDeliveredText())
        return; // a delivered request keeps the buttons as they were
    // The delivery right on the request's kind and department; without a
    // site that keeps delivery marks the buttons stay hidden.
    QVariantList out;
    const bool asked =
        gMainConnection->CallSP(QStringLiteral("_sp_GetDastresiTahvil"),
                                {gUserID, Key::fromVariantOrZero(request.value(u"TKhadamatID")).toString(),
                                 Key::fromVariantOrZero(request.value(u"DepID")).toString(),
                                 int(requests::FromWarehouse), gCompanyID},
                                out)
        == 0;
    // The first output shows the buttons and the second locks them: outputs 1 and 0 give visible,
    // enabled buttons, and 1 and 1 give visible but disabled ones. A failed call hides and locks
    // them, and a missing output reads as 0.
    const bool show = asked && m_siteKeepsDelivery && out.value(0).toInt() != 0;
    const bool locked = !asked || out.value(1).toInt() != 0;
    cmdTaeed->setVisible(show);
    cmdRet->setVisible(show);
    cmdTaeed->setEnabled(!locked);
    cmdRet->setEnabled(!locked);
}

void frmDarkhastTahvil::cmdTaeed_Click()
{
    if (!ViewerDarkhast->HasRows())
        return;
    // The second button, No, is the default, so pressing Enter at once does not mark the request.
    // Taking the mark back in cmdRet_Click() asks nothing.
    if (mdlTemplate::MsgBox(QStringLiteral("آيا درخواست تحويل شود؟"),
                            rowkit::Prompts::YesNo | rowkit::Prompts::Critical | rowkit::Prompts::DefaultButton2
                                | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("تحويل درخواست"))
        != rowkit::Prompts::IdYes)
        return;
    // The procedure receives 5 to mark the request delivered and 0, from cmdRet_Click(), to take
    // the mark back.
    mark(5);
}

void frmDarkhastTahvil::cmdRet_Click()
{
    if (!ViewerDarkhast->HasRows())
        return;
    mark(0);
}

void frmDarkhastTahvil::mark(int value)
{
    // Read before the refresh, which may leave the list on another row; the same key is then used
    // to find the request again.
    const Key request = currentKey(ViewerDarkhast, u"DarkhastSN");
    if (gMainConnection->CallSP(QStringLiteral("_sp_Tahvil_Darkhast"), {request.toString(), value}) != 0)
        mdlTemplate::MsgBox(gMainConnection->LastError(),
                            rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight
                                | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    // What the database holds now, refused or not.
    refreshRequestsAt(request);
}

// Both the refresh and the move back to the key happen while m_quiet is raised, so the rows and
// the right are queried once, for the row that is current at the end.
void frmDarkhastTahvil::refreshRequestsAt(Key request)
{
    screenparts::WaitCursor wait;
    ++m_quiet;
    ViewerDarkhast->Refresh();
    if (rowkit::CViewer *inner = ViewerDarkhast->Viewer())
        inner->view()->SetCurrentKey(request.toString());
    --m_quiet;
    requestChanged();
}

void frmDarkhastTahvil::cmdPrint_Click()
{
    if (!ViewerDarkhast->HasRows())
        return;
    // The report manager's base data is set up before gReportMan is tested, and a null manager
    // prints nothing.
    mdlKelvandar::InitReportManBaseData();
    if (gReportMan)
        gReportMan->ShowReport(QStringLiteral("DarkhastKala"), QStringLiteral("spr_ResidOrHavaleh"),
                               {currentKey(ViewerDarkhast, u"DarkhastSN").toString()});
}

// Repeats the rows query as loadRows() last set it, with the same request and the same stock date.
// The requests list and the delivery buttons are not touched.
void frmDarkhastTahvil::cmdRefresh_Click()
{
    screenparts::WaitCursor wait;
    ViewerDarkhastHa->Refresh();
}

void frmDarkhastTahvil::cmdFilter_Click()
{
    // The date control exists only after load() has run with a connection.
    if (!m_dateCtrl)
        return;
    // The base condition is passed without the earlier date bound, so the new date replaces the
    // old one and does not add to it. m_fromDate changes only when the filter succeeds, and an
    // emptied date becomes the first day of the year; the next kind or department change uses that
    // value.
    if (SetFromDateFilterViewer(*ViewerDarkhast, *m_dateCtrl, delivery::requestsDateColumn(), m_base.text, kFormName,
                                m_base.params))
        m_fromDate = m_dateCtrl->Value().isEmpty() ? FirstDayOfYear() : m_dateCtrl->Value();
}

void frmDarkhastTahvil::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        mdlPublic::ShowHelp(this, QStringLiteral("Html\\Tahvil az Anbar.htm"));
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Closing goes through closeEvent(), so unload() runs here as well.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmDarkhastTahvil::closeEvent(QCloseEvent *event)
{
    unload();
    QWidget::closeEvent(event);
}

// Runs once, whichever of closeEvent() and the destructor comes first. The viewers finish from the
// dependent end, rows before requests and requests before the two lists that choose them.
void frmDarkhastTahvil::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_dateCtrl)
        m_dateCtrl->Done();
    for (CXViewer *v : {ViewerDarkhastHa, ViewerDarkhast, ViewerDarkhastDep, ViewerTKhadamat})
        if (v)
            v->Done();
    ClsManiFest::RollbackTuning(this);
}

KEL_REGISTER_SCREEN(frmDarkhastTahvil);
