/*
 * Shows the rows of Logs in a bound grid and, on request, the server's sessions in a second, plain
 * grid. The constructor lays out the widgets, lets buildView() bind the log grid and then connects
 * the controls. The Refresh command, the timer and Delete All set the row limit again from
 * RowsLimit(), so a number typed into txtTop counts from the next reload. The timer also refills
 * the session grid while its check box is ticked. Direct calls on the shared gMainConnection are
 * made after a null test.
 */
#include "shell/frmLogs.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/OptionBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/RecordSetGrid.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

KEL_REGISTER_SCREEN(frmLogs);

namespace {

using rowkit::Prompts::IdYes;

// Serves both as the first text of txtTop and as the fallback in RowsLimit(), so the two agree.
constexpr int kDefaultRows = 15;
// A QTimer with interval 0 fires whenever the event loop is idle, which would send queries without
// pause; this floor prevents that.
constexpr int kMinimumIntervalMs = 1000;

// Captions by position: fillActivity() splits the text at '|' into 14 names, so their order must
// follow the columns that sp_GetActivity returns.
const char *const kActivityHeader =
    "spID|Blck|Wait|CPU|IO|Mem|login_time|open_tran|status|hostname|program_name|Command|loginame|DBname";

} // namespace

frmLogs::frmLogs(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLogs"));
    setWindowTitle(QStringLiteral("Logs"));
    setLayoutDirection(Qt::RightToLeft);
    resize(950, 600);

    // Fills picGrid and picNavigation through their addresses. The command bar is passed as null
    // because picCommands is created separately below; buildView() needs all three.
    QVBoxLayout *v = LayOutGridBox(this, &picGrid, nullptr, &picNavigation);
    // The command bar shares its line with the status frame.
    picCommands = new QWidget(this);
    flxActivity = new QTableView(this);
    m_activity = new QStandardItemModel(this);
    flxActivity->setModel(m_activity);
    flxActivity->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QList<QRadioButton *> options;
    Frame1 = OptionBox(
        this, {QStringLiteral("Insert"), QStringLiteral("Update"), QStringLiteral("Delete"), QStringLiteral("Other")},
        &options);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Holds the addresses of the member pointers so that the loop can assign the members
    // themselves. Index 0 becomes Option1 with Tag 1, index 3 becomes Option4 with Tag 4.
    QRadioButton **buttons[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = options.at(i);
        (*buttons[i])->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        (*buttons[i])->setProperty("Tag", i + 1);
    }

    txtSecond = new QLineEdit(QStringLiteral("1"), this);
    txtSecond->setObjectName(QStringLiteral("txtSecond"));
    // The validator still lets the box be empty, so RefreshInterval() has to cope with that. The
    // upper bound also keeps the conversion to milliseconds within an int: 86400 * 1000 =
    // 86,400,000.
    txtSecond->setValidator(new QIntValidator(0, 86400, txtSecond));
    txtTop = new QLineEdit(QString::number(kDefaultRows), this);
    txtTop->setObjectName(QStringLiteral("txtTop"));
    txtTop->setValidator(new QIntValidator(1, 1000000, txtTop));
    chkRefresh = new QCheckBox(QStringLiteral("Auto Refresh"), this);
    chkRefresh->setObjectName(QStringLiteral("chkRefresh"));
    chkCurrentActivity = new QCheckBox(QStringLiteral("Current Activities"), this);
    chkCurrentActivity->setObjectName(QStringLiteral("chkCurrentActivity"));
    cmdDelAll = new QPushButton(QStringLiteral("Delete All"), this);
    cmdDelAll->setObjectName(QStringLiteral("cmdDelAll"));
    cmdINI = new QPushButton(QStringLiteral("Make all INI"), this);
    cmdINI->setObjectName(QStringLiteral("cmdINI"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(picCommands, 1);
    bar->addWidget(Frame1);
    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("تعداد رديف"), this));
    tools->addWidget(txtTop);
    tools->addWidget(chkRefresh);
    tools->addWidget(txtSecond);
    tools->addWidget(chkCurrentActivity);
    tools->addStretch(1);
    tools->addWidget(cmdINI);
    tools->addWidget(cmdDelAll);
    // Above the log grid its command line and tools; the activity grid under
    // it, above the navigation bar.
    v->insertLayout(0, bar);
    v->insertLayout(1, tools);
    // Index 3 counts on the bar at 0 and the tools at 1 being in place already, which moved the
    // first item of LayOutGridBox() to 2. Inserted earlier, the grid would land elsewhere.
    v->insertWidget(3, flxActivity, 1);

    // The activity grid starts hidden; the log grid takes its room.
    flxActivity->hide();
    tmrRefresh.stop();

    buildView();
    cmdDelAll->setEnabled(MayDeleteAll());

    connect(cmdDelAll, &QPushButton::clicked, this, &frmLogs::cmdDelAll_Click);
    connect(chkRefresh, &QCheckBox::clicked, this, &frmLogs::chkRefresh_Click);
    // clicked fires for the user's clicks but not for setChecked(), so fillActivity() can untick
    // the box without running this handler again.
    connect(chkCurrentActivity, &QCheckBox::clicked, this, &frmLogs::chkCurrentActivity_Click);
    connect(cmdINI, &QPushButton::clicked, this, &frmLogs::cmdINI_Click);
    connect(&tmrRefresh, &QTimer::timeout, this, &frmLogs::tmrRefresh_Timer);
    mdlMain::CenterForm(this);
}

