#pragma once
// The rules every permit screen and the permit procedures share: the two
// permit types, the status scale, the status moves and the roles they need,
// the number base of a new permit and what each role may write at each
// status.

#include "requests/RequestRules.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace permits {

// tMojavez.MojavezType; also the DarkhastType of the permit roles.
enum PermitType { Trust = 8, Transfer = 9 };
bool isPermitType(int type);

// tMojavez.Vaziat. 3 and 5 are reserved and never set.
enum Status { NotConfirmed = 1, Confirmed = 2, Approved = 4, Cancelled = 6 };

// The role a status move needs; nullopt when no button makes the move
// (nothing leaves 4 or 6, nothing goes back to 1).
std::optional<requests::Role> moveRole(int from, int to);

// The number base of a new permit: two-digit year × 1000 + type × 100 + the
// department's number part; numbers run base × 10000 + 1, + 2, ...
qint64 numberBase(int twoDigitYear, int type, int departmentPart);

// Who writes a permit at a status, as the stage screens offer it.
struct Writer {
    bool superUser = false;
    bool own = false;      // he drafted it (TanzimKonandehID)
    requests::Roles roles; // on its kind, department and type
};

// The stage whose rules judge the writer's insert, update or delete of the
// permit's header or rows at `status`: the super user corrects everything
// (the approved list); below 2 the permit's own drafter drafts it, and a
// confirmer corrects existing rows only; at 2 an approver sets the rows'
// approved quantities. Empty when nobody of the writer's roles may.
enum class Part { Header, Rows };
enum class Op { Insert, Update, Delete };
std::optional<requests::Stage> writingStage(const Writer &w, Part part, Op op, int status);
inline bool mayWrite(const Writer &w, Part part, Op op, int status)
{
    return writingStage(w, part, op, status).has_value();
}

// The columns a write of someone other than the super user may never set:
// the status, number and signatures move only through the procedures, the
// closed mark only through the row-closing procedure.
bool procedureOnlyColumn(Part part, QStringView column);
// The row columns a stage writes past drafting: the confirmer the
// quantity, its approved copy and the remark (on trust permits the goods
// too), the approver the approved quantity alone; the audit columns with
// them.
bool stageRowColumn(int type, requests::Stage stage, QStringView column);

// What a permit stage screen offers to edit on a permit at `status` (0 when
// none is shown): the drafter's header and rows below 2, the confirmer's
// rows below 2, the approver's rows at 2, everything for the super user on
// the approved list. The view's access mask still applies.
requests::EditRights stageEditRights(requests::Stage stage, int status, bool superUser);

// What a permit header still lacks when saved, one message per gap in the
// order they are told: the transfer permit's department, delivering
// warehouse, two different warehouses and request; the trust permit's
// department, warehouse and party. Empty values are empty variants or
// zero keys.
struct HeaderValues {
    QVariant department, fromWarehouse, toWarehouse, request, party;
};
QStringList headerGaps(int type, const HeaderValues &values);

} // namespace permits
