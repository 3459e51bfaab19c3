// Random sequences of rights and accounts changing (groups' rights granted,
// changed and revoked, users joining and leaving groups, items described
// again, accounts disabled and enabled, a user's own rights given by the
// users' system) interleaved with the writes of the users they affect
// (their saved filters, incomes, the log's records, their passwords) and the
// login's own count of failures. Each write is judged
// before it runs by the account and the rights as stored at that moment,
// read from the users database as the rights are defined: the user's
// groups at the location and his own rights there, item by name, in this
// application; the super user holds every right. A write accepted that they
// refuse, or refused that they allow, breaks the run.

#include "support/RandomWrites.h"
#include "support/writes/EdgeWrites.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/neighbours/DemoUsers.h"

#include <QtTest>

using namespace testsupport;

namespace {

// This user passes the rights check without a stored row, and the steps leave his group
// memberships alone. His account can still be disabled, and then his writes are expected to be
// refused too.
constexpr int kSuperUser = 55;
// The application's number as stored in SystemNO. Items are looked up by name together with this
// number, so an item of the same name in another application does not count.
constexpr int kApplication = 29;
// Bit values, so that the rights of several rows can be combined with OR and tested with a mask: 5
// is Enabled with Update (1 + 4), and 15 is the full set.
enum Flag { Enabled = 1, Insert = 2, Update = 4, Delete = 8 };

// The common tables' writes carry this key twice: as the last member of their target and, on an
// insert, as the value of the key column. The program's own tables use kSite in the same two
// places, except that an income is inserted with a null key.
const Key kCodes = Key::parse(u"0.111").value();
const Key kSite = Key::parse(u"0.101").value();
// Holds one row for each breach and nothing for a write that went as expected. The run's invariant
// selects from it, so a single row here is a failure.
const QString kOutcomes = QStringLiteral("tTestRightOutcome");
// The password each demo user types now, as the run changes them.
const QString kPasswords = QStringLiteral("tTestPassword");

// Wraps a key so that it can stand among the bound values of a query or the column values of a
// row.
QVariant kv(const Key &k)
{
    return QVariant::fromValue(k);
}

// Gives the name under which SQL on this connection reaches a table of the Common database. The
// statements below put it in through their %1, %2 markers and do not write the bare table name.
QString users(db::Database &db, const char *table)
{
    return db::ProcedureArgs::table(db, QStringLiteral("Common"), QString::fromLatin1(table));
}

// The three empty members are procedure names left out. The log's steps below show the places: the
// fourth member names the update procedure and the fifth the delete procedure.
rowkit::RowWriter::Target commonTarget(db::Database &db, const char *table, const char *key)
{
    return {users(db, table), QString::fromLatin1(key), {}, {}, {}, kCodes};
}

// Reads the account afresh at each call, because accountSwitched may have changed it since the
// last step. The answer must not be kept from one step to the next.
bool accountEnabled(db::Database &db, int user)
{
    const QVariant active =
        db.scalar(QStringLiteral("SELECT IsActive FROM %1 WHERE UserId = ?")
                      .arg(db::ProcedureArgs::table(db, QStringLiteral("SornikaSecurity"), QStringLiteral("Users"))),
                  {user});
    // A null result, as for a user with no row, counts as disabled, and so does any value but 1.
    return !active.isNull() && active.toInt() == 1;
}

// The flags `user` holds on `item` at `location` as stored now.
int storedFlags(db::Database &db, int user, const Key &location, const QString &item)
{
    // The super user needs no stored rows. Only the rights are granted here: allowed() looks at
    // his account separately, before it asks for flags.
    if (user == kSuperUser)
        return Enabled | Insert | Update | Delete;
    // Shared by both halves of the query below. It ends in its own WHERE, so what follows it must
    // go on with AND, and each use brings two placeholders, the application's number and then the
    // item's name. The name is compared without regard to case.
    const QString itemOf = QStringLiteral("JOIN %1 a ON a.AccessSN = r.AccessID JOIN %2 s ON s.SystemSN = a.SystemID"
                                          " AND s.SystemNO = ? WHERE UPPER(a.Name) = UPPER(?)")
                               .arg(users(db, "uAccess"), users(db, "uSystem"));
    // The first half takes rights that come through a group, where the location is a condition on
    // the membership, since the group's right has none itself. The second half takes the user's
    // own rights, which carry their location. The bound values follow the placeholders in the
    // text: user and location come before the item in the first half and after it in the second.
    // Moving a condition means moving its value.
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT r.Enable, r.Ins, r.Upd, r.Del FROM %1 r JOIN %2 m ON m.UserGroupID = r.UserGroupID"
                       " AND m.UserID = ? AND m.SystemLocationID = ? %3"
                       " UNION ALL"
                       " SELECT r.Enable, r.Ins, r.Upd, r.Del FROM %4 r %3 AND r.UserID = ? AND r.SystemLocationID = ?")
            .arg(users(db, "uGroupAccess"), users(db, "uGroupUser"), itemOf, users(db, "uUserAccess")),
        {user, kv(location), kApplication, item, kApplication, item, user, kv(location)});
    // Rights add up over the rows and no row takes one away. A group row with only Enable and an
    // own row with only Ins give 1 | 2 = 3, enough to insert, though neither row would do alone.
    // With no rows the result stays 0.
    int flags = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (rs.integer(r, u"Enable"))
            flags |= Enabled;
        if (rs.integer(r, u"Ins"))
            flags |= Insert;
        if (rs.integer(r, u"Upd"))
            flags |= Update;
        if (rs.integer(r, u"Del"))
            flags |= Delete;
    }
    return flags;
}