frmLogs::~frmLogs()
{
    // Stopped first, because a tick works on dvLogs, which must not be refreshed once Done() has
    // run.
    tmrRefresh.stop();
    if (dvLogs)
        dvLogs->Done();
}

// Configures the log view completely (names, limits, rights, fields, command handler) before the
// one Refresh() at the end, so the first load already uses all of it.
void frmLogs::buildView()
{
    dvLogs = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvLogs;
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 223);
    dv->SetTableName(QStringLiteral("Logs"));
    dv->SetEditInGrid(true);
    dv->SetInsertSPName(QStringLiteral("_Logs_Insert"));
    dv->SetUpdateSPName(QStringLiteral("_Logs_Update"));
    dv->SetDeleteSPName(QStringLiteral("_Logs_Delete"));
    // The order and the row limit belong together: "Top 15" gives the 15 newest entries only
    // because the rows are sorted by time descending.
    dv->SetSQLOrderBy(QStringLiteral("Logs.DateTime Desc"));
    dv->SetSQLRows(RowsLimit());
    dv->Grid()->setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Log rows are written only by the program: no new rows, no edits here.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("Logs")) & (rowkit::accView | rowkit::accDelete));
    // Beyond the access mask, the two commands are disabled here and also cancelled in the
    // CommandClick handler below.
    dv->SetCommandEnabled(rowkit::cmdNew, false);
    dv->SetCommandEnabled(rowkit::cmdEdit, false);

    // The log's columns under the names users read; the row's key is the
    // super user's alone.
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("LogSN"), QStringLiteral("TextBox"), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Item(QStringLiteral("LogSN"))->SetCaption(QStringLiteral("شماره رديف ثبت"));
    // Pairs a field specification with its caption. The specification is plain Latin-1, the
    // caption UTF-16, hence the two different conversions in the loops.
    struct Column {
        const char *spec;
        const char16_t *caption;
    };
    // The text columns are split into two tables because Status, which is bound to Frame1 instead
    // of a text box, is added between them.
    static const Column before[] = {
        {"UserID", u"كد كاربر"},
        {"UserName", u"نام كاربر"},
        {"HostName as LoginName", u"كاربر رايانه"},
        {"ComputerName", u"نام رايانه"},
        {"DateTime", u"تاريخ و ساعت"},
        {"TableName", u"جدول يا فرم"},
        {"PrimaryKey", u"كد رديف تغيير يافته"},
    };
    for (const Column &c : before)
        f.Add(QString::fromLatin1(c.spec), QStringLiteral("TextBox"))->SetCaption(QString::fromUtf16(c.caption));
    // Base 1 matches the Tags 1 to 4 given to the option buttons, so a Status of 3 stands for
    // "Delete".
    f.Add(QStringLiteral("Status"), Frame1)->SetOptionBase(1);
    f.Item(QStringLiteral("Status"))->SetCaption(QStringLiteral("عمل"));
    static const Column after[] = {
        {"Field1Name", u"فيلد اول"},
        {"Field1Value", u"مقدار فيلد اول"},
        {"Field2Name", u"فيلد دوم"},
        {"Field2Value", u"مقدار فيلد دوم"},
    };
    for (const Column &c : after)
        f.Add(QString::fromLatin1(c.spec), QStringLiteral("TextBox"))->SetCaption(QString::fromUtf16(c.caption));
    rowkit::Field *application = f.Add(QStringLiteral("CompanyAppID"), QStringLiteral("TextBox"));
    application->SetDefaultValue(0);
    application->SetCaption(QStringLiteral("كد برنامه"));
    rowkit::Field *company = f.Add(QStringLiteral("CompanyID"), QStringLiteral("TextBox"));
    company->SetDefaultValue(gCompanyID);
    company->SetCaption(QStringLiteral("كد شركت"));
    rowkit::Field *site = f.Add(QStringLiteral("Identifier"), QStringLiteral("TextBox"));
    site->SetDefaultValue(QVariant::fromValue(gIdentifier));
    site->SetCaption(QStringLiteral("كد مشخصه"));

    // cancel is a reference to the sender's variable, so setting it turns the command down.
    // Refresh is not cancelled; it merely picks up the row count that txtTop holds at that moment.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == rowkit::cmdNew || command == rowkit::cmdEdit)
            cancel = true;
        else if (command == rowkit::cmdRefresh)
            dvLogs->SetSQLRows(RowsLimit());
    });
    dv->Refresh(false, false);
}

