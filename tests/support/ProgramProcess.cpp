/*
 * Closes the three global connections first, then drops the cached server date and clock offset,
 * and ends the system object last; each step works on process-wide state.
 */
#include "support/ProgramProcess.h"

#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "shell/mdlKelvandar.h"

namespace testsupport {

void endProgramProcess()
{
    mdlKelvandar::CloseConnection(gMainConnection);
    mdlKelvandar::CloseConnection(gCommonConnection);
    mdlKelvandar::CloseConnection(gSecurityConnection);
    Date_Module::ResetServerDateCache();
    os::Clock::setServerOffsetSeconds(0);
    mdlTemplate::DoneTemplate();
}

} // namespace testsupport
