#pragma once
// The rules every request screen and the request procedures share: the
// status scale, the moves of the status buttons and the roles they need, the
// number base of a new request and what each stage may edit at each status.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace requests {

// Request types (tDarkhast.DarkhastType).
enum RequestType { Purchase = 1, FromWarehouse = 2, Transfer = 3, Production = 4, PurchaseFromRows = 5 };

// Statuses (tDarkhast.Vaziat). 3 is reserved and never set.
enum Status { Sent = 1, Confirmed = 2, Reserved = 3, Approved = 4, Drafting = 5, Cancelled = 6 };

// The roles of tDastresiDarkhast.
enum class Role { Drafter, Confirmer, Approver };

struct Roles {
    bool draft = false;   // DarkhastKonandeh
    bool confirm = false; // TaeedKonandeh
    bool approve = false; // TasvibKonandeh
    bool holds(Role role) const;
};

// The status buttons of the stage screens.
enum class StatusButton { Tanzim, Ret, Taeed, Tasvib, Ebtal };

struct ButtonRule {
    StatusButton button;
    const char *name; // cmdTanzim ...
    QString caption;  // "تنظيم شد" ...
    int target;       // the new status
    Role role;        // the role that may press it
    QString question;
    QString questionTitle;
};
const ButtonRule &rule(StatusButton button);

// Whether the button may act on a request at `status` (0 when empty).
bool allowedFrom(StatusButton button, int status);
// Whether the button is enabled for a user with `roles` on a request at `status`.
bool buttonEnabled(StatusButton button, int status, const Roles &roles);

// A status move of the procedure: the role it needs; nullopt when the status
// table has no such move (nothing leaves 4 or 6).
std::optional<Role> moveRole(int from, int to);
// Every move but the way back to drafting needs a request with rows.
bool moveNeedsRows(int from, int to);

// The number base of a new request: two-digit year × 1000 + type × 100 +
// the department's number part.
qint64 numberBase(int twoDigitYear, int type, int departmentPart);
// The department's number part: its code's last two digits (0 when the code
// is not a number).
int departmentPart(const QString &departmentCode);
// Request numbers of a base run base × 10000 + 1, + 2, ...
constexpr qint64 kSerialsPerBase = 10000;
qint64 firstNumber(qint64 base);
qint64 baseOfNumber(qint64 number);

// The stage a screen serves.
enum class Stage { Draft, Confirm, Approve, ApprovedList };

struct EditRights {
    bool headerEdit = false, headerDelete = false;
    bool rowNew = false, rowEdit = false, rowDelete = false;
};
// What the stage lets a user edit on a request at `status` (0 when empty);
// the view's access mask still applies on top.
EditRights editRights(Stage stage, int status, bool superUser);

// What a request row still lacks when it is saved at `stage`. Every row
// names its goods group; a drafted row that names no goods (only a group)
// takes its unit by hand, so one without goods and unit is refused.
// Goods: a row that must name its goods (requests from the warehouse).
enum class RowGap { None, Group, GoodsOrUnit, Goods };
RowGap rowGap(Stage stage, bool hasGroup, bool hasGoods, bool hasUnit);

// The data-view mask of procurement's follow-up list (headers and rows):
// everything for the super user; view and update for a holder of
// "AccessSetDoItDarkhast" (the marks); view only for anyone else.
int followUpMask(bool superUser, bool holder);
// What a holder of "AccessSetDoItDarkhast" may change of an approved
// purchase request: the follow-up marks (and the audit columns a save sets).
bool onlyFollowUpMarks(const QStringList &headerOrRowColumns, bool header);
// Whether `value` is one the follow-up list offers for the mark `column` of
// a request header ("Res2f": 0 or 1; "Res4f": "0" to "4" or none) or of a
// row ("Res2f": 0 to 4); true for any other column.
bool followUpMarkOffered(const QString &column, const QVariant &value, bool header);

// The caption of a status option ("درحال تنظيم" ...); empty for an unknown value.
QString statusCaption(int status);

} // namespace requests
