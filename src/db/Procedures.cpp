/*
 * Keeps the procedures under their lower-cased names and runs them. Procedures::call finds the
 * definition, wraps the parameters in a ProcedureContext and runs the body inside a transaction;
 * the body reads inputs and leaves outputs and rows in the context. A refusal travels as a thrown
 * ProcedureRefusal, and call turns it into a result with ok false, so a caller tests ok.
 * callPositional only puts names to its arguments before going the same way.
 */
#include "db/Procedures.h"
#include "db/Database.h"

#include <QHash>
#include <memory>

namespace db {

namespace {

// The message a procedure refused with; kept apart from database errors so
// the caller shows it as it stands.
class ProcedureRefusal : public DbError {
public:
    ProcedureRefusal(const QString &message, RefusalKind kind, const QString &reason) : DbError(message)
    {
        setRefusal(kind);
        setReason(reason);
    }
};

// A static inside the function is built on first use, so add() can run from static initialisers in
// other source files, whatever order they run in.
QHash<QString, std::shared_ptr<ProcedureDef>> &registry()
{
    static QHash<QString, std::shared_ptr<ProcedureDef>> r;
    return r;
}

// Walks the map because QVariantMap compares its keys with regard to case. If two keys differ only
// in case, the first in map order wins, "USERID" before "UserID".
QVariant lookup(const QVariantMap &m, QStringView name)
{
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

} // namespace

QVariant ProcedureResult::output(QStringView name) const
{
    return lookup(outputs, name);
}

// True also for a parameter passed as NULL, which isNull() on param() cannot tell from one not
// passed.
bool ProcedureContext::has(QStringView name) const
{
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant ProcedureContext::param(QStringView name) const
{
    return lookup(m_params, name);
}

QString ProcedureContext::text(QStringView name) const
{
    const QVariant v = param(name);
    return v.isNull() ? QString() : v.toString();
}

Key ProcedureContext::key(QStringView name) const
{
    return Key::fromVariantOrZero(param(name));
}
Decimal ProcedureContext::decimal(QStringView name) const
{
    return Decimal::fromVariantOrZero(param(name));
}
// Takes the whole part only and refuses nothing for a fraction or a missing value; a body that
// must refuse those uses ProcedureArgs::requireInteger.
qint64 ProcedureContext::integer(QStringView name) const
{
    return Decimal::fromVariantOrZero(param(name)).wholePart();
}

const Session &ProcedureContext::session()
{
    if (!m_db.session().loggedIn())
        failRight(QStringLiteral("كاربري وارد سيستم نشده است"));
    return m_db.session();
}

void ProcedureContext::requireNoSession()
{
    if (m_db.session().loggedIn())
        fail(QStringLiteral("اين كار فقط هنگام ورود به سيستم انجام مي شود"));
}

// The number returned comes from the session; the parameter is only checked against it. An empty
// parameter name skips the check.
int ProcedureContext::actingUser(QStringView userParam)
{
    const int user = session().userId;
    if (!userParam.isEmpty()) {
        const QVariant given = param(userParam);
        const bool empty = !given.isValid() || given.isNull()
            || (given.metaType().id() == QMetaType::QString && given.toString().trimmed().isEmpty());
        if (!empty) {
            const auto number = Decimal::fromVariant(given);
            // Compared as decimals, so for user 7 a passed 7.5 is refused instead of being cut to
            // a match.
            if (!number || *number != Decimal(user))
                failRight(QStringLiteral("اين كار فقط به نام كاربري كه وارد سيستم شده است انجام مي شود"));
        }
    }
    return user;
}

void ProcedureContext::setOutput(const QString &name, const QVariant &value)
{
    for (const QString &o : m_def.outputs) {
        if (o.compare(name, Qt::CaseInsensitive) == 0) {
            // Stored under the declared spelling: a body that sets "total" and later "TOTAL"
            // overwrites one entry.
            m_outputs.insert(o, value);
            return;
        }
    }
    throw DbError(QStringLiteral("خروجي %1 در روال %2 تعريف نشده است").arg(name, m_def.name));
}

void ProcedureContext::fail(const QString &message, RefusalKind kind, const QString &reason)
{
    throw ProcedureRefusal(message, kind, reason);
}

ProcedureResult ProcedureContext::call(const QString &name, const QVariantMap &params)
{
    ProcedureResult r = Procedures::call(m_db, name, params);
    if (!r.ok) {
        // An engine failure inside keeps what it says about the failure.
        if (r.failure && r.failure->isEngineFailure())
            throw *r.failure;
        // Built anew from the result, since an exception other than DbError leaves no failure to
        // rethrow. Kind and reason go along, so the outermost caller can still decide on them.
        throw ProcedureRefusal(r.error, r.kind, r.reason);
    }
    return r;
}

namespace Procedures {

bool add(ProcedureDef def)
{
    // Taken first, because the next line moves def away. A second definition whose name differs
    // only in case replaces the earlier one.
    const QString k = def.name.toLower();
    registry().insert(k, std::make_shared<ProcedureDef>(std::move(def)));
    return true;
}

// The registry keeps ownership. The definition sits behind a shared_ptr, so its address holds when
// the hash grows.
const ProcedureDef *find(QStringView name)
{
    const auto it = registry().constFind(name.toString().toLower());
    return it == registry().cend() ? nullptr : it->get();
}

ProcedureResult call(Database &db, const QString &name, const QVariantMap &params)
{
    ProcedureResult result;
    const ProcedureDef *def = find(name);
    if (!def) {
        result.error = QStringLiteral("روال %1 وجود ندارد").arg(name);
        return result;
    }
    ProcedureContext ctx(db, *def, params);
    try {
        // Built before the transaction and therefore destroyed after it, so it is still in force
        // while the transaction ends.
        const Database::ProgramWrite program(db);
        Transaction t(db);
        def->body(ctx);
        t.commit();
        result.ok = true;
        // Moved out only after the commit: if the commit throws, the result carries no outputs or
        // rows.
        result.outputs = ctx.takeOutputs();
        result.rows = ctx.takeRows();
    } catch (const DbError &e) {
        result.error = e.message();
        result.kind = e.refusal();
        result.reason = e.reason();
        result.failure = e;
    } catch (const DecimalOverflow &e) {
        // A figure past what an amount can be: its own Persian message.
        result.error = QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        // Not a message of ours: the user gets a Persian one.
        qWarning("procedure %s: %s", qPrintable(name), e.what());
        result.error = DbError::kindMessage(DbError::Kind::Other);
    }
    return result;
}

ProcedureResult callPositional(Database &db, const QString &name, const QVariantList &args)
{
    const ProcedureDef *def = find(name);
    if (!def) {
        ProcedureResult r;
        r.error = QStringLiteral("روال %1 وجود ندارد").arg(name);
        return r;
    }
    QVariantMap named;
    // Stops at the shorter list: two arguments for three declared parameters leave the third not
    // given.
    for (int i = 0; i < args.size() && i < def->parameters.size(); ++i)
        named.insert(def->parameters.at(i), args.at(i));
    return call(db, name, named);
}

} // namespace Procedures
} // namespace db
