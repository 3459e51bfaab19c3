#include "shell/mdiMain.h"

#include "framework/Globals.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "shell/mdlLog.h"
#include "shell/mdlPublic.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>


std::function<void(mdiMain &)> mdiMain::ShowLoginFormHook;
std::function<bool(mdiMain &, const QStringList &)> mdiMain::DirectLoginHook;

namespace {

mdiMain *g_instance = nullptr;

const QStringList StartUpMenus = {QStringLiteral("mnuExit"), QStringLiteral("mnuLogin"),
                                  QStringLiteral("mnuSystemManage")};

// Words the command line is read into: user number, password, company word,
// an ignored word, server.
constexpr int CommandLineSlots = 5;

void hideMenusExcept(const QList<QAction *> &actions, const QStringList &keep)
{
    for (QAction *a : actions) {
        if (!keep.contains(a->objectName()))
            a->setVisible(false);
        if (a->menu())
            hideMenusExcept(a->menu()->actions(), keep);
    }
}

} // namespace

mdiMain::mdiMain(QWidget *parent)
    : QMainWindow(parent), m_mdiArea(new QMdiArea(this))
{
    g_instance = this;
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(QStringLiteral("سيستم كلوندار"));
    setLayoutDirection(Qt::RightToLeft);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);

    mnuSystemManage = newMenu(QStringLiteral("mnuSystemManage"), QStringLiteral("مديريت سيستم"));
    mnuLogin = newItem(mnuSystemManage, QStringLiteral("mnuLogin"), QStringLiteral("ورود كاربر"));
    mnuExit = menuBar()->addAction(QStringLiteral("خروج"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    for (const char *key : {"CurrentUser", "CurrentStation", "Alert", "Date", "Version"})
        addPanel(QString::fromLatin1(key));

    tmrFirstForm.setObjectName(QStringLiteral("tmrFirstForm"));
    tmrFirstForm.setSingleShot(true);
    tmrFirstForm.setInterval(100);
    connect(&tmrFirstForm, &QTimer::timeout, this, &mdiMain::ShowLoginForm);
    tmrFirstForm.start();
}

mdiMain::~mdiMain()
{
    if (g_instance == this)
        g_instance = nullptr;
}

mdiMain *mdiMain::instance() { return g_instance; }

QMenu *mdiMain::newMenu(const QString &name, const QString &caption)
{
    QMenu *menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction *mdiMain::newItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

void mdiMain::addPanel(const QString &key)
{
    auto *label = new QLabel(this);
    label->setObjectName(key);
    statusBar()->addWidget(label);
    m_panels << label;
}

QLabel *mdiMain::panel(const QString &key) const
{
    for (QLabel *l : m_panels)
        if (l->objectName() == key)
            return l;
    return nullptr;
}

void mdiMain::Load(const QString &commandLine)
{
    DisableMenus();
    m_loginDate = os::Clock::today();

    QStringList words(CommandLineSlots);
    if (mdlPJ::GetCommandLineWords(commandLine, words) >= 2) {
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

void mdiMain::ShowLoginForm()
{
    tmrFirstForm.stop();
    if (ShowLoginFormHook)
        ShowLoginFormHook(*this);
}

void mdiMain::DisableMenus()
{
    hideMenusExcept(menuBar()->actions(), StartUpMenus);
    NewUserInfo();
}

void mdiMain::NewUserInfo()
{
    panel(QStringLiteral("CurrentUser"))->setText(gUserName);
    panel(QStringLiteral("CurrentStation"))->setText(mdlPublic::GetWindowsUserName());
    QLabel *alert = panel(QStringLiteral("Alert"));
    alert->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    alert->setVisible(true);
    panel(QStringLiteral("Date"))->setText(mdlTemplate::ShamsiDate(os::Clock::today(), 3));
    panel(QStringLiteral("Version"))->setText(QStringLiteral("نسخه : ") + QCoreApplication::applicationVersion());
    setWindowTitle(QStringLiteral(" سيستم كلوندار - ") + gLocationServerName + QStringLiteral(" - سرور : '")
                   + gServerName + u'\'');
}

void mdiMain::closeEvent(QCloseEvent *event)
{
    // The screens close first, each through its own unload; one that refuses
    // keeps the program running.
    m_mdiArea->closeAllSubWindows();
    if (!m_mdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    if (!m_unloaded) {
        m_unloaded = true;
        if (gMainConnection)
            mdlLog::WriteLog(QStringLiteral("Logout"), 0, -1, objectName(), windowTitle());
        mdlTemplate::DoneTemplate();
        emit unloaded();
    }
    event->accept();
}