// Whether the acting user may make a write of `flag` needing each of `items`
// (none: any logged-in user with an enabled account).
bool allowed(WriteStep &s, int flag, const QStringList &items)
{
    // The user and the location come from the session, not from arguments, so a step has to choose
    // its acting user before it calls this.
    const db::Session &session = s.db().session();
    // Comes before the items, so it also stops a disabled super user, and it is the whole check
    // when the list of items is empty.
    if (!accountEnabled(s.db(), session.userId))
        return false;
    for (const QString &item : items) {
        // For mgAccess being enabled is enough; any other item needs Enabled and the write's own
        // flag together. To insert, needs is 1 | 2 = 3: a user holding 5 (Enabled, Update) has 5 &
        // 3 = 1 and is refused, one holding 7 has 3 and passes.
        const int needs = item == QLatin1String("mgAccess") ? Enabled : (Enabled | flag);
        if ((storedFlags(s.db(), session.userId, session.location, item) & needs) != needs)
            return false;
    }
    // Reached when each listed item passed: several items are joined by "and", so a membership
    // write needs both uGroupUser and mgAccess.
    return true;
}

// Keeps a write whose outcome differs from what the stored rights allow: one
// accepted that they refuse, or one refused for a right that they allow (a
// refusal of another kind, a key taken by the other workstation meanwhile,
// is not the rights'). `r`: a data view's write or a procedure's call.
template<typename Result>
void judge(WriteStep &s, const QString &what, bool expected, const Result &r)
{
    // A template because updates, inserts and calls may return different types; it asks of them
    // only ok, error and kind.
    const bool ok = r.ok;
    const QString &error = r.error;
    // The kind matters only for a refusal that was not expected. An acceptance the rights refuse
    // goes on to be recorded whatever the result's kind says.
    if (ok == expected || (!ok && r.kind != db::RefusalKind::Right))
        return;
    // Written straight through the database and not as a step of the run, so it is not judged
    // itself. The text is cut to 400 characters, the width of the Step column made in rightsRun().
    s.db().exec(QStringLiteral("INSERT INTO %1 (Step) VALUES (?)").arg(kOutcomes),
                {QStringLiteral("%1 by %2: %3 (%4)")
                     .arg(what)
                     .arg(s.user())
                     .arg(ok ? QStringLiteral("accepted, the rights refuse it")
                             : QStringLiteral("refused, the rights allow it"),
                          error)
                     .left(400)});
}

// Chooses who makes the step's write and returns his number, for the steps that store it in a row
// or compare it with a row's owner.
int anyone(WriteStep &s)
{
    // The super user now and then; the others, whose rights the run changes.
    return s.chance(25) ? s.actAsOneOf({kSuperUser}) : s.actAsOneOf({101, 104, 106, 107, 108});
}

// An even chance of on or off, drawn without looking at the stored value, so a change may write
// the value that is already there.
QVariant flagsValue(WriteStep &s)
{
    return s.chance(50) ? 1 : 0;
}

// --- Rights and accounts ---------------------------------------------------

void grant(WriteStep &s)
{
    // The order is the same in the judged steps that follow: the actor, the row to work on, what
    // the stored rights say, the write, the judgement.
    anyone(s);
    db::Database &d = s.db();
    // The ORDER BY gives the candidates a definite order; without one the database may return them
    // in any order, and the same random choice could fall on another row.
    const auto group =
        s.pick(QStringLiteral("SELECT UserGroupSN FROM %1 ORDER BY UserGroupNO").arg(users(d, "uUserGroup")));
    if (!group)
        return s.skip(QStringLiteral("no group"));
    // Only items of this application that the group does not hold yet, so the insert does not give
    // the same group the same item twice.
    const auto item = s.pick(
        QStringLiteral("SELECT a.AccessSN, a.Name FROM %1 a JOIN %2 s ON s.SystemSN = a.SystemID AND s.SystemNO = ?"
                       " WHERE NOT EXISTS (SELECT 1 FROM %3 g WHERE g.UserGroupID = ? AND g.AccessID = a.AccessSN)"
                       " ORDER BY a.AccessNO")
            .arg(users(d, "uAccess"), users(d, "uSystem"), users(d, "uGroupAccess")),
        {kApplication, kv(group->key(u"UserGroupSN"))});
    if (!item)
        return s.skip(QStringLiteral("the group holds every item"));
    // Must be worked out before the insert. The new row may itself give the acting user a right,
    // for instance when his own group receives uGroupAccess, and reading the rights afterwards
    // would judge the write by its own effect.
    const bool expected = allowed(s, Insert, {QStringLiteral("uGroupAccess")});
    const QString what =
        QStringLiteral("group %1 given %2").arg(group->key(u"UserGroupSN").toString(), item->text(u"Name"));
    // Enable is on in about four rows of five because the other three flags count for nothing in
    // allowed() unless Enabled is held too. The remaining rows try just that case, an Ins, Upd or
    // Del that is stored but not enabled.
    const auto r = s.insertRow(what, commonTarget(d, "uGroupAccess", "GroupAccessSN"),
                               {{QStringLiteral("GroupAccessSN"), kv(kCodes)},
                                {QStringLiteral("UserGroupID"), kv(group->key(u"UserGroupSN"))},
                                {QStringLiteral("AccessID"), kv(item->key(u"AccessSN"))},
                                {QStringLiteral("Enable"), s.chance(80) ? 1 : 0},
                                {QStringLiteral("Ins"), flagsValue(s)},
                                {QStringLiteral("Upd"), flagsValue(s)},
                                {QStringLiteral("Del"), flagsValue(s)}});
    judge(s, what, expected, r);
}

