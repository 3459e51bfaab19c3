/*
 * Turns one insert, update or delete of a row into a single transaction and reports how it went as
 * a Result instead of an exception. The public methods each hand run() a lambda that fills a
 * shared Result while it works; helpers below it throw to stop, and run() maps the exception type
 * to the result's flags. Write guards run before the statement, and updates and deletes lock the
 * stored row before the guards. The Result also records the command as it was carried out, whether
 * by a procedure or by SQL built here from checked names and bound values.
 */
#include "platform/rowkit/RowWriter.h"

#include "db/Database.h"
#include "db/Keys.h"
#include "db/Procedures.h"
#include "db/References.h"
#include "db/RowLock.h"
#include "db/WriteGuards.h"
#include "platform/rowkit/SelectBuilder.h"
#include "platform/rowkit/Values.h"

namespace rowkit {

namespace {

// The row another workstation changed or deleted since the screen read it.
class StaleRow : public db::DbError {
public:
    StaleRow(const QString &message, bool gone) : db::DbError(message), gone(gone)
    {
        // Carried as the refusal kind so that refused() copies it into the result like that of any
        // other DbError.
        setRefusal(db::RefusalKind::Stale);
    }
    bool gone;
};

// The re-reading this text speaks of is left to the screen, which learns of it from Result::stale.
const QString kChanged =
    QStringLiteral("اين رديف در اين فاصله از جاي ديگري تغيير كرده است؛ اطلاعات آن دوباره خوانده شد");
const QString kGone = QStringLiteral("اين رديف در اين فاصله از جاي ديگري حذف شده است");

// A key given as its fraction alone (the site identifier, 0.101, 0.111) is
// the seed of a new row's key, whatever the key column is called.
bool takesFraction(const Key &k)
{
    // 0.101 has serial 0 and is a seed; 5.101 is a whole key. A plain 0 has no fraction to keep,
    // so it is not a seed either.
    return k.serial() == 0 && !k.isZero();
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The values a procedure declares, under its own parameter names.
QVariantMap procedureParams(const db::ProcedureDef &def, const QVariantMap &values)
{
    QVariantMap out;
    // Driven by the declared parameters: a value the procedure does not declare is dropped, and a
    // parameter with no value is left out rather than passed as null. A declared "Sn" given "SN"
    // goes out as "Sn".
    for (const QString &p : def.parameters) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (same(it.key(), p)) {
                out.insert(p, it.value());
                break;
            }
        }
    }
    return out;
}

QVariant valueOf(const QVariantMap &values, const QString &column)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (same(it.key(), column))
            return it.value();
    }
    // An invalid QVariant means no such column; insert() tests for it when looking for the new
    // key.
    return {};
}

void requireNames(const RowWriter::Target &t, const QVariantMap &values)
{
    // Names are joined into the SQL text, where a placeholder cannot stand, so each must pass as
    // an identifier before a statement is built. Values are bound instead.
    if (!SelectBuilder::isIdentifier(t.table, true) || !SelectBuilder::isIdentifier(t.keyColumn))
        throw db::DbError(QStringLiteral("جدول يا كليد نادرست: %1.%2").arg(t.table, t.keyColumn));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!SelectBuilder::isIdentifier(it.key()))
            throw db::DbError(QStringLiteral("نام ستون نادرست است: %1").arg(it.key()));
    }
}

// Calls a procedure inside the caller's transaction; its refusal throws.
void callProcedure(db::Database &db, const QString &name, int kind, const QVariantMap &values, RowWriter::Result &r)
{
    // Kind and name are recorded before anything can throw, so a failed result still tells which
    // procedure was meant.
    r.command.kind = kind;
    r.command.procedure = name;
    const db::ProcedureDef *def = db::Procedures::find(name);
    if (!def)
        throw db::DbError(QStringLiteral("روال %1 وجود ندارد").arg(name));
    r.command.parameters = procedureParams(*def, values);
    const db::ProcedureResult pr = db::Procedures::call(db, name, r.command.parameters);
    // The full failure is rethrown when there is one, which keeps its refusal kind and reason;
    // otherwise only the message is left to throw.
    if (!pr.ok)
        throw pr.failure ? *pr.failure : db::DbError(pr.error);
    r.command.outputs = pr.outputs;
}

