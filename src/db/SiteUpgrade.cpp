#include "db/SiteUpgrade.h"
#include "db/Catalog.h"
#include "db/Database.h"
#include "db/DemoData.h"
#include "db/SchemaLoader.h"
#include "db/SiteStamp.h"

namespace db::SiteUpgrade {

bool bringUpToDate(const ServerInfo &server, bool newDemoSite)
{
    // A site this program found current before: its files' marks alone.
    if (SiteStamp::isCurrent(server, newDemoSite))
        return false;
    const QString main = QString::fromLatin1(catalog::MainDatabase);
    {
        // Without the per-open set-up: the views and functions may be the
        // very things that are out of date.
        auto probe = Database::open(server, main, false);
        if (SchemaLoader::isCurrent(*probe) && DemoData::isCurrent(*probe, newDemoSite)) {
            SiteStamp::mark(*probe);
            return false;
        }
    }
    SchemaLoader::upgrade(server);
    auto d = Database::open(server, main);
    DemoData::apply(*d, newDemoSite);
    SiteStamp::mark(*d);
    return true;
}

} // namespace db::SiteUpgrade
