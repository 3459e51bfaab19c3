/*
 * Runs the main window: the menu, the area holding the screens, the status panels, the captions
 * and the end of the program. The constructor builds the menu, indexes its actions by name and
 * connects them, to screens through the screen registry or to methods of the window. Load then
 * hides everything but the start-up menus and may log in directly from the command line; both
 * kinds of login are reached through static hooks. NewUserInfo redraws panels and title from the
 * globals, so those must be set before it is called. closeEvent closes the screens first and does
 * the final work only once.
 */
#include "shell/mdiMain.h"

#include "shell/Application.h"

#include "db/ServerInfo.h"
#include "reports/ExportName.h"
#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/AlertHost.h"
#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"
#include "shell/WindowKeys.h"
#include "shell/WindowMenu.h"
#include "shell/mdlLog.h"
#include "shell/mdlPublic.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

// Both hooks are shared by the whole program and may be left empty; an empty one is skipped, and
// no login takes place through it.
std::function<void(mdiMain &)> mdiMain::ShowLoginFormHook;
std::function<bool(mdiMain &, const QStringList &)> mdiMain::DirectLoginHook;

namespace {

mdiMain *g_instance = nullptr;

// Object names of the actions that DisableMenus leaves visible.
const QStringList StartUpMenus = {QStringLiteral("mnuExit"), QStringLiteral("mnuLogin"),
                                  QStringLiteral("mnuSystemManage")};

// Words the command line is read into: user number, password, company word,
// an ignored word, server.
constexpr int CommandLineSlots = 5;

// Where the window's place and state are kept between runs.
const QString kWindowSection = QStringLiteral("MainWindow");
const QString kWindowKey = QStringLiteral("Geometry");

const QString DisabledMenuMessage = QStringLiteral("اين منو بصورت موقت غيرفعال شده است");

// The main window's first caption; a message put without a title of its own
// carries it too.
const QString ProgramCaption = QStringLiteral("سيستم كلوندار");

// Only hides, never shows. The items of a kept menu are checked as well, so an item stays in sight
// only if it and each menu above it are named in keep; actions without a name, such as unnamed
// separators, are hidden.
void hideMenusExcept(const QList<QAction *> &actions, const QStringList &keep)
{
    for (QAction *a : actions) {
        if (!keep.contains(a->objectName()))
            a->setVisible(false);
        if (a->menu())
            hideMenusExcept(a->menu()->actions(), keep);
    }
}

// A Windows file filter ("Excel (*.xls)|*.xls|All (*.*)|*.*") in Qt's form;
// a filter without "|" is taken as Qt's already.
QString qtFilter(const QString &filter)
{
    // For example "Excel (*.xls)|*.xls;*.xlsx|All (*.*)|*.*" becomes "Excel (*.xls *.xlsx);;All
    // (*)".
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts are taken in pairs of description and patterns; a last description without patterns is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // Qt reads the patterns from the last parentheses: drop those the
        // description shows and put the real ones there.
        if (description.endsWith(u')')) {
            const qsizetype open = description.lastIndexOf(u'(');
            if (open >= 0)
                description = description.left(open).trimmed();
        }
        QString patterns = parts.at(i + 1).trimmed();
        // Windows separates patterns with semicolons, Qt with spaces. In Qt "*.*" would miss names
        // without a dot, so it becomes "*".
        patterns.replace(u';', u' ');
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        out << description + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

// "report" with "xls" or ".xls" gives "report.xls"; "report.txt" stays as it is, and so does
// "report.v2", whose "v2" counts as a suffix. An empty name stays empty, so a cancelled dialog
// does not turn into a file called ".xls".
QString withDefaultExtension(const QString &fileName, const QString &defaultExt)
{
    QString ext = defaultExt.trimmed();
    while (ext.startsWith(u'.'))
        ext.remove(0, 1);
    if (fileName.isEmpty() || ext.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + u'.' + ext;
}

} // namespace

mdiMain::mdiMain(QWidget *parent) : QMainWindow(parent), m_mdiArea(new QMdiArea(this))
{
    g_instance = this;
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(ProgramCaption);
    Application::setProgramIcon();
    rowkit::Prompts::setDefaultTitle(ProgramCaption);
    setLayoutDirection(Qt::RightToLeft);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    // A form of fields opened over a maximized screen keeps its own size;
    // a screen larger than the area is scrolled to.
    m_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The menu must exist before the index below is filled, and the index before connectMenus and
    // ApplyScreenRegistry, which look their actions up by name.
    MainMenu::Build(menuBar());
    // Every menu control is looked up by name again and again (the screens,
    // the rights, the registry): one walk of the menu tree finds them all.
    for (QAction *a : menuBar()->findChildren<QAction *>())
        if (!a->objectName().isEmpty() && !m_menuControls.contains(a->objectName()))
            m_menuControls.insert(a->objectName(), a);
    mnuSystemManage = findChild<QMenu *>(QStringLiteral("mnuSystemManage"));
    mnuLogin = menuControl(QStringLiteral("mnuLogin"));
    mnuExit = menuControl(QStringLiteral("mnuExit"));
    connectMenus();
    ApplyScreenRegistry();
    new WindowMenu(m_mdiArea, findChild<QMenu *>(QStringLiteral("mnuWindows")), this);
    WindowKeys::watch(m_mdiArea);

    // These keys become the labels' object names. NewUserInfo uses the panels it asks for without
    // testing for null, so a key dropped or renamed here must be changed there as well.
    for (const char *key : {"CurrentUser", "CurrentStation", "Alert", "Date", "Version"})
        addPanel(QString::fromLatin1(key));
    // The alert panel names what a click on it shows.
    QLabel *alert = panel(QStringLiteral("Alert"));
    alert->setText(QStringLiteral("هشدار قراردادهاي جديد"));
    alert->setToolTip(QStringLiteral("نمايش قراردادهاي تاييد شده اي كه در سه روز گذشته آغاز شده اند"));
    alert->setCursor(Qt::PointingHandCursor);

    setUpTimers();
}

mdiMain::~mdiMain()
{
    // A window created later has put itself in g_instance; destroying the older one must not clear
    // that.
    if (g_instance == this)
        g_instance = nullptr;
}

mdiMain *mdiMain::instance()
{
    return g_instance;
}

// Falls back to a search of the menu bar for an action the index does not hold or holds as null,
// such as one added after construction. Returns null when no action has the name.
QAction *mdiMain::menuControl(const QString &name) const
{
    if (const auto found = m_menuControls.constFind(name); found != m_menuControls.cend() && *found)
        return *found;
    return menuBar()->findChild<QAction *>(name);
}

void mdiMain::connectMenus()
{
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        QAction *a = menuControl(e.name);
        // Headings and entries without a form have no screen to open.
        if (!a || e.kind != MainMenu::Kind::Item || e.form.isEmpty())
            continue;
        const QString name = e.name;
        // The lambda carries its own copy of the name, because it runs long after the loop's entry
        // is out of scope.
        connect(a, &QAction::triggered, this, [this, name] { OpenScreen(name); });
    }
    const auto on = [this](const char *name, void (mdiMain::*slot)()) {
        connect(menuControl(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("mnuLogin", &mdiMain::mnuLoginClicked);
    // These two items answer only with the notice that they are switched off for now.
    on("mnuChangePassword", &mdiMain::tellItemDisabled);
    on("mnumaxPricePerInvoice", &mdiMain::tellItemDisabled);
    on("mnuRefreshAccess", &mdiMain::ReloadAccess);
    on("mnuMakeini", &mdiMain::mnuMakeiniClicked);
    on("mnuSelectCurrentSystem", &mdiMain::SelectKelvandar);
    // Exit takes the same way as the window's close button, so closeEvent can still be refused by
    // an open screen.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
}

// Greys out items whose screen is not registered. It changes enabling only; visibility is a
// separate state, which hideMenusExcept changes.
void mdiMain::ApplyScreenRegistry()
{
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        if (e.form.isEmpty())
            continue;
        if (QAction *a = menuControl(e.name))
            a->setEnabled(ScreenRegistry::has(e.name));
    }
}

QWidget *mdiMain::OpenScreen(const QString &menuItem)
{
    return ScreenRegistry::open(menuItem, m_mdiArea);
}

void mdiMain::addPanel(const QString &key)
{
    auto *label = new QLabel(this);
    label->setObjectName(key);
    // A QLabel has no click signal, so its mouse events are watched in eventFilter.
    label->installEventFilter(this);
    // Permanent: a message the status bar shows for a while leaves the
    // user, the date and the other panels in sight.
    statusBar()->addPermanentWidget(label);
    m_panels << label;
}

// Returns null for a key that has no panel.
QLabel *mdiMain::panel(const QString &key) const
{
    for (QLabel *l : m_panels)
        if (l->objectName() == key)
            return l;
    return nullptr;
}

// The click is passed on after it is handled, so the label still gets its own event.
bool mdiMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QLabel *l : m_panels)
            if (l == watched)
                StatusBarPanelClick(l->objectName());
    }
    return QMainWindow::eventFilter(watched, event);
}

