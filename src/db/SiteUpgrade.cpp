#include "db/SiteUpgrade.h"
#include "db/Catalog.h"
#include "db/Database.h"
#include "db/DemoData.h"
#include "db/FirstAdministrator.h"
#include "db/SchemaLoader.h"
#include "db/SiteFiles.h"
#include "db/SiteStamp.h"

namespace db::SiteUpgrade {

namespace {

const QString kMain = QString::fromLatin1(catalog::MainDatabase);

// SQLite: the site's files as a start may open them; the message of the
// first that forbids it.
void requireWholeFiles(const ServerInfo &server)
{
    if (server.engine != Engine::SQLite)
        return;
    const SiteFiles::Survey survey = SiteFiles::survey(server);
    if (survey.holdsNoSite()) {
        // Nothing to bring up to date: the main database's file is missing.
        SiteFiles::File main = survey.files.first();
        throw DbError(SiteFiles::message(main));
    }
    if (const auto fault = SiteFiles::fault(survey))
        throw DbError(SiteFiles::message(*fault));
}

} // namespace

bool isNew(const ServerInfo &server)
{
    if (server.engine == Engine::SQLite)
        return SiteFiles::survey(server).holdsNoSite();
    auto probe = Database::open(server, kMain, false);
    const bool tables = probe
                            ->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables"
                                                    " WHERE table_schema = 'public' AND table_name = 'schemaversion'"))
                            .toInt()
        > 0;
    return !tables || probe->scalar(QStringLiteral("SELECT COUNT(*) FROM SchemaVersion")).toInt() == 0;
}

QString create(const ServerInfo &server, bool demo)
{
    SchemaLoader::upgrade(server);
    auto d = Database::open(server, kMain);
    QString password;
    if (demo)
        DemoData::apply(*d, true);
    else
        password = FirstAdministrator::make(*d);
    SiteStamp::mark(*d);
    return password;
}

bool bringUpToDate(const ServerInfo &server, bool newDemoSite, QString *oneTimePassword)
{
    requireWholeFiles(server);
    // A site this program found current before: its files' marks alone.
    if (SiteStamp::isCurrent(server, newDemoSite))
        return false;
    bool current = false;
    {
        // Without the per-open set-up: the views and functions may be the
        // very things that are out of date.
        auto probe = Database::open(server, kMain, false);
        current = SchemaLoader::isCurrent(*probe) && DemoData::isCurrent(*probe, newDemoSite);
        if (current && !(oneTimePassword && FirstAdministrator::isNeeded(*probe))) {
            SiteStamp::mark(*probe);
            return false;
        }
    }
    if (!current)
        SchemaLoader::upgrade(server);
    auto d = Database::open(server, kMain);
    if (!current)
        DemoData::apply(*d, newDemoSite);
    if (oneTimePassword && FirstAdministrator::isNeeded(*d))
        *oneTimePassword = FirstAdministrator::make(*d);
    SiteStamp::mark(*d);
    return !current;
}

} // namespace db::SiteUpgrade