// Picks the right that changeRight and revoke work on, with the item's name for the step's text.
// Unlike grant it does not restrict the application. The result is empty when no group holds a
// right, and the callers then skip.
std::optional<PickedRow> groupRight(WriteStep &s)
{
    db::Database &d = s.db();
    return s.pick(
        QStringLiteral("SELECT g.GroupAccessSN, g.UserGroupID, a.Name FROM %1 g JOIN %2 a ON a.AccessSN = g.AccessID"
                       " ORDER BY g.GroupAccessSN DESC")
            .arg(users(d, "uGroupAccess"), users(d, "uAccess")));
}

void changeRight(WriteStep &s)
{
    anyone(s);
    const auto right = groupRight(s);
    if (!right)
        return s.skip(QStringLiteral("no group right"));
    // One flag at a time. Turning Enable off makes the row's other flags useless on their own,
    // while turning Ins, Upd or Del off leaves the item enabled, so later steps meet partial
    // rights.
    const QString column = s.oneOf(
        QList<QString>{QStringLiteral("Enable"), QStringLiteral("Ins"), QStringLiteral("Upd"), QStringLiteral("Del")});
    // Taken before the update, which may switch off the very Upd or Enable that allows it.
    const bool expected = allowed(s, Update, {QStringLiteral("uGroupAccess")});
    const QString what = QStringLiteral("%1 of group %2 on %3 changed")
                             .arg(column, right->key(u"UserGroupID").toString(), right->text(u"Name"));
    const auto r = s.updateRow(what, commonTarget(s.db(), "uGroupAccess", "GroupAccessSN"),
                               kv(right->key(u"GroupAccessSN")), {{column, flagsValue(s)}});
    judge(s, what, expected, r);
}

void revoke(WriteStep &s)
{
    anyone(s);
    const auto right = groupRight(s);
    if (!right)
        return s.skip(QStringLiteral("no group right"));
    // A user may take uGroupAccess from a group of his own. That write is allowed by the rights he
    // held before it, and his next one is judged without them.
    const bool expected = allowed(s, Delete, {QStringLiteral("uGroupAccess")});
    const QString what =
        QStringLiteral("group %1 loses %2").arg(right->key(u"UserGroupID").toString(), right->text(u"Name"));
    const auto r =
        s.deleteRow(what, commonTarget(s.db(), "uGroupAccess", "GroupAccessSN"), kv(right->key(u"GroupAccessSN")));
    judge(s, what, expected, r);
}

void join(WriteStep &s)
{
    anyone(s);
    db::Database &d = s.db();
    // The user who joins is drawn separately from the one who acts, so a user may place himself or
    // somebody else.
    const int member = s.oneOf(QList<int>{101, 104, 106, 107, 108});
    // A place is a group offered at a location by uSystemLocationGroup. Those where the user is
    // already a member are left out, and the same group at another location remains a candidate.
    const auto place =
        s.pick(QStringLiteral("SELECT p.SystemLocationID, p.UserGroupID FROM %1 p WHERE NOT EXISTS (SELECT 1 FROM %2 m"
                              " WHERE m.SystemLocationID = p.SystemLocationID AND m.UserGroupID = p.UserGroupID"
                              " AND m.UserID = ?) ORDER BY p.SystemLocationGroupSN")
                   .arg(users(d, "uSystemLocationGroup"), users(d, "uGroupUser")),
               {member});
    if (!place)
        return s.skip(QStringLiteral("the user is in every group"));
    // Two items are needed: Enabled and Insert on uGroupUser, and Enabled on mgAccess. Holding
    // only one of them must lead to a refusal.
    const bool expected = allowed(s, Insert, {QStringLiteral("uGroupUser"), QStringLiteral("mgAccess")});
    const QString what = QStringLiteral("user %1 joins group %2 at %3")
                             .arg(member)
                             .arg(place->key(u"UserGroupID").toString(), place->key(u"SystemLocationID").toString());
    const auto r = s.insertRow(what, commonTarget(d, "uGroupUser", "GroupUserSN"),
                               {{QStringLiteral("GroupUserSN"), kv(kCodes)},
                                {QStringLiteral("SystemLocationID"), kv(place->key(u"SystemLocationID"))},
                                {QStringLiteral("UserGroupID"), kv(place->key(u"UserGroupID"))},
                                {QStringLiteral("UserID"), member}});
    judge(s, what, expected, r);
}