void mdiMain::StatusBarPanelClick(const QString &key)
{
    if (key == u"Alert")
        AlertHost::Load(m_mdiArea, false);
}

void mdiMain::LoadAlerts()
{
    AlertHost::Load(m_mdiArea, true);
}

void mdiMain::Load(const QString &commandLine)
{
    // The window starts in its state without a user, whatever the command line brings.
    DisableMenus();
    m_loginDate = os::Clock::today();

    QStringList words(CommandLineSlots);
    // Two words are the least a direct login needs, the user number and the password. With one
    // word or none the timer is left running.
    if (mdlPJ::GetCommandLineWords(commandLine, words) >= 2) {
        // Stopped before the waiting events are processed, so it cannot fire between here and the
        // direct login.
        tmrFirstForm.stop();
        QCoreApplication::processEvents();
        if (DirectLoginHook)
            DirectLoginHook(*this, words);
    }

    if (rowkit::CSystem *sys = mdlTemplate::gTemplate) {
        sys->CommandLibName = QStringLiteral("GButtons.GCommand");
        sys->ActiveReportClassName = QStringLiteral("DDActiveReports2");
    }
}

void mdiMain::ShowAsLeft()
{
    const QByteArray left = QByteArray::fromBase64(RegistrySettings::GetSetting(kWindowSection, kWindowKey).toLatin1());
    // The first run has no saved geometry, and Qt refuses data it cannot read; in both cases the
    // window opens maximized.
    if (left.isEmpty() || !restoreGeometry(left)) {
        showMaximized();
        return;
    }
    show();
}