// The stored row still holds what the screen read in the columns the update
// changes; locks it until the transaction ends.
void requireUnchanged(db::Database &db, const RowWriter::Target &t, const QVariant &key, const QVariantMap &original)
{
    requireNames(t, original);
    QStringList columns = original.keys();
    // With no columns to compare, SELECT 1 still finds and locks the row, so the check comes down
    // to whether it exists.
    const QString select = columns.isEmpty() ? QStringLiteral("1") : columns.join(QStringLiteral(", "));
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(select, t.table, t.keyColumn) + db::forUpdate(db);
    const db::RecordSet rs = db.query(sql, {key});
    if (rs.isEmpty())
        throw StaleRow(kGone, true);
    for (const QString &column : std::as_const(columns)) {
        // Compared through sameValue; the first column that differs ends the write.
        if (!sameValue(rs.value(0, column), original.value(column)))
            throw StaleRow(kChanged, false);
    }
}

void refused(RowWriter::Result &r, const db::DbError &e)
{
    // Leaves stale, gone and failure alone: each catch in run() sets those that fit its exception.
    r.ok = false;
    r.error = e.message();
    r.kind = e.refusal();
    r.reason = e.reason();
}

// Runs one write in its own transaction; failures become the result's error.
template<class Write>
RowWriter::Result run(db::Database &db, RowWriter::Result r, Write write)
{
    try {
        // Declared before the transaction, so it is destroyed after it and covers the whole
        // transaction, its end included.
        const db::Database::ProgramWrite program(db);
        db::Transaction t(db);
        write(r);
        t.commit();
        // Set only once the commit has returned; a commit that throws is reported as a failure.
        // The catches run from special to general, since a DbError handler placed first would also
        // take StaleRow.
        r.ok = true;
    } catch (const StaleRow &e) {
        refused(r, e);
        r.stale = true;
        r.gone = e.gone;
    } catch (const db::WriteRefusal &e) {
        refused(r, e);
        r.stale = true;
    } catch (const db::DbError &e) {
        refused(r, e);
        // The exception itself is kept only here; a stale row is told by the flags.
        r.failure = e;
    } catch (const DecimalOverflow &e) {
        // A figure of the row, or one computed from it, past what an amount
        // can be: refused like a value outside its domain.
        refused(r, db::DbError(QString::fromUtf8(e.what())));
    }
    return r;
}

// Describes a write for the guards and follow-ups. The procedure is the target's for that
// operation, and stays empty when the table's own statement is used.
db::GuardedWrite guarded(db::GuardedWrite::Op op, const RowWriter::Target &t, const QVariant &key,
                         const QVariantMap &values)
{
    db::GuardedWrite w;
    w.op = op;
    w.table = t.table;
    w.keyColumn = t.keyColumn;
    w.key = key;
    w.values = values;
    w.procedure = op == db::GuardedWrite::Insert ? t.insertProcedure
        : op == db::GuardedWrite::Update         ? t.updateProcedure
                                                 : t.deleteProcedure;
    return w;
}

} // namespace

