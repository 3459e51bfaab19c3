#include "db/WriteGuards.h"

#include <QHash>
#include <QList>

namespace db {

QVariant GuardedWrite::value(QStringView column) const
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

bool GuardedWrite::changes(QStringView column) const
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace WriteGuards {

namespace {

QHash<QString, QList<WriteGuard>> &registry()
{
    static QHash<QString, QList<WriteGuard>> r;
    return r;
}

} // namespace

bool add(const QString &table, WriteGuard guard)
{
    registry()[table.section(u'.', -1).trimmed().toLower()].append(std::move(guard));
    return true;
}

void check(Database &db, const GuardedWrite &write)
{
    const auto it = registry().constFind(write.table.section(u'.', -1).trimmed().toLower());
    if (it == registry().cend())
        return;
    for (const WriteGuard &guard : *it)
        guard(db, write);
}

void refuse(const QString &message)
{
    throw WriteRefusal(message);
}

} // namespace WriteGuards
} // namespace db