void mdiMain::ShowLoginForm()
{
    // Stopped first, so that the timer does not go off once the form has been asked for.
    tmrFirstForm.stop();
    if (ShowLoginFormHook)
        ShowLoginFormHook(*this);
}

void mdiMain::DisableMenus()
{
    // Hiding comes first, then the registry's enabling, then the panels and the title.
    hideMenusExcept(menuBar()->actions(), StartUpMenus);
    ApplyScreenRegistry();
    NewUserInfo();
}

// Reads gUserName, gLocationServerName and gServerName as they are now. Callers change these
// first, as the login form does when it clears the name after a failure.
void mdiMain::NewUserInfo()
{
    panel(QStringLiteral("CurrentUser"))->setText(gUserName);
    panel(QStringLiteral("CurrentStation"))->setText(mdlPublic::GetWindowsUserName());
    QLabel *alert = panel(QStringLiteral("Alert"));
    alert->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    alert->setVisible(true);
    panel(QStringLiteral("Date"))->setText(mdlTemplate::ShamsiDate(os::Clock::today(), 3));
    panel(QStringLiteral("Version"))->setText(QStringLiteral("نسخه : ") + QCoreApplication::applicationVersion());
    // The location and the server once they are known; before the login
    // the program's caption alone, not the frame of empty names.
    if (gLocationServerName.isEmpty() && gServerName.isEmpty()) {
        setWindowTitle(ProgramCaption);
        return;
    }
    // An empty server name is not given to ServerInfo; the title then ends in a pair of quotes
    // with nothing between them.
    setWindowTitle(QStringLiteral(" سيستم كلوندار - ") + gLocationServerName + QStringLiteral(" - سرور : '")
                   + (gServerName.isEmpty() ? QString() : db::ServerInfo::fromServerText(gServerName).shownName())
                   + u'\'');
}

