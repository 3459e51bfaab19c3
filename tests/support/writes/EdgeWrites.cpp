#include "support/writes/EdgeWrites.h"

#include "support/writes/SupplierWrites.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/SchemaInfo.h"
#include "db/ServerToday.h"
#include "db/TableAccess.h"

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

QVariant amountEdge(WriteStep &s, const Domain &d)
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
    return db::dv(s.chance(50) ? s.oneOf(at) : s.oneOf(past));
}

QVariant wholeEdge(WriteStep &s, const Domain &d)
{
    const qint64 least = d.least.isEmpty() ? 0 : d.least.toLongLong();
    const qint64 most = d.most.isEmpty() ? 999999999 : d.most.toLongLong();
    const QList<qint64> values{least, most, least - 1, most + 1};
    return s.oneOf(values);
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

namespace {

// The row of the field's table the write types into (its newest), with the
// target that writes it; nothing for a table without a single key or rows.
std::optional<std::pair<rowkit::RowWriter::Target, QVariant>> rowToType(WriteStep &s, const Domain &d)
{
    QString keyColumn;
    bool decimalKey = false;
    int keys = 0;
    for (const db::ColumnInfo &c : db::SchemaInfo::of(s.db()).columns(d.table)) {
        if (!c.primaryKey)
            continue;
        ++keys;
        keyColumn = c.name;
        decimalKey = c.type == db::ColumnInfo::Type::Decimal;
    }
    if (keys != 1) {
        s.skip(QStringLiteral("%1 has no single key").arg(d.table));
        return std::nullopt;
    }
    const auto row = s.pick(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC").arg(keyColumn, d.table));
    if (!row) {
        s.skip(QStringLiteral("no row of %1").arg(d.table));
        return std::nullopt;
    }
    const QVariant key = decimalKey ? db::kv(row->key(keyColumn)) : row->value(keyColumn);
    return std::pair{rowkit::RowWriter::Target{d.table, keyColumn, {}, {}, {}, {}}, key};
}

void actAsEdgeTypist(WriteStep &s)
{
    s.actAsOneOf({users::kSuper, users::kSuper, users::kBuyer, users::kConfirmer, users::kApprover, users::kAccountant,
                  101, users::kNoRights});
}

// The field's new value, stamped as a screen's save stamps the row where the
// table keeps who changed it last and when.
QVariantMap stamped(WriteStep &s, const Domain &d, const QVariant &value)
{
    QVariantMap changed{{d.column, value}};
    for (const db::ColumnInfo &c : db::SchemaInfo::of(s.db()).columns(d.table)) {
        if (c.name.compare(d.column, Qt::CaseInsensitive) == 0)
            continue;
        if (c.name.compare(QLatin1String("UUserid"), Qt::CaseInsensitive) == 0)
            changed.insert(c.name, s.user());
        else if (c.name.compare(QLatin1String("UDate"), Qt::CaseInsensitive) == 0)
            changed.insert(c.name, db::clockToday());
    }
    return changed;
}

// An edge value of `d` that the column holds (`admitted`) or does not.
QVariant edgeValueOfKind(WriteStep &s, const Domain &d, bool admitted)
{
    QVariant value = edgeValue(s, d);
    for (int tries = 0; tries < 32 && d.admits(value) != admitted; ++tries)
        value = edgeValue(s, d);
    return value;
}

} // namespace

RandomWrite edgeWrite(const QString &subsystem, int weight)
{
    const QList<Domain> fields = editedFields(subsystem);
    return RandomWrite{QStringLiteral("a field typed at its edge"), weight, false, [fields](WriteStep &s) {
                           if (fields.isEmpty()) {
                               s.skip(QStringLiteral("no field a data view edits"));
                               return;
                           }
                           const Domain &d = s.oneOf(fields);
                           const auto row = rowToType(s, d);
                           if (!row)
                               return;
                           actAsEdgeTypist(s);
                           const QVariant value = edgeValue(s, d);
                           s.updateRow(QStringLiteral("%1 typed at its edge").arg(d.caption), row->first, row->second,
                                       stamped(s, d, value));
                       }};
}

RandomWrite edgeSweep(const QString &subsystem, int weight)
{
    const QList<Domain> fields = editedFields(subsystem);
    return RandomWrite{
        QStringLiteral("every field typed at its edges"), weight, false, [fields](WriteStep &s) {
            if (fields.isEmpty()) {
                s.skip(QStringLiteral("no field a data view edits"));
                return;
            }
            for (const Domain &d : fields) {
                const auto row = rowToType(s, d);
                if (!row)
                    continue;
                for (const bool admitted : {true, false}) {
                    actAsEdgeTypist(s);
                    s.updateRow(QStringLiteral("%1 typed %2 its edge").arg(d.caption, admitted ? u"at" : u"past"),
                                row->first, row->second, stamped(s, d, edgeValueOfKind(s, d, admitted)));
                }
            }
        }};
}

} // namespace testsupport::writes
