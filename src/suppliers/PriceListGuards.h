#pragma once
// The write guards of the price lists: whatever a screen showed, a final
// list, its rows and its stores are never written; a national list takes no
// stores and a list with stores is not made national; the rows, stores and
// header of a list are written under a lock on its header, one workstation
// after the other; a goods is named once in a list, and a row's margin is as the
// entry screen requires; the stage, status, number and amendment columns
// change only through the list procedures; a used amendment permit stays as
// it is; the stages keep exactly one end stage. The insert procedures run
// the same checks.

#include "db/WriteGuards.h"

namespace suppliers::pricelists {

void guardHeader(db::Database &db, const db::GuardedWrite &w);
void guardRows(db::Database &db, const db::GuardedWrite &w);
void guardStores(db::Database &db, const db::GuardedWrite &w);
void guardPermits(db::Database &db, const db::GuardedWrite &w);
// The stages keep one end stage while they have any: its mark is never
// cleared nor the stage deleted; marking another stage moves the end there;
// a first stage is the end stage.
void guardStages(db::Database &db, const db::GuardedWrite &w);

// An insert procedure runs the guard of its table on the row it writes.
void guardInsert(db::Database &db, const QString &table, const QVariantMap &values);

// A row of a price list or local list (`table`) written with its prices is
// refused for its margin as the screen refuses it (marginRefusal): the
// values the write sets over the stored ones. A write that names no price
// (the Excel import's check of the list, which checks its rows itself) is
// left alone.
void requireMargin(db::Database &db, const db::GuardedWrite &w, const QString &table, bool local);
// Only a booth list (type 3.111) carries a booth rent: a rent above 0 with
// another type (or none) is refused.
void requireHireRule(const QVariant &type, const QVariant &hire);
// A goods is named once among the rows of a list (`table`); the unique index
// of the rows backs it.
void requireGoodsOnce(db::Database &db, const db::GuardedWrite &w, const QString &table);

// The messages the guards and the procedures share.
QString finalLocked();
QString listGone();

} // namespace suppliers::pricelists
