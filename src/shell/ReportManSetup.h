#pragma once
// The report manager's life: made after each login, when the main
// connection opens, and ended at shut-down.

#include <QString>

namespace rowkit {
class Connection;
}

namespace mdlKelvandar {

// Makes gReportMan for the main connection (an earlier one is ended):
// the program's system object, the main connection, and the security
// database for the report parameters.
void CreateReportMan(rowkit::Connection &mainConnection);
// Done, then releases gReportMan.
void ReleaseReportMan();
// Hands the current Jalali year and procurement unit to the manager.
void InitReportManBaseData();

} // namespace mdlKelvandar
