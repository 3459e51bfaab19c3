/*
 * Redirects two process-wide paths, so a test that calls the first function has to call the second
 * before other code uses the site again.
 */
#include "support/AccountingSite.h"

#include "platform/os/SiteKeys.h"
#include "platform/os/SiteSettings.h"
#include "platform/os/StoredSecret.h"

#include <QDir>
#include <QFile>

namespace testsupport {

bool useAccountingSite(const QString &folder)
{
    os::SiteKeys::setPath(QDir(folder).filePath(QStringLiteral("Kelvandar.keys.ini")));
    // The key file comes first because sealing the password below uses it. A false return leaves
    // the paths already set in place.
    if (!os::SiteKeys::ensure())
        return false;
    os::SiteSettings::setPath(QDir(folder).filePath(QStringLiteral("Kelvandar.site.ini")));
    QFile site(os::SiteSettings::path());
    if (!site.open(QIODevice::WriteOnly))
        return false;
    site.write(QStringLiteral("[Accounting]\nLogin=Kelvandar\nPassword=%1\n")
                   .arg(os::StoredSecret::seal(QStringLiteral("KoPlenz")))
                   .toUtf8());
    return true;
}

void leaveAccountingSite()
{
    os::SiteSettings::setPath({});
    os::SiteKeys::setPath({});
}

} // namespace testsupport