RowWriter::Result RowWriter::insert(db::Database &db, const Target &target, const QVariantMap &values)
{
    return run(db, Result{}, [&](Result &r) {
        // No key is passed yet, as the new one is known only after the insert; followUp gets it.
        db::WriteGuards::check(db, guarded(db::GuardedWrite::Insert, target, {}, values));
        if (!target.insertProcedure.isEmpty()) {
            callProcedure(db, target.insertProcedure, 1, values, r);
            r.key = r.command.outputs.isEmpty() ? QVariant() : valueOf(r.command.outputs, target.keyColumn);
            // A sole output is taken as the key even under another name. With several outputs and
            // none named like the key column, the key stays invalid and the insert still succeeds.
            if (!r.key.isValid() && r.command.outputs.size() == 1)
                r.key = r.command.outputs.first();
            if (const auto k = Key::fromVariant(r.key))
                r.key = QVariant::fromValue(*k);
            r.command.key = r.key;
            db::WriteGuards::followUp(db, guarded(db::GuardedWrite::Insert, target, r.key, values));
            return;
        }
        requireNames(target, values);
        r.command.kind = 1;
        r.command.parameters = values;
        const QVariant given = valueOf(values, target.keyColumn);
        const auto keyValue = Key::fromVariant(given);
        std::optional<Key> fraction;
        // In a column ending in SN, 5.101 keeps only 0.101 and gets a new serial; in another
        // column 5.101 is inserted as given, while 0.101 is a seed in both. The target's own
        // fraction serves only when the value cannot be read as a key.
        if (keyValue
            && (takesFraction(*keyValue) || target.keyColumn.endsWith(QLatin1String("SN"), Qt::CaseInsensitive)))
            fraction = keyValue->fraction();
        else if (!keyValue && target.newKeyFraction)
            fraction = target.newKeyFraction;
        if (fraction) {
            QVariantMap rest;
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                // The key goes to Keys::insert separately. Nulls are left out of the statement, so
                // the database applies the column's default.
                if (!same(it.key(), target.keyColumn) && !it.value().isNull())
                    rest.insert(it.key(), it.value());
            }
            const Key key = db::Keys::insert(db, target.table, target.keyColumn, *fraction, rest);
            r.key = QVariant::fromValue(key);
            r.command.statement = QStringLiteral("INSERT INTO %1").arg(target.table);
        } else {
            QStringList cols, marks;
            QVariantList params;
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (it.value().isNull())
                    continue;
                // The three lists grow together, so the nth mark binds the nth value.
                cols << it.key();
                marks << QStringLiteral("?");
                params << it.value();
            }
            r.command.statement =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(target.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            db.exec(r.command.statement, params);
            r.key = given;
        }
        r.command.key = r.key;
        db::WriteGuards::followUp(db, guarded(db::GuardedWrite::Insert, target, r.key, values));
    });
}

RowWriter::Result RowWriter::update(db::Database &db, const Target &target, const QVariant &key,
                                    const QVariantMap &changed, const QVariantMap &original, const QVariantMap &values)
{
    Result start;
    // Set before run(), so a refused update also names its row.
    start.key = key;
    start.command.key = key;
    return run(db, start, [&](Result &r) {
        // Comes first so that the guards judge a row already locked and found unchanged.
        requireUnchanged(db, target, key, original);
        db::WriteGuards::check(db, guarded(db::GuardedWrite::Update, target, key, changed));
        if (!target.updateProcedure.isEmpty()) {
            QVariantMap all = values;
            // The procedure gets the key the row was found by, in place of an entry of that exact
            // name in the values.
            all.insert(target.keyColumn, key);
            callProcedure(db, target.updateProcedure, 2, all, r);
            db::WriteGuards::followUp(db, guarded(db::GuardedWrite::Update, target, key, changed));
            return;
        }
        requireNames(target, changed);
        r.command.kind = 2;
        r.command.parameters = changed;
        // Nothing to write counts as success: the row has been checked and the transaction commits
        // without an UPDATE. The procedure path above has no such shortcut.
        if (changed.isEmpty())
            return;
        QStringList sets;
        QVariantList params;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            params << it.value();
        }
        // Last, to match the mark in the WHERE clause after those of SET.
        params << key;
        r.command.statement = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                  .arg(target.table, sets.join(QStringLiteral(", ")), target.keyColumn);
        if (db.exec(r.command.statement, params) == 0)
            throw StaleRow(kGone, true);
        db::WriteGuards::followUp(db, guarded(db::GuardedWrite::Update, target, key, changed));
    });
}

RowWriter::Result RowWriter::remove(db::Database &db, const Target &target, const QVariant &key,
                                    const QVariantMap &values)
{
    Result start;
    start.key = key;
    start.command.key = key;
    return run(db, start, [&](Result &r) {
        // No original values are passed, so only a missing row stops the delete here; values
        // changed elsewhere do not.
        requireUnchanged(db, target, key, {});
        db::WriteGuards::check(db, guarded(db::GuardedWrite::Delete, target, key, {}));
        if (!target.deleteProcedure.isEmpty()) {
            QVariantMap all = values;
            all.insert(target.keyColumn, key);
            callProcedure(db, target.deleteProcedure, 3, all, r);
            return;
        }
        r.command.kind = 3;
        r.command.parameters.insert(target.keyColumn, key);
        r.command.statement = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(target.table, target.keyColumn);
        // Must run before the DELETE, inside the same transaction; a refusal leaves as an
        // exception. The procedure path returns earlier and does not come through here.
        db::References::refuseDelete(db, target.table, target.keyColumn, key);
        if (db.exec(r.command.statement, {key}) == 0)
            throw StaleRow(kGone, true);
    });
}

} // namespace rowkit
