/*
 * Answers questions about status, stage and role from fixed tables and arithmetic, with no
 * database access. The button rules are split in two: rule() holds the target status and the role,
 * allowedFrom() the starting statuses. buttonEnabled() and moveRole() both combine the two, so a
 * change to either alters what the screens enable and also the role a status move asks for. The
 * number helpers work as a chain: a department part goes into a base, and a base gives its first
 * number.
 */
#include "requests/RequestRules.h"

#include "db/Decimal.h"

#include <array>

namespace requests {

bool Roles::holds(Role role) const
{
    switch (role) {
    case Role::Drafter: return draft;
    case Role::Confirmer: return confirm;
    case Role::Approver: return approve;
    }
    return false;
}

const ButtonRule &rule(StatusButton button)
{
    // Indexed by the enumerator's value, so the entries must stay in the order StatusButton
    // declares them. The table is static, so the returned reference stays valid after the call.
    static const std::array<ButtonRule, 5> rules = {{
        {StatusButton::Tanzim, "cmdTanzim", QStringLiteral("تنظيم شد"), Sent, Role::Drafter,
         QStringLiteral("آيا درخواست براي شخص تاييد كننده ارسال شود؟"), QStringLiteral("تاييد درخواست")},
        {StatusButton::Ret, "cmdRet", QStringLiteral("تنظيم"), Drafting, Role::Drafter,
         QStringLiteral("آيا درخواست به حالت تنظيم برده شود؟"), QStringLiteral("تاييد درخواست")},
        {StatusButton::Taeed, "cmdTaeed", QStringLiteral("تاييد"), Confirmed, Role::Confirmer,
         QStringLiteral("آيا درخواست تاييد شود ؟"), QStringLiteral("تاييد درخواست")},
        {StatusButton::Tasvib, "cmdTasvib", QStringLiteral("تصويب"), Approved, Role::Approver,
         QStringLiteral("آيا درخواست تصويب شود ؟"), QStringLiteral("تصويب درخواست")},
        {StatusButton::Ebtal, "cmdEbtal", QStringLiteral("ابطال"), Cancelled, Role::Approver,
         QStringLiteral("آيا درخواست باطل شود ؟"), QStringLiteral("ابطال درخواست")},
    }};
    return rules[size_t(button)];
}

bool allowedFrom(StatusButton button, int status)
{
    switch (button) {
    case StatusButton::Tanzim: return status == Drafting;
    case StatusButton::Ret: return status == Sent;
    case StatusButton::Taeed: return status == Sent;
    case StatusButton::Tasvib:
    case StatusButton::Ebtal: return status == Sent || status == Confirmed;
    }
    return false;
}

bool buttonEnabled(StatusButton button, int status, const Roles &roles)
{
    return allowedFrom(button, status) && roles.holds(rule(button).role);
}

// The five targets differ, so at most one button can match. Moving 2 to 4 finds Tasvib and gives
// Approver; moving 5 to 2 finds Taeed's target, but Taeed starts only from 1, so the result is
// nullopt.
std::optional<Role> moveRole(int from, int to)
{
    for (StatusButton b :
         {StatusButton::Tanzim, StatusButton::Ret, StatusButton::Taeed, StatusButton::Tasvib, StatusButton::Ebtal})
        if (rule(b).target == to && allowedFrom(b, from))
            return rule(b).role;
    return std::nullopt;
}

// Does not check that the move exists; moveRole() answers that.
bool moveNeedsRows(int from, int to)
{
    return !(from == Sent && to == Drafting);
}

// Year 5, type 2 and department part 34 give 5000 + 200 + 34 = 5234. The digits stay apart only
// while the type has one digit and the part is below 100.
qint64 numberBase(int twoDigitYear, int type, int departmentPart)
{
    return qint64(twoDigitYear) * 1000 + qint64(type) * 100 + departmentPart;
}

// "1234" gives 34 and "7" gives 7; a negative code or one too large for 64 bits gives 0, like
// text.
int departmentPart(const QString &departmentCode)
{
    bool ok = false;
    const qint64 code = departmentCode.trimmed().toLongLong(&ok);
    return ok && code >= 0 ? int(code % 100) : 0;
}

qint64 firstNumber(qint64 base)
{
    return base * kSerialsPerBase + 1;
}

// Integer division drops the serial: 52340001 gives 5234. This holds for serials 1 to 9999, since
// serial 10000 would already read as base 5235.
qint64 baseOfNumber(qint64 number)
{
    return number / kSerialsPerBase;
}

EditRights editRights(Stage stage, int status, bool superUser)
{
    EditRights r;
    switch (stage) {
    case Stage::Draft: {
        // Drafting is 5, so the comparison with Confirmed (2) does not cover it and it is named
        // separately; an empty status (0) and Sent (1) pass by the comparison.
        const bool open = status == Drafting || status < Confirmed;
        r = {open, open, open, open, open};
        break;
    }
    case Stage::Confirm: r.rowEdit = status < Confirmed; break;
    case Stage::Approve: r.rowEdit = status == Confirmed; break;
    case Stage::ApprovedList:
        if (superUser)
            r = {true, true, true, true, true};
        break;
    }
    return r;
}

RowGap rowGap(Stage stage, bool hasGroup, bool hasGoods, bool hasUnit)
{
    if (!hasGroup)
        return RowGap::Group;
    if (stage == Stage::Draft && !hasGoods && !hasUnit)
        return RowGap::GoodsOrUnit;
    return RowGap::None;
}

int followUpMask(bool superUser, bool holder)
{
    // 8 is the view bit and 2 the update bit, so a holder gets 10.
    return superUser ? 15 : holder ? (8 | 2) : 8;
}

bool onlyFollowUpMarks(const QStringList &columns, bool header)
{
    // One other column rejects the whole write, while an empty list passes. Res4f counts as a mark
    // on headers only.
    for (const QString &c : columns) {
        const QString l = c.toLower();
        const bool mark = l == u"res2f" || (header && l == u"res4f");
        const bool audit = l == u"uuserid" || l == u"udate";
        if (!mark && !audit)
            return false;
    }
    return true;
}

bool followUpMarkOffered(const QString &column, const QVariant &value, bool header)
{
    const QString l = column.toLower();
    int most = 0;
    if (l == u"res2f")
        most = header ? 1 : 4;
    else if (header && l == u"res4f")
        most = 4;
    else
        return true;
    // The purchase status starts with none set.
    if (l == u"res4f" && (!value.isValid() || value.isNull()))
        return true;
    // Blank text is turned away here, before the number conversion; only a null counts as "none
    // set".
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return false;
    // Comparing with the whole part refuses fractions: 2.5 differs from 2.
    const auto mark = Decimal::fromVariant(value);
    return mark && *mark == Decimal::fromWhole(mark->wholePart()) && mark->wholePart() >= 0
        && mark->wholePart() <= most;
}

QString statusCaption(int status)
{
    switch (status) {
    case Sent: return QStringLiteral("تاييد نشده");
    case Confirmed: return QStringLiteral("تاييد شده");
    case Reserved: return QStringLiteral("رزرو3");
    case Approved: return QStringLiteral("تصويب شده");
    case Drafting: return QStringLiteral("درحال تنظيم");
    case Cancelled: return QStringLiteral("باطل شده");
    }
    return {};
}

} // namespace requests
