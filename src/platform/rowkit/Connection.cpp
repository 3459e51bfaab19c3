/*
 * Wraps one db::Database for the data views: it opens the database from the login details and runs
 * procedures and fills combos through it. Failures of these calls are reported by the return value
 * with the reason in m_lastError, while db() throws when nothing is open. The session, the
 * captions and the table-to-database map are kept outside the database object, so they can be set
 * before OpenConnection() and survive a reopening.
 */
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Values.h"
#include "platform/rowkit/WriteFailure.h"

#include "db/Catalog.h"
#include "db/ListSession.h"
#include "platform/os/SiteSettings.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace rowkit {

namespace {

// How long a list on a PostgreSQL server may stay unread while it holds its
// read transaction: the site's [Database] ListQuietSeconds (0: without
// limit).
int listQuietSeconds()
{
    bool ok = false;
    const int seconds =
        os::SiteSettings::value(QStringLiteral("Database"), QStringLiteral("ListQuietSeconds")).toInt(&ok);
    // Zero is accepted because it means no limit. A negative number or a text that is not a number
    // gives the default.
    return ok && seconds >= 0 ? seconds : db::lists::kQuietSeconds;
}

} // namespace

// Only prepares m_info and m_home; nothing is opened until OpenConnection().
Connection::Connection(const QString &server, const QString &database, const QString &login,
                       const QString &password, QObject *parent)
    : QObject(parent), m_serverText(server), m_database(database), m_login(login), m_password(password)
{
    m_info = db::ServerInfo::fromServerText(server);
    m_info.user = login;
    m_info.password = password;
    const db::LogicalDatabase *ld = db::catalog::find(database);
    // A catalogued database other than the main one becomes the home itself. For any other name
    // the home is the main database, and on SQLite a name that is not empty is then used as the
    // main file.
    if (ld && !ld->isMain) {
        m_home = ld->name;
    } else {
        m_home = QString::fromLatin1(db::catalog::MainDatabase);
        if (m_info.engine == db::Engine::SQLite && !database.isEmpty())
            m_info.mainFile = database;
    }
}

Connection::~Connection() = default;

int Connection::lockWaitSeconds()
{
    bool ok = false;
    const int seconds = os::SiteSettings::value(QStringLiteral("Database"), QStringLiteral("LockWaitSeconds")).toInt(&ok);
    // Unlike ListQuietSeconds, zero is not accepted here: "30" gives 30, while "0" and "abc" give
    // the default of a fresh ServerInfo.
    return ok && seconds > 0 ? seconds : db::ServerInfo().lockWaitSeconds;
}

bool Connection::OpenConnection()
{
    // The old database is dropped before the attempt, so a failed opening does not leave the
    // earlier connection in use.
    m_db.reset();
    m_lastError.clear();
    // A timeout of zero or less counts as not set and becomes 60 seconds.
    m_info.connectTimeoutSeconds = ConnectionTimeout > 0 ? ConnectionTimeout : 60;
    m_info.lockWaitSeconds = lockWaitSeconds();
    db::lists::setQuietSeconds(listQuietSeconds());
    try {
        m_db = db::Database::open(m_info, m_home);
        // The new Database object has not seen the session given to SetSession(), so it is passed
        // on at each opening.
        m_db->setSession(m_session);
        return true;
    } catch (const db::DbError &e) {
        // The engine's reason is for whoever sets up the site, not for the
        // user (the database layer logs a server or file it cannot reach).
        if (e.isEngineFailure() && !e.isConnectionLost() && !e.isBusy())
            qWarning("rowkit: %s: %s", qPrintable(m_info.describe()), qPrintable(e.engineText()));
        m_lastError = e.message();
        return false;
    }
}

void Connection::SetSession(const db::Session &session)
{
    m_session = session;
    if (m_db)
        m_db->setSession(session);
}

int Connection::State() const
{
    return m_db && m_db->isOpen() ? 1 : 0;
}

bool Connection::IsAlive()
{
    return m_db && m_db->isAlive();
}

void Connection::Close()
{
    m_db.reset();
}

// Do not keep the reference across Close(), Done() or OpenConnection(): each of them resets m_db.
db::Database &Connection::db()
{
    if (!m_db)
        throw db::DbError(QStringLiteral("اتصال به پايگاه داده برقرار نيست"));
    return *m_db;
}

void Connection::DefineField(const QString &column, const QString &caption)
{
    // The column may be given as "table.column"; FieldCaption() tries that form before the bare
    // column name.
    m_captions.insert(column.toLower(), caption);
}

QString Connection::FieldCaption(const QString &table, const QString &column) const
{
    // Only the last part of the table name counts. For "dbo.Orders" and "Code" the keys tried are
    // "orders.code" and then "code"; with neither defined the result is empty.
    const QString t = table.section(u'.', -1).toLower();
    const QString c = column.toLower();
    if (!t.isEmpty()) {
        const auto it = m_captions.constFind(t + u'.' + c);
        if (it != m_captions.cend())
            return *it;
    }
    return m_captions.value(c);
}

// Tells a caption defined as empty from one never defined, which FieldCaption() cannot, as it
// returns an empty text for both.
bool Connection::HasFieldCaption(const QString &table, const QString &column) const
{
    const QString t = table.section(u'.', -1).toLower();
    const QString c = column.toLower();
    return (!t.isEmpty() && m_captions.contains(t + u'.' + c)) || m_captions.contains(c);
}