int frmLogs::RefreshInterval() const
{
    bool ok = false;
    // Text that is no number leaves ok false. "5" gives 5000 ms; "0" and an empty box give 1000
    // ms.
    const int seconds = txtSecond->text().trimmed().toInt(&ok);
    if (!ok || seconds <= 0)
        return kMinimumIntervalMs;
    return qMax(kMinimumIntervalMs, seconds * 1000);
}

QString frmLogs::RowsLimit() const
{
    bool ok = false;
    // Only the parsed number enters the SQL text, not what was typed: "50" becomes "Top 50", while
    // an empty box or "0" becomes "Top 15".
    int rows = txtTop->text().trimmed().toInt(&ok);
    if (!ok || rows <= 0)
        rows = kDefaultRows;
    return QStringLiteral("Top %1").arg(rows);
}

bool frmLogs::MayDeleteAll()
{
    return mdlUserspj::HasAccess(QStringLiteral("Logs"), rowkit::accDelete);
}

void frmLogs::cmdDelAll_Click()
{
    // The right is tested again here because this method is public and can run without the button.
    // The null test protects the call further down.
    if (!MayDeleteAll() || !gMainConnection) {
        mdlTemplate::MsgBox(QStringLiteral("شما اجازه حذف رويدادها را نداريد"),
                            rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading, QStringLiteral("خطا"));
        return;
    }
    // DefaultButton2 preselects No, so a hasty Enter does not empty the log.
    const int answer = mdlTemplate::MsgBox(QStringLiteral("آيا تمام اطلاعات حذف شوند؟"),
                                           rowkit::Prompts::YesNo | rowkit::Prompts::Question
                                               | rowkit::Prompts::DefaultButton2 | rowkit::Prompts::MsgBoxRtlReading,
                                           QStringLiteral("تاييد"));
    if (answer != IdYes)
        return;
    // The arguments are positional and must keep the order of the parameters of _Logs_DeleteAll.
    const QVariantList args = {QVariant::fromValue(gIdentifier), gUserID,    gUserName,
                               mdlPublic::GetWindowsUserName(),  gCompanyID, QVariant::fromValue(gSystemLocationSN)};
    // A result other than 0 counts as failure and the connection's error text is shown. The list
    // is reloaded in both cases, so the grid shows what the table really holds afterwards.
    if (gMainConnection->CallSP(QStringLiteral("_Logs_DeleteAll"), args) != 0)
        mdlTemplate::MsgBox(gMainConnection->LastError(), rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    dvLogs->SetSQLRows(RowsLimit());
    dvLogs->Refresh(false, false);
}

void frmLogs::chkRefresh_Click()
{
    // Set before start(), which takes no argument here and therefore runs with the interval stored
    // last.
    tmrRefresh.setInterval(RefreshInterval());
    if (chkRefresh->isChecked())
        tmrRefresh.start();
    else
        tmrRefresh.stop();
}

void frmLogs::tmrRefresh_Timer()
{
    // Read again at each tick, so a new number in txtSecond works without unticking the box: after
    // changing 1 to 10, the next tick sets 10000 ms. It stands before the early return so that it
    // also applies when the reload is skipped; the timer keeps running and a later tick tries
    // again.
    tmrRefresh.setInterval(RefreshInterval());
    // The rows stay as the user sees them while he answers a question (a
    // delete acts on the row he chose) or edits one.
    if (rowkit::Prompts::isOpen() || dvLogs->State() != 0)
        return;
    dvLogs->SetSQLRows(RowsLimit());
    dvLogs->Refresh(false, false);
    if (chkCurrentActivity->isChecked())
        fillActivity();
}

void frmLogs::chkCurrentActivity_Click()
{
    if (!chkCurrentActivity->isChecked()) {
        flxActivity->hide();
        return;
    }
    // Shown before filling, because fillActivity() hides the grid again when the database offers
    // no sessions. In the other order an empty grid would stay visible.
    flxActivity->show();
    fillActivity();
}

void frmLogs::fillActivity()
{
    if (!gMainConnection)
        return;
    const db::RecordSet rows =
        gMainConnection->SPRecordset(QStringLiteral("sp_GetActivity"), {QString(), QStringLiteral("Kelvandar")});
    // Both conditions are needed: rows that did arrive are shown even if an error text is present,
    // and an empty result without an error is no reason to untick.
    if (!gMainConnection->LastError().isEmpty() && rows.rowCount() == 0) {
        // Not offered by this database (SQLite): say so and untick.
        chkCurrentActivity->setChecked(false);
        // Hidden explicitly, since unticking in code does not run the click handler. Both steps
        // come before the message, so later timer ticks do not ask again and repeat it.
        flxActivity->hide();
        mdlTemplate::MsgBox(gMainConnection->LastError(),
                            rowkit::Prompts::Information | rowkit::Prompts::MsgBoxRtlReading, QStringLiteral("Logs"));
        return;
    }
    RecordSetGrid::Fill(*m_activity, rows);
    const QStringList header = QString::fromLatin1(kActivityHeader).split(u'|');
    // Runs after Fill(), once the model has its columns, and stops at the smaller count: with 12
    // columns the last two names go unused, with 16 the last two columns keep their headers.
    for (int c = 0; c < header.size() && c < m_activity->columnCount(); ++c)
        m_activity->setHeaderData(c, Qt::Horizontal, header.at(c));
    // Comes after the captions because the header texts count towards the column widths.
    flxActivity->resizeColumnsToContents();
}

void frmLogs::cmdINI_Click()
{
    // Override cursors form a stack, so this call needs its matching restore at the end. For that
    // reason a null connection skips just the saving instead of returning early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdINI->setEnabled(false);
    if (gMainConnection)
        gMainConnection->SaveAllIniData();
    cmdINI->setEnabled(true);
    QApplication::restoreOverrideCursor();
}
