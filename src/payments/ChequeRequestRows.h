#pragma once
// The rows of a cheque request as a write leaves them, and the checks every
// write of a line or a deduction passes, whether a data view or a
// procedure writes it. Run inside the write's transaction: the checks lock
// the invoice, contract or warehouse document they decide on.

#include "db/Decimal.h"
#include "db/Key.h"
#include "payments/ChequeRequestRules.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Database;
struct GuardedWrite;
} // namespace db

namespace payments::cheques {

// The stored status of a request (key as bound); empty when it is gone.
// With `lock` the header row is held until the transaction ends
// (PostgreSQL; SQLite writes one transaction at a time), so that its lines,
// deductions and status move one after the other.
std::optional<int> requestStatus(db::Database &db, const QVariant &request, bool lock = false);

struct LineRow {
    Key line; // zero for a new line
    Key invoice;
    Key contract;
    QVariant amount; // Mablagh as written (may be empty)
};
// The line as it stands after the write: the stored row and the changes.
LineRow lineAsWritten(db::Database &db, const db::GuardedWrite &w);
// Why the line may not be written to the request; empty when it may. The
// screen's messages, each rule tested whatever the earlier ones gave.
std::optional<QString> lineRefusal(db::Database &db, Key request, const LineRow &row);
// The message of a line asking more than the remainder: four lines.
QString overRemainderMessage(const Remainder &r);
// Why the request's lines may not be paid as they stand, or nothing: a line
// asking more than its invoice or contract still holds (its amount lowered
// meanwhile). Locks each invoice and contract it reads.
std::optional<QString> linesBeyondRemainders(db::Database &db, Key request);

struct DeductionRow {
    Key deduction; // zero for a new row
    Key kind;
    Key document;
};
DeductionRow deductionAsWritten(db::Database &db, const db::GuardedWrite &w);
std::optional<QString> deductionRefusal(db::Database &db, Key request, const DeductionRow &row);
// After a deduction's write: its value recomputed and the request's amount.
void settleDeduction(db::Database &db, Key deduction);

} // namespace payments::cheques
