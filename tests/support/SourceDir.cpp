/*
 * Looks the folder up anew on each call; an empty value counts as unset.
 */
#include "support/SourceDir.h"

#include <QtGlobal>

namespace testsupport {

QString sourceDir()
{
    const QString dir = qEnvironmentVariable("KELVANDAR_SOURCE_DIR");
    if (dir.isEmpty())
        qFatal("KELVANDAR_SOURCE_DIR is not set: run the tests through ctest");
    return dir;
}

} // namespace testsupport
