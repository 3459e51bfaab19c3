/*
 * Creates the first administrator of a site without users and returns his one-time password.
 * Within one transaction, make() finds or makes the system, company and location, adds a new group
 * tied to that location, then enters the user in both user tables, stores his password's hash and
 * makes the unit the login selects if it is absent. Later rows carry the keys of earlier ones, so
 * the order of the steps matters. An empty result means that nobody was made.
 */
#include "db/FirstAdministrator.h"
#include "db/Database.h"
#include "db/DemoData.h"
#include "db/Keys.h"
#include "db/PasswordHash.h"
#include "db/ServerToday.h"

#include <QRandomGenerator>
#include <functional>

namespace db::FirstAdministrator {

namespace {

constexpr int kApplication = 29;
const Key kCodeFraction = Key::fromUnits(1110); // 0.111, the code tables'
const Key kSite = Key::fromUnits(1010);         // 0.101, the first location's identifier
const QString kName = QStringLiteral("مدير سيستم");
const QString kUnitName = QStringLiteral("كلوندار");

// Letters and digits that are not mistaken for one another when read off
// the screen; twelve of them from the system's random source.
QString oneTimePassword()
{
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString text;
    // The alphabet has 56 characters and bounded() gives 0 to 55, so the index fits; the bound
    // follows the alphabet's size if that is changed.
    for (int i = 0; i < 12; ++i)
        text += letters.at(int(QRandomGenerator::system()->bounded(quint32(letters.size()))));
    return text;
}

QVariant keyValue(const Key &key)
{
    return QVariant::fromValue(key);
}

// The key of the first row `sql` finds, or of the row `insert` makes.
Key found(Database &d, const QString &sql, const QVariantList &params, const std::function<Key()> &insert)
{
    // The insert runs just when the query gives no row or a NULL key, so a row the site already
    // has is used as it stands.
    const QVariant k = d.scalar(sql, params);
    if (k.isValid() && !k.isNull())
        return Key::fromVariantOrZero(k);
    return insert();
}

bool hasUsers(Database &d)
{
    // A row in either table counts, so a site with users in just one of them is left alone.
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaSecurity.Users")).toInt() > 0
        || d.scalar(QStringLiteral("SELECT COUNT(*) FROM Common.tUsers")).toInt() > 0;
}

} // namespace

bool isNeeded(Database &main)
{
    return !DemoData::isDemoSite(main) && !hasUsers(main);
}

QString make(Database &main)
{
    // The transaction opens before the lock is taken, as pg_advisory_xact_lock holds until the
    // transaction ends. A second workstation waits there and makes its isNeeded() check after the
    // first has finished; with the check before the lock, both could find no users and go on.
    Transaction t(main);
    // Two workstations starting a new server's site at once: one makes him.
    if (main.engine() == Engine::PostgreSQL)
        main.query(QStringLiteral("SELECT pg_advisory_xact_lock(58220)"));
    if (!isNeeded(main))
        return {};

    const Key system =
        found(main, QStringLiteral("SELECT SystemSN FROM Common.uSystem WHERE SystemNO = ?"), {kApplication}, [&] {
            return Keys::insert(main, QStringLiteral("Common.uSystem"), QStringLiteral("SystemSN"), kCodeFraction,
                                {{QStringLiteral("SystemNO"), kApplication},
                                 {QStringLiteral("Sharh"), QStringLiteral("سيستم تداركات كلوندار")}});
        });
    // Where there are several companies, the one with the lowest number is taken; number 1 is
    // given when there is none.
    const Key company =
        found(main, QStringLiteral("SELECT CompanySN FROM Common.uCompany ORDER BY CompanyNO LIMIT 1"), {}, [&] {
            return Keys::insert(main, QStringLiteral("Common.uCompany"), QStringLiteral("CompanySN"), kCodeFraction,
                                {{QStringLiteral("CompanyNO"), 1}, {QStringLiteral("Sharh"), QStringLiteral("شركت")}});
        });
    const Key location = found(
        main,
        QStringLiteral("SELECT SystemLocationSN FROM Common.uSystemLocation WHERE SystemID = ?"
                       " ORDER BY SystemLocationNO LIMIT 1"),
        {keyValue(system)}, [&] {
            // The connection row is written along with a new location. A location that was found
            // returns before this, and no connection is added for it.
            const Key made = Keys::insert(main, QStringLiteral("Common.uSystemLocation"),
                                          QStringLiteral("SystemLocationSN"), kCodeFraction,
                                          {{QStringLiteral("SystemID"), keyValue(system)},
                                           {QStringLiteral("CompanyID"), keyValue(company)},
                                           {QStringLiteral("SystemLocationNO"), 1},
                                           {QStringLiteral("Sharh"), kUnitName},
                                           {QStringLiteral("Identifier"), keyValue(kSite)}});
            // The main database is the users database's own: server and
            // database left empty.
            Keys::insert(main, QStringLiteral("Common.uConnection"), QStringLiteral("ConnectionSN"), kCodeFraction,
                         {{QStringLiteral("SystemLocationID"), keyValue(made)},
                          {QStringLiteral("ConnectionName"), QStringLiteral("Main")},
                          {QStringLiteral("Sharh"), QStringLiteral("پايگاه داده اصلي ") + kUnitName},
                          {QStringLiteral("IniFileName"), QStringLiteral("Kelvandar1")}});
            return made;
        });
    // Unlike the rows above, the group is not looked up first: a new one is made with the system's
    // next number. COALESCE turns the NULL that MAX gives for no rows into 0, so the first group
    // gets 1.
    const Key group =
        Keys::insert(main, QStringLiteral("Common.uUserGroup"), QStringLiteral("UserGroupSN"), kCodeFraction,
                     {{QStringLiteral("SystemID"), keyValue(system)},
                      {QStringLiteral("UserGroupNO"),
                       main.scalar(QStringLiteral("SELECT COALESCE(MAX(UserGroupNO), 0) + 1"
                                                  " FROM Common.uUserGroup WHERE SystemID = ?"),
                                   {keyValue(system)})},
                      {QStringLiteral("Sharh"), QStringLiteral("مديران سيستم")}});
    Keys::insert(
        main, QStringLiteral("Common.uSystemLocationGroup"), QStringLiteral("SystemLocationGroupSN"), kCodeFraction,
        {{QStringLiteral("SystemLocationID"), keyValue(location)}, {QStringLiteral("UserGroupID"), keyValue(group)}});
    // The same UserId goes into this table, the group membership and the security tables below; it
    // is what ties them to one person.
    main.exec(QStringLiteral("INSERT INTO Common.tUsers (UserID, UserName) VALUES (?, ?)"), {UserId, kName});
    Keys::insert(main, QStringLiteral("Common.uGroupUser"), QStringLiteral("GroupUserSN"), kCodeFraction,
                 {{QStringLiteral("SystemLocationID"), keyValue(location)},
                  {QStringLiteral("UserGroupID"), keyValue(group)},
                  {QStringLiteral("UserID"), UserId}});

    const QString password = oneTimePassword();
    main.exec(
        QStringLiteral("INSERT INTO SornikaSecurity.Users (UserId, UserName, Semat, IsActive) VALUES (?, ?, ?, 1)"),
        {UserId, kName, kName});
    // Stores the hash, not the password, so the text returned at the end cannot be read back from
    // this row. MustChange is set to 1 with it.
    main.exec(QStringLiteral("INSERT INTO SornikaSecurity.UserPasswords (UserId, PasswordHash, ChangeDate, MustChange)"
                             " VALUES (?, ?, ?, 1)"),
              {UserId, PasswordHash::make(password), serverToday(main)});

    // The unit the login selects at that location.
    const QVariant identifier =
        main.scalar(QStringLiteral("SELECT Identifier FROM Common.uSystemLocation WHERE SystemLocationSN = ?"),
                    {keyValue(location)});
    // The identifier is read back because a location that was found keeps its own, while one made
    // above has 0.101. A unit that already carries it is left as it is; otherwise one is made with
    // that identifier, whose fraction also goes into the new row's key.
    if (main.scalar(QStringLiteral("SELECT COUNT(*) FROM tKelvandar WHERE Identifier = ?"), {identifier}).toInt() == 0)
        Keys::insert(main, QStringLiteral("tKelvandar"), QStringLiteral("KelvandarSN"),
                     Key::fromVariantOrZero(identifier).fraction(),
                     {{QStringLiteral("KelvandarNO"),
                       main.scalar(QStringLiteral("SELECT COALESCE(MAX(KelvandarNO), 0) + 1 FROM tKelvandar"))},
                      {QStringLiteral("Sharh"), kUnitName},
                      {QStringLiteral("Identifier"), identifier},
                      {QStringLiteral("IUserid"), UserId}});
    // Committed before the password is handed out, so the caller does not show one for rows that
    // were not kept. An exception in an earlier step skips both.
    t.commit();
    return password;
}

} // namespace db::FirstAdministrator