void Connection::DefineTable(const QString &table, const QString &caption)
{
    // Keyed by the last part in lower case, so "dbo.Orders" and "orders" share one caption.
    m_tableCaptions.insert(table.section(u'.', -1).trimmed().toLower(), caption);
}

QString Connection::TableCaption(const QString &table) const
{
    return m_tableCaptions.value(table.section(u'.', -1).trimmed().toLower());
}

void Connection::DefineDatabaseOfTables(const QString &prefix, const QString &tables)
{
    // "Anbar.." and "Anbar.dbo." both name the database Anbar.
    const QString database = prefix.section(u'.', 0, 0).trimmed();
    // With the prefix "Anbar.." and the tables "Goods, Units", the map gets "goods" for
    // "Anbar.Goods" and "units" for "Anbar.Units". A table listed again takes the later database.
    for (const QString &t : tables.split(u',', Qt::SkipEmptyParts)) {
        const QString name = t.trimmed();
        if (!name.isEmpty())
            m_foreignTables.insert(name.toLower(), database + u'.' + name);
    }
}

QString Connection::QualifiedTable(const QString &table) const
{
    // The whole name is the key and a name not found comes back unchanged, so with only "Goods"
    // listed, "Anbar.Goods" is not qualified twice.
    return m_foreignTables.value(table.trimmed().toLower(), table);
}

db::ProcedureResult Connection::CallProcedure(const QString &procedure, const QVariantMap &arguments)
{
    db::ProcedureResult r;
    if (!m_db) {
        r.error = QStringLiteral("اتصال به پايگاه داده برقرار نيست");
    } else {
        r = db::Procedures::call(*m_db, procedure, arguments);
        // A failure with details is turned into the text for the user by WriteFailure; otherwise
        // the error set by the call stands.
        if (!r.ok && r.failure)
            r.error = WriteFailure::report(this, *r.failure, procedure, QVariant(), arguments);
    }
    // Success clears the text, so an error of an earlier call is not taken for one of this call.
    m_lastError = r.ok ? QString() : r.error;
    return r;
}

// Returns 0 on success and -1 on failure, with the reason in m_lastError.
int Connection::CallSP(const QString &procedure, const QVariantList &arguments, QVariantList &outputs)
{
    const db::ProcedureDef *def = db::Procedures::find(procedure);
    if (!def) {
        m_lastError = QStringLiteral("روال %1 وجود ندارد").arg(procedure);
        return -1;
    }
    QVariantMap named;
    // Arguments are matched to the parameters by position, up to the shorter list. Two arguments
    // for three parameters leave the third out of the map, and arguments beyond the last parameter
    // are ignored.
    for (int i = 0; i < arguments.size() && i < def->parameters.size(); ++i)
        named.insert(def->parameters.at(i), arguments.at(i));
    const db::ProcedureResult r = CallProcedure(procedure, named);
    if (!r.ok)
        return -1;
    // Reached only on success, so after a failure the caller's list is as it was. The values
    // follow the order of the definition's outputs.
    outputs.clear();
    for (const QString &o : def->outputs)
        outputs << r.output(o);
    return 0;
}

int Connection::CallSP(const QString &procedure, const QVariantList &arguments)
{
    QVariantList ignored;
    return CallSP(procedure, arguments, ignored);
}

// An unknown procedure gives an empty record set, so a caller must look at the last error to tell
// it from a result without rows.
db::RecordSet Connection::SPRecordset(const QString &procedure, const QVariantList &arguments)
{
    const db::ProcedureDef *def = db::Procedures::find(procedure);
    if (!def) {
        m_lastError = QStringLiteral("روال %1 وجود ندارد").arg(procedure);
        return {};
    }
    QVariantMap named;
    for (int i = 0; i < arguments.size() && i < def->parameters.size(); ++i)
        named.insert(def->parameters.at(i), arguments.at(i));
    return CallProcedure(procedure, named).rows;
}

bool Connection::BindComponent(QComboBox *combo, const QString &sql, const QString &boundColumn,
                               const QString &listColumn, const QVariantList &params)
{
    if (!combo)
        return false;
    try {
        // Item data as the data views keep values (keys as Key), so that a
        // view's value finds its item. Filled silently: a combo that gets its
        // first item selects it by itself, which must not reach a row as if
        // the user had chosen it. A big list is searched as the user types.
        ComboSearch::Source source{sql, params, boundColumn, listColumn, nullptr, nullptr};
        const QString kindColumn = boundColumn.trimmed();
        // The column name is captured by value because a searched combo keeps its source and calls
        // this again after BindComponent() has returned.
        source.keyOf = [kindColumn](const QVariant &raw) { return normalise(raw, valueKindOf(kindColumn, raw.metaType())); };
        // The current item's data is passed as the value to keep, so binding a combo again holds
        // the user's choice when the new list still has it.
        if (!ComboSearch::fill(combo, this, std::move(source), combo->currentData())) {
            m_lastError = QStringLiteral("ستون فهرست پيدا نشد");
            return false;
        }
        return true;
    } catch (const db::DbError &e) {
        m_lastError = e.message();
        return false;
    }
}

void Connection::UnboundComponent(QComboBox *combo)
{
    if (combo)
        combo->clear();
}

void Connection::Done()
{
    // Same effect as Close(). The login details stay, so OpenConnection() can open the database
    // again.
    m_db.reset();
}

} // namespace rowkit