void leave(WriteStep &s)
{
    anyone(s);
    db::Database &d = s.db();
    // The super user's memberships are left out, so the run does not remove them. The actor may
    // remove his own membership, and with it the rights it gave him at that location.
    const auto membership = s.pick(QStringLiteral("SELECT GroupUserSN, UserID, UserGroupID FROM %1 WHERE UserID <> ?"
                                                  " ORDER BY GroupUserSN DESC")
                                       .arg(users(d, "uGroupUser")),
                                   {kSuperUser});
    if (!membership)
        return s.skip(QStringLiteral("no membership"));
    // Reads the rights while the membership still stands, since its removal can take away the
    // Delete right that permits it.
    const bool expected = allowed(s, Delete, {QStringLiteral("uGroupUser"), QStringLiteral("mgAccess")});
    const QString what = QStringLiteral("user %1 leaves group %2")
                             .arg(membership->integer(u"UserID"))
                             .arg(membership->key(u"UserGroupID").toString());
    const auto r = s.deleteRow(what, commonTarget(d, "uGroupUser", "GroupUserSN"), kv(membership->key(u"GroupUserSN")));
    judge(s, what, expected, r);
}

void describeItem(WriteStep &s)
{
    anyone(s);
    db::Database &d = s.db();
    // Items are not narrowed to this application here, but the right asked for is still the one on
    // this application's uAccess item, whichever item is described.
    const auto item =
        s.pick(QStringLiteral("SELECT AccessSN, Name FROM %1 ORDER BY AccessNO").arg(users(d, "uAccess")));
    if (!item)
        return s.skip(QStringLiteral("no item"));
    const bool expected = allowed(s, Update, {QStringLiteral("uAccess")});
    const QString what = QStringLiteral("item %1 described again").arg(item->text(u"Name"));
    // Only the description changes. The item's name must stay as it is, because storedFlags finds
    // rights by name.
    const auto r = s.updateRow(what, commonTarget(d, "uAccess", "AccessSN"), kv(item->key(u"AccessSN")),
                               {{QStringLiteral("Sharh"), QStringLiteral("شرح %1").arg(s.below(1000))}});
    judge(s, what, expected, r);
}

void newItem(WriteStep &s)
{
    anyone(s);
    db::Database &d = s.db();
    // Looks up the system's key from the application's number. The new item must hang on this
    // system, or the queries that join uSystem on SystemNO would not find it.
    const QVariant system =
        d.scalar(QStringLiteral("SELECT SystemSN FROM %1 WHERE SystemNO = ?").arg(users(d, "uSystem")), {kApplication});
    // One above the highest number in the whole table, or 1 when the table is empty: with 812 as
    // the highest the item becomes mnuNew813. If that item is deleted while it is the highest, the
    // next one takes the same number and name again.
    const int number =
        d.scalar(QStringLiteral("SELECT COALESCE(MAX(AccessNO), 0) + 1 FROM %1").arg(users(d, "uAccess"))).toInt();
    const bool expected = allowed(s, Insert, {QStringLiteral("uAccess")});
    const QString what = QStringLiteral("item mnuNew%1 added").arg(number);
    const auto r = s.insertRow(what, commonTarget(d, "uAccess", "AccessSN"),
                               {{QStringLiteral("AccessSN"), kv(kCodes)},
                                {QStringLiteral("SystemID"), system},
                                {QStringLiteral("AccessNO"), number},
                                {QStringLiteral("Name"), QStringLiteral("mnuNew%1").arg(number)},
                                {QStringLiteral("Sharh"), QStringLiteral("فرم تازه")}});
    judge(s, what, expected, r);
}

// An item no right names any more (one the run added, or one left bare).
void itemDeleted(WriteStep &s)
{
    anyone(s);
    db::Database &d = s.db();
    // Both tables of rights are searched, the groups' and the users' own, so no right is left
    // pointing at a deleted item. Items added by newItem are candidates until grant gives them to
    // a group.
    const auto item = s.pick(QStringLiteral("SELECT a.AccessSN, a.Name FROM %1 a WHERE NOT EXISTS (SELECT 1 FROM %2 g"
                                            " WHERE g.AccessID = a.AccessSN) AND NOT EXISTS (SELECT 1 FROM %3 u"
                                            " WHERE u.AccessID = a.AccessSN) ORDER BY a.AccessNO DESC")
                                 .arg(users(d, "uAccess"), users(d, "uGroupAccess"), users(d, "uUserAccess")));
    if (!item)
        return s.skip(QStringLiteral("every item is given"));
    const bool expected = allowed(s, Delete, {QStringLiteral("uAccess")});
    const QString what = QStringLiteral("item %1 deleted").arg(item->text(u"Name"));
    const auto r = s.deleteRow(what, commonTarget(d, "uAccess", "AccessSN"), kv(item->key(u"AccessSN")));
    judge(s, what, expected, r);
}

