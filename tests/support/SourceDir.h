#pragma once
// The repository's folder, for tests of its own files (the shipped settings,
// the scripts). CTest passes it in KELVANDAR_SOURCE_DIR; it is not compiled
// in, so that every checkout compiles the tests alike and shares the
// compiler cache.

#include <QString>

namespace testsupport {

// The folder, or a fatal error when the variable is missing.
QString sourceDir();

} // namespace testsupport
