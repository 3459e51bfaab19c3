#include "permits/PermitRules.h"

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

} // namespace permits
