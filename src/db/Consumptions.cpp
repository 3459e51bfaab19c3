/*
 * Refuses a write to a source row while another document has live takings from it. Declarations
 * gather in one registry; check sends an update to requireUnchanged and a delete to
 * requireNoConsumers, and both pick the table's declarations, hold the row, then look for live
 * consumers. The hold comes before the reads so that the row judged is the row written over, which
 * needs the caller's transaction to stay open around both.
 */
#include "db/Consumptions.h"

#include "db/Database.h"
#include "db/Key.h"
#include "db/RowLock.h"
#include "db/WriteGuards.h"

namespace db::Consumptions {

namespace {

QList<Consumption> &registry()
{
    // Built at first use, so a declare run from another file's static finds it ready whatever the
    // order of start-up.
    static QList<Consumption> r;
    return r;
}

bool same(const QString &a, const QString &b)
{
    // Only the part after the last dot counts: Anbar.aKala and akala are the same table.
    return a.section(u'.', -1).compare(b.section(u'.', -1), Qt::CaseInsensitive) == 0;
}

bool present(const QVariant &v)
{
    return v.isValid() && !v.isNull();
}

// Keys and numbers as numbers (SQLite gives a number back as a double),
// texts as texts.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (present(a) != present(b))
        return false;
    if (!present(a))
        return true;
    const auto da = Decimal::fromVariant(a), db = Decimal::fromVariant(b);
    if (da && db)
        return *da == *db;
    return a.toString().trimmed() == b.toString().trimmed();
}

QVariant valueOf(const QVariantMap &values, const QString &column)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

bool changes(const QVariantMap &values, const QString &column)
{
    // A column written as null counts too, which an empty answer from valueOf could not tell from
    // a column left out.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool hasLive(Database &db, const Consumption &c, const QVariant &key)
{
    return !db.query(c.live, {key}).isEmpty();
}

QString messageOf(const Consumption &c)
{
    return c.message.isEmpty()
        ? QStringLiteral("از اين رديف در سند ديگري برداشت شده است و تا آن سند برقرار است، تغيير نمي كند")
        : c.message;
}

} // namespace

bool declare(std::initializer_list<Consumption> consumptions)
{
    for (const Consumption &c : consumptions)
        registry() << c;
    return true;
}

const QList<Consumption> &all()
{
    return registry();
}

QList<Consumption> ofSource(const QString &table)
{
    QList<Consumption> out;
    for (const Consumption &c : registry())
        if (same(c.source, table))
            out << c;
    return out;
}

void requireUnchanged(Database &db, const QString &source, const QVariant &key, const QVariantMap &values)
{
    if (!present(key))
        return;
    bool locked = false;
    for (const Consumption &c : ofSource(source)) {
        QStringList changing;
        for (const QString &column : c.judged)
            if (changes(values, column))
                changing << column;
        if (changing.isEmpty())
            continue;
        // One hold serves all the declarations, and is taken only once a judged column is among
        // those written, so other updates lock nothing here.
        if (!locked) {
            lockRow(db, c.source, c.sourceKey, key);
            locked = true;
        }
        // Only a real change counts: a screen writes back what it read, too.
        const RecordSet stored = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                              .arg(changing.join(QStringLiteral(", ")), c.source, c.sourceKey),
                                          {key});
        if (stored.isEmpty())
            continue;
        bool changed = false;
        for (const QString &column : std::as_const(changing))
            if (!sameValue(stored.value(0, column), valueOf(values, column)))
                changed = true;
        // The live statement is asked only after a real change: 1500 written over a stored 1500.0
        // passes even with live consumers.
        if (changed && hasLive(db, c, key))
            WriteGuards::refuse(messageOf(c));
    }
}

void requireNoConsumers(Database &db, const QString &source, const QVariant &key)
{
    if (!present(key))
        return;
    bool locked = false;
    for (const Consumption &c : ofSource(source)) {
        if (!locked) {
            lockRow(db, c.source, c.sourceKey, key);
            locked = true;
        }
        if (hasLive(db, c, key))
            WriteGuards::refuse(messageOf(c));
    }
}

void check(Database &db, const GuardedWrite &write)
{
    // An operation other than these two passes unchecked.
    if (write.op == GuardedWrite::Update)
        requireUnchanged(db, write.table, write.key, write.values);
    else if (write.op == GuardedWrite::Delete)
        requireNoConsumers(db, write.table, write.key);
}

} // namespace db::Consumptions
