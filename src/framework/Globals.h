#pragma once
// Process-wide values set by start-up and login and read by the screens of
// every subsystem.

#include "db/Key.h"
#include <QString>

namespace rowkit {
class Connection;
}

// Start-up
extern QString gExeName;  // the program's name without folder and extension
extern int gKeyFieldMode; // field mode of key columns: 0 for the super user, 1 for others

// Login
extern int gUserID;
extern QString gUserName;
extern bool gIsSuperUser; // user 55 holds every right
// The password text of the logged-in user, kept for the re-selection of the
// unit: the authentication component's encoded form, never the typed text.
extern QString gPassword;
extern Key gIdentifier; // site identifier: the fraction of every new key
extern int gCompanyID;
extern QString gCompanyName;
extern Key gKelvandarSN; // the current procurement unit
extern QString gKelvandarName;
extern Key gSystemLocationSN; // the chosen system location; zero means none
extern QString gCompanyNoArg; // the company word of the command line, decoded

// The one place that says who the super user is.
bool IsSuperUser(int userId);

// Connections
extern rowkit::Connection *gCommonConnection;   // open only during a login or a rights refresh
extern rowkit::Connection *gSecurityConnection; // open only during a login or a report-parameter read
extern rowkit::Connection *gMainConnection;     // from the first successful login to shut-down
extern QString gServerName;                     // server of the main connection, shown in the caption
extern QString gLocationServerName;             // name of the chosen system location's server, shown in the caption
// Describes the main connection without its password; OpenConnectionString()
// of mdlKelvandar opens another connection from it.
extern QString gConnectionString;
