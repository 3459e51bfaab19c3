#pragma once
// A permit as the database holds it, and what the logged-in user is to it:
// the procedures and the write guard decide on these, never on what a
// screen showed.

#include "db/Key.h"
#include "permits/PermitRules.h"

#include <optional>

class QVariant;

namespace db {
class Database;
class ProcedureContext;
struct Session;
} // namespace db

namespace permits {

struct StoredPermit {
    int status = 0;
    int type = 0;
    int drafter = 0; // TanzimKonandehID
    std::optional<Key> kind, department, request;
};

// `lock` holds the permit's header row until the transaction ends: a
// status move and a write of the permit's header or rows are then made one
// after the other.
std::optional<StoredPermit> storedPermit(db::Database &db, const QVariant &key, bool lock = false);

// The user's roles on a kind, department and permit type, in the company of
// his location.
requests::Roles rolesOn(db::Database &db, const db::Session &session, std::optional<Key> kind,
                        std::optional<Key> department, int type);
Writer writerOf(db::Database &db, const db::Session &session, const StoredPermit &p);

// The permit MojavezSN of a procedure call that its drafter changes below 2
// (the super user too only as its drafter); refuses with `refusal`
// otherwise. The draft screen's own work: the row copy and the delete.
StoredPermit requireDrafterWrite(db::ProcedureContext &c, Part part, Op op, const QString &refusal);

// Whether a permit has rows.
bool hasRows(db::Database &db, const QVariant &permit);

// Why a transfer request may not be named by a permit other than `self`:
// not a transfer request, or another transfer permit names it; empty when
// it may.
QString requestRefusal(db::Database &db, const QVariant &request, int permitType, const QVariant &self);

} // namespace permits
