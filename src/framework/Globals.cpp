/*
 * Defines the process-wide values with their state before login: no user, no company and null
 * connections, so code that runs early must expect a null connection pointer.
 */
#include "framework/Globals.h"

QString gExeName;
int gKeyFieldMode = 1;

int gUserID = 0;
QString gUserName;
bool gIsSuperUser = false;
QString gPassword;
Key gIdentifier;
int gCompanyID = 0;
QString gCompanyName;
Key gKelvandarSN;
QString gKelvandarName;
Key gSystemLocationSN;
QString gCompanyNoArg;

rowkit::Connection *gCommonConnection = nullptr;
rowkit::Connection *gSecurityConnection = nullptr;
rowkit::Connection *gMainConnection = nullptr;
QString gServerName;
QString gLocationServerName;
QString gConnectionString;

bool IsSuperUser(int userId)
{
    return userId == 55;
}
