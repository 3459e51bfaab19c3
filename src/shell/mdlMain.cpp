#include "shell/mdlMain.h"

#include "platform/rowkit/Grid.h"

#include "framework/CXInterface.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/frmFilter.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/office/DocxFiller.h"
#include "platform/os/Clock.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/SingleInstance.h"
#include "db/Database.h"
#include "db/SiteInUse.h"
#include "platform/rowkit/Prompts.h"
#include "shell/Application.h"
#include "shell/SiteStart.h"
#include "shell/frmXLogin.h"
#include "shell/SlowReads.h"
#include "shell/mdiMain.h"
#include "shell/mdlFonts.h"
#include "shell/mdlPublic.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTranslator>

namespace mdlMain {

namespace {

struct Today {
    QDate date;
    QString shamsi;
    int year = 0;
    int month = 0;
    int day = 0;
};

Today g_today;

void prepareApplication(QApplication &app, QTranslator &qtTexts)
{
    QApplication::setApplicationVersion(ProgramVersion);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    if (qtTexts.load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    QFont font = QApplication::font();
    font.setFamilies({mdlFonts::ScreenFontFamily});
    QApplication::setFont(font);
}

// Ends the event loop when the login form is first painted.
class QuitOnLoginPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<frmXLogin *>(static_cast<QWidget *>(watched)->window())) {
            QCoreApplication::exit(0);
        }
        return false;
    }
};

int fail(const QString &message)
{
    if (!message.isEmpty())
        rowkit::Prompts::messageBox(message, rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading);
    mdlTemplate::DoneTemplate();
    return 1;
}

} // namespace

