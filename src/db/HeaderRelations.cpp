#include "db/HeaderRelations.h"

#include "db/Database.h"
#include "db/Key.h"
#include "db/RowLock.h"
#include "db/WriteGuards.h"

#include <algorithm>

namespace db::HeaderRelations {

namespace {

QList<Relation> &registry()
{
    static QList<Relation> r;
    return r;
}

bool same(const QString &a, const QString &b)
{
    return a.section(u'.', -1).compare(b.section(u'.', -1), Qt::CaseInsensitive) == 0;
}

bool present(const QVariant &v)
{
    return v.isValid() && !v.isNull();
}

// The header key the stored child row names.
QVariant storedLink(Database &db, const Relation &r, const QVariant &childKey)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(r.link, r.child, r.childKey), {childKey});
}

// Keys and numbers as numbers (SQLite gives a key back as a double), texts
// as texts.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const auto ka = Key::fromVariant(a), kb = Key::fromVariant(b);
    if (ka && kb)
        return *ka == *kb;
    return a.toString().trimmed() == b.toString().trimmed();
}

// Holds the header row `key` of `r`; a header that is itself a line of
// another header (an invoice line, whose operations and receipt links are
// its children) has that header held first, so that every write under a
// document takes its locks from the document down, in one order.
void lockHeader(Database &db, const Relation &r, const QVariant &key, int depth = 0)
{
    if (depth < 4)
        for (const Relation &up : ofChild(r.header)) {
            const QVariant above = storedLink(db, up, key);
            if (present(above))
                lockHeader(db, up, above, depth + 1);
            break;
        }
    lockRow(db, r.header, r.headerKey, key);
}

} // namespace

Relation relation(const char *child, const char *childKey, const char *link, const char *header, const char *headerKey,
                  const QStringList &judged, const QString &judgedMessage)
{
    return {QString::fromLatin1(child),
            QString::fromLatin1(childKey),
            QString::fromLatin1(link),
            QString::fromLatin1(header),
            QString::fromLatin1(headerKey),
            judged,
            judgedMessage};
}

bool declare(const Relation &relation)
{
    registry() << relation;
    return true;
}

bool declare(std::initializer_list<Relation> relations)
{
    for (const Relation &r : relations)
        declare(r);
    return true;
}

const QList<Relation> &all()
{
    return registry();
}

QList<Relation> ofChild(const QString &table)
{
    QList<Relation> out;
    for (const Relation &r : registry())
        if (same(r.child, table))
            out << r;
    return out;
}

QList<Relation> ofHeader(const QString &table)
{
    QList<Relation> out;
    for (const Relation &r : registry())
        if (same(r.header, table))
            out << r;
    return out;
}

QVariant lockHeaderOf(Database &db, const QString &child, const QVariant &childKey)
{
    for (const Relation &r : ofChild(child)) {
        const QVariant header = storedLink(db, r, childKey);
        if (present(header))
            lockHeader(db, r, header);
        return header;
    }
    return {};
}

void check(Database &db, const GuardedWrite &w)
{
    for (const Relation &r : ofChild(w.table)) {
        QVariantList headers;
        if (w.op == GuardedWrite::Insert || w.changes(r.link))
            headers << w.value(r.link);
        if (w.op != GuardedWrite::Insert && present(w.key))
            headers << storedLink(db, r, w.key);
        // Always in the same order, so two writes never wait on each other.
        std::sort(headers.begin(), headers.end(), [](const QVariant &a, const QVariant &b) {
            return Key::fromVariantOrZero(a) < Key::fromVariantOrZero(b);
        });
        QVariant last;
        for (const QVariant &h : std::as_const(headers)) {
            if (!present(h) || (present(last) && sameValue(h, last)))
                continue;
            lockHeader(db, r, h);
            last = h;
        }
    }
    if (w.op != GuardedWrite::Update || !present(w.key))
        return;
    for (const Relation &r : ofHeader(w.table)) {
        QStringList changing;
        for (const QString &c : r.judged)
            if (w.changes(c))
                changing << c;
        if (changing.isEmpty())
            continue;
        lockHeader(db, r, w.key);
        // Only a real change counts: a screen writes back what it read, too.
        const RecordSet stored = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                              .arg(changing.join(QStringLiteral(", ")), r.header, r.headerKey),
                                          {w.key});
        if (stored.isEmpty())
            continue;
        bool changed = false;
        for (const QString &c : std::as_const(changing)) {
            const QVariant before = stored.value(0, c), after = w.value(c);
            if (present(before) != present(after) || (present(before) && !sameValue(before, after)))
                changed = true;
        }
        if (!changed)
            continue;
        if (db.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(r.child, r.link), {w.key}).isEmpty())
            continue;
        WriteGuards::refuse(r.judgedMessage.isEmpty()
                                ? QStringLiteral("تا اين سند رديف دارد، اين اطلاعات سرخط آن تغيير نمي كند")
                                : r.judgedMessage);
    }
}

} // namespace db::HeaderRelations
