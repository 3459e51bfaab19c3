#include "permits/PermitRules.h"

#include "db/Key.h"

namespace permits {

using requests::Role;

bool isPermitType(int type)
{
    return type == Trust || type == Transfer;
}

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

bool mayWrite(const Writer &w, Part part, Op op, int status)
{
    if (w.superUser)
        return true;
    if (status < Confirmed) {
        // The draft screen edits its drafter's own permits, the
        // confirmation screen those of its kind and department.
        const bool drafter = w.own && w.roles.draft;
        if (part == Part::Header && op == Op::Delete)
            return drafter;
        return drafter || w.roles.confirm;
    }
    if (status == Confirmed)
        return part == Part::Rows && op == Op::Update && w.roles.approve;
    return false;
}

bool procedureOnlyColumn(Part part, QStringView column)
{
    static const QStringList header{QStringLiteral("Vaziat"),          QStringLiteral("MojavezNO"),
                                    QStringLiteral("MojavezType"),     QStringLiteral("TanzimKonandehID"),
                                    QStringLiteral("TaeedKonandehID"), QStringLiteral("TasvibKonandehID"),
                                    QStringLiteral("DalilEbtal")};
    static const QStringList rows{QStringLiteral("Res1f"), QStringLiteral("MojavezID")};
    return (part == Part::Header ? header : rows).contains(column.toString(), Qt::CaseInsensitive);
}

bool approverColumn(QStringView column)
{
    for (const char *c : {"TedadTasvib", "UUserid", "UDate"})
        if (column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

requests::EditRights stageEditRights(requests::Stage stage, int status, bool superUser)
{
    using requests::Stage;
    requests::EditRights r;
    const bool open = status < Confirmed;
    switch (stage) {
    case Stage::Draft:
        r.headerEdit = r.headerDelete = r.rowNew = r.rowEdit = r.rowDelete = open;
        break;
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

bool chosen(const QVariant &v)
{
    return Key::fromVariantOrZero(v).units() > 0;
}

} // namespace

QStringList headerGaps(int type, const HeaderValues &v)
{
    QStringList gaps;
    if (type == Transfer) {
        if (!chosen(v.department))
            gaps << QStringLiteral("واحد صدور مجوز انتخاب نشده است");
        if (!chosen(v.toWarehouse))
            gaps << QStringLiteral("انبار تحويل دهنده انتخاب نشده است");
        if (chosen(v.toWarehouse) && Key::fromVariantOrZero(v.toWarehouse) == Key::fromVariantOrZero(v.fromWarehouse))
            gaps << QStringLiteral("انبار تحويل گيرنده نبايد همان انبار تحويل دهنده باشد");
        if (!chosen(v.request))
            gaps << QStringLiteral("درخواست انتخاب نشده است");
        return gaps;
    }
    if (!chosen(v.department))
        gaps << QStringLiteral("واحد انتخاب نشده است");
    if (!chosen(v.fromWarehouse))
        gaps << QStringLiteral("انبار انتخاب نشده است");
    if (!chosen(v.party))
        gaps << QStringLiteral("طرف سند انتخاب نشده است");
    return gaps;
}

} // namespace permits