void mdiMain::tellItemDisabled()
{
    mdlTemplate::MsgBox(DisabledMenuMessage,
                        rowkit::Prompts::Exclamation | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading,
                        QStringLiteral("توجه"));
}

void mdiMain::mnuMakeiniClicked()
{
    const int answer = mdlTemplate::MsgBox(QStringLiteral("آيا ميخواهيد فايل تنظيمي بسازيد؟"), rowkit::Prompts::YesNo,
                                           QStringLiteral("ساخت ini"));
    // Any answer but yes, or no main connection, leaves without writing.
    if (answer != rowkit::Prompts::IdYes || !gMainConnection)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gMainConnection->SaveAllIniData();
    QApplication::restoreOverrideCursor();
}

// Keeps the result in m_fileNamePJ, which the next call for opening passes to the dialog. An empty
// result is stored too and replaces the name remembered before.
QString mdiMain::GetFileName_PJ(const QString &filter, const QString &defaultExt, bool open)
{
    const QString qt = qtFilter(filter);
    // A save proposes the name of what is exported, in the last folder.
    const QString chosen = open
        ? rowkit::Prompts::openFileName(QString(), qt, m_fileNamePJ, this)
        : rowkit::Prompts::saveFileName(QString(), qt, reports::ExportName(reports::FrontTitle(), defaultExt), this);
    // The extension is added to names for opening as well as for saving: "data" with "xls" becomes
    // "data.xls".
    m_fileNamePJ = withDefaultExtension(chosen, defaultExt);
    return m_fileNamePJ;
}

// Works like GetFileName_PJ but remembers nothing: the caller passes the name to propose, and a
// save without one falls back to the export name.
QString mdiMain::GetFileName_MM(const QString &filter, const QString &defaultExt, bool open, const QString &fileName)
{
    const QString qt = qtFilter(filter);
    const QString chosen = open
        ? rowkit::Prompts::openFileName(QString(), qt, fileName, this)
        : rowkit::Prompts::saveFileName(
            QString(), qt, fileName.isEmpty() ? reports::ExportName(reports::FrontTitle(), defaultExt) : fileName,
            this);
    return withDefaultExtension(chosen, defaultExt);
}

void mdiMain::closeEvent(QCloseEvent *event)
{
    // The screens close first, each through its own unload; one that refuses
    // keeps the program running.
    m_mdiArea->closeAllSubWindows();
    if (!m_mdiArea->subWindowList().isEmpty()) {
        // The screens that did close stay closed; only the end of the program is called off.
        event->ignore();
        return;
    }
    // A close event can arrive again after the first accepted one; the flag keeps the logout from
    // being logged twice and unloaded() from being sent twice.
    if (!m_unloaded) {
        m_unloaded = true;
        // The next start shows the window as it is left now.
        RegistrySettings::SaveSetting(kWindowSection, kWindowKey, QString::fromLatin1(saveGeometry().toBase64()));
        // Stopped before the rest is taken down, so that neither timer fires into a program that
        // is ending.
        tmrCheckDate.stop();
        tmrDarkhastAlert.stop();
        // The logout is written only when there is a main connection, and before the template is
        // finished.
        if (gMainConnection)
            mdlLog::WriteLog(QStringLiteral("Logout"), 0, -1, objectName(), windowTitle());
        mdlTemplate::DoneTemplate();
        // Sent last, when the geometry is saved, the timers are stopped and the template is done.
        emit unloaded();
    }
    event->accept();
}
