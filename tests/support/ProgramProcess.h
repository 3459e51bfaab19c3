#pragma once
// The end of one program process as the tests play several in one test
// process: what the process kept for its life (its connections, the server
// date and clock offset it read, the system object) goes with it, so that
// the next start begins afresh.

namespace testsupport {

// Closes the three connections, forgets the server's date and clock
// offset and ends the system object. The main window must be gone first.
void endProgramProcess();

} // namespace testsupport
