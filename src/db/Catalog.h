#pragma once
// The logical databases the program works with: its main database and the
// databases of the neighbouring systems. Each has a name as the program's SQL
// writes it (`Anbar.aKala`), a file on SQLite and a schema on PostgreSQL.

#include <QString>
#include <QStringList>

namespace db {

struct LogicalDatabase {
    QString name;             // "Kelvandar", "Common", "Anbar", ...
    bool isMain = false;      // the main database: PostgreSQL default schema
    QString schema() const;   // PostgreSQL schema ("public" for the main one)
    QString fileName() const; // SQLite file ("Anbar.sqlite")
};

namespace catalog {

inline constexpr auto MainDatabase = "Kelvandar";

// Every logical database, the main one first. Neighbour databases are
// declared by their folder under db/neighbours.
const QList<LogicalDatabase> &all();
const LogicalDatabase *find(QStringView name);
// Later subsystems add the neighbours they read (the stores, the treasury...).
void addNeighbour(const QString &name);

} // namespace catalog
} // namespace db
