#pragma once
// What a permit holds, checked below the screens as the screens check it
// before a save: the header's department, places, request, party and date,
// and a row's group, goods and quantities. The write guards judge a write
// by these, and the status move judges the whole permit again before it
// confirms or approves it.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace permits {

// A permit's header as stored, or as a write leaves it.
struct PermitHeader {
    int type = 0;
    QVariant kind, department, date, fromWarehouse, toWarehouse, party, request;
};
std::optional<PermitHeader> storedHeader(db::Database &db, const QVariant &permit);

// Why the header may not be saved (one line per gap, as the draft screens
// tell them); empty when it may. `self`: the permit (empty for a new one).
QString headerRefusal(db::Database &db, const PermitHeader &h, const QVariant &self);

// A permit's row as a write leaves it.
struct PermitRow {
    QVariant group, goods, source; // GorooheKalaID, KalaID, DarkhastHaID
    Decimal quantity, approved;    // Tedad, TedadTasvib
    QVariant key;                  // MojavezHaSN; empty for a new row
};
// Why the row may not stand on the permit: a group, a quantity above 0 and
// an approved one between 0 and it, goods the row's lists offer (on a trust
// permit only goods the sending warehouse holds), and on a transfer permit
// a request row of its request, which the permit's rows naming it together
// ask no more of than it approved; empty when it may.
QString rowRefusal(db::Database &db, const PermitHeader &h, const PermitRow &row);

// The stored rows of `permit` judged against the header `h` (as stored, or
// as a write leaves it): the first refusal, empty when none.
QString rowsRefusal(db::Database &db, const PermitHeader &h, const QVariant &permit);

// The whole permit as stored: its header, then each row; the first
// refusal, empty when none.
QString contentRefusal(db::Database &db, const QVariant &permit);

// Whether the user may put goods groups on the rows of permits of a kind,
// department and type in his company: his enabled rights row of them holds
// res2f = 1 (every group), else he may use none.
bool usesGoodsGroups(db::Database &db, int userId, int companyId, const QVariant &kind, const QVariant &department,
                     int type);

} // namespace permits
