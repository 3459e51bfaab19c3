/*
 * Decides whether a cheque request may change status and what the screen enables for it. checkMove
 * tests the current status first, then the user's right, then the data, and returns at the first
 * refusal; a result without a refusal means the move may go ahead, and the move itself is made
 * elsewhere. rightsOf reads the user's rights from the database, and enablingAt combines them with
 * a status without touching the database, so one reading can serve many rows.
 */
#include "payments/ChequeRequestStatus.h"

#include "db/Database.h"
#include "db/Preferences.h"
#include "db/Rights.h"
#include "payments/ChequeRequestDocument.h"
#include "payments/ChequeRequestRows.h"
#include "payments/ChequeRequestRules.h"
#include "payments/PayOrders.h"

namespace payments::cheques {

using db::Database;

ChequeBoxes chequeBoxes(bool editing, Key costType, bool purposeUnit)
{
    ChequeBoxes b;
    if (!editing)
        return b;
    // Cost type 6.111 opens all the boxes. Under another cost type purposeUnit opens the purpose
    // alone, so typed false with purpose true is a valid result.
    b.typed = costType == Key::parse(kTypedChequeCostType).value();
    b.purpose = b.typed || purposeUnit;
    return b;
}

namespace {

// The local treasury wrote the cheque of the request's live pay order. A
// remote treasury's cheques are asked for over its own connection
// (ChequeTreasury), and its cancel refuses a pay order with a cheque.
bool chequeWritten(Database &db, Key request)
{
    // False here means only that this database cannot tell; toDraft in ChequeTreasury puts the
    // question to the remote treasury itself.
    if (db::preferences::remoteTreasury(db))
        return false;
    // No live pay order counts as no cheque, so a request whose orders were all cancelled is not
    // held back.
    const auto order = payorders::live(db, orderNumber(db, request));
    return order && order->cheque;
}

} // namespace

MoveCheck checkMove(Database &db, const db::Session &session, const db::RecordSet &stored, Key request, int wanted,
                    const QString &today, const QString &reason)
{
    MoveCheck m;
    const int status = int(stored.integer(0, u"Vaziyat"));
    auto refuse = [&m](const QString &text) {
        m.refusal = text;
        return m;
    };
    // The kind must be set before refuse runs, because refuse returns a copy of m. Refusals
    // through refuse alone keep the default kind, Rule.
    auto refuseRight = [&m, &refuse](const QString &text) {
        m.kind = db::RefusalKind::Right;
        return refuse(text);
    };
    switch (wanted) {
    case Confirmed: {
        if (status != Draft)
            return refuse(QStringLiteral("فقط درخواست چك موقت تاييد مي شود"));
        if (!db::Rights::holds(db, session, QStringLiteral("cmdDarkhastCheckTaeed"), db::Rights::Enabled))
            return refuseRight(QStringLiteral("شما اجازه تاييد درخواست چك را نداريد"));
        const Key costType = stored.key(0, u"HazinehID");
        if (!costTypeOffered(db, costType))
            return refuse(QStringLiteral("نوع هزينه بايد انتخاب شود"));
        if (!stored.key(0, u"PeymankarID").isValid())
            return refuse(QStringLiteral("نام پيمانكار طرف چك ثبت نشده است"));
        // Read once for two tests: whether there are lines, and the ceiling on the amount. Lines
        // of 1,000,000 less deductions of 100,000 cover 900,000, so a request for 900,000 passes
        // and one for 900,001 is refused. Without lines the ceiling is not applied.
        const Covered rows = covered(db, request);
        if (!rows.hasLines && costType != Key::parse(kNoLinesCostType).value())
            return refuse(QStringLiteral("رديفهاي درخواست خالي است !"));
        const QString need = stored.text(0, u"NiazDate").trimmed();
        // Dates are "yyyymmdd" text, so comparing strings compares days: "14020930" < "14021001".
        // A need date equal to today passes, and an empty one skips both date tests.
        if (!need.isEmpty() && need < today)
            return refuse(QStringLiteral("تاريخ نياز چک از تاريخ روز قديمي تر است"));
        if (!need.isEmpty() && need < stored.text(0, u"DarkhastCheckDate").trimmed())
            return refuse(QStringLiteral("تاريخ نياز چک از تاريخ درخواست قديمي تر است"));
        // A typed amount pays no more than the lines cover, and no line more
        // than its invoice or contract still holds.
        if (rows.hasLines && stored.decimal(0, u"DarkhastCheckMablagh") > rows.amount())
            return refuse(QStringLiteral("مبلغ درخواست چك از جمع رديفها منهاي كسورات (%1 ريال) بيشتر است")
                              .arg(rows.amount().toString()));
        if (const auto beyond = linesBeyondRemainders(db, request))
            return refuse(*beyond);
        return m;
    }
    case Draft:
        if (status != Confirmed)
            return refuse(QStringLiteral("فقط درخواست چك تاييد شده موقت مي شود"));
        if (!db::Rights::holds(db, session, QStringLiteral("cmdDarkhastCheckMovaghat"), db::Rights::Enabled))
            return refuseRight(QStringLiteral("شما اجازه موقت كردن درخواست چك را نداريد"));
        // The posted document is tested before the cheque, so a request with both is refused with
        // the document's message.
        if (document::isPosted(db, request))
            return refuse(kPostedMessage);
        if (chequeWritten(db, request))
            return refuse(kChequeWrittenMessage);
        return m;
    case Void:
        if (status != Confirmed)
            return refuse(QStringLiteral("فقط درخواست چك تاييد شده ابطال مي شود"));
        if (!db::Rights::holds(db, session, QStringLiteral("cmdDarkhastCheckEbtal"), db::Rights::Enabled))
            return refuseRight(QStringLiteral("شما اجازه ابطال درخواست چك را نداريد"));
        if (reason.isEmpty())
            return refuse(QStringLiteral("دليل ابطال وارد نشده"));
        if (document::isPosted(db, request))
            return refuse(kPostedMessage);
        if (chequeWritten(db, request))
            return refuse(kChequeWrittenVoidMessage);
        return m;
    default:
        return refuse(QStringLiteral("وضعيت درخواست چك فقط موقت، تاييد يا باطل است"));
    }
}

Enabling enablingAt(int status, const Rights &r)
{
    Enabling e;
    // A void request keeps every flag false, whatever the user's rights.
    if (status == Void)
        return e;
    if (status == Confirmed) {
        e.headerPrint = true;
        e.toVoid = r.toVoid;
        e.toDraft = r.toDraft;
        e.printInvoices = e.printSummary = true;
        e.accountingDocument = true;
        return e;
    }
    // Reached by every status other than Void and Confirmed. The flags are tested bit by bit:
    // rights of 5 (enabled and update) allow editing but give 5 & 8 = 0 for delete.
    e.headerDelete = r.header & db::Rights::Delete;
    e.headerEdit = r.header & db::Rights::Update;
    e.linesNew = r.lines & db::Rights::Insert;
    e.linesDelete = r.lines & db::Rights::Delete;
    e.linesEdit = r.lines & db::Rights::Update;
    e.deductionsNew = e.deductionsEdit = e.deductionsDelete = true;
    e.confirm = r.confirm;
    e.printInvoices = e.printSummary = true;
    return e;
}

Rights rightsOf(Database &db, const db::Session &session)
{
    Rights r;
    auto enabled = [&](const QString &item) { return db::Rights::holds(db, session, item, db::Rights::Enabled); };
    const int header = db::Rights::of(db, session, QStringLiteral("tDarkhastCheck"));
    const int lines = db::Rights::of(db, session, QStringLiteral("tDarkhastCheckHa"));
    // Without the Enabled bit the other bits count for nothing: 5 stays 5, but 4 alone becomes 0.
    // enablingAt relies on this, as it tests only the insert, update and delete bits.
    r.header = header & db::Rights::Enabled ? header : 0;
    r.lines = lines & db::Rights::Enabled ? lines : 0;
    r.confirm = enabled(QStringLiteral("cmdDarkhastCheckTaeed"));
    r.toDraft = enabled(QStringLiteral("cmdDarkhastCheckMovaghat"));
    r.toVoid = enabled(QStringLiteral("cmdDarkhastCheckEbtal"));
    return r;
}

} // namespace payments::cheques
