#pragma once
// The clause that makes a SELECT hold the rows it reads until the
// transaction ends. PostgreSQL takes row locks; SQLite starts every write
// transaction with BEGIN IMMEDIATE, so its writers already run one after
// the other and the clause is left out.

#include "db/Database.h"

namespace db {

inline QString forUpdate(const Database &db)
{
    return db.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

} // namespace db
