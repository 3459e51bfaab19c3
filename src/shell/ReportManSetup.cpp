/*
 * Ties the global gReportMan to the life of the main connection. A static initialiser registers a
 * callback with AddMainConnectionSetup, the callback builds the manager, and the main window's
 * unloaded signal releases it.
 */
#include "shell/ReportManSetup.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "reports/CReportMan.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlMain.h"

namespace mdlKelvandar {

namespace {

// The main window's unload ends the manager once.
void releaseAtShutDown()
{
    // Static, so repeated CreateReportMan() calls connect only once. Without a main window it
    // stays false, and a later call tries again.
    static bool connected = false;
    mdiMain *main = mdiMain::instance();
    if (connected || !main)
        return;
    connected = true;
    QObject::connect(main, &mdiMain::unloaded, main, [] { ReleaseReportMan(); });
}

const bool registered = [] {
    AddMainConnectionSetup([](rowkit::Connection &connection) { CreateReportMan(connection); });
    return true;
}();

} // namespace

void CreateReportMan(rowkit::Connection &mainConnection)
{
    ReleaseReportMan();
    gReportMan = new reports::CReportMan();
    gReportMan->SetTemplate(gTemplate);
    gReportMan->DefineConnection(mainConnection);
    // The manager gets null when the security connection does not open.
    gReportMan->openSecurity = []() -> db::Database * {
        return OpenSecurityConnection() ? gSecurityConnection->database() : nullptr;
    };
    gReportMan->closeSecurity = [] { CloseConnection(gSecurityConnection); };
    releaseAtShutDown();
}

void ReleaseReportMan()
{
    if (!gReportMan)
        return;
    gReportMan->Done();
    delete gReportMan;
    // The null lets the checks here and in InitReportManBaseData() see that no manager exists.
    gReportMan = nullptr;
}

void InitReportManBaseData()
{
    if (gReportMan)
        gReportMan->InitBaseData(mdlMain::SysYear(), gKelvandarSN);
}

} // namespace mdlKelvandar
