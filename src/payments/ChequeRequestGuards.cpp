// The write guards of cheque requests: at status 1 the header and its lines
// change by the user's table rights and the deductions for whoever works on
// the screen; at 2 and 6 only the status procedures write. Every write of a
// request's rows holds its header first. A header names a cost type and a
// supplier its boxes offer. A line covers an invoice or contract the
// request's supplier is offered, for no more than its remainder, checked
// under a lock on that invoice or contract; a deduction takes a document
// the document box offers, valued on the server. While the treasury holds a
// live pay order of a draft (taken back with "موقت "), the request keeps
// what it pays: its lines are neither deleted, lowered nor moved to another
// invoice or contract, so what they hold is never asked again; no deduction
// is added, changed or deleted, so the request never asks less than the pay
// order pays; its number, supplier and cost type stay and it is not deleted. The receipt number
// of a new request comes from its series, and the request's amount follows
// its rows.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/GuardRights.h"
#include "db/Numbering.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "payments/ChequeRequestRows.h"
#include "payments/ChequeRequestRules.h"

namespace {

using namespace db;
using namespace payments::cheques;

const QString kLocked = QStringLiteral("درخواست چك تاييد يا باطل شده است و تغيير نمي كند");
const QString kHeldRows = QStringLiteral(
    "دستور پرداخت اين درخواست چك در خزانه داري باقي است: رديف آن حذف نمي شود، مبلغ آن كم نمي شود و به فاكتور يا قرارداد"
    " ديگري منتقل نمي شود");

Numbering::Series receiptSeries()
{
    Numbering::Series s;
    s.table = QStringLiteral("tDarkhastCheck");
    s.column = QStringLiteral("DarkhastCheckNO");
    s.lockTable = QStringLiteral("tDarkhastCheckNumberBase");
    s.base = 0;
    s.first = 1;
    s.last = 999999999999LL;
    return s;
}

void refuseBadNumbers(const GuardedWrite &w)
{
    for (const char16_t *column : {u"DarkhastCheckNO", u"Shomareh"})
        if (w.op == GuardedWrite::Insert || w.changes(column))
            if (!storedNumber(w.value(column)).valid)
                WriteGuards::refuse(QStringLiteral("شماره قبض و شماره سريال عدد صحيح مثبت هستند"));
}

// The header's own rules on the row as the write leaves it: a cost type, a
// supplier and a pay-order type of those their boxes offer, a request date
// not after today, a need date not before it.
void refuseBadHeader(Database &db, const GuardedWrite &w)
{
    RecordSet stored;
    if (w.op == GuardedWrite::Update)
        stored = db.query(QStringLiteral("SELECT res2f, DarkhastCheckDate, NiazDate, HazinehID, PeymankarID"
                                         " FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"),
                          {w.key});
    auto value = [&](QStringView column) {
        if (w.op == GuardedWrite::Insert || w.changes(column))
            return w.value(column);
        return stored.isEmpty() ? QVariant() : stored.value(0, column);
    };
    auto now = [&](QStringView column) {
        const QVariant v = value(column);
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    QStringList refusals;
    if (!costTypeOffered(db, Key::fromVariantOrZero(value(u"HazinehID"))))
        refusals << QStringLiteral("نوع هزينه بايد انتخاب شود");
    const Key supplier = Key::fromVariantOrZero(value(u"PeymankarID"));
    if (supplier.isValid() && !supplierOffered(db, supplier))
        refusals << QStringLiteral("اين تامين كننده براي درخواست چك قابل انتخاب نيست");
    // A pay-order type the treasury does not know is none.
    QString payOrderType = now(u"res2f");
    if (!payOrderType.isEmpty()
        && db.query(QStringLiteral("SELECT 1 FROM __vw_PayOrderType WHERE TypeID = ?"), {payOrderType}).isEmpty())
        payOrderType.clear();
    refusals << headerRefusals(payOrderType, now(u"DarkhastCheckDate"), now(u"NiazDate"), db::serverToday(db));
    if (!refusals.isEmpty())
        WriteGuards::refuse(refusals.join(u'\n'));
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, QStringLiteral("tDarkhastCheck"), w,
                                   QStringLiteral("شما اجازه تغيير درخواست چك را نداريد"));
    if (w.op == GuardedWrite::Insert) {
        const QVariant status = w.value(u"Vaziyat");
        if (status.isValid() && !status.isNull() && Decimal::fromVariantOrZero(status) != Decimal::fromWhole(Draft))
            WriteGuards::refuse(QStringLiteral("درخواست چك جديد موقت ثبت مي شود"));
        refuseBadNumbers(w);
        refuseBadHeader(db, w);
        return;
    }
    const auto stored = requestStatus(db, w.key, true);
    if (!stored)
        WriteGuards::refuse(QStringLiteral("اين درخواست چك ديگر وجود ندارد"));
    if (*stored != Draft)
        WriteGuards::refuse(kLocked);
    const Key request = Key::fromVariantOrZero(w.key);
    if (w.op == GuardedWrite::Delete) {
        if (payOrderHeld(db, request))
            WriteGuards::refuse(
                QStringLiteral("دستور پرداخت اين درخواست چك در خزانه داري باقي است و درخواست حذف نمي شود"));
        return;
    }
    if (w.changes(u"Vaziyat") || w.changes(u"TaeedDate"))
        WriteGuards::refuse(QStringLiteral("وضعيت درخواست چك فقط با دكمه هاي تاييد، موقت و ابطال تغيير مي كند"));
    // A supplier with lines or deductions stays (PaymentHeaders.cpp).
    // The treasury pays the supplier the pay order names, on the ground its
    // cost type gave (with lines or, for 2.111, without).
    if ((w.changes(u"PeymankarID") || w.changes(u"HazinehID")) && payOrderHeld(db, request))
        WriteGuards::refuse(
            QStringLiteral("دستور پرداخت اين درخواست چك در خزانه داري باقي است: تامين كننده و نوع پرداخت آن"
                           " تغيير نمي كند"));
    if ((w.changes(u"DarkhastCheckNO") || w.changes(u"Shomareh")) && payOrderHeld(db, request))
        WriteGuards::refuse(
            QStringLiteral("خزانه داري دستور پرداخت را با شماره اين درخواست چك مي شناسد و شماره تغيير نمي كند"));
    refuseBadNumbers(w);
    refuseBadHeader(db, w);
}

// Numbers kept as their plain digits; an empty receipt number of a new
// request takes the next of the series.
void followHeader(Database &db, const GuardedWrite &w)
{
    const QVariant no =
        db.scalar(QStringLiteral("SELECT DarkhastCheckNO FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {w.key});
    const QVariant serial =
        db.scalar(QStringLiteral("SELECT Shomareh FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {w.key});
    auto asStored = [](const std::optional<QString> &d) {
        return d ? QVariant(*d) : QVariant(QMetaType::fromType<QString>());
    };
    QVariant receipt = asStored(storedNumber(no).digits);
    if (receipt.isNull() && w.op == GuardedWrite::Insert) {
        const Numbering::Series s = receiptSeries();
        Numbering::lock(db, s);
        const qint64 top =
            db.scalar(QStringLiteral("SELECT MAX(CAST(DarkhastCheckNO AS BIGINT)) FROM tDarkhastCheck")).toLongLong();
        receipt = QString::number(top + 1);
    }
    db.exec(QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckNO = ?, Shomareh = ? WHERE DarkhastCheckSN = ?"),
            {receipt, asStored(storedNumber(serial).digits), w.key});
    // Where the site computes it, the amount is the lines less the
    // deductions, whatever was typed.
    followRows(db, Key::fromVariantOrZero(w.key));
}

// The header of a line or deduction being written, which must be a draft.
Key draftHeader(Database &db, const GuardedWrite &w, const QString &table, const QString &keyColumn)
{
    QVariant header = w.value(u"DarkhastCheckID");
    if (w.op != GuardedWrite::Insert) {
        const QVariant stored =
            db.scalar(QStringLiteral("SELECT DarkhastCheckID FROM %1 WHERE %2 = ?").arg(table, keyColumn), {w.key});
        if (!stored.isValid())
            WriteGuards::refuse(QStringLiteral("اين رديف درخواست چك ديگر وجود ندارد"));
        if (w.op == GuardedWrite::Update && w.changes(u"DarkhastCheckID"))
            WriteGuards::refuse(QStringLiteral("رديف به درخواست چك ديگري منتقل نمي شود"));
        header = stored;
    }
    const Key request = Key::fromVariantOrZero(header);
    const auto status = requestStatus(db, kv(request), true);
    if (!status)
        WriteGuards::refuse(QStringLiteral("اين درخواست چك ديگر وجود ندارد"));
    if (*status != Draft)
        WriteGuards::refuse(kLocked);
    return request;
}

// An update asking less of its invoice or contract than the line stored.
bool lowers(Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Update || !w.changes(u"Mablagh"))
        return false;
    const auto written = Decimal::fromVariant(w.value(u"Mablagh"));
    const auto stored = Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT Mablagh FROM tDarkhastCheckHa WHERE DarkhastCheckHaSN = ?"), {w.key}));
    return !written || !stored || *written < *stored;
}

void guardLine(Database &db, const GuardedWrite &w)
{
    GuardRights::requireTableRight(db, QStringLiteral("tDarkhastCheckHa"), w,
                                   QStringLiteral("شما اجازه تغيير رديفهاي درخواست چك را نداريد"));
    const Key request = draftHeader(db, w, QStringLiteral("tDarkhastCheckHa"), QStringLiteral("DarkhastCheckHaSN"));
    const bool movesAway = w.op == GuardedWrite::Delete
        || (w.op == GuardedWrite::Update && (w.changes(u"FactorID") || w.changes(u"GharardadID")));
    if ((movesAway || lowers(db, w)) && payOrderHeld(db, request))
        WriteGuards::refuse(kHeldRows);
    // The request's amount follows its lines (less its deductions) on every
    // line written, whether or not the site lets the user type it.
    if (w.op == GuardedWrite::Delete) {
        writeTotal(db, request, Key::fromVariantOrZero(w.key));
        return;
    }
    if (const auto refusal = lineRefusal(db, request, lineAsWritten(db, w)))
        WriteGuards::refuse(*refusal);
}

void followLine(Database &db, const GuardedWrite &w)
{
    const QVariant request =
        db.scalar(QStringLiteral("SELECT DarkhastCheckID FROM tDarkhastCheckHa WHERE DarkhastCheckHaSN = ?"), {w.key});
    writeTotal(db, Key::fromVariantOrZero(request));
}

void guardDeduction(Database &db, const GuardedWrite &w)
{
    GuardRights::loggedIn(db);
    const Key request =
        draftHeader(db, w, QStringLiteral("tDarkhastCheckHaBes"), QStringLiteral("DarkhastCheckHaBesSN"));
    // What the live pay order pays was the lines less these deductions.
    if (const auto refusal = heldDeductionRefusal(db, request))
        WriteGuards::refuse(*refusal);
    if (w.op == GuardedWrite::Delete) {
        writeTotal(db, request, {}, Key::fromVariantOrZero(w.key));
        return;
    }
    if (const auto refusal = deductionRefusal(db, request, deductionAsWritten(db, w)))
        WriteGuards::refuse(*refusal);
}

void followDeduction(Database &db, const GuardedWrite &w)
{
    settleDeduction(db, Key::fromVariantOrZero(w.key));
}

const bool g1 = WriteGuards::add(QStringLiteral("tDarkhastCheck"), guardHeader);
const bool g2 = WriteGuards::add(QStringLiteral("tDarkhastCheckHa"), guardLine);
const bool g3 = WriteGuards::add(QStringLiteral("tDarkhastCheckHaBes"), guardDeduction);
const bool f1 = WriteGuards::addFollowUp(QStringLiteral("tDarkhastCheck"), followHeader);
const bool f2 = WriteGuards::addFollowUp(QStringLiteral("tDarkhastCheckHa"), followLine);
const bool f3 = WriteGuards::addFollowUp(QStringLiteral("tDarkhastCheckHaBes"), followDeduction);

} // namespace
