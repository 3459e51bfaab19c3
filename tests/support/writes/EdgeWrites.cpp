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

Decimal parsed(const QString &text)
{
    return Decimal::parse(text).value();
}

// The smallest step the column keeps (what Decimal keeps, at most).
Decimal stepOf(const Domain &d)
{
    qint64 units = 1;
    for (int places = d.scale; places < Decimal::Scale; ++places)
        units *= 10;
    return Decimal::fromUnits(units);
}

struct Edges {
    QList<QVariant> at, past;
};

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
        past << Decimal() << -step;
    }
    if (!d.least.isEmpty()) {
        at << parsed(d.least);
        past << parsed(d.least) - step;
    }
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
    return s.chance(50) ? s.oneOf(e.at) : s.oneOf(e.past);
}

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
    QList<QVariant> out(d.codes.cbegin(), d.codes.cend());
    if (!d.codes.isEmpty() && d.codes.first().typeId() == QMetaType::QString)
        return out << QStringLiteral("؟");
    qint64 most = 0;
    for (const QVariant &c : d.codes)
        most = std::max(most, c.toLongLong());
    return out << QVariant(most + 1) << QVariant(-1);
}

// Every value of the domain at a bound or just past one.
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

// The single key column of `table` and whether it is a decimal key; empty
// when the table has none or several.
std::pair<QString, bool> singleKey(db::Database &db, const QString &table)
{
    QString keyColumn;
    bool decimalKey = false;
    int keys = 0;
    for (const db::ColumnInfo &c : db::SchemaInfo::of(db).columns(table)) {
        if (!c.primaryKey)
            continue;
        ++keys;
        keyColumn = c.name;
        decimalKey = c.type == db::ColumnInfo::Type::Decimal;
    }
    return keys == 1 ? std::pair{keyColumn, decimalKey} : std::pair{QString(), false};
}

QVariant codeEdge(WriteStep &s, const Domain &d)
{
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
        const db::TableAccess::Table *t = db::TableAccess::find(d.table);
        if (t && (t->viewOps & db::TableAccess::Update) && t->guard != db::TableAccess::Guard::Scratch)
            out << d;
    }
    return out;
}

} // namespace

QVariant edgeValue(WriteStep &s, const Domain &domain)
{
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
    return RandomWrite{
        QStringLiteral("a field typed at its edge"), weight, false, [fields](WriteStep &s) {
            if (fields.isEmpty()) {
                s.skip(QStringLiteral("no field a data view edits"));
                return;
            }
            const Domain &d = s.oneOf(fields);
            const auto [keyColumn, decimalKey] = singleKey(s.db(), d.table);
            if (keyColumn.isEmpty()) {
                s.skip(QStringLiteral("%1 has no single key").arg(d.table));
                return;
            }
            const auto row = s.pick(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC").arg(keyColumn, d.table));
            if (!row) {
                s.skip(QStringLiteral("no row of %1").arg(d.table));
                return;
            }
            s.actAsOneOf({users::kSuper, users::kSuper, users::kBuyer, users::kConfirmer, users::kApprover,
                          users::kAccountant, 101, users::kNoRights});
            const QVariant key = decimalKey ? db::kv(row->key(keyColumn)) : row->value(keyColumn);
            const QVariant value = edgeValue(s, d);
            s.updateRow(QStringLiteral("%1 typed at its edge").arg(d.caption),
                        rowkit::RowWriter::Target{d.table, keyColumn, {}, {}, {}, {}}, key, {{d.column, value}});
        }};
}

RandomWrite edgeSweep(const QString &subsystem, int weight)
{
    const QList<Domain> fields = editedFields(subsystem);
    auto swept = std::make_shared<bool>(false);
    return RandomWrite{
        QStringLiteral("every field typed at its edges"), weight, false, [fields, swept](WriteStep &s) {
            if (*swept) {
                s.skip(QStringLiteral("the fields were typed at their edges already"));
                return;
            }
            *swept = true;
            s.actAs(users::kSuper);
            for (const Domain &d : fields) {
                const auto [keyColumn, decimalKey] = singleKey(s.db(), d.table);
                if (keyColumn.isEmpty())
                    continue;
                const db::RecordSet rows =
                    s.db().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1").arg(keyColumn, d.table));
                if (rows.isEmpty())
                    continue;
                const QVariant key = decimalKey ? db::kv(rows.key(0, keyColumn)) : rows.value(0, keyColumn);
                for (const QVariant &value : edgeValues(d))
                    s.updateRow(QStringLiteral("%1 typed at its edge").arg(d.caption),
                                rowkit::RowWriter::Target{d.table, keyColumn, {}, {}, {}, {}}, key,
                                {{d.column, value}});
            }
        }};
}

} // namespace testsupport::writes
