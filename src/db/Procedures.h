#pragma once
// Server procedures (`_sp_...`, `SP_...`, `__Sp_...`) are C++ functions kept
// in one registry under exactly the names the screens call, looked up without
// regard to case. A call runs inside one transaction: everything it wrote is
// kept, or, when it fails, nothing is. A procedure checks the state and rights
// it depends on itself and refuses with a message the caller shows.

#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/Session.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace db {

class Database;
class ProcedureContext;

using ProcedureBody = std::function<void(ProcedureContext &)>;

struct ProcedureDef {
    QString name;
    QStringList parameters;   // in call order, for positional calls
    QStringList outputs;      // in call order
    ProcedureBody body;
};

// What a call returns. `ok` false carries the message to show; outputs and
// rows are then empty.
struct ProcedureResult {
    bool ok = false;
    QString error;
    // What failed, kept so the caller can name the field: an engine failure
    // inside the procedure (a constraint), or its own refusal (kind Other,
    // no engine text).
    std::optional<DbError> failure;
    // What kind of refusal `error` is, and the refusing rule's code (empty
    // unless the rule gives one): the caller decides on these, never on the
    // message's words.
    RefusalKind kind = RefusalKind::Rule;
    QString reason;
    QVariantMap outputs;      // keys as declared
    RecordSet rows;
    QVariant output(QStringView name) const;   // without regard to case
};

class ProcedureContext {
public:
    ProcedureContext(Database &db, const ProcedureDef &def, QVariantMap params)
        : m_db(db), m_def(def), m_params(std::move(params)) {}

    Database &db() { return m_db; }

    // The logged-in user the call acts for. Refuses the call when nobody has
    // logged in on the connection, or when the caller passed a user number
    // (`userParam`, when given) other than his.
    const Session &session();
    int actingUser(QStringView userParam = u"UserID");
    // Refuses the call when a user has logged in on the connection: for the
    // login's own work, done before anyone is.
    void requireNoSession();
    const ProcedureDef &definition() const { return m_def; }

    bool has(QStringView name) const;
    QVariant param(QStringView name) const;        // invalid when not given
    QString text(QStringView name) const;
    Key key(QStringView name) const;
    Decimal decimal(QStringView name) const;
    qint64 integer(QStringView name) const;

    void setOutput(const QString &name, const QVariant &value);
    void setRows(RecordSet rows) { m_rows = std::move(rows); }

    // Refuses the call: everything written so far is rolled back and the
    // caller gets `message`, a refusal of `kind`; `reason` is the code of a
    // rule whose refusal a screen shows its own way.
    [[noreturn]] void fail(const QString &message, RefusalKind kind = RefusalKind::Rule, const QString &reason = {});
    // The same, refused for want of the acting user's right.
    [[noreturn]] void failRight(const QString &message) { fail(message, RefusalKind::Right); }
    // The same, refused because the stored state is no longer what the
    // caller showed.
    [[noreturn]] void failStale(const QString &message) { fail(message, RefusalKind::Stale); }

    // Calls another procedure inside this call's transaction; its failure
    // fails this call too.
    ProcedureResult call(const QString &name, const QVariantMap &params);

    QVariantMap takeOutputs() { return std::move(m_outputs); }
    RecordSet takeRows() { return std::move(m_rows); }

private:
    Database &m_db;
    const ProcedureDef &m_def;
    QVariantMap m_params;
    QVariantMap m_outputs;
    RecordSet m_rows;
};

namespace Procedures {

// Registers a procedure; returns true so it can initialise a static.
bool add(ProcedureDef def);
const ProcedureDef *find(QStringView name);

// Named call: parameters by name (without regard to case).
ProcedureResult call(Database &db, const QString &name, const QVariantMap &params);
// Positional call, in the declared parameter order.
ProcedureResult callPositional(Database &db, const QString &name, const QVariantList &args);

} // namespace Procedures
} // namespace db
