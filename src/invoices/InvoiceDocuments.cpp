/*
 * Turns invoices into accounting documents and marks them as sent. Both sendings run the same
 * steps: check the right, check the input, set up the channel, hand MakeSanad a selection of view
 * lines, ask isPosted whether a document came out of it, and only then call record. Posting and
 * recording are two separate steps, so an invoice can be posted while it still stands at 3; both
 * sendings look for that state and complete it. Returned text is a refusal or failure, and nullopt
 * means only that there was none.
 */
#include "invoices/InvoiceDocuments.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "invoices/InvoiceRules.h"
#include "platform/accounting/ChannelSetup.h"

namespace invoices::documents {

namespace {

using db::kv;

// The kind of posting the channel records for invoices.
constexpr qint16 kKind = 25;

} // namespace

QString alreadyPostedMessage()
{
    return QStringLiteral("سند حسابداري اين فاكتور قبلاً صادر شده است");
}

bool isPosted(db::Database &db, Key invoice)
{
    return accounting::postedDocument(db, QStringLiteral("factorsn"), invoice).has_value();
}

bool postedOrUnknown(db::Database &db, Key invoice)
{
    try {
        return isPosted(db, invoice);
    } catch (const db::DbError &) {
        // No accounting catalog named: nothing was posted through it.
        return false;
    }
}

QString postedInvoiceHeldMessage()
{
    return QStringLiteral("سند حسابداري اين فاكتور صادر شده است؛ فاكتور و مبالغ آن ديگر تغيير نمي كند");
}

QString invoiceDescription(const QString &factorNo)
{
    return QStringLiteral("خريد كالا به شماره فاكتور ") + factorNo;
}

namespace {

// Records the invoice's posted document on it (status 4); nothing again for
// an invoice recorded already.
std::optional<QString> record(db::Database &db, Key invoice)
{
    // The procedure runs in the name of the session's user. Its error text is handed up unchanged:
    // sendInvoice returns it, while sendParties puts it in the problem list and goes on.
    const db::ProcedureResult r = db::Procedures::call(
        db, QStringLiteral("usp_MakeFactorSanad"),
        {{QStringLiteral("FactorSN"), kv(invoice)}, {QStringLiteral("UserID"), db.session().userId}});
    return r.ok ? std::nullopt : std::optional(r.error);
}

} // namespace

std::optional<QString> sendInvoice(db::Database &db, Key invoice, int shownStatus, bool local)
{
    const db::Database::ProgramWrite program(db);
    // The two sendings read different masks. A tFactor mask of 1 is enough for the local one,
    // whereas a cmdSanad mask of 7 is refused, because there the whole mask must equal 15.
    const int right =
        db::Rights::mask(db, db.session(), local ? QStringLiteral("tFactor") : QStringLiteral("cmdSanad"));
    if (local ? right == 0 : right != 15)
        return QStringLiteral("شما اجازه ارسال سند حسابداري را نداريد");
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT FactorNO, Date, Res4f, NoeFactorID FROM tFactor WHERE FactorSN = ?"), {kv(invoice)});
    // An invoice whose type is not a store mode gets the same answer as one that is gone, so
    // purchase invoices cannot be sent one by one here.
    if (rs.isEmpty() || !isStoreMode(rs.key(0, u"NoeFactorID")))
        return QStringLiteral("اين فاكتور ديگر وجود ندارد");
    const int status = rs.text(0, u"Res4f").trimmed().toInt();
    // The screen must have shown what is stored now: shown at 3 but stored at 4 is refused, so
    // that the user sees the new state first. A blank status reads as 0 and is refused too.
    if (status != shownStatus || (status != StoreApproved && status != StoreDocumentIssued))
        return QStringLiteral("وضعيت اين فاكتور در همين فاصله تغيير كرده است؛ فاكتور دوباره خوانده مي شود");
    // An invoice at 4 that has no posted document passes this block and is sent again.
    if (isPosted(db, invoice)) {
        if (status == StoreDocumentIssued)
            return alreadyPostedMessage();
        // Posted, and not yet recorded: the connection was lost between the
        // two, or the per-day sending posted it. Recorded now, whatever the
        // channel says below (it names the document as posted before).
        if (const auto failure = record(db, invoice))
            return failure;
    }
    auto channel = accounting::setUpChannel(db);
    const accounting::Selection select = accounting::forClass(
        {(local ? QStringLiteral("SELECT * FROM FactorFinDocLocal") : QStringLiteral("SELECT * FROM FactorFinDoc"))
             + QStringLiteral(" WHERE factorsn = ?"),
         {kv(invoice)}},
        accounting::sortedClass(db));
    channel->MakeSanad(rs.text(0, u"Date"), select, invoiceDescription(rs.text(0, u"FactorNO")), kKind, db);
    // The register is asked again because nothing is read back from MakeSanad. Recording without
    // this check would put an invoice at 4 with no document behind it.
    if (!isPosted(db, invoice))
        return std::nullopt; // the problem list tells why
    return record(db, invoice);
}

db::stock::Fragment sendableLines(db::Database &db, const QString &alias)
{
    // A store invoice once approved, a purchase invoice once final.
    const Fragment purchase = purchaseInvoice(QStringLiteral("f"));
    // The bound values must follow the order of the question marks: the approved status, the two
    // store modes, the final status, then the purchase fragment's own. Callers append them after
    // the values of their own text in front. The single arg call fills all three places at once,
    // so a percent sign inside the purchase fragment is not taken for a place. NOT EXISTS drops an
    // invoice as soon as the register holds it, which keeps a repeated run from selecting it
    // again.
    return {
        QStringLiteral(
            "%1.factorsn IN (SELECT f.FactorSN FROM tFactor f WHERE (f.Res4f = ? AND f.NoeFactorID IN (?, ?))"
            " OR (f.Res4f = ? AND %3))"
            " AND NOT EXISTS (SELECT 1 FROM %2 x WHERE x.factorsn = %1.factorsn)")
            .arg(alias, accounting::postedRegister(db), purchase.text),
        QVariantList{QString::number(StoreApproved), kv(kStoreMode), kv(kCashPaidMode), QString::number(FamilyFinal)}
            + purchase.params};
}

// The days are compared as text, which orders them rightly because they have eight digits with the
// year first. From 14011225 to 14020105 gives only the year refusal; from 14020110 to 14011229
// gives both the order and the year refusals. With one day blank only the first message comes, as
// the year check needs both.
QStringList rangeRefusals(const QString &from, const QString &to, bool anyParty)
{
    QStringList refusals;
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        refusals << QStringLiteral("محدوده تاريخي را وارد نماييد ");
    else if (from > to)
        refusals << QStringLiteral("محدوه تاريخي رادرست وارد نماييد ");
    if (!from.trimmed().isEmpty() && !to.trimmed().isEmpty() && from.left(4) != to.left(4))
        refusals << QStringLiteral("سال از تاريخ با سال تا تاريخ مغايرت دارد ");
    if (!anyParty)
        refusals << QStringLiteral("طرف سندي انتخاب نشده");
    return refusals;
}

QStringList daysOf(const QString &from, const QString &to)
{
    QStringList days;
    const auto a = jalali::parse8(from), b = jalali::parse8(to);
    if (!a || !b)
        return days;
    // Counting in day numbers carries the range over month ends: 14020131 to 14020201 gives just
    // those two days. A range that runs backwards gives an empty list, as does a day that does not
    // parse.
    for (int n = jalali::dayNumber(*a); n <= jalali::dayNumber(*b); ++n)
        days << jalali::compose8(jalali::fromDayNumber(n));
    return days;
}

std::optional<QString> sendParties(db::Database &db, const QString &from, const QString &to,
                                   const QList<Party> &parties,
                                   const std::function<void(const QString &day, int party)> &progress)
{
    const db::Database::ProgramWrite program(db);
    // The screen's own item, as stored now: a right taken away while the
    // screen is open stops its next sending.
    if (!db::Rights::holds(db, db.session(), QStringLiteral("mnuSanad"), db::Rights::Enabled))
        return QStringLiteral("شما اجازه ارسال سند حسابداري را نداريد");
    // The range is judged before the channel is set up, so a refused run posts nothing. All the
    // refusals come back together, one to a row of text.
    const QStringList refusals = rangeRefusals(from, to, !parties.isEmpty());
    if (!refusals.isEmpty())
        return refusals.join(u'\n');
    auto channel = accounting::setUpChannel(db);
    const bool sorted = accounting::sortedClass(db);
    for (const QString &day : daysOf(from, to)) {
        for (int i = 0; i < parties.size(); ++i) {
            const Party &p = parties.at(i);
            if (progress)
                progress(day, i);
            // DISTINCT names an invoice once, however many lines it has in the view. These are
            // reported before the posting, under the same day and description as the document they
            // are missing from.
            const QString description = QStringLiteral("خريد كالا از ") + p.name;
            // Final invoices not yet approved stay out of the document.
            const db::RecordSet waiting = db.query(
                QStringLiteral(
                    "SELECT DISTINCT d.FactorNo FROM FactorFinDoc d INNER JOIN tFactor f ON f.FactorSN = d.factorsn"
                    " WHERE d.tarafesanadsn = ? AND d.DocDate = ? AND f.Res4f = '2' ORDER BY d.FactorNo"),
                {kv(p.key), day});
            for (int r = 0; r < waiting.rowCount(); ++r)
                channel->reportProblem(
                    db, QStringLiteral("فاكتور %1: تاييد مالي نشده و در سند نيامد").arg(waiting.text(r, u"FactorNo")),
                    day, description);
            const db::stock::Fragment sendable = sendableLines(db, QStringLiteral("d"));
            // The party and the day come first in the text, so their values come before the
            // fragment's.
            channel->MakeSanad(
                day,
                accounting::forClass({QStringLiteral("SELECT * FROM FactorFinDoc d WHERE d.tarafesanadsn = ? AND"
                                                     " d.DocDate = ? AND ")
                                          + sendable.text,
                                      QVariantList{kv(p.key), day} + sendable.params},
                                     sorted),
                description, kKind, db);
            // What is posted of the party's approved invoices of the day is
            // recorded on them.
            const db::RecordSet approved =
                db.query(QStringLiteral("SELECT FactorSN FROM tFactor WHERE SaderKonandehID = ?"
                                        " AND Date = ? AND Res4f = ? ORDER BY FactorSN"),
                         {kv(p.key), day, QString::number(StoreApproved)});
            // This asks for every approved invoice of the party and day, not just those selected
            // above. One posted by an earlier run but never recorded is left out of the selection,
            // yet is found here and recorded. Final purchase invoices stand at 4, so this query
            // does not return them. A failed recording does not stop the remaining invoices,
            // parties or days.
            for (int r = 0; r < approved.rowCount(); ++r) {
                const Key invoice = approved.key(r, u"FactorSN");
                if (isPosted(db, invoice))
                    if (const auto failure = record(db, invoice))
                        channel->reportProblem(db, failure->trimmed(), day, description);
            }
        }
    }
    // Reached even when problems were reported along the way; the caller learns of those from the
    // problem list alone.
    return std::nullopt;
}

} // namespace invoices::documents
