#pragma once
// The mould allocation sent statement by statement, as a plain SQL loop
// would: the plan table filled by one INSERT ... SELECT, the mould months
// one INSERT each, then for every mould month a work table of its goods
// refilled (DELETE, INSERT ... SELECT), its total need read, the mould
// month updated, the work table read back and one UPDATE of the plan table
// per goods. Same decisions and results as structures::allocation, so that
// a test can hold the two against each other and the benchmark can time it.

namespace db {
class Database;
}

namespace bench {

void referenceAllocation(db::Database &db);

} // namespace bench