QString ExeNameFromPath(const QString &path)
{
    QString p = path;
    QString name = mdlPublic::GetPathTail(p);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    if (name.size() > 3 && name.endsWith(QLatin1String("exe"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

QString FilesFolder(const QString &programFolder)
{
    if (QFileInfo(programFolder).isWritable())
        return programFolder;
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(appData);
    return appData;
}

int Main(int argc, char **argv)
{
    Application app(argc, argv);
    QTranslator qtTexts;
    prepareApplication(app, qtTexts);

    gExeName = ExeNameFromPath(QCoreApplication::applicationFilePath());
    QApplication::setApplicationName(gExeName);
    return Run(mdlPJ::CommandLine());
}

int Run(const QString &commandLine)
{
    os::SingleInstance instance(gExeName);
    if (!instance.tryLock()) {
        rowkit::Prompts::messageBox(QStringLiteral("نسخه ديگري از برنامه اجرا شده است"),
                                    rowkit::Prompts::Information | rowkit::Prompts::MsgBoxRtlReading);
        return 0;
    }

    // The contract documents an earlier run filled go with it.
    office::removeFilledDocuments(office::filledDocumentsFolder());

    // A site that sets no keys gets this workstation user's own at the
    // first start.
    QString keysFile;
    if (!os::SiteKeys::ensure(&keysFile))
        return fail(
            QStringLiteral(
                "ساختن كليدهاي امنيتي اين ايستگاه ممكن نشد. اين پرونده نوشته نمي‌شود:")
            + u'\n' + keysFile);

    // The site, held for this program while it runs when it is embedded.
    QString error;
    std::unique_ptr<db::SiteInUse> site;
    if (!SiteStart::prepare(&error, &site))
        return fail(error);

    if (!mdlTemplate::CreateTemplate(&error))
        return fail(error);
    // The command bars' look and the saved-filter form of every data view.
    CXInterface::Install();
    frmFilter::Install();
    mdlTemplate::SetDateFormat(0);
    Date_Module::InitDateTables();
    gKeyFieldMode = 1;

    const QDir folder(FilesFolder(QCoreApplication::applicationDirPath()));
    const QString setFile = folder.filePath(gExeName + QStringLiteral(".set"));
    const QString logFile = folder.filePath(gExeName + QStringLiteral(".log"));

    if (!mdlPublic::CheckTemplate())
        return fail({});
    mdlTemplate::SetLogFileName(logFile);
    mdlTemplate::SetSetFileName(setFile);
    // A lost or unreachable server is told to the user in Persian; the
    // engine's own words go to the log.
    db::Database::setFailureLog([](const QString &line) { mdlTemplate::LogStr(line); });
    SetToday(os::Clock::today());

    // KELVANDAR_QUIT_ON_LOGIN=1 ends the program as soon as the login form is
    // first painted: the start-up benchmark times a start to that point
    // against an empty window's.
    QuitOnLoginPaint quitOnLogin;
    if (qEnvironmentVariableIntValue("KELVANDAR_QUIT_ON_LOGIN") == 1)
        qApp->installEventFilter(&quitOnLogin);

    int code = 0;
    {
        mdiMain window;
        QObject::connect(&window, &mdiMain::unloaded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // A list or report that reads long says so and can be stopped.
        SlowReads::install(&window);
        window.Load(commandLine);
        window.ShowAsLeft();
        code = QCoreApplication::exec();
        SlowReads::uninstall();
    }
    db::Database::setFailureLog({});
    mdlTemplate::DoneTemplate();
    return code;
}

void SetToday(const QDate &date)
{
    g_today.date = date;
    g_today.shamsi = mdlTemplate::ShamsiDate(date, 0);
    g_today.year = mdlTemplate::YearOf(g_today.shamsi);
    g_today.month = mdlTemplate::MonthOf(g_today.shamsi);
    g_today.day = mdlTemplate::DayOf(g_today.shamsi);
}

QDate SysDate()
{
    return g_today.date;
}
QString SysDateShamsi()
{
    return g_today.shamsi;
}
int SysYear()
{
    return g_today.year;
}
void SetSysYear(int year)
{
    g_today.year = year;
}
int SysMonth()
{
    return g_today.month;
}
int SysDay()
{
    return g_today.day;
}

void CenterForm(QWidget *form)
{
    if (!form)
        return;
    mdlFonts::SetFormFonts(form, QStringLiteral("Tahoma"));
    mdiMain *main = mdiMain::instance();
    if (!main)
        return;
    form->setWindowIcon(main->windowIcon());
    if (form->isWindow()) {
        // A dialog of its own (the login form, the location picker) centres
        // itself as it shows, on its parent's window or on the screen when it
        // has none: by then the main window has its final place, which it may
        // not have while the dialog is being built. It keeps no place of its own.
        form->setAttribute(Qt::WA_Moved, false);
        return;
    }
    QWidget *target = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    if (!target)
        target = form;
    const QSize area = main->mdiArea()->viewport()->size();
    const QSize size = target->frameGeometry().size();
    target->move(std::max(0, (area.width() - size.width()) / 2), std::max(0, (area.height() - size.height()) / 2));
}

namespace {

// The row colour of a status text; invalid for a status left as it is.
QColor statusColour(const QString &status)
{
    if (status == u"5")
        return QColor(254, 251, 199);
    if (status == u"1")
        return QColor(255, 255, 255);
    if (status == u"2")
        return QColor(200, 230, 253);
    if (status == u"4")
        return QColor(199, 254, 226);
    if (status == u"6")
        return QColor(255, 100, 96);
    return {};
}

} // namespace

void ColorGridRowsByStatus(QAbstractItemModel *model, int statusColumn)
{
    if (!model || model->columnCount() < 3)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QColor colour = statusColour(model->index(row, statusColumn).data().toString().trimmed());
        if (!colour.isValid())
            continue;
        for (int column = 0; column < model->columnCount(); ++column)
            model->setData(model->index(row, column), QBrush(colour), Qt::BackgroundRole);
    }
}

void ColorGridRowsByStatus(rowkit::Grid *grid, int statusColumn)
{
    if (!grid || statusColumn < 0 || grid->Cols() < 3)
        return;
    // A rule the grid applies to each row as it paints it: calling this after
    // every move costs nothing, whatever the number of rows loaded.
    grid->SetRowColorRule(statusColumn,
                          [](const QVariant &status) { return statusColour(status.toString().trimmed()); });
}

} // namespace mdlMain
