/*
 * Builds a ready, opened channel from the site's preferences, the login settings and the session,
 * and looks up whether a source has been posted. The selection has to go through forClass with the
 * same class choice that setUpChannel made, so that its lines are ordered either by the SQL or by
 * the channel. The register lookups need no channel, as they find the catalog from the preference
 * themselves.
 */
#include "platform/accounting/ChannelSetup.h"

#include "db/Catalog.h"
#include "db/Database.h"
#include "db/Preferences.h"
#include "db/ServerToday.h"
#include "platform/os/PeerLogin.h"

#include <QSysInfo>

namespace accounting {

namespace {

const QString kSection = QStringLiteral("Accounting");

QString preference(db::Database &db, const QString &key)
{
    const QString value = db::preferences::text(db, key).value_or(QString()).trimmed();
    // A missing preference and a blank one are treated alike, and the message names the key.
    if (value.isEmpty())
        throw ChannelError(QStringLiteral("ارسال سند انجام نشد: %1 در تنظيمات سايت (Preferences) داده نشده است").arg(key));
    return value;
}

} // namespace

QString postedRegister(db::Database &db)
{
    const auto catalog = db::preferences::text(db, QStringLiteral("AccountinServerDB"));
    const db::LogicalDatabase *ld = db::catalog::find(catalog.value_or(QString()).trimmed());
    if (!ld || ld->isMain)
        throw db::DbError(QStringLiteral("پايگاه داده حسابداري در تنظيمات سايت (AccountinServerDB) درست نيست"));
    return ld->name + QStringLiteral(".SanadSource");
}

std::optional<Key> postedDocument(db::Database &db, const QString &sourceColumn, Key source)
{
    // The column name becomes part of the SQL text below, so only these two exact spellings pass;
    // the key itself is bound as a value.
    if (sourceColumn != u"factorsn" && sourceColumn != u"DarkhastCheckSn")
        throw db::DbError(QStringLiteral("منبع سند نادرست است"));
    const QVariant sanad = db.scalar(QStringLiteral("SELECT SanadID FROM %1 WHERE %2 = ?").arg(postedRegister(db), sourceColumn),
                                     {QVariant::fromValue(source)});
    if (!sanad.isValid())
        return std::nullopt;
    return Key::fromVariant(sanad);
}

QString loginSetting() { return os::PeerLogin::settingName(kSection, QStringLiteral("Login")); }
QString passwordSetting() { return os::PeerLogin::settingName(kSection, QStringLiteral("Password")); }

Selection forClass(Selection select, bool sortedClass)
{
    // The numbers are positions in the select list. To match CSanadChannelSorted, Moin has to be
    // second, Tafzili third, Sharh fifth and Bes seventh, so reordering a selection's columns
    // silently changes the line order.
    if (!sortedClass)
        select.sql += QStringLiteral(" ORDER by row ,7, 2,5,3");
    return select;
}

bool sortedClass(db::Database &db)
{
    return db::preferences::firstChannelClass(db);
}

std::unique_ptr<CSanadChannel> setUpChannel(db::Database &db)
{
    std::unique_ptr<CSanadChannel> channel;
    if (sortedClass(db))
        channel = std::make_unique<CSanadChannelSorted>();
    else
        channel = std::make_unique<CSanadChannelOrdered>();
    channel->setConnectionServer(preference(db, QStringLiteral("AccountinServerIP")));
    channel->setConnectionCatalog(preference(db, QStringLiteral("AccountinServerDB")));
    const os::PeerLogin::Login login = os::PeerLogin::read(kSection, QStringLiteral("Login"), QStringLiteral("Password"));
    if (!login.ok())
        throw ChannelError(QStringLiteral("ارسال سند انجام نشد: ") + login.refusal);
    channel->setConnectionUser(login.user);
    channel->setConnectionPass(login.password);
    channel->setSubSystem(10);
    channel->setHostName(QSysInfo::machineHostName());
    channel->setSysName(QStringLiteral("كلوندار"));
    channel->setToDay(db::serverToday(db));
    channel->setUserID(db.session().userId);
    // Opening comes last because it checks the values set above. If it throws, the unique_ptr
    // frees the channel and the caller gets none.
    channel->OpenChannel(db);
    return channel;
}

} // namespace accounting
