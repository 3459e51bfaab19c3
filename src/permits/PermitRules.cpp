/*
 * Holds the decisions about permits that need no database: which role a status move takes, at
 * which stage a user writes, which columns that stage may touch, what a screen may edit and what a
 * header lacks. The write guards first ask for the stage with the stored status, then check the
 * written columns against it. The functions keep no state, so each answer depends on the arguments
 * alone.
 */
#include "permits/PermitRules.h"

#include "db/Key.h"

namespace permits {

using requests::Role;

bool isPermitType(int type)
{
    return type == Trust || type == Transfer;
}

// An approver may act straight from NotConfirmed, without a confirmation in between. Any other
// pair gives an empty result, including a move back to NotConfirmed or out of Approved or
// Cancelled.
std::optional<Role> moveRole(int from, int to)
{
    if (from == NotConfirmed && to == Confirmed)
        return Role::Confirmer;
    if ((from == NotConfirmed || from == Confirmed) && (to == Approved || to == Cancelled))
        return Role::Approver;
    return std::nullopt;
}

qint64 numberBase(int twoDigitYear, int type, int departmentPart)
{
    return requests::numberBase(twoDigitYear, type, departmentPart);
}

std::optional<requests::Stage> writingStage(const Writer &w, Part part, Op op, int status)
{
    using requests::Stage;
    // Comes before the status tests, so a superuser gets this stage at any status; the row guard
    // then lets the write through without judging its content.
    if (w.superUser)
        return Stage::ApprovedList;
    // The order decides for a user with both roles: on his own permit he gets Draft, with inserts
    // and deletes, and on another's only Confirm, for updates of rows.
    if (status < Confirmed) {
        // The draft screen edits its drafter's own permits; the confirmation
        // screen only the rows of those of its kind and department.
        if (w.own && w.roles.draft)
            return Stage::Draft;
        if (part == Part::Rows && op == Op::Update && w.roles.confirm)
            return Stage::Confirm;
        return std::nullopt;
    }
    if (status == Confirmed && part == Part::Rows && op == Op::Update && w.roles.approve)
        return Stage::Approve;
    return std::nullopt;
}

// Compared without regard to case, as a write may spell a column differently from the schema.
bool procedureOnlyColumn(Part part, QStringView column)
{
    static const QStringList header{QStringLiteral("Vaziat"),          QStringLiteral("MojavezNO"),
                                    QStringLiteral("MojavezType"),     QStringLiteral("TanzimKonandehID"),
                                    QStringLiteral("TaeedKonandehID"), QStringLiteral("TasvibKonandehID"),
                                    QStringLiteral("DalilEbtal")};
    static const QStringList rows{QStringLiteral("Res1f"), QStringLiteral("MojavezID")};
    return (part == Part::Header ? header : rows).contains(column.toString(), Qt::CaseInsensitive);
}

// Starts from what Approve may write, the approved quantity and the update stamp, and widens it
// for Confirm. The approved quantity stays in for Confirm because the guard wants it equal to the
// quantity, so a change from 5 to 3 must write both columns.
bool stageRowColumn(int type, requests::Stage stage, QStringView column)
{
    QStringList columns{QStringLiteral("TedadTasvib"), QStringLiteral("UUserid"), QStringLiteral("UDate")};
    if (stage == requests::Stage::Confirm) {
        columns << QStringLiteral("Tedad") << QStringLiteral("Tozih");
        if (type == Trust)
            columns << QStringLiteral("KalaID");
    }
    return columns.contains(column.toString(), Qt::CaseInsensitive);
}

// The screens' side of the stages: rights not set below keep the defaults of EditRights.
requests::EditRights stageEditRights(requests::Stage stage, int status, bool superUser)
{
    using requests::Stage;
    requests::EditRights r;
    const bool open = status < Confirmed;
    switch (stage) {
    case Stage::Draft: r.headerEdit = r.headerDelete = r.rowNew = r.rowEdit = r.rowDelete = open; break;
    case Stage::Confirm: r.rowEdit = open; break;
    case Stage::Approve: r.rowEdit = status == Confirmed; break;
    case Stage::ApprovedList:
        r.headerEdit = r.headerDelete = r.rowNew = r.rowDelete = superUser;
        r.rowEdit = superUser || status == Confirmed;
        break;
    }
    return r;
}

namespace {

// Null, zero and negative keys all count as not chosen.
bool chosen(const QVariant &v)
{
    return Key::fromVariantOrZero(v).units() > 0;
}

} // namespace

// Collects every gap instead of stopping at the first, so the user can be told them together.
QStringList headerGaps(int type, const HeaderValues &v)
{
    QStringList gaps;
    if (type == Transfer) {
        if (!chosen(v.department))
            gaps << QStringLiteral("واحد صدور مجوز انتخاب نشده است");
        if (!chosen(v.toWarehouse))
            gaps << QStringLiteral("انبار تحويل دهنده انتخاب نشده است");
        // Tested only once a warehouse is chosen: two empty fields both read as key 0 and would
        // otherwise be reported as the same warehouse.
        if (chosen(v.toWarehouse) && Key::fromVariantOrZero(v.toWarehouse) == Key::fromVariantOrZero(v.fromWarehouse))
            gaps << QStringLiteral("انبار تحويل گيرنده نبايد همان انبار تحويل دهنده باشد");
        if (!chosen(v.request))
            gaps << QStringLiteral("درخواست انتخاب نشده است");
        return gaps;
    }
    // Any type other than Transfer is judged as a trust delivery, which needs a party but is not
    // asked for a request.
    if (!chosen(v.department))
        gaps << QStringLiteral("واحد انتخاب نشده است");
    if (!chosen(v.fromWarehouse))
        gaps << QStringLiteral("انبار انتخاب نشده است");
    if (!chosen(v.party))
        gaps << QStringLiteral("طرف سند انتخاب نشده است");
    return gaps;
}

} // namespace permits