// A membership moved to another group offered at its location.
void membershipMoved(WriteStep &s)
{
    anyone(s);
    db::Database &d = s.db();
    // Pairs each membership with the other groups offered at its location and drops those the user
    // is already in there. A user in groups A and B at a place that offers A, B and C can only be
    // moved to C, from either membership. The table %1 appears twice, as the membership to move
    // and as the one that would be repeated.
    const auto move = s.pick(
        QStringLiteral(
            "SELECT m.GroupUserSN, m.UserID, p.UserGroupID FROM %1 m JOIN %2 p"
            " ON p.SystemLocationID = m.SystemLocationID AND p.UserGroupID <> m.UserGroupID"
            " WHERE m.UserID <> ? AND NOT EXISTS (SELECT 1 FROM %1 o WHERE o.SystemLocationID = m.SystemLocationID"
            " AND o.UserGroupID = p.UserGroupID AND o.UserID = m.UserID)"
            " ORDER BY m.GroupUserSN DESC, p.UserGroupID")
            .arg(users(d, "uGroupUser"), users(d, "uSystemLocationGroup")),
        {kSuperUser});
    if (!move)
        return s.skip(QStringLiteral("no membership to move"));
    // A move is one update, so it asks for Update on uGroupUser and not for Delete and Insert as
    // leaving and joining would.
    const bool expected = allowed(s, Update, {QStringLiteral("uGroupUser"), QStringLiteral("mgAccess")});
    const QString what = QStringLiteral("user %1 moved to group %2")
                             .arg(move->integer(u"UserID"))
                             .arg(move->key(u"UserGroupID").toString());
    // Only the group changes; the user and the location stay, which is why the query matched the
    // new group to the membership's own location.
    const auto r = s.updateRow(what, commonTarget(d, "uGroupUser", "GroupUserSN"), kv(move->key(u"GroupUserSN")),
                               {{QStringLiteral("UserGroupID"), kv(move->key(u"UserGroupID"))}});
    judge(s, what, expected, r);
}

// The users' system (not this program) disables and enables accounts and
// gives a user rights of his own.
void accountSwitched(WriteStep &s)
{
    db::Database &d = s.db();
    // Now and then the super user, so that his writes are also tried with a disabled account. A
    // later draw of the same user enables him again.
    const int user = s.chance(10) ? kSuperUser : s.oneOf(QList<int>{101, 104, 106, 107, 108});
    const QString table = db::ProcedureArgs::table(d, QStringLiteral("SornikaSecurity"), QStringLiteral("Users"));
    // The opposite of what is stored now. An account that accountEnabled reads as disabled because
    // its value is null is set to 1.
    const int active = accountEnabled(d, user) ? 0 : 1;
    // No acting user is chosen and nothing is judged: the change comes from outside the program,
    // so the rights have no say in it. It matters through the later steps, which read the account
    // again.
    s.other(
        QStringLiteral("account %1 %2").arg(user).arg(active ? QStringLiteral("enabled") : QStringLiteral("disabled")),
        [&] {
            d.exec(QStringLiteral("UPDATE %1 SET IsActive = ? WHERE UserId = ?").arg(table), {active, user});
            return QString();
        });
}

