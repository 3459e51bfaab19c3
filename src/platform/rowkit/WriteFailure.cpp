/*
 * Turns a refused database write into a sentence for the user and an entry for the log. The report
 * functions complete the error from the schema, pass its text to the installed hook or to
 * qWarning, and then let message choose the wording by kind of failure. refusedDelete feeds the
 * same path before a delete is tried, by catching what the reference check throws. The hook and
 * the g_logging flag are shared by the whole process, and schema lookups that fail on the way are
 * swallowed so that the original failure is still the one reported.
 */
#include "platform/rowkit/WriteFailure.h"

#include "db/Database.h"
#include "db/Domains.h"
#include "db/FailureDetails.h"
#include "db/References.h"
#include "db/SchemaInfo.h"
#include "platform/rowkit/Connection.h"

#include <QDebug>

namespace rowkit::WriteFailure {

namespace {

using Kind = db::DbError::Kind;

WriteFailure::LogHook &hook()
{
    // Built on first use and empty until setLogHook fills it; the reference lets the setter and
    // report work on the same object.
    static LogHook h;
    return h;
}

bool g_logging = false; // the log's own write failing is not logged again

QString quoted(const QString &caption)
{
    return QStringLiteral("«%1»").arg(caption);
}

QString tableCaption(Connection *c, const QString &table)
{
    // An empty result means "no caption" to the callers, and trimming makes a caption of blanks
    // count as none too.
    return c && !table.isEmpty() ? c->TableCaption(table).trimmed() : QString();
}

// The field's caption; a link column without one is named by the table it
// refers to.
QString fieldCaption(Connection *c, const QString &table, const QString &column)
{
    if (!c || column.isEmpty())
        return {};
    const QString own = c->FieldCaption(table, column).trimmed();
    if (!own.isEmpty() || table.isEmpty() || !c->database())
        return own;
    try {
        // The first foreign key on the column, compared without regard to case, decides whose
        // table caption stands in.
        for (const db::ForeignKey &k : db::SchemaInfo::of(*c->database()).foreignKeysOf(table))
            if (k.column.compare(column, Qt::CaseInsensitive) == 0)
                return tableCaption(c, k.refTable);
    } catch (const db::DbError &) {
    }
    return {};
}

// What the log keeps: the engine's own text, or, for a refusal the layer
// found itself (a row still referred to, seen before the delete), what it found.
QString logText(const db::DbError &e)
{
    if (e.isEngineFailure())
        return e.engineText();
    // Indexed by the numeric value of Kind, so the order must follow the enum and a new kind needs
    // an entry here, or the index runs past the end.
    static const char *const kinds[] = {"other",    "foreign key", "still referenced", "unique", "not null",
                                        "too long", "check"};
    // A Referenced error with table A, column B and other table C gives "still referenced: A.B ->
    // C"; empty parts drop out with their separators.
    QString t = QStringLiteral("%1: %2").arg(QLatin1String(kinds[int(e.kind())]), e.table());
    if (!e.column().isEmpty())
        t += u'.' + e.column();
    if (!e.otherTable().isEmpty())
        t += QStringLiteral(" -> ") + e.otherTable();
    return t;
}

// The table written; for a procedure, the table the engine named.
QString logKind(db::Database *database, const db::DbError &e, const QString &written)
{
    // The name the schema gives for the written table comes first. When it gives none or the
    // lookup throws, the engine's table is used, and `written` itself only if that is empty too.
    try {
        if (database) {
            const QString table = db::SchemaInfo::of(*database).tableName(written);
            if (!table.isEmpty())
                return table;
        }
    } catch (const db::DbError &) {
    }
    return e.table().isEmpty() ? written : e.table();
}

} // namespace

QString message(Connection *connection, const db::DbError &e)
{
    const QString field = fieldCaption(connection, e.table(), e.column());
    const QString table = tableCaption(connection, e.table());
    // Cases try the most specific caption first; a break means no caption was found and leads to
    // the error's own message at the end.
    switch (e.kind()) {
    case Kind::Unique:
        if (!field.isEmpty())
            return QStringLiteral("%1 تكراري است").arg(quoted(field));
        if (!table.isEmpty())
            return QStringLiteral("اين رديف در %1 تكراري است").arg(quoted(table));
        break;
    case Kind::NotNull:
        if (!field.isEmpty())
            return QStringLiteral("%1 وارد نشده است").arg(quoted(field));
        if (!table.isEmpty())
            return QStringLiteral("يكي از اطلاعات لازم %1 وارد نشده است").arg(quoted(table));
        break;
    case Kind::TooLong:
        if (!field.isEmpty())
            return QStringLiteral("%1 بيش از حد طولاني است").arg(quoted(field));
        if (!table.isEmpty())
            return QStringLiteral("يكي از متن هاي %1 بيش از حد طولاني است").arg(quoted(table));
        break;
    case Kind::ForeignKey: {
        // Without a field caption the table referred to is named, since that is where the entered
        // value is missing.
        const QString named = !field.isEmpty() ? field : tableCaption(connection, e.otherTable());
        if (!named.isEmpty())
            return QStringLiteral("%1 وارد شده در اطلاعات پايه وجود ندارد").arg(quoted(named));
        break;
    }
    case Kind::Referenced:
        // Here the error's table must be the one holding the reference, because the sentence says
        // where the row is in use.
        if (!table.isEmpty())
            return QStringLiteral("اين رديف در %1 به كار رفته است و حذف نمي شود").arg(quoted(table));
        break;
    case Kind::Check:
        // A declared domain's message names the field and what it may hold.
        if (db::Domains::byName(e.constraint()) || db::Domains::namedIn(e.table(), e.constraint()))
            return e.message();
        if (!field.isEmpty())
            return QStringLiteral("مقدار %1 مجاز نيست").arg(quoted(field));
        if (!table.isEmpty())
            return QStringLiteral("مقدار وارد شده در %1 مجاز نيست").arg(quoted(table));
        break;
    case Kind::Other: break;
    }
    return e.message();
}

QString report(Connection *connection, db::DbError error, const QString &table, const QVariant &key,
               const QVariantMap &values)
{
    db::Database *database = connection ? connection->database() : nullptr;
    // `error` is a by-value copy, so completing it leaves the caller's object alone while the log
    // text and the message below both gain from it.
    if (database && database->transactionDepth() == 0)
        db::FailureDetails::complete(*database, error, table, values);
    // A lost connection or a locked database is not a refused write: the
    // database layer has logged it, and the activity log may not be reachable.
    if ((error.isEngineFailure() || error.isConstraint()) && !error.isSiteFailure()) {
        const QString text = logText(error);
        if (hook() && !g_logging && (!database || database->transactionDepth() == 0)) {
            // If the hook's own write fails and comes back into report, the raised flag skips both
            // the hook and the warning. Catching everything guarantees that the flag is lowered
            // again and the user still gets a message.
            g_logging = true;
            try {
                hook()(logKind(database, error, table), key, text);
            } catch (...) {
            }
            g_logging = false;
        } else if (!g_logging) {
            qWarning().noquote() << "rowkit: write refused:" << text;
        }
    }
    return message(connection, error);
}

QString report(Connection *connection, const RowWriter::Result &result, const QString &table, const QVariantMap &values)
{
    if (!result.failure)
        return result.error;
    return report(connection, *result.failure, table, result.key, values);
}

QString refusedDelete(Connection *connection, const RowWriter::Target &target, const QVariant &key,
                      const QVariantMap &values)
{
    db::Database *database = connection ? connection->database() : nullptr;
    if (!database || !target.deleteProcedure.isEmpty() || key.isNull() || !key.isValid())
        return {};
    try {
        // The check answers by throwing: a normal return falls through to the empty string, which
        // means the delete may go ahead. A DbError of another kind raised here also comes back as
        // a message.
        db::References::refuseDelete(*database, target.table, target.keyColumn, key);
    } catch (const db::DbError &e) {
        return report(connection, e, target.table, key, values);
    }
    return {};
}

void setLogHook(LogHook h)
{
    // Replaces the earlier hook; an empty function sends later refusals to qWarning again.
    hook() = std::move(h);
}

} // namespace rowkit::WriteFailure
