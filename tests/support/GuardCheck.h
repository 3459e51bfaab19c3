#pragma once
// A write put to the write guards of its table, as `user` at the first demo
// location, on a connection of its own inside a transaction that is rolled
// back: the refusal's message, empty when the guards let it pass.

#include "db/WriteGuards.h"

namespace testsupport {

class TestDb;

QString guardRefusal(const TestDb &db, int user, const db::GuardedWrite &write);

} // namespace testsupport
