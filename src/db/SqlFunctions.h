#pragma once
// SQL functions (`fnc_...`) that queries call on both engines. SQLite forgets
// custom functions when a connection closes, so they are registered at every
// open from C++; on PostgreSQL the same function is created once by the
// schema loader from its CREATE FUNCTION text. One table of test cases checks
// that both give the same answers.

#include <QString>
#include <QVariantList>
#include <deque>
#include <functional>

namespace db {

class Database;

namespace SqlFunctions {

struct Function {
    QString name;
    int argumentCount = 0;
    std::function<QVariant(const QVariantList &)> evaluate; // SQLite
    QString postgresDefinition;                             // "CREATE OR REPLACE FUNCTION public.name(...) ..."
};

// Registers a function; returns true so it can initialise a static.
bool add(Function f);
const std::deque<Function> &all(); // stable addresses: SQLite keeps pointers

// At every open: SQLite gets every function; PostgreSQL needs nothing.
void registerOn(Database &db);
// Schema loader, PostgreSQL: (re)creates every function.
void createOnPostgres(Database &db);

} // namespace SqlFunctions
} // namespace db
