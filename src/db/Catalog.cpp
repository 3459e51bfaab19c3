/*
 * Keeps one list of the logical databases that can grow while the program runs; lookups ignore
 * case, and an entry works out its own file and schema names.
 */
#include "db/Catalog.h"

namespace db {

QString LogicalDatabase::schema() const
{
    // Anbar gives anbar, the form PostgreSQL folds an unquoted Anbar to.
    return isMain ? QStringLiteral("public") : name.toLower();
}

QString LogicalDatabase::fileName() const
{
    return name + QStringLiteral(".sqlite");
}

namespace catalog {

static QList<LogicalDatabase> &list()
{
    static QList<LogicalDatabase> l = {
        {QString::fromLatin1(MainDatabase), true},         {QStringLiteral("Common"), false},
        {QStringLiteral("SornikaSecurity"), false},        {QStringLiteral("Anbar"), false},
        {QStringLiteral("ProductPlanning"), false},        {QStringLiteral("Pos"), false},
        {QStringLiteral("SornikaFinanceDataBase"), false}, {QStringLiteral("Khazaneh"), false},
    };
    return l;
}

const QList<LogicalDatabase> &all()
{
    return list();
}

const LogicalDatabase *find(QStringView name)
{
    // The pointer leads into the shared list, so an append by addNeighbour may move the entries
    // and leave it dangling.
    for (const auto &d : list())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

void addNeighbour(const QString &name)
{
    if (!find(name))
        list().append({name, false});
}

} // namespace catalog
} // namespace db
