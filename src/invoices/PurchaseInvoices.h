#pragma once
// Purchase invoices below their screen: the invoice types a unit offers and
// their conditions there, what an invoice must hold before it is made final,
// the proposed duty and the tolerance a typed duty keeps, and the checks of
// a header before it is saved.

#include "db/Decimal.h"
#include "db/Key.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/InvoiceRules.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
struct ProcedureResult;
}

namespace invoices::purchase {

// The types offered on the purchase invoices of `unit` (on tNoeFactor's
// columns): an enabled row for the unit, never a store mode.
Fragment offeredTypes(Key unit);

// The type's row for the unit (tNoeFactorXKelvandar); nothing when the unit
// has none.
struct TypeInUnit {
    bool disabled = false, lines = true, receipts = true, operations = true, orders = true, freeName = false;
};
std::optional<TypeInUnit> typeInUnit(db::Database &db, Key type, Key unit);

using amounts::Leaving;

// Counted in the database, never from a grid: the invoice's lines, and those
// with at least one receipt link; `leaving` rows a delete is about to
// remove are left out.
int lineCount(db::Database &db, Key invoice, const Leaving &leaving = {});
int linkedLineCount(db::Database &db, Key invoice, const Leaving &leaving = {});

// The lines whose quantity differs from their receipt links' total; 0 when
// the unit does not compare the supplier (tKelvandarXPeymankar.res3f 1).
int differingLines(db::Database &db, Key invoice, Key supplier, Key unit, const Leaving &leaving = {});

// Why the invoice may not be made final, or nothing, as the database holds
// it less `leaving`: its type's row in its unit present and enabled, lines
// when the type requires them, every line linked when it requires receipts,
// every link a receipt row of the line's goods and the supplier's party,
// every line's quantity equal to its links' total unless the supplier is
// one the unit does not compare, the typed total equal to the lines', the
// discount and the payable within their bounds (InvoiceAmounts.h), and
// every duty within the site's tolerance of what its type proposes now.
// `reason`, when given, gets the refusal's code: quantitiesReason() for the
// quantities, empty for the rest.
std::optional<QString> finalisingRefusal(db::Database &db, Key invoice, const Leaving &leaving = {},
                                         QString *reason = nullptr);

// The code of the refusal to make final an invoice whose rows' quantities
// differ from their receipts': the invoice screen shows it under its own
// title.
QString quantitiesReason();
// Whether a refused call is that refusal.
bool refusedForQuantities(const db::ProcedureResult &result);

// What a final purchase invoice's money keeps after it was made final,
// whatever writes it: the discount and the payable within their bounds,
// every duty within the tolerance of its proposal now. The refusal, or
// nothing.
std::optional<QString> finalMoneyRefusal(db::Database &db, Key invoice, const Leaving &leaving = {});

// Why a petty-cash invoice (family 1) may not be final, or nothing: a line,
// the typed total of its lines, the discount and the payable within their
// bounds; of a final one all but the typed total stay so.
std::optional<QString> pettyCashFinalisingRefusal(db::Database &db, Key invoice, const Leaving &leaving = {});
std::optional<QString> pettyCashFinalRefusal(db::Database &db, Key invoice, const Leaving &leaving = {});
QString noLinesMessage();   // " فاکتور بدون رديف فاکتور نهايي نمي گردد."

// The invoice's amount before duties (its lines' total less the discount,
// InvoiceAmounts.h), and the duty a type proposes on it: the type's percent
// in whole rials. Nothing when the invoice or the type is missing.
std::optional<Decimal> amountBeforeDuties(db::Database &db, Key invoice, const Leaving &leaving = {});
std::optional<Decimal> proposedDuty(db::Database &db, Key invoice, Key dutyType, const Leaving &leaving = {});
// 'EditAvarez': a duty's amount may be typed when int1 is not 0, within
// int2 (0 when NULL) of the proposal; without the row, or with int1 0, it is
// not typed and the tolerance is 0.
struct DutyEditing {
    bool editable = false;
    qint64 tolerance = 0;
};
DutyEditing dutyEditing(db::Database &db);
QString dutyOutOfRangeMessage();   // "مقدار عوارض را خارج از حد مجاز وارد نموده ايد"
QString dateAfterTodayMessage();   // "تاريخ فاكتور از تاريخ روز جلوتر است"
// A duty of `amount` of its type on the invoice, against the proposal made
// now and the site's tolerance: the refusal, or nothing.
std::optional<QString> dutyRefusal(db::Database &db, Key invoice, Key dutyType, Decimal amount, const Leaving &leaving = {});

// The checks of a header's save, each message once, all of them: the
// invoice date given and not after today, the cost percent given, the
// delivery date not after today, the date not before the earliest order of
// its lines, and a final invoice not without lines. `invoice` empty for a
// new one.
QStringList headerSaveMessages(db::Database &db, const QVariantMap &header, std::optional<Key> invoice,
                               const QString &today);

} // namespace invoices::purchase