void ownRightGiven(WriteStep &s)
{
    db::Database &d = s.db();
    const int user = s.oneOf(QList<int>{101, 104, 106, 107, 108});
    // These are the names that the judged steps pass to allowed(). A right on any other item would
    // change no expectation in this run.
    const QString item =
        s.oneOf(QList<QString>{QStringLiteral("uGroupAccess"), QStringLiteral("uGroupUser"), QStringLiteral("mgAccess"),
                               QStringLiteral("uAccess"), QStringLiteral("Logs"), QStringLiteral("tInCome")});
    // The item may be missing, for instance after itemDeleted removed it, and then the step is
    // skipped below because the right would have no AccessID to name.
    const QVariant access =
        d.scalar(QStringLiteral("SELECT a.AccessSN FROM %1 a JOIN %2 s ON s.SystemSN = a.SystemID AND s.SystemNO = ?"
                                " WHERE a.Name = ?")
                     .arg(users(d, "uAccess"), users(d, "uSystem")),
                 {kApplication, item});
    if (access.isNull())
        return s.skip(QStringLiteral("no item %1").arg(item));
    const QString table = users(d, "uUserAccess");
    // An own right counts only for a session at this location, since storedFlags compares the two.
    const QVariant location = kv(Key::parse(u"1.111").value());
    // The four flags packed into one number, taken apart again in the insert: 11 = 1 + 2 + 8
    // stores Enable, Ins and Del without Upd. An even number leaves Enable off, and the right then
    // helps only if another row enables the item.
    const int flags = s.below(16);
    s.other(QStringLiteral("user %1 given %2 flags %3 of his own").arg(user).arg(item).arg(flags), [&] {
        // The earlier row goes first, so the new flags replace the old ones. With both rows left,
        // storedFlags would join them and a right could grow but not shrink.
        d.exec(QStringLiteral("DELETE FROM %1 WHERE UserID = ? AND AccessID = ? AND SystemLocationID = ?").arg(table),
               {user, access, location});
        // Static, so the number goes on rising through the life of the process and no two rows
        // made here share a key; the first is 7001.111. The increment stands before the use.
        static int serial = 7000; // above the site's own
        d.exec(QStringLiteral("INSERT INTO %1 (UserAccessSN, SystemLocationID, UserID, AccessID, Enable, Ins, Upd, Del)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(table),
               {kv(Key::parse(QStringLiteral("%1.111").arg(++serial)).value()), location, user, access,
                (flags & Enabled) ? 1 : 0, (flags & Insert) ? 1 : 0, (flags & Update) ? 1 : 0,
                (flags & Delete) ? 1 : 0});
        return QString();
    });
}

// --- The writes of the users affected ---------------------------------------

void savedFilter(WriteStep &s)
{
    // The number returned is stored as the filter's UserID, so the user saves a filter of his own;
    // savedFilterChanged later looks for its owner in that column.
    const int user = anyone(s);
    // An empty list of items: only the account has to be enabled, and the flag passed plays no
    // part.
    const bool expected = allowed(s, Insert, {});
    const QString what = QStringLiteral("filter saved");
    const auto r = s.insertRow(what, {QStringLiteral("tFilterName"), QStringLiteral("FilterNameSN"), {}, {}, {}, kSite},
                               {{QStringLiteral("FilterNameSN"), kv(kSite)},
                                {QStringLiteral("Name"), QStringLiteral("فيلتر %1").arg(s.below(100))},
                                {QStringLiteral("UserID"), user},
                                {QStringLiteral("DataViewID"), QStringLiteral("frmDarkhast.dvDarkhast")}});
    judge(s, what, expected, r);
}

// Used for both the rename and the deletion, so that the two differ only in the call made.
const rowkit::RowWriter::Target kFilters{
    QStringLiteral("tFilterName"), QStringLiteral("FilterNameSN"), {}, {}, {}, kSite};

// His own saved filter renamed or deleted (another's: refused whatever his rights).
void savedFilterChanged(WriteStep &s)
{
    const int user = anyone(s);
    // Mostly one of his own, which he may change.
    auto filter = s.chance(70) ? s.pick(QStringLiteral("SELECT FilterNameSN, UserID FROM tFilterName WHERE UserID = ?"
                                                       " ORDER BY FilterNameSN DESC"),
                                        {user})
                               : std::nullopt;
    // Reached in about three cases of ten, and also when the user has no filter of his own. It
    // chooses among everybody's filters, so the one found may still be his.
    if (!filter)
        filter = s.pick(QStringLiteral("SELECT FilterNameSN, UserID FROM tFilterName ORDER BY FilterNameSN DESC"));
    if (!filter)
        return s.skip(QStringLiteral("no saved filter"));
    // Ownership is the condition added to the enabled account. The super user gets no exception:
    // renaming or deleting another user's filter is expected to be refused for him too. Update
    // stands for the deletion as well, since with no items the flag is not looked at.
    const bool expected = allowed(s, Update, {}) && filter->integer(u"UserID") == user;
    const QVariant key = kv(filter->key(u"FilterNameSN"));
    const bool rename = s.chance(60);
    const QString what = QStringLiteral("filter %1 of %2 %3")
                             .arg(filter->key(u"FilterNameSN").toString())
                             .arg(filter->integer(u"UserID"))
                             .arg(rename ? QStringLiteral("renamed") : QStringLiteral("deleted"));
    // The choice was drawn before the step's text was built, so the text and the write speak of
    // the same action.
    const auto r = rename ? s.updateRow(what, kFilters, key, {{QStringLiteral("Name"), QStringLiteral("فيلتر تازه")}})
                          : s.deleteRow(what, kFilters, key);
    judge(s, what, expected, r);
}

// A record of the log as the program writes one for the user (a screen
// opened, a row saved, edited or deleted): any logged-in user whose account
// is enabled.
void logRecordWritten(WriteStep &s)
{
    const int user = anyone(s);
    // The number goes into Status, and 4 also changes the table name to Form; the other three are
    // written as records about tInCome.
    const int action = s.oneOf(QList<int>{1, 2, 3, 4});
    const bool expected = allowed(s, Insert, {});
    const QString what = QStringLiteral("log record of action %1 written").arg(action);
    // Goes through a procedure and not through insertRow, with the acting user's own number as
    // UserID. The right on Logs is not asked for here, while deleting a record does need it.
    const auto r =
        s.call(what, QStringLiteral("_Logs_Insert"),
               {{QStringLiteral("LogSN"), kv(kSite)},
                {QStringLiteral("UserID"), user},
                {QStringLiteral("UserName"), QStringLiteral("كاربر %1").arg(user)},
                {QStringLiteral("HostName"), QStringLiteral("ws%1").arg(s.workstation())},
                {QStringLiteral("TableName"), action == 4 ? QStringLiteral("Form") : QStringLiteral("tInCome")},
                {QStringLiteral("PrimaryKey"), QStringLiteral("0")},
                {QStringLiteral("Status"), action},
                {QStringLiteral("Field1Name"), QStringLiteral("frmInCome")},
                {QStringLiteral("CompanyAppID"), 0},
                {QStringLiteral("CompanyID"), 1},
                {QStringLiteral("Identifier"), kv(kSite)}});
    judge(s, what, expected, r);
}

// The log's records are the program's: its view changes none, whatever the
// user's rights.
void logRecordChanged(WriteStep &s)
{
    anyone(s);
    const auto record = s.pick(QStringLiteral("SELECT LogSN FROM Logs ORDER BY LogSN DESC"));
    if (!record)
        return s.skip(QStringLiteral("no log record"));
    const QString what = QStringLiteral("log record %1 changed").arg(record->key(u"LogSN").toString());
    // The fourth member names an update procedure, so this step tries the write by the path a data
    // view with its own procedure would take.
    const auto r = s.updateRow(
        what, {QStringLiteral("Logs"), QStringLiteral("LogSN"), {}, QStringLiteral("_Logs_Update"), {}, kSite},
        kv(record->key(u"LogSN")), {{QStringLiteral("Field1Value"), QStringLiteral("تغيير")}});
    // The expectation is fixed at false, the super user included. Any refusal agrees with it,
    // whatever its kind, and any acceptance is recorded.
    judge(s, what, false, r);
}

void incomeSaved(WriteStep &s)
{
    anyone(s);
    db::Database &d = s.db();
    // The lowest existing keys are used so that the income refers to a supplier and a type that
    // exist. MIN over an empty table gives null, and the step is then skipped.
    const QVariant supplier = d.scalar(QStringLiteral("SELECT MIN(PeymankarSN) FROM tPeymankar"));
    const QVariant type = d.scalar(QStringLiteral("SELECT MIN(InComeTypeId) FROM tIncomeType"));
    if (supplier.isNull() || type.isNull())
        return s.skip(QStringLiteral("no supplier or income type"));
    const bool expected = allowed(s, Insert, {QStringLiteral("tInCome")});
    const QString what = QStringLiteral("income saved");
    // The key is passed as null here, unlike the other inserts, which pass kCodes or kSite for it.
    const auto r = s.insertRow(what, {QStringLiteral("tInCome"), QStringLiteral("IncomeId"), {}, {}, {}, kSite},
                               {{QStringLiteral("IncomeId"), QVariant()},
                                {QStringLiteral("PeymankarId"), supplier},
                                {QStringLiteral("InComeTypeId"), type},
                                {QStringLiteral("IsNoneInCome"), 0}});
    judge(s, what, expected, r);
}

void logRecordDeleted(WriteStep &s)
{
    anyone(s);
    const auto record = s.pick(QStringLiteral("SELECT LogSN FROM Logs ORDER BY LogSN DESC"));
    if (!record)
        return s.skip(QStringLiteral("no log record"));
    // Deleting follows the stored right on Logs, Enabled with Delete, in contrast to changing a
    // record, which no right permits.
    const bool expected = allowed(s, Delete, {QStringLiteral("Logs")});
    const QString what = QStringLiteral("log record %1 deleted").arg(record->key(u"LogSN").toString());
    // Here the fifth member is filled, the delete procedure, while the update procedure's place
    // stays empty.
    const auto r = s.deleteRow(
        what, {QStringLiteral("Logs"), QStringLiteral("LogSN"), {}, {}, QStringLiteral("_Logs_Delete"), kSite},
        kv(record->key(u"LogSN")));
    judge(s, what, expected, r);
}

// --- The login's and the password's writes --------------------------------

// A user number typed at the login and refused: the users database counts
// it while nobody is logged in on the connection (and drops failures too old
// to matter); or the number logs in after all and its failures are forgotten.
void loginTried(WriteStep &s)
{
    db::Database &d = s.db();
    // Kept because the call below has to run without a user. It is put back straight after the
    // call, before the result is judged.
    const db::Session was = d.session();
    const int number = s.oneOf(QList<int>{101, 104, 106, 107, 108});
    const bool succeeded = s.chance(30);
    const QString what = QStringLiteral("login of %1 %2")
                             .arg(number)
                             .arg(succeeded ? QStringLiteral("succeeded") : QStringLiteral("failed"));
    // A default session stands for a connection on which nobody is logged in. If it were left in
    // place, the steps after this one would run without their user and location.
    d.setSession(db::Session{});
    const auto r = succeeded
        ? s.call(what, QStringLiteral("_sp_LoginSucceeded"), {{QStringLiteral("UserID"), number}})
        : s.call(what, QStringLiteral("_sp_LoginFailed"),
                 {{QStringLiteral("UserID"), number}, {QStringLiteral("HostName"), QStringLiteral("ws")}});
    d.setSession(was);
    // No right and no account is asked for, so true is expected even when the number drawn belongs
    // to a disabled account. A refusal of another kind than the rights' is let pass by judge().
    judge(s, what, true, r);
}

// A user changes his own password, typing his present one (now and then
// wrongly) and a new one (now and then the same): refused unless the present
// one is his and his account is enabled.
void passwordChanged(WriteStep &s)
{
    const int user = anyone(s);
    db::Database &d = s.db();
    // The step has to type the password in plain form, so it keeps its own list of the present
    // ones, filled in rightsRun() and updated below.
    const QString known =
        d.scalar(QStringLiteral("SELECT Password FROM %1 WHERE UserId = ?").arg(kPasswords), {user}).toString();
    if (known.isEmpty())
        return s.skip(QStringLiteral("no password known for %1").arg(user));
    const bool typedRight = s.chance(80);
    // The added letter makes the typed password differ from the known one for certain, where a
    // random one could match by chance.
    const QString present = typedRight ? known : known + QStringLiteral("x");
    // In about one case of ten the new password repeats what was typed as the present one. A
    // random one such as p4711 could also repeat it by chance, which is why the next line compares
    // the two values and not the draw.
    const QString next = s.chance(10) ? present : QStringLiteral("p%1").arg(s.below(100000));
    // Three conditions must hold together: the present password typed rightly, a new one that
    // differs from it, and an enabled account. The items are empty, so no right is asked for.
    const bool expected = typedRight && next != present && allowed(s, Update, {});
    const QString what = QStringLiteral("password of %1 changed").arg(user);
    const auto r = s.call(what, QStringLiteral("_sp_ChangePassword"),
                          {{QStringLiteral("UserID"), user},
                           {QStringLiteral("Password"), present},
                           {QStringLiteral("NewPassword"), next}});
    // Follows the result and not the expectation: the list must say what the user can type now. If
    // it missed an accepted change, his next correct attempt would be typed with the old password
    // and refused.
    if (r.ok)
        d.exec(QStringLiteral("UPDATE %1 SET Password = ? WHERE UserId = ?").arg(kPasswords), {next, user});
    // Compares directly and does not use judge(), which lets an unexpected refusal pass unless its
    // kind is Right. Here a refusal of any kind counts when the passwords and the account allowed
    // the change.
    if (r.ok != expected)
        d.exec(QStringLiteral("INSERT INTO %1 (Step) VALUES (?)").arg(kOutcomes),
               {QStringLiteral("%1: %2 (%3)")
                    .arg(what,
                         r.ok ? QStringLiteral("accepted, refused by what was typed or the account")
                              : QStringLiteral("refused, allowed by what was typed and the account"),
                         r.error)
                    .left(400)});
}

// Puts the run together: the invariant to check, the steps to choose from and the preparation of
// the database. The step functions share no objects among themselves; what one leaves for another
// lies in the database, so prepare has to create the two helper tables before any step runs.
RandomRun rightsRun()
{
    RandomRun run;
    run.subsystem = QStringLiteral("shell");
    // The query returns the recorded breaches as they are, so the invariant holds while it returns
    // no rows, and each row's text tells which write went wrong, by whom and how.
    run.invariants = {{QStringLiteral("writes-follow-stored-rights"),
                       QStringLiteral("each write is accepted exactly when the account and the rights stored at that"
                                      " moment allow it"),
                       QStringLiteral("SELECT Step FROM %1").arg(kOutcomes)}};
    run.writes = {
        {QStringLiteral("group right granted"), 3, true, grant},
        {QStringLiteral("group right changed"), 2, true, changeRight},
        {QStringLiteral("group right revoked"), 2, true, revoke},
        {QStringLiteral("user joins a group"), 2, true, join},
        {QStringLiteral("user leaves a group"), 1, true, leave},
        {QStringLiteral("item described again"), 1, true, describeItem},
        {QStringLiteral("item added"), 1, false, newItem},
        {QStringLiteral("item deleted"), 1, false, itemDeleted},
        {QStringLiteral("membership moved"), 1, true, membershipMoved},
        {QStringLiteral("account disabled or enabled"), 2, false, accountSwitched},
        {QStringLiteral("a user's own right"), 2, false, ownRightGiven},
        {QStringLiteral("saved filter"), 2, false, savedFilter},
        {QStringLiteral("saved filter changed"), 2, false, savedFilterChanged},
        {QStringLiteral("log record written"), 2, false, logRecordWritten},
        {QStringLiteral("log record changed"), 1, false, logRecordChanged},
        {QStringLiteral("income"), 2, false, incomeSaved},
        {QStringLiteral("log record deleted"), 2, false, logRecordDeleted},
        {QStringLiteral("login tried"), 2, false, loginTried},
        {QStringLiteral("password changed"), 1, false, passwordChanged},
    };
    // Appended to the list above, so these writes are mixed with the rights' steps in the same
    // run.
    run.writes << testsupport::writes::edgeWrite(QStringLiteral("shell"));
    run.prepare = [](db::Database &db) {
        // The rights screen's tables as items of the application: the
        // buyer starts able to give groups rights, the observer to describe
        // items; nobody but the super user to place people.
        addAccount(db, 104, {"uGroupAccess"});
        // The order matters: uGroupUser is named for this user and his right to it is then
        // removed. The other way round he would keep the right and could begin the run placing
        // people.
        addAccount(db, 108, {"uAccess", "uGroupUser"});
        removeRight(db, 108, "uGroupUser");
        // The width must stay at least the 400 characters to which judge() and passwordChanged cut
        // their texts.
        db.exec(QStringLiteral("CREATE TABLE %1 (Step VARCHAR(400) NOT NULL)").arg(kOutcomes));
        // One row per user, so that the scalar read in passwordChanged has a single answer and the
        // update after an accepted change replaces it.
        db.exec(QStringLiteral("CREATE TABLE %1 (UserId INTEGER NOT NULL PRIMARY KEY, Password VARCHAR(100))")
                    .arg(kPasswords));
        // Starts the list with the passwords the demo accounts have at the outset. A user left out
        // of it would have his password steps skipped.
        for (const demo::DemoUser &u : demo::users())
            db.exec(QStringLiteral("INSERT INTO %1 (UserId, Password) VALUES (?, ?)").arg(kPasswords),
                    {u.id, u.password});
    };
    return run;
}

} // namespace

// Follows Qt Test's pairing by name: randomWrites_data adds the rows, and randomWrites then runs
// once for each of them.
class TestRightsInvariants : public QObject {
    Q_OBJECT

private slots:
    void randomWrites_data() { addRandomRunRows(5, 120); }
    // rightsRun() is called again for every row, so each starts from a freshly built description
    // of the run.
    void randomWrites() { runRandomWritesRow(rightsRun()); }
};

// The guiless main creates a QCoreApplication, which is enough since nothing here opens a window,
// and the test can run without a display.
QTEST_GUILESS_MAIN(TestRightsInvariants)
#include "tst_rightsinvariants.moc"
