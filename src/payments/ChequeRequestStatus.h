#pragma once
// The status moves of a cheque request and what the screen enables at each
// status, decided without widgets: confirm (1 -> 2), back to draft (2 -> 1)
// and void (2 -> 6), each by the user's right on its button.

#include "db/DbError.h"
#include "db/Key.h"
#include "db/RecordSet.h"
#include "db/Session.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace payments::cheques {

// The cost type a request may be confirmed under without lines.
inline constexpr const char16_t *kNoLinesCostType = u"2.111";

// The cost type whose cheque data is typed on the request itself.
inline constexpr const char16_t *kTypedChequeCostType = u"6.111";

// Which of the cheque's own boxes (number, date, payee, amount; purpose) a
// row being entered or edited under `costType` takes: all for 6.111, the
// purpose also where the site's KelKarpardaziID is the current unit.
struct ChequeBoxes {
    bool typed = false;
    bool purpose = false;
};
ChequeBoxes chequeBoxes(bool editing, Key costType, bool purposeUnit);

inline const QString kPostedMessage =
    QStringLiteral("سند حسابداري اين درخواست چك صادر شده است و درخواست موقت يا باطل نمي شود");
inline const QString kChequeWrittenMessage =
    QStringLiteral("چك اين درخواست در خزانه داري صادر شده است و درخواست موقت نمي شود");
inline const QString kChequeWrittenVoidMessage =
    QStringLiteral("چك اين درخواست در خزانه داري صادر شده است و درخواست باطل نمي شود");

struct MoveCheck {
    std::optional<QString> refusal;
    db::RefusalKind kind = db::RefusalKind::Rule;
};
// Whether the request (`stored`: a row with Vaziyat, HazinehID, PeymankarID,
// NiazDate, DarkhastCheckDate, DarkhastCheckMablagh) may move to `wanted` on
// `today` for the session's user; `reason` is the void reason. A confirm
// needs a cost type its box offers, a supplier, lines (but under 2.111), a
// need date not past, an amount the lines less the deductions cover, and no
// line asking more than its invoice or contract still holds;
// back to draft and void are refused once the payment document is posted
// or the treasury wrote the cheque (a remote treasury's cheque is asked
// there: ChequeTreasury).
MoveCheck checkMove(db::Database &db, const db::Session &session, const db::RecordSet &stored, Key request,
                    int wanted, const QString &today, const QString &reason);

// What the screen enables for a request at `status`, given the user's
// rights (Rights::of flags: 1 enabled, 2 insert, 4 update, 8 delete).
struct Rights {
    int header = 0;      // on tDarkhastCheck
    int lines = 0;       // on tDarkhastCheckHa
    bool confirm = false;   // cmdDarkhastCheckTaeed enabled
    bool toDraft = false;   // cmdDarkhastCheckMovaghat
    bool toVoid = false;    // cmdDarkhastCheckEbtal
};
struct Enabling {
    bool headerEdit = false, headerDelete = false, headerPrint = false;
    bool linesNew = false, linesEdit = false, linesDelete = false;
    bool deductionsNew = false, deductionsEdit = false, deductionsDelete = false;
    bool confirm = false, toDraft = false, toVoid = false;
    bool printInvoices = false, printSummary = false;
    bool accountingDocument = false;
};
Enabling enablingAt(int status, const Rights &rights);
// The rights of the session's user, read once.
Rights rightsOf(db::Database &db, const db::Session &session);

} // namespace payments::cheques
