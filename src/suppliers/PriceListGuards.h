#pragma once
// The write guards of the price lists: whatever a screen showed, a final
// list, its rows and its stores are never written; a national list takes no
// stores; the stage, status, number and amendment columns change only
// through the list procedures; a used amendment permit stays as it is. The
// insert procedures run the same checks.

#include "db/WriteGuards.h"

namespace suppliers::pricelists {

void guardHeader(db::Database &db, const db::GuardedWrite &w);
void guardRows(db::Database &db, const db::GuardedWrite &w);
void guardStores(db::Database &db, const db::GuardedWrite &w);
void guardPermits(db::Database &db, const db::GuardedWrite &w);

// An insert procedure runs the guard of its table on the row it writes.
void guardInsert(db::Database &db, const QString &table, const QVariantMap &values);

// The messages the guards and the procedures share.
QString finalLocked();
QString listGone();

} // namespace suppliers::pricelists
