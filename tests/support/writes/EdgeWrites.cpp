/*
 * Turns the declared bounds of a subsystem's columns into values at and just past them, and writes
 * those through the step's updateRow. When a write is built, editedFields settles which fields it
 * covers; when it runs, rowTarget reads the key and stamp columns from the schema, a row is
 * chosen, and typeField sends the value with its stamps. edgeWrite draws one field, row, user and
 * value per run, while edgeSweep goes through the whole list. Tables without exactly one key
 * column are passed over, because a row is addressed by a single key.
 */
#include "support/writes/EdgeWrites.h"

#include "support/writes/SupplierWrites.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/SchemaInfo.h"
#include "db/TableAccess.h"

#include <memory>

namespace testsupport::writes {

namespace {

using db::Domains::Domain;
using db::Domains::Kind;
using db::Domains::Sign;

// The parse result is used with no fallback, so the text must be a decimal. Callers pass only the
// bounds the domain declares and the exact limit.
Decimal parsed(const QString &text)
{
    return Decimal::parse(text).value();
}

// The smallest step the column keeps (what Decimal keeps, at most).
Decimal stepOf(const Domain &d)
{
    // Each decimal place the column lacks multiplies the step by ten: were Decimal to keep four
    // places, a column of scale 2 would give 100 units, which is 0.01. A scale at or above
    // Decimal::Scale leaves one unit.
    qint64 units = 1;
    for (int places = d.scale; places < Decimal::Scale; ++places)
        units *= 10;
    return Decimal::fromUnits(units);
}

// The two lists stay apart so that amountEdge can give each of them half of the draws.
struct Edges {
    QList<QVariant> at, past;
};

// The exact limit itself counts as past, so the largest value kept is one step below it. With a
// limit of 1000 and a step of 0.01, 999.99 is at the edge and 1000 past it; a column of any sign
// gets the same pair negated.
Edges amountEdges(const Domain &d)
{
    const Decimal step = stepOf(d);
    const Decimal limit = parsed(db::Domains::exactLimit(d.scale));
    QList<Decimal> at, past;
    at << step << limit - step;
    past << limit;
    if (d.sign == Sign::Any) {
        at << Decimal() << -step << -(limit - step);
        past << -limit;
    } else if (d.sign == Sign::NotNegative) {
        at << Decimal();
        past << -step;
    } else {
        // For the remaining sign zero is already refused, so it moves to the past side and the
        // smallest step is the lowest value allowed.
        past << Decimal() << -step;
    }
    if (!d.least.isEmpty()) {
        at << parsed(d.least);
        past << parsed(d.least) - step;
    }
    // Declared bounds are inclusive: a most of 100 with a step of 0.01 adds 100 at the edge and
    // 100.01 past it.
    if (!d.most.isEmpty()) {
        at << parsed(d.most);
        past << parsed(d.most) + step;
    }
    Edges e;
    for (const Decimal &v : std::as_const(at))
        e.at << db::dv(v);
    for (const Decimal &v : std::as_const(past))
        e.past << db::dv(v);
    return e;
}

QVariant amountEdge(WriteStep &s, const Domain &d)
{
    const Edges e = amountEdges(d);
    // The side is drawn before the value, since the lists differ in length: an any-sign column
    // without declared bounds has five values at its edges and two past them.
    return s.chance(50) ? s.oneOf(e.at) : s.oneOf(e.past);
}

// Undeclared ends fall back to 0 and 999999999. A domain with only a most of 100 gives 0, 100, -1
// and 101.
QList<qint64> wholeEdges(const Domain &d)
{
    const qint64 least = d.least.isEmpty() ? 0 : d.least.toLongLong();
    const qint64 most = d.most.isEmpty() ? 999999999 : d.most.toLongLong();
    return {least, most, least - 1, most + 1};
}

QVariant wholeEdge(WriteStep &s, const Domain &d)
{
    return s.oneOf(wholeEdges(d));
}

// A code set's values and those just outside it (a text or a number no
// code is).
QList<QVariant> codeEdges(const Domain &d)
{
    // The first code's type decides for the whole set. Number codes 1, 2 and 3 give 1, 2, 3, 4 and
    // -1.
    QList<QVariant> out(d.codes.cbegin(), d.codes.cend());
    if (!d.codes.isEmpty() && d.codes.first().typeId() == QMetaType::QString)
        return out << QStringLiteral("؟");
    qint64 most = 0;
    for (const QVariant &c : d.codes)
        most = std::max(most, c.toLongLong());
    return out << QVariant(most + 1) << QVariant(-1);
}

// How a screen's save of one field of a row is written: the table's single
// key column (empty when it has none or several), whether the key is a
// decimal key, and the stamps of who changed the row and when.
struct RowTarget {
    QString keyColumn;
    bool decimalKey = false;
    QStringList stamps;
};

RowTarget rowTarget(db::Database &db, const QString &table)
{
    RowTarget t;
    int keys = 0;
    for (const db::ColumnInfo &c : db::SchemaInfo::of(db).columns(table)) {
        if (c.name.compare(u"UUserid", Qt::CaseInsensitive) == 0 || c.name.compare(u"UDate", Qt::CaseInsensitive) == 0)
            t.stamps << c.name;
        if (!c.primaryKey)
            continue;
        ++keys;
        t.keyColumn = c.name;
        t.decimalKey = c.type == db::ColumnInfo::Type::Decimal;
    }
    // With several keys the loop has kept only the last one, so the name is cleared; callers take
    // an empty name as a table to leave alone.
    if (keys != 1)
        t.keyColumn.clear();
    return t;
}

// The field of `d` typed as `value` on the row `key`, stamped as the
// screens stamp a save.
void typeField(WriteStep &s, const Domain &d, const RowTarget &t, const QVariant &key, const QVariant &value)
{
    QVariantMap changed{{d.column, value}};
    // A stamp that is itself the field under test is left out, or it would overwrite the edge
    // value in the map.
    for (const QString &stamp : t.stamps)
        if (stamp.compare(d.column, Qt::CaseInsensitive) != 0)
            changed.insert(stamp,
                           stamp.compare(u"UDate", Qt::CaseInsensitive) == 0 ? QVariant(today(s.db()))
                                                                             : QVariant(s.user()));
    s.updateRow(QStringLiteral("%1 typed at its edge").arg(d.caption),
                rowkit::RowWriter::Target{d.table, t.keyColumn, {}, {}, {}, {}}, key, changed);
}

QVariant codeEdge(WriteStep &s, const Domain &d)
{
    // An empty set has no code to draw, so it always takes this branch and gives 1 or -1.
    if (d.codes.isEmpty() || s.chance(50)) {
        // Outside the set: a text or a number no code is.
        if (!d.codes.isEmpty() && d.codes.first().typeId() == QMetaType::QString)
            return QStringLiteral("؟");
        qint64 most = 0;
        for (const QVariant &c : d.codes)
            most = std::max(most, c.toLongLong());
        return s.chance(50) ? QVariant(most + 1) : QVariant(-1);
    }
    return s.oneOf(QList<QVariant>(d.codes.cbegin(), d.codes.cend()));
}

// The fields of the subsystem's tables that a data view updates.
QList<Domain> editedFields(const QString &subsystem)
{
    QList<Domain> out;
    for (const Domain &d : db::Domains::ofSubsystem(subsystem)) {
        if (d.stamp || d.kind == Kind::DayRange)
            continue;
        // A field stays only if its table is declared, open to updates from a data view and not
        // guarded as scratch.
        const db::TableAccess::Table *t = db::TableAccess::find(d.table);
        if (t && (t->viewOps & db::TableAccess::Update) && t->guard != db::TableAccess::Guard::Scratch)
            out << d;
    }
    return out;
}

} // namespace

QList<QVariant> edgeValues(const Domain &d)
{
    switch (d.kind) {
    case Kind::Day:
        // The first and last days allowed, one past each, a day of no month.
        return {QStringLiteral("13000101"), QStringLiteral("14991229"), QStringLiteral("12991229"),
                QStringLiteral("15000101"), QStringLiteral("14051301")};
    case Kind::Amount: {
        const Edges e = amountEdges(d);
        return e.at + e.past;
    }
    case Kind::Whole: {
        QList<QVariant> out;
        for (qint64 v : wholeEdges(d))
            out << v;
        return out;
    }
    case Kind::Codes: return codeEdges(d);
    case Kind::DayRange: break;
    }
    return {};
}

QVariant edgeValue(WriteStep &s, const Domain &domain)
{
    // Days come from the step's own edgeDay, not from the list in edgeValues, so a change to that
    // list reaches the sweep but not this draw.
    switch (domain.kind) {
    case Kind::Day: return s.edgeDay();
    case Kind::Amount: return amountEdge(s, domain);
    case Kind::Whole: return wholeEdge(s, domain);
    case Kind::Codes: return codeEdge(s, domain);
    case Kind::DayRange: break;
    }
    return {};
}

RandomWrite edgeWrite(const QString &subsystem, int weight)
{
    const QList<Domain> fields = editedFields(subsystem);
    // The field list is captured by value because the lambda runs after this function has
    // returned.
    return RandomWrite{QStringLiteral("a field typed at its edge"), weight, false, [fields](WriteStep &s) {
                           if (fields.isEmpty()) {
                               s.skip(QStringLiteral("no field a data view edits"));
                               return;
                           }
                           const Domain &d = s.oneOf(fields);
                           const RowTarget t = rowTarget(s.db(), d.table);
                           if (t.keyColumn.isEmpty()) {
                               s.skip(QStringLiteral("%1 has no single key").arg(d.table));
                               return;
                           }
                           const auto row =
                               s.pick(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC").arg(t.keyColumn, d.table));
                           if (!row) {
                               s.skip(QStringLiteral("no row of %1").arg(d.table));
                               return;
                           }
                           s.actAsOneOf({users::kSuper, users::kSuper, users::kBuyer, users::kConfirmer,
                                         users::kApprover, users::kAccountant, 101, users::kNoRights});
                           const QVariant key = t.decimalKey ? db::kv(row->key(t.keyColumn)) : row->value(t.keyColumn);
                           typeField(s, d, t, key, edgeValue(s, d));
                       }};
}

RandomWrite edgeSweep(const QString &subsystem, int weight)
{
    const QList<Domain> fields = editedFields(subsystem);
    return RandomWrite{
        QStringLiteral("every field typed at its edges"), weight, false, [fields](WriteStep &s) {
            s.actAs(users::kSuper);
            for (const Domain &d : fields) {
                const RowTarget t = rowTarget(s.db(), d.table);
                if (t.keyColumn.isEmpty())
                    continue;
                // The sweep takes the row with the highest key, and an empty table is passed over
                // without ending the sweep.
                const db::RecordSet rows = s.db().query(
                    QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1").arg(t.keyColumn, d.table));
                if (rows.isEmpty())
                    continue;
                const QVariant key = t.decimalKey ? db::kv(rows.key(0, t.keyColumn)) : rows.value(0, t.keyColumn);
                // The values go one after another to the same row, so each accepted one is the
                // starting state for the next.
                for (const QVariant &value : edgeValues(d))
                    typeField(s, d, t, key, value);
            }
        }};
}

} // namespace testsupport::writes
