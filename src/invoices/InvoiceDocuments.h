#pragma once
// The accounting documents of store invoices: one invoice sent from its
// screen (through FactorFinDoc, or FactorFinDocLocal for the store's own
// sending), and the invoice-document screen's sending per party and day.
// Both go through the accounting-document channel; the problems it meets
// are left in importerror for the problem report.

#include "db/Key.h"
#include "db/WarehouseStock.h"
#include "platform/accounting/CSanadChannel.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace invoices::documents {

// "سند حسابداري اين فاكتور قبلاً صادر شده است"
QString alreadyPostedMessage();

// Whether the invoice's document was posted (by either sending).
bool isPosted(db::Database &db, Key invoice);
// The same where the site names no accounting catalog (nothing posted then).
bool postedOrUnknown(db::Database &db, Key invoice);
// "سند حسابداري اين فاكتور صادر شده است؛ ..." for a write that would change
// a posted invoice.
QString postedInvoiceHeldMessage();

// The document of one store invoice: "خريد كالا به شماره فاكتور " + its
// number, dated the invoice's date.
QString invoiceDescription(const QString &factorNo);

// Sends the invoice shown at `shownStatus`: refused (the message) without
// the right (cmdSanad 15; the local sending any right on tFactor), unless
// the invoice is at 3 or 4 as shown, or once its document was posted and
// recorded. A posted document is recorded on the invoice by
// usp_MakeFactorSanad (status 4), exactly once: also one posted earlier
// and not yet recorded (a connection lost between posting and recording,
// or the per-day sending), which the channel then names as posted before.
// Set-up and database failures are thrown.
std::optional<QString> sendInvoice(db::Database &db, Key invoice, int shownStatus, bool local);

// The invoice-document screen's range: the refusals of the from and to days
// (eight-digit texts, empty for none) and of the party list, in the order
// the screen checks them; empty when it may run.
QStringList rangeRefusals(const QString &from, const QString &to, bool anyParty);
// The days from `from` to `to`, both included.
QStringList daysOf(const QString &from, const QString &to);

// The lines of FactorFinDoc (of alias `alias`) that a per-day sending
// posts and its preview shows: those of approved store invoices (3) and of
// final purchase invoices (4) whose document is not posted yet.
db::stock::Fragment sendableLines(db::Database &db, const QString &alias);

struct Party {
    Key key;
    QString name;
};
// For each day, for each party in order: one document of the lines of the
// party's invoices of that day at 3 not yet posted ("خريد كالا از " + the
// party's name), recorded on each of them (status 4) once posted;
// invoices of the day still at 2 are left out and named in the problem
// list. `progress`(day, party index) before each. Refused (the message)
// without the screen's item (mnuSanad enabled), or when the range or the
// list is.
std::optional<QString> sendParties(db::Database &db, const QString &from, const QString &to,
                                   const QList<Party> &parties,
                                   const std::function<void(const QString &day, int party)> &progress = {});

} // namespace invoices::documents
